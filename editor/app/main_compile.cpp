// The compile command: the editor's text through the compiler into the
// message pane, the previews and the files in the folder "build"; the main
// window as the compiler's host (report lines, progress, module count,
// date and time texts).
#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QProgressBar>
#include <QTextEdit>
#include <filesystem>

#include "common/cp1250.h"
#include "compiler/formats.h"
#include "compiler/output.h"
#include "main.h"

using compiler::OutputContext;
using compiler::ShowConstants;
using compiler::ShowModulePrograms;
using compiler::WriteCommandList;
using compiler::WriteConstantList;
using compiler::WriteFailureLine;
using compiler::WriteProgramFiles;
using compiler::WriteResult;

namespace {

QString FromLocal(const std::string& s) { return QString::fromStdString(cp1250::ToUtf8(s)); }

QString LinesText(const std::vector<std::string>& cp1250Lines) {
    std::vector<std::string> utf8;
    utf8.reserve(cp1250Lines.size());
    for (const std::string& l : cp1250Lines) utf8.push_back(cp1250::ToUtf8(l));
    return QString::fromStdString(progtext::JoinLines(utf8, progtext::LineBreak::Lf));
}

}  // namespace

void TFMain::Kompiluj1Click() {
    // Whatever the save ends in, the compile goes on.
    if (Context.Settings.SaveComp) Zapisz1Click();

    comp_->ZeroRecords();
    SetPanelText(0, "Kompilacja programu...");
    comp_->Compile(EditorLinesCp1250(), *this);

    OutputContext ctx;
    ctx.BuildDir = std::filesystem::path(QDir(Context.ProgramDir).filePath("build").toStdString());
    ctx.FileName = cp1250::FromUtf8(Document.FileName.toStdString());
    ctx.DateText = DateText();
    ctx.TimeText = TimeText();
    auto report = [this](const WriteResult& r) {
        for (const auto& failed : r.Failed) AddErrorLine(FromLocal(WriteFailureLine(failed)), Qt::red);
    };

    if (Context.Settings.LogParameters) report(WriteConstantList(*comp_, ctx));
    if (Context.Settings.LogFunctions) report(WriteCommandList(*comp_, ctx));

    FillEditor(const_val, LinesText(ShowConstants(*comp_)));
    const auto modules = ShowModulePrograms(*comp_);
    for (size_t i = 0; i < kqedit.size(); ++i)
        FillEditor(kqedit[i], i < modules.size() ? LinesText(modules[i]) : QString());

    if (Context.Settings.DebugFile) report(WriteProgramFiles(*comp_, ctx));
    ProgressBar->setValue(0);
    if (comp_->ErrorCount != 0) ShowFirstErrorLine();
}

// --- CompileHost ---

void TFMain::ClearReport() { ErrorEdit->clear(); }

void TFMain::ShowFirstErrorLine() {
    QTextCursor first = ErrorEdit->document()->find("[Błąd - linia: ");
    if (first.isNull()) return;
    // The pane stands at its end: moving up to the line brings it to the top.
    first.movePosition(QTextCursor::StartOfBlock);
    ErrorEdit->setTextCursor(first);
    ErrorEdit->ensureCursorVisible();
}
void TFMain::AddReportLine(const std::string& cp1250Line) { AddErrorLine(FromLocal(cp1250Line)); }
bool TFMain::WritesProgramFiles() const { return Context.Settings.DebugFile; }
void TFMain::SetProgressMax(int max) { ProgressBar->setMaximum(std::max(max, 0)); }
void TFMain::SetProgress(int position) { ProgressBar->setValue(position); }
void TFMain::SetModuleCount(uint8_t count) { ModuleCount = count; }
std::string TFMain::DateText() { return compiler::FormatDate(compiler::LocalNow()); }
std::string TFMain::TimeText() { return compiler::FormatTime(compiler::LocalNow()); }
