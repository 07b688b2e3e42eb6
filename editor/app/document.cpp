#include "document.h"

#include <QFile>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/cp1250.h"
#include "common/file_read.h"
#include "compiler/output.h"
#include "qtcore/path.h"

QString SaveFailureReason(int error) {
    if (error == atomic_file::kNotRegularFile) return "To nie jest zwykły plik.";
    // The folder's lock while config.ini changes, or the file's own.
    if (error == EWOULDBLOCK) return "Plik lub jego folder jest zajęty przez inny program.";
    return qt_error_string(error);
}

namespace {

// Every save converts the composed text: the letters of code page 1250 that
// an editor or a keyboard may hand on as a base letter and an accent are
// then the code page's own.
QString Composed(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// "U+2192".
QString CodeText(char32_t code) {
    return "U+" + QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QChar('0'));
}

// The character as a box names it: itself in quotes and its code, an
// accent on its own over a dotted circle; only the code for what cannot
// be seen (controls, format characters, line and paragraph separators,
// private use).
QString Named(char32_t code) {
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return CodeText(code);
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return QString("„\u25CC%1” (%2)").arg(QString::fromUcs4(&code, 1), CodeText(code));
    default:
        return QString("„%1” (%2)").arg(QString::fromUcs4(&code, 1), CodeText(code));
    }
}

}  // namespace

QString UnsavableQuestion(const UnsavableCharacter& first) {
    QString text = QString("Znaku %1 w wierszu %2 nie można zapisać w stronie kodowej 1250 pliku programu.")
                       .arg(Named(first.Code))
                       .arg(first.Line);
    if (first.Count > 1) text += QString("\nTakich znaków w programie: %1.").arg(first.Count);
    return text + (first.Count > 1 ? "\nCzy zapisać program, wstawiając „?” w miejsce każdego z nich?"
                                   : "\nCzy zapisać program, wstawiając „?” w miejsce tego znaku?");
}

QString UnsavableAutoSaveNote(const UnsavableCharacter& first) {
    // Short enough for status panel 0 whatever the line's number; the
    // character itself is named by the question of a save by hand.
    return QString("Bez autozapisu: znak spoza CP1250 (wiersz %1)").arg(first.Line);
}

QString ProgramDocument::Caption() const {
    return QString("KQ edytor v%1-  [").arg(kVersion) + (FileName.isEmpty() ? QString("Nowy") : FileName) + "]";
}

void ProgramDocument::Renew() {
    FileName.clear();
    ProgramModified = 0;  // a new text has no edits
}

std::optional<QString> ProgramDocument::Read(const QString& path, QString& error) {
    std::string bytes;
    const file_read::Result read = file_read::Read(suite::FsPath(path), kMaxProgramTextBytes, bytes);
    switch (read.Kind) {
    case file_read::Error::None:
        break;
    case file_read::Error::CannotOpen:
        error = QString("Nie można otworzyć pliku %1.\n%2").arg(path, qt_error_string(read.SystemError));
        return std::nullopt;
    case file_read::Error::NotRegularFile:
        error = QString("Nie można otworzyć pliku %1.\nTo nie jest zwykły plik.").arg(path);
        return std::nullopt;
    case file_read::Error::TooLarge:
        error = QString("Nie można odczytać pliku %1.\nPlik jest większy niż %2 MB.")
                    .arg(path)
                    .arg(kMaxProgramTextBytes >> 20);
        return std::nullopt;
    case file_read::Error::ReadFailed:
        error = QString("Nie można odczytać pliku %1.\n%2").arg(path, qt_error_string(read.SystemError));
        return std::nullopt;
    }
    // The editor ends its text at a zero byte: such a file would load cut
    // short, and a save would then cut the file too.
    if (bytes.find('\0') != std::string::npos) {
        error = QString("Nie można odczytać pliku %1.\nPlik zawiera bajt zerowy.").arg(path);
        return std::nullopt;
    }
    progtext::SplitText split = progtext::SplitLines(bytes);
    for (std::string& line : split.Lines) line = cp1250::ToUtf8(line);
    lineBreak_ = split.Break;
    return QString::fromStdString(progtext::JoinLines(split.Lines, progtext::LineBreak::Lf));
}

std::optional<UnsavableCharacter> ProgramDocument::FirstUnsavable(const QString& text) {
    const QString composed = Composed(text);
    std::optional<UnsavableCharacter> first;
    int line = 1;
    int count = 0;
    const qsizetype size = composed.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = composed[i];
        if (c.unicode() < 0x80) {
            // Lines as the editor counts them: at CR LF, LF or CR.
            if (c == '\n' || (c == '\r' && (i + 1 == size || composed[i + 1] != '\n'))) ++line;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < size && composed[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, composed[++i]);
        else if (c.isSurrogate())
            code = QChar::ReplacementCharacter;  // converted as such
        if (cp1250::FromUnicode(code) != '?') continue;
        if (count++ == 0) first = UnsavableCharacter{code, line, 0};
    }
    if (first) first->Count = count;
    return first;
}

QString ProgramDocument::AsSaved(const QString& text) {
    return QString::fromStdString(cp1250::ToUtf8(cp1250::FromUtf8(Composed(text).toStdString())));
}

bool ProgramDocument::Write(const QString& path, const QString& text, QString& error,
                            atomic_file::Deadline lockDeadline) const {
    // The lines as the compiler reads an editor: an empty text is one empty line.
    const std::vector<std::string> lines = compiler::SplitProgramText(cp1250::FromUtf8(Composed(text).toStdString()));
    const std::string bytes = progtext::JoinLines(lines, lineBreak_);
    // Replaced only when all of it was written and synced, through a link to
    // the file it names; the folder is synced after the rename.
    const bool ok = atomic_file::Write(suite::FsPath(path), bytes, nullptr, lockDeadline);
    if (!ok)
        error = QString("Nie można zapisać pliku %1.\n%2").arg(path, SaveFailureReason(errno));
    return ok;
}
