// Fenwoll: the firmware updater. Takes no arguments; its one setting, the
// builder's key text, is read from Fenwoll.ini next to the program.
#include "common/file_size_limit.h"
#include "hid/hid.h"
#include "info.h"
#include "main.h"

#include "widgets/dialogs.h"
#include "widgets/error_box.h"
#include "widgets/qt_translation.h"

#include <QApplication>

int main(int argc, char** argv) {
    atomic_file::IgnoreFileSizeSignal();  // a save past `ulimit -f` fails and says so
    suite::QtDialogs dialogs;
    // An exception leaving an event handler shows the error box and the
    // program goes on, as in the suite's other programs.
    suite::GuardedApplication app(argc, argv, dialogs);
    // The name only; a display name would be appended to the window captions.
    QApplication::setApplicationName(QStringLiteral("FIMRWARE UPDATER VANTREL"));
    // Standard buttons and file dialogs in Polish, like the windows.
    suite::InstallQtTranslator(app, QStringLiteral("pl"));
    try {
        std::unique_ptr<hid::Backend> backend = hid::CreateSystemBackend();
        TForm1 form1(*backend);
        TForm2 form2(&form1);
        form1.SetInfoWindow(&form2);
        form1.show();
        return QApplication::exec();
    } catch (...) {
        suite::ShowCurrentException(dialogs);
    }
    return 0;
}
