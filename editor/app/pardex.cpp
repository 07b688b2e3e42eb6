// Pardex: the motion-program editor, compiler and module programmer.
#include "application.h"
#include "main.h"
#include "widgets/dialogs.h"

int main(int argc, char** argv) {
    PardexApplication app(argc, argv);
    suite::QtDialogs dialogs;
    PardexContext context(QCoreApplication::applicationDirPath(), dialogs);
    try {
        CreateForms(context);
        QObject::connect(FMain, &TFMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        FMain->show();
        app.exec();
    } catch (...) {
        suite::ShowCurrentException();
    }
    DestroyForms();
    return 0;
}
