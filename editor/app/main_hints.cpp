// The command hint panel of the main window.
#include "hints/prog.h"
#include "main.h"

// Both only make the hint window visible.
void TFMain::Panelpodpiowiedzikomend1Click() {
    if (hints_ == nullptr) return;
    hints_->show();
    hints_->raise();
}

void TFMain::SpeedButton26Click() { Panelpodpiowiedzikomend1Click(); }
