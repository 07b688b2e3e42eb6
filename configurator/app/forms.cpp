#include "forms.h"

#include "widgets/qt_translation.h"

#include <QCoreApplication>

namespace tqv {

Forms::Forms()
    : form1(std::make_unique<TForm1>()),
      formProgress(new TFormProgress(form1.get())),
      form2(new TForm2(form1.get())),
      form3(new TForm3(form1.get())) {}

Forms::~Forms() = default;

texts::Language Forms::LanguageAt(int index) {
    return index == 0 ? texts::Language::Polish : texts::Language::English;
}

void Forms::SetLanguage(texts::Language language) {
    form1->ApplyLanguage(language);
    for (SmallForm* form : {static_cast<SmallForm*>(formProgress), static_cast<SmallForm*>(form2),
                            static_cast<SmallForm*>(form3)})
        form->SetLanguage(language);
    if (QCoreApplication* app = QCoreApplication::instance())
        suite::InstallQtTranslator(
            *app, language == texts::Language::Polish ? QStringLiteral("pl") : QStringLiteral("en"));
}

}  // namespace tqv
