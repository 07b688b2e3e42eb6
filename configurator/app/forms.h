// TQV's four windows, created once in their order (main window, progress,
// about, encoder test) and kept until the program ends, and the language
// switch that covers them all.
#pragma once

#include "form1.h"
#include "small_forms.h"

#include <memory>

namespace tqv {

struct Forms {
    Forms();
    ~Forms();

    // Polish or English for every window (the captions with English; the
    // small windows fill their texts in it when next shown) and for Qt's own
    // texts (standard buttons, file dialogs).
    void SetLanguage(texts::Language language);
    // The language of the entry `index` of siLangCombo1 (0 Polish, else
    // English).
    static texts::Language LanguageAt(int index);

    std::unique_ptr<TForm1> form1;
    TFormProgress* formProgress;  // owned by form1, like the two below
    TForm2* form2;
    TForm3* form3;
};

}  // namespace tqv
