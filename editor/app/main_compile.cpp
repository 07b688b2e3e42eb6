// The compile command: the editor's text through the compiler into the
// message pane, the previews and the files in the folder "build"; the main
// window as the compiler's host (report lines, progress, module count,
// date and time texts).
#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTextEdit>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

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

// Code page 1250 text as a QString; text of plain ASCII, as most program
// text is, is the same in both and needs no conversion.
QString FromLocal(std::string_view s) {
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    return QString::fromStdString(cp1250::ToUtf8(s));
}

// The lines joined with LF, as an editor holds them.
QString LinesText(const std::vector<std::string>& cp1250Lines) {
    return FromLocal(progtext::JoinLines(cp1250Lines, progtext::LineBreak::Lf));
}

// QProgressBar's own description of itself, which it judges a move by.
struct ProgressBarOption : QProgressBar {
    using QProgressBar::initStyleOption;
};

}  // namespace

atomic_file::Deadline TFMain::LockDeadline() {
    if (!compiling_) return atomic_file::LockDeadline();
    // The first write of a compile starts the wait all of them share (not
    // the compile itself: a Save As dialog may stand before it).
    if (!compileLockDeadline_) compileLockDeadline_ = atomic_file::LockDeadline();
    return *compileLockDeadline_;
}

void TFMain::Kompiluj1Click() {
    compiling_ = true;
    compileLockDeadline_.reset();
    const auto done = qScopeGuard([this] { compiling_ = false; });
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
    ctx.LockDeadline = LockDeadline();
    // A build folder that cannot be made is reported once: the writers
    // after it would only meet it again.
    bool noFolder = false;
    auto write = [&](WriteResult (*writer)(const compiler::CComp&, const OutputContext&)) {
        if (noFolder) return;
        for (const auto& failed : writer(*comp_, ctx).Failed) {
            AddErrorLine(FromLocal(WriteFailureLine(failed)), Qt::red);
            noFolder = noFolder || failed.Folder;
        }
    };

    if (Context.Settings.LogParameters) write(WriteConstantList);
    if (Context.Settings.LogFunctions) write(WriteCommandList);

    FillEditor(const_val, LinesText(ShowConstants(*comp_)));
    const auto modules = ShowModulePrograms(*comp_);
    for (size_t i = 0; i < kqedit.size(); ++i)
        FillEditor(kqedit[i], i < modules.size() ? LinesText(modules[i]) : QString());

    if (Context.Settings.DebugFile) write(WriteProgramFiles);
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
void TFMain::SetProgressMax(int max) {
    ProgressBar->setMaximum(std::max(max, 0));
    // A bar without text draws a new position only once it has moved more
    // than one chunk's width since it last drew (or reached either end); the
    // positions between change nothing on screen, and handing each of them
    // to the bar costs more than the line it stands for.
    ProgressPace& pace = progressPace_;
    pace.Every = ProgressBar->isTextVisible();
    pace.Drawn = ProgressBar->value();
    QStyleOptionProgressBar option;
    const auto describe = &ProgressBarOption::initStyleOption;
    (ProgressBar->*describe)(&option);
    const QStyle* style = ProgressBar->style();
    const QRect groove = style->subElementRect(QStyle::SE_ProgressBarGroove, &option, ProgressBar);
    pace.Groove = ProgressBar->orientation() == Qt::Horizontal ? groove.width() : groove.height();
    pace.ChunkSteps = int64_t{style->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &option, ProgressBar)} *
                      (int64_t{ProgressBar->maximum()} - ProgressBar->minimum());
}
void TFMain::SetProgress(int position) {
    ProgressPace& pace = progressPace_;
    const bool end = position == ProgressBar->minimum() || position == ProgressBar->maximum();
    if (!pace.Every && !end && std::abs(int64_t{position} - pace.Drawn) * pace.Groove <= pace.ChunkSteps) return;
    ProgressBar->setValue(position);
    pace.Drawn = position;
}
void TFMain::SetModuleCount(uint8_t count) { ModuleCount = count; }
std::string TFMain::DateText() { return compiler::FormatDate(compiler::LocalNow()); }
std::string TFMain::TimeText() { return compiler::FormatTime(compiler::LocalNow()); }
