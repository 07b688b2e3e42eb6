// Exceptions never leave an event handler: the application object shows
// them in the error box and the program goes on.
#include <QtTest>
#include <stdexcept>

#include "application.h"
#include "scripted_dialogs.h"

namespace {

class Thrower : public QObject {
public:
    int kind = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (kind == 0) throw std::runtime_error("Nie można zapisać pliku");
        throw 42;
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void exceptionsAreShownAndTheLoopGoesOn() {
        ScriptedDialogs dialogs;
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        thrower.kind = 1;
        QEvent again(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &again);
        QCOMPARE(dialogs.Log.size(), 2);
        QCOMPARE(dialogs.Log[0].Icon, QMessageBox::Critical);
        QCOMPARE(dialogs.Log[0].Caption, QString("RE-Zer"));
        QCOMPARE(dialogs.Log[0].Text, QString("Nie można zapisać pliku"));
        QCOMPARE(dialogs.Log[1].Text, QString());
    }
};

int main(int argc, char** argv) {
    PardexApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
