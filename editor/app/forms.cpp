/*
 * Creates the windows, connects them and takes them down again, with PardexForms holding what
 * exists at each moment. The main window comes first, since the others are given it, and goes
 * last.
 */
#include "forms.h"

#include "adres.h"
#include "hints/command.h"
#include "hints/prog.h"
#include "main.h"
#include "options.h"
#include "podglad.h"

// The hooks and ShowError keep references to `context`, so it must outlive the windows.
void CreateForms(PardexContext& context, PardexForms& forms) {
    forms.FMain = new TFMain(context);
    TFMain& main = *forms.FMain;
    forms.FOptions = new TFOptions(context, main);
    TFOptions* options = forms.FOptions;
    QObject::connect(&main, &TFMain::OptionsRequested, options, &TFOptions::ShowCentred);
    // Before the start: an auto-connect there already reaches the connection box.
    QObject::connect(&main, &TFMain::LinkUpChanged, options, &TFOptions::ShowLinkUp);
    // Needs both connections above: a signal sent during the start would otherwise be lost to the
    // settings window.
    main.StartFromSettings();

    forms.FPodglad = new TFPodglad(&main);

    hints::HintHooks hooks;
    hooks.editor = main.Editor();
    // Read at the moment of each insert: a change in the settings window acts at once.
    hooks.commandHelp = [&context] { return context.Settings.CommandHelp; };
    hooks.markModified = [&context] { context.Document.ProgramModified = 1; };
    // The command dialog does not exist yet; SetCommandDialog hands it over below.
    forms.FProg = new TFProg(hooks, nullptr, &main);
    forms.FCommand = new TFCommand(hooks, &main);
    forms.FProg->SetCommandDialog(forms.FCommand);
    main.UseHintWindow(forms.FProg);

    forms.FAdres = new TFAdres(&main);
    TFAdres* address = forms.FAdres;
    address->ShowError = [&context, address](const QString& caption, const QString& text) {
        context.ShowMessage(address, QMessageBox::Critical, caption, text);
    };
    main.UseBusWindows(forms.FPodglad, forms.FAdres);
}

// Null checks and resets let this run after a creation that stopped halfway, or twice.
void DestroyForms(PardexForms& forms) {
    delete forms.FCommand;
    forms.FCommand = nullptr;
    // The main window must let go of the hint window before that is deleted.
    if (forms.FMain) forms.FMain->UseHintWindow(nullptr);
    delete forms.FProg;
    forms.FProg = nullptr;
    bool withProgramName = false;
    if (forms.FOptions) {
        withProgramName = forms.FOptions->FormDestroy();
        delete forms.FOptions;
        forms.FOptions = nullptr;
    }
    if (forms.FMain) {
        forms.FMain->FormDestroy(withProgramName);
        delete forms.FMain;  // also the bus windows, its children
        forms.FMain = nullptr;
    }
    // Already deleted with the main window; only the pointers are left to clear.
    forms.FPodglad = nullptr;
    forms.FAdres = nullptr;
}
