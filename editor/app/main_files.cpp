// Program file commands of the main window: New, Open, Save, Save As and the
// auto-save tick.
#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSaveFile>
#include <QTextEdit>

#include "common/cp1250.h"
#include "main.h"
#include "widgets/dialogs.h"

using suite::AppDialogs;
using suite::AskYesNo;
using suite::ShowMessage;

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
    if (UsedLineCount(ProgramEdit) > 0 && ProgramModified == 1) {
        if (AskYesNo(nullptr, "Nowy plik", "Czy chcesz zapisać bieżący program?") == QMessageBox::Yes)
            return Zapisz1Click();  // a save that did not happen keeps the text
    }
    return true;
}

void TFMain::Nowy1Click() {
    if (!AskToSave()) return;
    FileName.clear();
    FillEditor(ProgramEdit, QString());
    ProgramModified = 0;  // a new text has no edits (the question was asked)
    SetCaption();
    ClearPreviews();
    ErrorEdit->clear();
    SetPanelText(0, QString());
    ProgramEdit->setFocus();
}

void TFMain::Otwrz1Click() {
    if (!AskToSave()) return;
    const QString path = AppDialogs().OpenFileName(this, "Otwórz plik", kFilter);
    if (path.isEmpty()) {
        ShowMessage(nullptr, QMessageBox::Warning, "Otwórz plik", "Nie można otworzyć pliku");
        return;
    }
    if (!LoadProgramFile(path)) return;
    FileName = path;
    ProgressFlash();
    SetCaption();
    ClearPreviews();
    ErrorEdit->clear();
    SetPanelText(0, "Program został otwarty");
    ProgramEdit->setFocus();
}

bool TFMain::LoadProgramFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(this, QMessageBox::Critical, "RE-Zer",
                    QString("Nie można otworzyć pliku %1.\n%2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowMessage(this, QMessageBox::Critical, "RE-Zer",
                    QString("Nie można odczytać pliku %1.\n%2").arg(path, file.errorString()));
        return false;
    }
    // The editor ends its text at a zero byte: such a file would load cut
    // short, and a save would then cut the file too.
    if (bytes.contains('\0')) {
        ShowMessage(this, QMessageBox::Critical, "RE-Zer",
                    QString("Nie można odczytać pliku %1.\nPlik zawiera bajt zerowy.").arg(path));
        return false;
    }
    progtext::SplitText split = progtext::SplitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    for (std::string& line : split.Lines) line = cp1250::ToUtf8(line);
    lineBreak_ = split.Break;
    FillEditor(ProgramEdit, QString::fromStdString(progtext::JoinLines(split.Lines, progtext::LineBreak::Lf)));
    // The text is the file's: nothing to save until it is edited (Open and
    // the auto-load at start).
    ProgramModified = 0;
    return true;
}

bool TFMain::SaveTo(const QString& path) {
    std::vector<std::string> lines = EditorLinesCp1250();
    const std::string bytes = progtext::JoinLines(lines, lineBreak_);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    // The write is buffered: a full disk or a size limit shows only when the
    // buffer goes out, and commit() would then put the short file in the
    // program's place. Nothing replaces the program unless all of it is out.
    if (ok) ok = file.flush() && file.error() == QFileDevice::NoError;
    if (ok) ok = file.commit();
    if (!ok) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ShowMessage(this, QMessageBox::Critical, "RE-Zer", QString("Nie można zapisać pliku %1.\n%2").arg(path, reason));
    }
    return ok;
}

void TFMain::Saved(const QString& status) {
    ProgressFlash();
    SetCaption();
    ProgramModified = 0;
    SetPanelText(0, status);
}

bool TFMain::Zapisz1Click() {
    if (FileName.isEmpty()) return Zapiszjako1Click();
    FlagScope busy(saving_);
    if (!SaveTo(FileName)) return false;
    Saved("Program zostal zapisany");
    return true;
}

bool TFMain::Zapiszjako1Click() {
    FlagScope busy(saving_);
    const QString path = AppDialogs().SaveFileName(this, "Zapisz plik", kFilter, kSuffix);
    if (path.isEmpty()) {
        ShowMessage(nullptr, QMessageBox::Warning, "Zapisz plik", "Nie można zapisać pliku");
        return false;
    }
    if (QFileInfo::exists(path) &&
        AskYesNo(nullptr, "Zapisz plik", "Plik o podanej nazwie juz istnieje.\nCzy chcesz zastąpić istniejący plik?") !=
            QMessageBox::Yes)
        return false;
    if (!SaveTo(path)) return false;
    FileName = path;
    Saved("Program został zapisany");
    return true;
}

void TFMain::AutoSaveTimerTimer() {
    // Only an edited program that has a file; never while a save (or its
    // dialogs) is under way.
    if (saving_ || ProgramModified != 1 || FileName.isEmpty()) return;
    Zapisz1Click();
}
