// TQV's own texts for files it writes: what the windows' translation tables
// do not hold.
#pragma once

#include "tqv/texts/texts.h"

namespace tqv::texts {

// A save that failed: "%1" stands for the file's name, "%2" for the reason.
inline constexpr OwnText kFileNotWritten = {"Nie można zapisać pliku %1.\n%2", "The file %1 could not be written.\n%2"};
// The reason when a device, a named pipe or a socket stands in the file's
// place (which a save never replaces); other reasons are the system's.
inline constexpr OwnText kNotRegularFile = {"To nie jest zwykły plik.", "It is not a regular file."};
// The reason when a settings file is, or a change would make it, larger
// than the program reads (ini::kMaxFileBytes).
inline constexpr OwnText kSettingsFileTooLarge = {"Plik ustawień może mieć najwyżej 1 MiB (ograniczenie programu).",
                                                  "A settings file may hold at most 1 MiB (the program's limit)."};
// The reason when a folder bears the chosen name: refused before any question.
inline constexpr OwnText kIsFolder = {"To jest folder.", "It is a folder."};
// The reason when another program held the file, or its folder while a
// settings file was being changed, for as long as a save waits.
inline constexpr OwnText kFileBusy = {"Plik lub jego folder jest zajęty przez inny program.",
                                      "The file or its folder is held by another program."};
// Asked before a save replaces a file; "%1" stands for its name.
inline constexpr OwnText kFileExists = {"Plik %1 już istnieje.\nCzy go zastąpić?",
                                        "The file %1 already exists.\nReplace it?"};
// A file chosen to be opened that cannot be read: "%1" stands for its name,
// "%2" for the reason.
inline constexpr OwnText kFileNotRead = {"Nie można odczytać pliku %1.\n%2", "The file %1 could not be read.\n%2"};

}  // namespace tqv::texts
