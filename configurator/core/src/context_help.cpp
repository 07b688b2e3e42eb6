// The context help: the hint of a control in the help pane MemoHelp when
// the mouse moves over it or the user chooses an entry of its list.
#include "tqv/core/context_help.h"
#include "qtcore/utf8.h"

namespace tqv {

void ContextHelp::HelpMouseMove(const QString& control) { ShowHelp(control, texts::HelpTrigger::MouseMove); }

void ContextHelp::HelpListClick(const QString& control) { ShowHelp(control, texts::HelpTrigger::ListClick); }

// The first text replaces the pane's text, each further one is a new line;
// IDS texts in the active language, fixed texts as they are.
void ContextHelp::ShowHelp(const QString& control, texts::HelpTrigger trigger) {
    const texts::HelpBinding* binding = texts::FindHelp(control.toStdString());
    if (!binding || binding->trigger != trigger) return;
    QStringList lines;
    for (const texts::HelpText& text : binding->Texts())
        lines << (text.ids ? Ids(texts::Window::Main, text.ids) : suite::ToQString(text.fixed));
    Control& pane = Form1[F1::MemoHelp];
    const QString shown = lines.join(QLatin1Char('\n'));
    if (pane.text == shown) return;
    pane.text = shown;
    Changed();
}

}  // namespace tqv
