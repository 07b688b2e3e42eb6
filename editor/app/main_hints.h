// The command hint window and the parameter dialog of Pardex, created at
// start after the transmission preview and before the address dialog.
#pragma once

class TFProg;
class TFCommand;

// The two windows (globals, set while they exist).
extern TFProg* FProg;
extern TFCommand* FCommand;

// Creates TFProg, then TFCommand, on the main window (FMain) and the
// settings window (FOptions, whose list CommandHelp chooses the insertion).
void CreateHintForms();
// Destroys them in the reverse order.
void DestroyHintForms();
