// The small windows: about (TForm2), the encoder test (TForm3) and the
// progress of a program transfer (TFormProgress), each shown in the main
// window's language.
#pragma once

#include <string_view>

#include "tqv/core/language.h"
#include "tqv/core/tab_context.h"

namespace tqv {

// The about window's web address (placeholder until the project has one).
inline constexpr std::string_view kAboutWebAddress = "www.example.com/tqv";

class SmallWindows : TabBase {
public:
    SmallWindows(TabContext& context, LanguageSwitch& language) : TabBase(context), language_(language) {}

    // Runs the window's show handler and shows it modally.
    void ShowForm(texts::Window window);

    void Oprogramie1Click();      // menu "Pomoc" > "O programie"
    void btn_EncoderTestClick();  // "Testuj": the encoder test window

    void Form3_FormShow();
    void Form3_btn_EncoderTestClick();  // "START"
    void Form3_JvXPButton1Click();      // "Zamknij"
    void Form2_FormShow();
    void Form2_btn_CloseClick();
    void FormProgress_FormShow();
    void FormProgress_BtnOKClick();

private:
    LanguageSwitch& language_;
};

}  // namespace tqv
