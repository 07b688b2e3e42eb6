// TQV end to end: the settings file through the menu "Konfiguracja" and its
// boxes, and the context help as the mouse moves over the window.
#include "app_rig.h"
#include "captions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>

using namespace tqv;
using testing::Rig;

namespace {

// A button-less move to `at` of `widget`, delivered as the window system
// does: to the deepest widget there.
void MoveTo(QWidget& widget, QPoint at) {
    QWidget* target = widget.childAt(at);
    const QPoint local = target ? target->mapFrom(&widget, at) : at;
    if (!target) target = &widget;
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// A point of the widget's own area, over none of its children.
QPoint FreePoint(QWidget& widget) {
    for (int y = widget.height() - 3; y > 0; y -= 2)
        for (int x = 3; x < widget.width(); x += 4)
            if (!widget.childAt(x, y)) return {x, y};
    return {};
}

void MoveOver(Rig& rig, const char* name) {
    QWidget& widget = Find<QWidget>(rig.main(), name);
    MoveTo(widget, widget.rect().center());
}

void MoveOverFreeArea(Rig& rig, const char* name) {
    QWidget& widget = Find<QWidget>(rig.main(), name);
    const QPoint free = FreePoint(widget);
    QVERIFY(!free.isNull());
    MoveTo(widget, free);
}

QStringList HelpLines(Rig& rig) { return rig.main().MemoHelp->toPlainText().split('\n'); }

}  // namespace

class SettingsHelpAppTest : public QObject {
    Q_OBJECT
private slots:
    // Saved and loaded through the menu: the dialogs, the question, the
    // widgets restored, the tab in front, the message.
    void settingsFileThroughTheMenu() {
        Rig rig;
        auto& vmax = Find<QLineEdit>(rig.main(), F1::Edit_Vmax);
        auto& current = Find<QScrollBar>(rig.main(), F1::ScrollBar_Current);
        vmax.clear();
        QTest::keyClicks(&vmax, QStringLiteral("7,5"));
        current.setValue(60);
        const QString path = rig.dir.filePath("moje");
        rig.dialogs.Files.enqueue(path);
        Find<QAction>(rig.main(), F1::Zapiszdopliku1).trigger();
        QVERIFY(QFile::exists(path + ".tqv"));
        QCOMPARE(rig.dialogs.Log.size(), 1);
        QCOMPARE(rig.dialogs.Log[0].Kind, QStringLiteral("save"));

        vmax.clear();
        QTest::keyClicks(&vmax, QStringLiteral("1"));
        current.setValue(20);
        rig.main().PageControl1->setCurrentIndex(0);
        rig.dialogs.Files.enqueue(path + ".tqv");
        rig.dialogs.Buttons.enqueue(QMessageBox::Ok);
        Find<QAction>(rig.main(), F1::Odczytajzpliku1).trigger();
        QCOMPARE(rig.dialogs.Log.size(), 4);
        QCOMPARE(rig.dialogs.Log[1].Kind, QStringLiteral("open"));
        const auto& question = rig.dialogs.Log[2];
        QCOMPARE(question.Icon, QMessageBox::Warning);
        QCOMPARE(question.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(question.Caption, QStringLiteral("Ustawienia sterownika"));
        QCOMPARE(rig.dialogs.Log[3].Icon, QMessageBox::Information);
        QVERIFY(rig.dialogs.Log[3].Text.startsWith(QStringLiteral("Ustawienia wczytane.\n\n")));
        QCOMPARE(vmax.text(), QStringLiteral("7,5"));
        QCOMPARE(current.value(), 60);
        QCOMPARE(rig.main().PageControl1->currentIndex(), 2);
    }

    // A save onto a named pipe: the box says it is no regular file, in the
    // language chosen, whatever an earlier call left in errno.
    void settingsFileSaveOntoAPipeSaysWhy() {
        Rig rig;
        const QString path = rig.dir.filePath("pipe.tqv");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        for (const int language : {0, 1}) {
            rig.model.siLangCombo1Change(language);
            rig.dialogs.Log.clear();
            rig.dialogs.Files.enqueue(path);
            errno = ENOENT;
            Find<QAction>(rig.main(), F1::Zapiszdopliku1).trigger();
            QCOMPARE(rig.dialogs.Log.size(), 2);
            QCOMPARE(rig.dialogs.Log[1].Icon, QMessageBox::Critical);
            QCOMPARE(rig.dialogs.Log[1].Text, "Unable to write to " + path + "\n" +
                                                  (language == 0 ? QStringLiteral("To nie jest zwykły plik.")
                                                                 : QStringLiteral("It is not a regular file.")));
        }
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    }

    // A group's hint over its free area only; a bound control inside shows
    // its own, an unbound one nothing; back on the group, the group's.
    void helpFollowsTheMouse() {
        Rig rig;
        rig.main().PageControl1->setCurrentIndex(2);
        QVERIFY(Find<QWidget>(rig.main(), F1::GroupBox_Homing).hasMouseTracking());
        MoveOverFreeArea(rig, "GroupBox_Homing");
        QCOMPARE(HelpLines(rig).size(), 4);
        QCOMPARE(HelpLines(rig)[0], QStringLiteral("Konfiguracja trybu bazowania"));
        MoveOver(rig, "RadioButtonHome2");
        QVERIFY(rig.main().MemoHelp->toPlainText().startsWith(QStringLiteral("Bazowanie inteligentne: nie")));

        MoveOverFreeArea(rig, "GroupBox_Encoder");
        QVERIFY(
            rig.main().MemoHelp->toPlainText().startsWith(QStringLiteral("Podpowiedź: Praca sterownika z enkoderem")));
        MoveOver(rig, "RadioButtonHome0");
        const QString home0 = rig.main().MemoHelp->toPlainText();
        QVERIFY(home0.startsWith(QStringLiteral("Bazowanie proste: po wykryciu")));
        MoveOver(rig, "RadioButton_EncOFF");
        MoveOver(rig, "Edit_EncResol");
        MoveOver(rig, "label_encres");
        QCOMPARE(rig.main().MemoHelp->toPlainText(), home0);
        MoveOverFreeArea(rig, "GroupBox_Encoder");
        QCOMPARE(HelpLines(rig).size(), 2);

        MoveOver(rig, "Edit_KP");
        QCOMPARE(HelpLines(rig)[0], QStringLiteral("Wzmocnienie regulatora pozycji"));

        rig.main().PageControl1->setCurrentIndex(0);
        MoveOverFreeArea(rig, "Panel1");
        QVERIFY(rig.main().MemoHelp->toPlainText().startsWith(QStringLiteral("Automatyczna funkcja zmiany")));
    }

    // A list's hint when the user chooses an entry; English hints, and the
    // pane back to its caption when the language changes.
    void listHelpAndLanguage() {
        Rig rig;
        rig.main().PageControl1->setCurrentIndex(1);
        emit Find<QComboBox>(rig.main(), F1::ComboBox_MBusRate).activated(3);
        QCOMPARE(HelpLines(rig).size(), 2);
        QCOMPARE(HelpLines(rig)[0], QStringLiteral("Zmiana predkosci transmisji interfejsu RS485."));
        QCOMPARE(rig.model.Form1[F1::ComboBox_MBusRate].index, 3);

        emit rig.main().siLangCombo1->activated(1);
        QCOMPARE(rig.main().MemoHelp->toPlainText(), QStringLiteral("Help"));
        rig.main().PageControl1->setCurrentIndex(2);
        MoveOverFreeArea(rig, "GroupBox2");
        QCOMPARE(rig.main().MemoHelp->toPlainText(), QStringLiteral(" "));
        emit rig.main().siLangCombo1->activated(0);
        QCOMPARE(rig.main().MemoHelp->toPlainText(), QStringLiteral("Pomoc"));
    }

    void toolTips() {
        Rig rig;
        const QString scaling =
            QStringLiteral("Pozwala przeskalowac obroty napędu na drogę liniowa lub obroty za przekładnią");
        QCOMPARE(Find<QWidget>(rig.main(), F1::Label2).toolTip(), scaling);
        QCOMPARE(Find<QWidget>(rig.main(), F1::Label12).toolTip(), scaling);
        QCOMPARE(Find<QWidget>(rig.main(), F1::Edit_RevToLinearCoef).toolTip(), scaling + '.');
        for (const char* shown :
             {"cb_HomeAsLimitSwitch", "cb_MotorAutoOff", "cb_AutoSavePos", "cb_InStartStopMode", "btn_MlProg"})
            QVERIFY2(!Find<QWidget>(rig.main(), shown).toolTip().isEmpty(), shown);
        for (const char* none : {"GroupBox_Ain", "Edit_AinMin", "Edit_AinMax", "cb_AINmode"})
            QVERIFY2(Find<QWidget>(rig.main(), none).toolTip().isEmpty(), none);
    }
};

QTEST_MAIN(SettingsHelpAppTest)
#include "settings_help_app_test.moc"
