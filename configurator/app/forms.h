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

    // Polish or English for every window (the binder then draws the model's
    // captions; the small windows take it when next shown) and for Qt's own
    // texts (standard buttons, file dialogs).
    void SetLanguage(texts::Language language);
    // The language of the entry `index` of siLangCombo1 (0 Polish, else
    // English).
    static texts::Language LanguageAt(int index);

    // Each window is a top-level one of its own, so that a search by object
    // name in one window never finds a control of another (the encoder test
    // has its own "btn_EncoderTest" and "JvXPButton1"). Destroyed in the
    // reverse order.
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TFormProgress> formProgress;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

}  // namespace tqv
