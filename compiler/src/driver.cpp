// Compile driver, label resolution and compile report (not written yet).
#include "compiler/comp.h"

void CComp::Compile(const std::vector<std::string>& lines, CompileHost& host) {
    ErrorCount = TotalCommands = ConstantCount = LabelCount = 0;
    RecordsPerModule.fill(0);
    CommandsSeen.fill(0);
    host.ClearReport();
    host.SetProgressMax(LineCount(lines));
    CountModuleCommands();
    host.SetModuleCount(ModuleCount);
}
