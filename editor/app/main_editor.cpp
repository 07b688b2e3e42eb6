// The program editor of the main window: its keys (undo steps, the command
// list on Ctrl+Space and after a typed "."), its text as lines, filling the
// editors from the program, and the modified flag.
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <cctype>
#include <chrono>

#include "common/cp1250.h"
#include "compiler/output.h"
#include "lexer.h"
#include "main.h"

void TFMain::WireEditorKeys() {
    connect(ProgramEdit, &QsciScintilla::textChanged, this, &TFMain::ProgramEditChange);
    connect(ProgramEdit, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
        // Each typed line is an undo step of its own.
        if (ch == '\n' || ch == '\r') EndUndoStep();
        if (ch == '.' && CompletionAfterDot(TextBeforeCaret(ProgramEdit))) ShowCompletion(true);
    });
    // Ctrl+Space opens the command list (instead of the editor's own list).
    if (QsciCommand* cmd = ProgramEdit->standardCommands()->boundTo((Qt::CTRL | Qt::Key_Space).toCombined()))
        cmd->setKey(0);
    ProgramEdit->installEventFilter(this);
    EditClock = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ProgramEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            ShowCompletion();
            return true;
        }
        EditorKey(*key);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::EditorKey(const QKeyEvent& key) {
    const bool typing = !key.text().isEmpty() || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
    if (typing) {
        // A pause ends the undo step.
        const int64_t now = EditClock();
        if (now - lastKeyMs_ >= kUndoPauseMs) EndUndoStep();
        lastKeyMs_ = now;
    }
    if (!dotList_ || !ProgramEdit->isListActive()) return;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A "." that ends a sentence: Enter breaks the line.
        if (!listMoved_) ProgramEdit->cancelList();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        listMoved_ = true;
        return;
    default:
        if (!key.text().isEmpty() && key.text().front().isPrint()) listMoved_ = true;  // typing narrows the list
        return;
    }
}

void TFMain::EndUndoStep() {
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

QByteArray TextBeforeCaret(QsciScintilla* editor) {
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long lineStart = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return editor->bytes(static_cast<int>(lineStart), static_cast<int>(pos)).left(static_cast<int>(pos - lineStart));
}

bool CompletionAfterDot(const QByteArray& lineBeforeCaret) {
    // Inside a "%" comment, or a decimal point: a sentence or a number, no command.
    if (lineBeforeCaret.contains('%')) return false;
    const qsizetype dot = lineBeforeCaret.lastIndexOf('.');
    return !(dot > 0 && std::isdigit(static_cast<unsigned char>(lineBeforeCaret[dot - 1])));
}

void TFMain::ShowCompletion(bool afterDot) {
    dotList_ = afterDot;
    listMoved_ = false;
    // The chosen item replaces the word before the caret; the word ends at
    // any of "()[]. " or the start of the line.
    const QByteArray before = TextBeforeCaret(ProgramEdit);
    int len = 0;
    while (len < before.size() && !QByteArray("()[]. ").contains(before[before.size() - 1 - len])) ++len;
    const QByteArray list = CompletionItems().join(' ').toUtf8();
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 2 /* custom order */);
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, static_cast<long>(' '));
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(len), list.constData());
}

// --- editor text ---

std::vector<std::string> TFMain::EditorLines() const {
    return progtext::SplitLines(ProgramEdit->text().toStdString()).Lines;
}

std::vector<std::string> TFMain::EditorLinesCp1250() const {
    // The lines as the compiler reads an editor: an empty text is one empty line.
    return compiler::SplitProgramText(cp1250::FromUtf8(ProgramEdit->text().toStdString()));
}

int TFMain::UsedLineCount(const QsciScintilla* editor) {
    return progtext::UsedLineCount(progtext::SplitLines(editor->text().toStdString()).Lines);
}

void TFMain::FillEditor(QsciScintilla* editor, const QString& text, bool keepUndo) {
    const bool wasFilling = filling_;
    filling_ = true;
    if (editor->isListActive()) editor->cancelList();  // a list open on the old text
    const bool readOnly = editor->isReadOnly();
    editor->setReadOnly(false);
    if (keepUndo) {
        // One replace of the whole text, which undo takes back (setText
        // empties the history).
        const QByteArray bytes = text.toUtf8();
        editor->SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
        editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                              bytes.constData());
    } else {
        editor->setText(text);
    }
    editor->setReadOnly(readOnly);
    if (editor == ProgramEdit && !keepUndo) editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    filling_ = wasFilling;
}

void TFMain::ClearPreviews() {
    for (QsciScintilla* e : kqedit) FillEditor(e, QString());
    FillEditor(const_val, QString());
}

void TFMain::ProgramEditChange() {
    if (!filling_) Document.ProgramModified = 1;
}
