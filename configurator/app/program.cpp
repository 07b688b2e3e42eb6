// TQV: the configurator of the stepper servo controller. Takes no
// arguments; opens with no controller connected and finds one by itself.
#include "captions.h"
#include "forms.h"
#include "main_view.h"

#include "common/file_size_limit.h"
#include "hid/hid.h"
#include "tqv/core/configurator.h"
#include "widgets/dialogs.h"
#include "widgets/error_box.h"
#include "widgets/qt_translation.h"

int main(int argc, char** argv) {
    atomic_file::IgnoreFileSizeSignal();  // a save past `ulimit -f` fails and says so
    suite::QtDialogs dialogs;
    suite::GuardedApplication app(argc, argv, dialogs);
    QApplication::setApplicationName(tqv::ToQString(tqv::texts::kApplicationTitle));
    // Standard buttons and file dialogs in Polish, like the windows.
    suite::InstallQtTranslator(app, QStringLiteral("pl"));
    try {
        const std::unique_ptr<hid::Backend> backend = hid::CreateSystemBackend();
        tqv::Configurator model(*backend);
        tqv::Forms forms;
        tqv::MainView view(model, forms, dialogs);
        // The program's folder is the stage folder, beside Pardex's KQ_PROG.
        model.FormCreate(QCoreApplication::applicationDirPath());
        forms.form1->show();
        model.Start();
        QApplication::exec();
    } catch (...) {
        suite::ShowCurrentException(dialogs);
    }
    return 0;
}
