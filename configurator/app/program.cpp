// TQV: the configurator of the stepper servo controller. Takes no
// arguments; opens with no controller connected.
#include "captions.h"
#include "forms.h"

#include "widgets/error_box.h"
#include "widgets/qt_translation.h"

#include <QComboBox>

int main(int argc, char** argv) {
    suite::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(tqv::ToQString(tqv::texts::kApplicationTitle));
    // Standard buttons and file dialogs in Polish, like the windows.
    suite::InstallQtTranslator(app, QStringLiteral("pl"));
    try {
        tqv::Forms forms;
        QObject::connect(forms.form1->siLangCombo1, &QComboBox::activated, forms.form1.get(),
                         [&forms](int index) { forms.SetLanguage(tqv::Forms::LanguageAt(index)); });
        forms.form1->show();
        QApplication::exec();
    } catch (...) {
        suite::ShowCurrentException();
    }
    return 0;
}
