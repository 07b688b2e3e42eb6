// The tab "Funkcje": the ready-made back-and-forth program between the inputs
// Home1 and Home2, built from the typed speed and waits (or the speed of the
// analog input) and uploaded as a file's program is.
#include "tqv/core/functions_tab.h"

#include <algorithm>

#include "tqv/proto/auto_motion.h"

namespace tqv {

namespace {

using texts::Window;

// The written-back speed: General(5, 4), as after any single typed value.
constexpr int kSpeedPrecision = 5, kSpeedExponentDigits = 4;
// The progress window of this upload starts nearly full, whatever the count.
constexpr int kBarPosition = 9, kBarMaximum = 10;

}  // namespace

void FunctionsTab::DesignFunctionsTab() {
    Form1[F1::Edit_AF_Wait1].text = QStringLiteral("500");
    Form1[F1::Edit_AF_Wait2].text = QStringLiteral("500");
}

void FunctionsTab::Edit_AF_AinClick() {
    Form1[F1::Edit_AF_Speed].enabled = !Form1[F1::Edit_AF_Ain].checked;
    Changed();
}

// Read and checked also while the analog input gives the speed.
std::optional<float> FunctionsTab::AutoSpeedEntry() {
    Control& edit = Form1[F1::Edit_AF_Speed];
    const std::optional<double> typed = TypedNumber(edit);
    if (!typed) return std::nullopt;
    // Clamped in double, then narrowed.
    const float speed = static_cast<float>(std::max(std::min(*typed, proto::kAutoSpeedMax), proto::kAutoSpeedMin));
    edit.text = General(speed, kSpeedPrecision, kSpeedExponentDigits);
    Changed();
    return speed;
}

std::optional<int32_t> FunctionsTab::AutoWaitEntry(F1 edit) {
    const std::optional<int32_t> typed = IntegerEntry(edit, 109);
    if (!typed) return std::nullopt;
    const int32_t wait = std::max(std::min(*typed, proto::kAutoWaitMax), proto::kAutoWaitMin);
    Form1[edit].text = QString::number(wait);
    Changed();
    return wait;
}

void FunctionsTab::btn_MotionFunctionSetClick() {
    // While a transfer runs nothing is checked, asked or sent.
    if (program_.RefuseWhileTransferRunning()) return;
    // The first field that holds no number ends it; the ones after it are
    // not looked at.
    const std::optional<float> speed = AutoSpeedEntry();
    if (!speed) return;
    const std::optional<int32_t> wait1 = AutoWaitEntry(F1::Edit_AF_Wait1);
    if (!wait1) return;
    const std::optional<int32_t> wait2 = AutoWaitEntry(F1::Edit_AF_Wait2);
    if (!wait2) return;
    const proto::AutoMotion settings{*speed, *wait1, *wait2, Form1[F1::Edit_AF_Ain].checked};

    if (!View() || !View()->AskOkCancel(Ids(Window::Main, 58), Ids(Window::Main, 43))) return;

    // The program replaces the held one, and the program tab shows it (what
    // Save writes); the file's name and ProgramPath stay, so "Wyslij
    // program" still sends the file's program.
    const std::vector<proto::ProgramCommand> program = proto::AutoMotionProgram(settings);
    program_.ProgramBuffer.fill({});
    std::copy(program.begin(), program.end(), program_.ProgramBuffer.begin());
    program_.ProgramCount = static_cast<uint32_t>(program.size());
    program_.ShowHeldProgram();
    program_.UploadHeldProgram(kBarPosition, kBarMaximum);
}

}  // namespace tqv
