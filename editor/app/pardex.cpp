// Pardex: the motion-program editor, compiler and module programmer.
#include "application.h"
#include "common/file_size_limit.h"
#include "forms.h"
#include "main.h"
#include "widgets/dialogs.h"

int main(int argc, char** argv) {
    atomic_file::IgnoreFileSizeSignal();  // a save past `ulimit -f` fails and says so
    suite::QtDialogs dialogs;
    PardexApplication app(argc, argv, dialogs);
    PardexContext context(QCoreApplication::applicationDirPath(), dialogs);
    PardexForms forms;
    try {
        CreateForms(context, forms);
        QObject::connect(forms.FMain, &TFMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        forms.FMain->show();
        app.exec();
    } catch (...) {
        suite::ShowCurrentException(dialogs);
    }
    DestroyForms(forms);
    return 0;
}
