// Program file commands of the main window: New, Open, Save, Save As and the
// auto-save tick.
#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QProgressBar>
#include <QTextEdit>

#include "main.h"
#include "widgets/dialogs.h"

namespace {

constexpr const char* kFilter = "Plik tekstowy (*.txt)";
constexpr const char* kSuffix = "txt";

// Resets a flag when the scope ends, whatever way it ends.
struct FlagScope {
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

}  // namespace

bool TFMain::AskToSave() {
    if (UsedLineCount(ProgramEdit) > 0 && Document.ProgramModified == 1) {
        if (Context.AskYesNo(nullptr, "Nowy plik", "Czy chcesz zapisać bieżący program?") == QMessageBox::Yes)
            return Zapisz1Click();  // a save that did not happen keeps the text
    }
    return true;
}

void TFMain::Nowy1Click() {
    if (!AskToSave()) return;
    FillEditor(ProgramEdit, QString());
    Document.Renew();  // a new text has no edits (the question was asked)
    SetCaption();
    ClearPreviews();
    ErrorEdit->clear();
    SetPanelText(0, QString());
    ProgramEdit->setFocus();
}

void TFMain::Otwrz1Click() {
    if (!AskToSave()) return;
    const QString path = Context.Dialogs.OpenFileName(this, "Otwórz plik", kFilter);
    if (path.isEmpty()) {
        ShowMessage(nullptr, QMessageBox::Warning, "Otwórz plik", "Nie można otworzyć pliku");
        return;
    }
    if (!LoadProgramFile(path)) return;
    Document.FileName = path;
    ProgressFlash();
    SetCaption();
    ClearPreviews();
    ErrorEdit->clear();
    SetPanelText(0, "Program został otwarty");
    ProgramEdit->setFocus();
}

bool TFMain::LoadProgramFile(const QString& path) {
    QString error;
    const std::optional<QString> text = Document.Read(path, error);
    if (!text) {
        ShowMessage(this, QMessageBox::Critical, "RE-Zer", error);
        return false;
    }
    FillEditor(ProgramEdit, *text);
    // The text is the file's: nothing to save until it is edited (Open and
    // the auto-load at start).
    Document.ProgramModified = 0;
    return true;
}

bool TFMain::SaveTo(const QString& path) {
    const QString text = ProgramEdit->text();
    // Characters the file cannot hold are written as "?" only when the user
    // agrees; "No" is a save that did not happen.
    const std::optional<UnsavableCharacter> unsavable = ProgramDocument::FirstUnsavable(text);
    if (unsavable && Context.AskYesNo(nullptr, "Zapisz plik", UnsavableQuestion(*unsavable)) != QMessageBox::Yes) {
        SetPanelText(0, "Program nie został zapisany");
        return false;
    }
    QString error;
    if (!Document.Write(path, text, error, LockDeadline())) {
        ShowMessage(this, QMessageBox::Critical, "RE-Zer", error);
        // An earlier save's "saved" must not stay in the status bar.
        SetPanelText(0, "Program nie został zapisany");
        return false;
    }
    // The editor shows what the file now holds, so that what is seen is what
    // the next open gives.
    if (unsavable) ShowAsSaved(text);
    return true;
}

void TFMain::ShowAsSaved(const QString& text) {
    int line = 0, index = 0;
    ProgramEdit->getCursorPosition(&line, &index);
    const int firstLine = ProgramEdit->firstVisibleLine();
    const int xOffset = static_cast<int>(ProgramEdit->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET));
    // The caret stays behind what stood before it on its line, which
    // composing and the "?" may have made shorter. Lines stay as they were.
    const int lineStart = ProgramEdit->positionFromLineIndex(line, 0);
    const QString before = ProgramEdit->text(lineStart, ProgramEdit->positionFromLineIndex(line, index));
    const int column = static_cast<int>(ProgramDocument::AsSaved(before).toUcs4().size());
    // One undo step: undo brings the characters back.
    FillEditor(ProgramEdit, ProgramDocument::AsSaved(text), true);
    ProgramEdit->setCursorPosition(line, column);
    ProgramEdit->setFirstVisibleLine(firstLine);
    ProgramEdit->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
}

void TFMain::Saved(const QString& status) {
    ProgressFlash();
    SetCaption();
    Document.ProgramModified = 0;
    SetPanelText(0, status);
}

bool TFMain::Zapisz1Click() {
    if (Document.FileName.isEmpty()) return Zapiszjako1Click();
    FlagScope busy(saving_);
    if (!SaveTo(Document.FileName)) return false;
    Saved("Program zostal zapisany");
    return true;
}

bool TFMain::Zapiszjako1Click() {
    FlagScope busy(saving_);
    const QString path = Context.Dialogs.SaveFileName(this, "Zapisz plik", kFilter, kSuffix);
    if (path.isEmpty()) {
        ShowMessage(nullptr, QMessageBox::Warning, "Zapisz plik", "Nie można zapisać pliku");
        return false;
    }
    if (QFileInfo::exists(path) &&
        Context.AskYesNo(nullptr, "Zapisz plik",
                         "Plik o podanej nazwie juz istnieje.\nCzy chcesz zastąpić istniejący plik?") !=
            QMessageBox::Yes)
        return false;
    if (!SaveTo(path)) return false;
    Document.FileName = path;
    Saved("Program został zapisany");
    return true;
}

void TFMain::AutoSaveTimerTimer() {
    // Only an edited program that has a file; never while a save (or its
    // dialogs) is under way.
    if (saving_ || Document.ProgramModified != 1 || Document.FileName.isEmpty()) return;
    // No box comes up unasked: a text the file cannot hold waits for a save
    // by the user, and the status bar says why it was not saved.
    if (const auto unsavable = ProgramDocument::FirstUnsavable(ProgramEdit->text())) {
        SetPanelText(0, UnsavableAutoSaveNote(*unsavable));
        return;
    }
    Zapisz1Click();
}
