/*
 * Builds the four windows and passes one language choice to each of them and then to Qt's own
 * texts, so that a switch needs a single call.
 */
#include "forms.h"

#include "widgets/qt_translation.h"

#include <QCoreApplication>

namespace tqv {

Forms::Forms()
    : form1(std::make_unique<TForm1>()),
      formProgress(std::make_unique<TFormProgress>()),
      form2(std::make_unique<TForm2>()),
      form3(std::make_unique<TForm3>()) {}

Forms::~Forms() = default;

// An index of -1, a list without a choice, gives English too.
texts::Language Forms::LanguageAt(int index) { return index == 0 ? texts::Language::Polish : texts::Language::English; }

void Forms::SetLanguage(texts::Language language) {
    form1->ApplyLanguage(language);
    for (SmallForm* form : {static_cast<SmallForm*>(formProgress.get()), static_cast<SmallForm*>(form2.get()),
                            static_cast<SmallForm*>(form3.get())})
        form->SetLanguage(language);
    // Without an application object there is nothing to install a translator on.
    if (QCoreApplication* app = QCoreApplication::instance())
        suite::InstallQtTranslator(*app,
                                   language == texts::Language::Polish ? QStringLiteral("pl") : QStringLiteral("en"));
}

}  // namespace tqv
