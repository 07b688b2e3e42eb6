// Compiled-program file, listing, list files and previews (not written yet).
#include "compiler/output.h"

// Fixed answers that ignore the compile: results and constants come back empty, a failure line is
// the bare path, and the module preview still holds kModuleCount empty lists, so indexing by
// module works.
WriteResult WriteProgramFiles(const CComp&, const OutputContext&) { return {}; }
WriteResult WriteConstantList(const CComp&, const OutputContext&) { return {}; }
WriteResult WriteCommandList(const CComp&, const OutputContext&) { return {}; }
std::string WriteFailureLine(const std::filesystem::path& file) { return file.string(); }
std::vector<std::string> ShowConstants(const CComp&) { return {}; }
std::vector<std::vector<std::string>> ShowModulePrograms(const CComp&) {
    return std::vector<std::vector<std::string>>(kModuleCount);
}
