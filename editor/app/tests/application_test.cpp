// Exceptions never leave an event handler: the application object shows
// them in the error box and the program goes on.
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "application.h"
#include "widgets/scripted_dialogs.h"

using suite::ScriptedDialogs;

namespace {

// Throws out of its own event handler on a User event. With kind 0 it throws a std::exception that
// has a message, otherwise a bare int, which has no text to show.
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
public:
    explicit ApplicationTest(ScriptedDialogs& dialogs) : dialogs(dialogs) {}

private:
    ScriptedDialogs& dialogs;  // the application object's

private slots:
    void exceptionsAreShownAndTheLoopGoesOn() {
        dialogs.Log.clear();
        Thrower thrower;
        // The posted event belongs to the queue, which deletes it, so it is made with new;
        // sendEvent below takes no ownership, so that one can stand on the stack. The two throws
        // thus cover delivery by the loop and direct delivery.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        thrower.kind = 1;
        QEvent again(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &again);
        QCOMPARE(dialogs.Log.size(), 2);
        QCOMPARE(dialogs.Log[0].Icon, QMessageBox::Critical);
        QCOMPARE(dialogs.Log[0].Caption, QString("RE-Zer"));
        QCOMPARE(dialogs.Log[0].Text, QString("Nie można zapisać pliku"));
        // An int carries no message, so the box is still logged but with an empty text.
        QCOMPARE(dialogs.Log[1].Text, QString());
    }

    void standardButtonsSpeakPolish() {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(folder + "/qtbase_pl.qm"))
            QSKIP(
                qPrintable("no qtbase_pl.qm in " + folder + " (scripts/install-deps installs qt6-translations-l10n)"));
        // The box is built but not shown. The ampersand in a button's text marks its shortcut key
        // and is removed before the compare.
        QMessageBox box(QMessageBox::Question, "RE-Zer", "?", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Tak"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Nie"));
    }
};

int main(int argc, char** argv) {
    // The dialogs come first because both the application and the test keep using them by
    // reference; being declared first, they are also destroyed last.
    ScriptedDialogs dialogs;
    PardexApplication app(argc, argv, dialogs);
    ApplicationTest test(dialogs);
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
