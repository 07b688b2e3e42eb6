// The command hint panel of the main window.
#include "main_hints.h"

#include <QComboBox>

#include "hints/command.h"
#include "hints/prog.h"
#include "main.h"
#include "options.h"

TFProg* FProg = nullptr;
TFCommand* FCommand = nullptr;

void CreateHintForms() {
    hints::HintHooks hooks;
    hooks.editor = FMain->ProgramEdit;
    // Read at the moment of each insert: a change in the settings window acts at once.
    PardexContext& context = FMain->Context;
    hooks.commandHelp = [&context] { return context.Settings.CommandHelp; };
    hooks.markModified = [&context] { context.Document.ProgramModified = 1; };
    FProg = new TFProg(hooks, nullptr, FMain);
    FCommand = new TFCommand(hooks, FMain);
    FProg->SetCommandDialog(FCommand);
}

void DestroyHintForms() {
    delete FCommand;
    FCommand = nullptr;
    delete FProg;
    FProg = nullptr;
}

// Both only make the hint window visible.
void TFMain::Panelpodpiowiedzikomend1Click() {
    if (FProg == nullptr) return;
    FProg->show();
    FProg->raise();
}

void TFMain::SpeedButton26Click() { Panelpodpiowiedzikomend1Click(); }
