// The program document: the file the program text belongs to, whether it
// was edited since it was loaded or saved, the caption that names it, and
// the reading and writing of program files. The text itself lives in the
// main window's editor (with its undo history); the file commands, the
// auto-save and the hint panel work on this document.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/atomic_file.h"
#include "program_text.h"

// The largest program file read. A program the compiler takes (at most
// 16,016 stored commands and as many labels, a line each, with comments)
// is a few megabytes; a larger file is no program. The editor holds the
// text again as UTF-8 (up to 3 bytes a character), a style byte each and a
// UTF-16 copy for each compile, which at 16 MB is already over 100 MB.
inline constexpr uint64_t kMaxProgramTextBytes = uint64_t{16} << 20;

// Why a save failed with `error` (errno), as the boxes say it.
QString SaveFailureReason(int error);

// A character of a program text that code page 1250 has no place for, a
// save writing "?" in its place: the first such character of the text (its
// code point and its line, 1-based as the editor numbers them) and how many
// the text holds.
struct UnsavableCharacter {
    char32_t Code = 0;
    int Line = 0;
    int Count = 0;
};
// The question before a save that would write "?" for such characters, and
// the note of an auto-save that wrote nothing for them.
QString UnsavableQuestion(const UnsavableCharacter& first);
QString UnsavableAutoSaveNote(const UnsavableCharacter& first);

// The version shown in the caption, the settings window and the about box.
inline constexpr const char* kVersion = "1.23";

class ProgramDocument {
public:
    QString FileName;             // current program file; "" while untitled
    uint8_t ProgramModified = 0;  // 1 after an edit; 0 after a save, New, Open or the auto-load at start

    // "KQ edytor v1.23-  [" + the file name or "Nowy" + "]".
    QString Caption() const;

    // A new, untitled program.
    void Renew();
    // Reads a program file: its text (UTF-8, lines joined by "\n"), the
    // file's line break kept for the next save. On failure (also for a named
    // pipe, a device or a file of more than kMaxProgramTextBytes) nothing
    // changes and `error` tells why, naming the file.
    std::optional<QString> Read(const QString& path, QString& error);
    // A save composes the text (NFC) before it converts it: a letter typed
    // or pasted as a base letter and an accent is saved as the one letter of
    // the code page; a text of code page 1250 characters stays as it is.
    // The first character of the composed text the code page cannot hold.
    static std::optional<UnsavableCharacter> FirstUnsavable(const QString& text);
    // The text as a save writes it and a read gives it back: composed, "?"
    // for each character the code page cannot hold.
    static QString AsSaved(const QString& text);
    // Writes the composed text as the file's bytes (code page 1250, "?" for
    // what it cannot hold, the line break it was read with) with
    // atomic_file::Write: the file is replaced only when all of it was
    // written, a link is written through. The folder's lock is waited for
    // until `lockDeadline` (one operation's saves share it).
    bool Write(const QString& path, const QString& text, QString& error,
               atomic_file::Deadline lockDeadline = atomic_file::LockDeadline()) const;

private:
    progtext::LineBreak lineBreak_ = progtext::LineBreak::CrLf;
};
