// The small windows: about (TForm2), the encoder test (TForm3) and the
// progress of a program transfer (TFormProgress).
#include "tqv/core/small_windows.h"

#include <utility>

#include "qtcore/utf8.h"

namespace tqv {

using suite::ToQString;
using texts::Language;
using texts::Window;

// Runs the window's own FormShow step before ShowModal, so captions and texts are already in the
// main window's current language when the window appears. Window::Main returns early and is never
// opened as a modal window. Without a view the form is still filled, only not shown.
void SmallWindows::ShowForm(Window window) {
    switch (window) {
    case Window::About:
        Form2_FormShow();
        break;
    case Window::EncoderTest:
        Form3_FormShow();
        break;
    case Window::Progress:
        FormProgress_FormShow();
        break;
    case Window::Main:
        return;
    }
    if (View()) View()->ShowModal(window);
}

void SmallWindows::Oprogramie1Click() { ShowForm(Window::About); }

void SmallWindows::btn_EncoderTestClick() { ShowForm(Window::EncoderTest); }

void SmallWindows::Form3_FormShow() {
    // The exchange stores the new language in Form3 and hands back the old one, which
    // ApplyCaptions needs as its starting point. It must come before the Ids calls below, as Ids
    // looks texts up in the language of the window's own form.
    const Language from = std::exchange(Form3.language, Form1.language);
    language_.ApplyCaptions(Form3, from);
    const QString blank = QStringLiteral(" ");
    Form3[F3::Memo_Enc].text =
        QStringList{Ids(Window::EncoderTest, 0), Ids(Window::EncoderTest, 1), blank, Ids(Window::EncoderTest, 2)}.join(
            QLatin1Char('\n'));
    Changed();
}

void SmallWindows::Form3_btn_EncoderTestClick() {
    Send(proto::EncoderTest());
    // Text 3 replaces the three texts from FormShow, and the colour is reset so that one set
    // earlier does not stay behind the new text.
    Control& memo = Form3[F3::Memo_Enc];
    memo.text = Ids(Window::EncoderTest, 3);
    memo.colour = kColourWindow;
    Changed();
}

void SmallWindows::Form3_JvXPButton1Click() {
    if (View()) View()->CloseWindow(Window::EncoderTest);
}

void SmallWindows::Form2_FormShow() {
    const Language from = std::exchange(Form2.language, Form1.language);
    language_.ApplyCaptions(Form2, from);
    const QString blank = QStringLiteral(" ");
    // The numbers belong to the text table, not to the display order: 0 with the version, then 2,
    // then 1 with the web address, with a blank line between them.
    Form2[F2::Info].text = QStringList{Ids(Window::About, 0) + ToQString(texts::kVersion), blank, Ids(Window::About, 2),
                                       blank, Ids(Window::About, 1) + ToQString(kAboutWebAddress)}
                               .join(QLatin1Char('\n'));
    Changed();
}

void SmallWindows::Form2_btn_CloseClick() {
    if (View()) View()->CloseWindow(Window::About);
}

void SmallWindows::FormProgress_FormShow() {
    // Each showing starts with OK disabled, so an enabled state from an earlier transfer does not
    // carry over.
    FormProgress[FP::BtnOK].enabled = false;
    const Language from = std::exchange(FormProgress.language, Form1.language);
    language_.ApplyCaptions(FormProgress, from);
    Changed();
}

void SmallWindows::FormProgress_BtnOKClick() {
    if (View()) View()->CloseWindow(Window::Progress);
}

}  // namespace tqv
