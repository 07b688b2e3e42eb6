// Bus commands of the main window. The RS485 link is not wired in yet: every
// command says so on the status bar.
#include "main.h"

namespace {
constexpr const char* kNoLink = "Brak połączenia z urządzeniem";
}

void TFMain::BusCreate() {}
void TFMain::BusClose() {}

void TFMain::Programuj1Click() {
    Kompiluj1Click();
    SetPanelText(0, kNoLink);
}
void TFMain::Uruchomprogram1Click() { SetPanelText(0, kNoLink); }
void TFMain::Zatrzymajprogram1Click() { SetPanelText(0, kNoLink); }
void TFMain::Zakoczprogram1Click() { SetPanelText(0, kNoLink); }
void TFMain::Pocz1Click() { SetPanelText(0, kNoLink); }
void TFMain::Rozacz1Click() { SetPanelText(0, kNoLink); }
void TFMain::Skanujmoduy1Click() { SetPanelText(0, kNoLink); }
void TFMain::NadajAdres1Click() { SetPanelText(0, kNoLink); }
void TFMain::SpeedButton19Click() { SetPanelText(0, kNoLink); }
void TFMain::SpeedButton21Click() { SetPanelText(0, kNoLink); }
void TFMain::SpeedButton24Click() { SetPanelText(0, kNoLink); }
void TFMain::SpeedButton22Click() { SetPanelText(0, kNoLink); }
void TFMain::moveChange() {}
void TFMain::m0Click() {}
void TFMain::Podgldtransmisji1Click() {}
