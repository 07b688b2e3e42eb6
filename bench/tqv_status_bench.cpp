// One status poll of the control tab: the request 97 the poll timer sends,
// the controller's report back through the link, about twenty texts and
// colours on the model, and, through the windows, their rendering. It must
// stay far below the 200 ms poll. The controller alternates between two
// reports so that every poll changes what is shown; only polls after which
// the controls show the report's texts count.
#include "tqv_bench_rig.h"

#include <array>

namespace {

using tqv::proto::StatusReport;

using tqv::F1;

struct Shown {
    F1 control;
    std::array<const char*, 2> texts;  // after report 0 and after report 1
};
const Shown kShown[] = {
    {F1::Text_Xact, {"1\u00A0234,500", "-250,250"}},
    {F1::Text_Vact, {"-3,250", "12,500"}},
    {F1::Edit_Run, {"On", "Off"}},
    {F1::Edit_In1, {"Off", "On"}},
    {F1::Edit_Out1, {"On", "Off"}},
    {F1::Edit_Out2, {"Off", "On"}},
    {F1::Edit_MotorStatus, {"Tryb predkosci", "Pozycja osiągnięta"}},
    {F1::label_UcTemp, {"25 [C]", "71 [C]"}},
    {F1::Label_Vzas, {"24 [V]", "12 [V]"}},
    {F1::Label_EncRAW, {"123456 [imp]", "-3 [imp]"}},
};

std::array<StatusReport, 2> Reports() {
    std::array<StatusReport, 2> s{};
    s[0].position = 1234.5f;
    s[0].speed = -3.25f;
    s[0].ioBits = 0x41;
    s[0].driveState = 2;
    s[0].temperaturePlus25 = 50;
    s[0].supplyMillivolts = 24000;
    s[0].encoderCount = 123456;
    s[1].position = -250.25f;
    s[1].speed = 12.5f;
    s[1].ioBits = 0xBE;
    s[1].driveState = 4;
    s[1].temperaturePlus25 = 96;
    s[1].supplyMillivolts = 12000;
    s[1].encoderCount = -3;
    for (StatusReport& r : s) {
        r.analogInputMillivolts = 4567;
        r.targetPosition = 20000.5f;
        r.profileTime = 1.5f;
        r.accelerationTime = 0.25f;
        r.accelerationDistance = 2.125f;
    }
    return s;
}

// The name of the first control (by `text`) that does not show report
// `which`'s text.
template <typename TextOf>
const char* Wrong(size_t which, TextOf text) {
    for (const Shown& s : kShown)
        if (text(s.control) != QString::fromUtf8(s.texts[which])) return tqv::texts::NameOf(s.control).data();
    return nullptr;
}

void SkipWrong(benchmark::State& state, const char* control) {
    state.SkipWithError((std::string("the status report did not reach ") + control).c_str());
}

// The model alone: the poll's handler, the reply delivered through the link.
void StatusReply(benchmark::State& state) {
    tqv::bench::ModelRig rig;
    rig.model.PageControl1Change(tqv::Tab::TabSheet4);
    if (!rig.model.DataTimerEnabled()) state.SkipWithError("no connected controller polled");
    const std::array<StatusReport, 2> reports = Reports();
    size_t which = 0;
    for (auto _ : state) {
        which ^= 1;
        rig.Controller().state.status = reports[which];
        rig.model.DataTimerTimer();
        rig.Drive();
        if (const char* wrong = Wrong(which, [&](F1 c) { return rig.model.Form1[c].text; })) {
            SkipWrong(state, wrong);
            break;
        }
    }
}
BENCHMARK(StatusReply)->Unit(benchmark::kMicrosecond);

// The shown main window on the control tab: the poll's handler, the reply
// delivered by the event loop, the controls rendered and painted.
void StatusReplyThroughWindow(benchmark::State& state) {
    tqv::bench::WindowBenchRig rig;
    rig.model.PageControl1Change(tqv::Tab::TabSheet4);
    rig.Settle();
    if (!rig.model.DataTimerEnabled()) state.SkipWithError("no connected controller polled");
    const std::array<StatusReport, 2> reports = Reports();
    size_t which = 0;
    for (auto _ : state) {
        which ^= 1;
        rig.Controller().state.status = reports[which];
        rig.model.DataTimerTimer();
        rig.Settle();
        if (const char* wrong = Wrong(which, [&](F1 c) { return tqv::bench::Shown(rig.main(), c); })) {
            SkipWrong(state, wrong);
            break;
        }
    }
}
BENCHMARK(StatusReplyThroughWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

SUITE_BENCHMARK_MAIN_WITH_QT()
