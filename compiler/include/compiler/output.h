// What a compile leaves for people and for other programs: the compiled-
// program file and its hexadecimal listing, the constants and command list
// files, and the texts of the constants page and the sixteen module previews.
//
// Text is code page 1250; the list and listing files end every line with the
// three bytes CR LF CR. Every file is written through a temporary file and a
// rename, so a failure never leaves a half-written file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "compiler/comp.h"

namespace compiler {

// What the writers need to know about the program being compiled.
struct OutputContext {
    std::filesystem::path BuildDir;  // the folder "build" next to Pardex
    std::string FileName;            // the program's file name, code page 1250; empty when unsaved
    std::string DateText;            // the date and time the files are stamped with
    std::string TimeText;
    // Until when the files' writes, all together, wait for the build
    // folder's lock (atomic_file::FolderLock): from the context's making.
    atomic_file::Deadline LockDeadline = atomic_file::LockDeadline();
};

// A file that could not be written (full path) and why (an errno); or,
// with Folder, the build folder that could not be made, and then none of
// the writer's files was tried.
struct WriteFailure {
    std::filesystem::path File;
    int Error = 0;
    bool Folder = false;

    friend bool operator==(const WriteFailure&, const WriteFailure&) = default;
};

// Files that could not be written; empty when all went well.
struct WriteResult {
    std::vector<WriteFailure> Failed;
};

// Every writer creates the build folder when it is missing and returns the
// files it could not write; the caller reports each as a line of its own
// (WriteFailureLine), which is no compile error. A folder that cannot be
// made is the writer's one failure; the later writers of the compile would
// meet it again, so the caller reports it once and runs none of them.

// "program_data.kqp" and "program.txt", called when the debug-file option is
// on. Writes nothing after a compile with errors (an existing file is left as
// it is; the report already says so, NotWrittenLine).
WriteResult WriteProgramFiles(const CComp& comp, const OutputContext& ctx);

// "paramerets.txt": every declared constant.
WriteResult WriteConstantList(const CComp& comp, const OutputContext& ctx);

// "functions.txt": every stored command with its parameters.
WriteResult WriteCommandList(const CComp& comp, const OutputContext& ctx);

// The report line for a file that could not be written, or the folder that
// could not be made, naming it and the reason (code page 1250).
std::string WriteFailureLine(const WriteFailure& failure);

// The report line, after the error lines of a failed compile, telling that
// "program_data.kqp" and "program.txt" were not written (code page 1250).
std::string NotWrittenLine();

// Splits a program text into the lines an editor holds: breaks are LF, CR LF
// or CR; a text ending in a break has an empty last line, and an empty text is
// one empty line.
std::vector<std::string> SplitProgramText(std::string_view text);

// Lines of the constants page.
std::vector<std::string> ShowConstants(const CComp& comp);

// Lines of the sixteen module previews, index = module address.
std::vector<std::vector<std::string>> ShowModulePrograms(const CComp& comp);

}  // namespace compiler
