// A file's path between the system's bytes and the text a window shows.
// The bytes are what a file call takes: a path built from the program's own
// folder stays bytes up to the call. The text is for showing only; a name
// that is no valid UTF-8 is shown with replacement characters, and turning
// that text back into bytes would name another file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <filesystem>

namespace suite {

// The path as shown.
inline QString PathText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// A path the user typed or chose in a dialog, as the system's bytes.
inline std::filesystem::path FsPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace suite
