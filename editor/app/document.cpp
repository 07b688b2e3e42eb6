#include "document.h"

#include <QFile>
#include <QSaveFile>

#include "common/cp1250.h"
#include "compiler/output.h"

QString ProgramDocument::Caption() const {
    return QString("KQ edytor v%1-  [").arg(kVersion) + (FileName.isEmpty() ? QString("Nowy") : FileName) + "]";
}

void ProgramDocument::Renew() {
    FileName.clear();
    ProgramModified = 0;  // a new text has no edits
}

std::optional<QString> ProgramDocument::Read(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("Nie można otworzyć pliku %1.\n%2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QString("Nie można odczytać pliku %1.\n%2").arg(path, file.errorString());
        return std::nullopt;
    }
    // The editor ends its text at a zero byte: such a file would load cut
    // short, and a save would then cut the file too.
    if (bytes.contains('\0')) {
        error = QString("Nie można odczytać pliku %1.\nPlik zawiera bajt zerowy.").arg(path);
        return std::nullopt;
    }
    progtext::SplitText split =
        progtext::SplitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    for (std::string& line : split.Lines) line = cp1250::ToUtf8(line);
    lineBreak_ = split.Break;
    return QString::fromStdString(progtext::JoinLines(split.Lines, progtext::LineBreak::Lf));
}

bool ProgramDocument::Write(const QString& path, const QString& text, QString& error) const {
    // The lines as the compiler reads an editor: an empty text is one empty line.
    const std::vector<std::string> lines = compiler::SplitProgramText(cp1250::FromUtf8(text.toStdString()));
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
        error = QString("Nie można zapisać pliku %1.\n%2").arg(path, file.errorString());
        file.cancelWriting();
    }
    return ok;
}
