// The tab "Funkcje": the ready-made back-and-forth program between the
// inputs Home1 and Home2, uploaded as a file's program is.
#pragma once

#include <cstdint>
#include <optional>

#include "tqv/core/program_tab.h"
#include "tqv/core/tab_context.h"

namespace tqv {

class FunctionsTab : TabBase {
public:
    // The program replaces the program tab's held one and goes out by its upload.
    FunctionsTab(TabContext& context, ProgramTab& program) : TabBase(context), program_(program) {}

    // The designed state of the tab (once, at construction of the model).
    void DesignFunctionsTab();

    // "Programuj": checks the speed and the waits, asks, replaces the held
    // program with the back-and-forth program and uploads it.
    void btn_MotionFunctionSetClick();
    // "We. 0-10V": the speed is typed only while the analog input is off.
    void Edit_AF_AinClick();

private:
    // The typed speed and waits, clamped and written back; nothing (the
    // edit red, IDS_109 shown) when the text is no number.
    std::optional<float> AutoSpeedEntry();
    std::optional<int32_t> AutoWaitEntry(F1 edit);

    ProgramTab& program_;
};

}  // namespace tqv
