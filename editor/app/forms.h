// Pardex's windows at start and end: made in their order with the context,
// wired to each other, and destroyed in the reverse order.
#pragma once

class TFMain;
class TFOptions;
class TFPodglad;
class TFProg;
class TFCommand;
class TFAdres;
struct PardexContext;

// The six windows, each once, while they exist (nullptr before creation
// and after destruction).
struct PardexForms {
    TFMain* FMain = nullptr;
    TFOptions* FOptions = nullptr;
    TFPodglad* FPodglad = nullptr;  // transmission preview
    TFProg* FProg = nullptr;        // command hints
    TFCommand* FCommand = nullptr;  // parameter dialog
    TFAdres* FAdres = nullptr;      // address dialog
};

// Creates the windows in this order: TFMain, TFOptions (which loads the
// settings; then the main window carries out what they ask for at start),
// TFPodglad, TFProg, TFCommand, TFAdres. A
// window whose creation throws stays nullptr; those made before stay.
void CreateForms(PardexContext& context, PardexForms& forms);
// Reverse order: the other windows first, then the settings window (it
// hands on the program's name), then the main window, which stores that
// name, its module selection and its position in one replace of the file.
void DestroyForms(PardexForms& forms);
