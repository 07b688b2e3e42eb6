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

bool ProgramDocument::Write(const QString& path, const QString& text, QString& error,
                            atomic_file::Deadline lockDeadline) const {
    // The lines as the compiler reads an editor: an empty text is one empty line.
    const std::vector<std::string> lines = compiler::SplitProgramText(cp1250::FromUtf8(text.toStdString()));
    const std::string bytes = progtext::JoinLines(lines, lineBreak_);
    // Replaced only when all of it was written and synced, through a link to
    // the file it names; the folder is synced after the rename.
    const bool ok = atomic_file::Write(suite::FsPath(path), bytes, nullptr, lockDeadline);
    if (!ok)
        error = QString("Nie można zapisać pliku %1.\n%2").arg(path, SaveFailureReason(errno));
    return ok;
}
