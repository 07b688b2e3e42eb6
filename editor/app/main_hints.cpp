// The command hint panel of the main window (not wired in yet).
#include "main.h"

void TFMain::Panelpodpiowiedzikomend1Click() {}
void TFMain::SpeedButton26Click() { Panelpodpiowiedzikomend1Click(); }
