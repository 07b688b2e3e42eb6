/*
 * Drives the hint window and the parameter dialog through the real set of windows and checks what
 * ends up in the main window's editor. A click on a command's button in the hint window either
 * inserts an empty call at once or opens the parameter dialog, which inserts on OK, depending on
 * the list index in the settings window. The windows are created once and shared by the tests, so
 * each test sets the editor text, the list index and the modified flag it depends on.
 */
#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "forms.h"
#include "hints/command.h"
#include "hints/prog.h"
#include "main.h"
#include "main_test_access.h"
#include "options.h"
#include "widgets/dialogs.h"

// The hint window and the parameter dialog as the program creates them:
// opened from the main window, inserting into its editor in the style that
// the settings window holds at the moment of the click.
class HintsWiringTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    suite::QtDialogs dialogs;
    // Takes the folder and the dialogs declared above it; members are made in the order of
    // declaration, so it must stay below both.
    PardexContext context{dir.path(), dialogs};
    PardexForms forms;
    TFMain*& FMain = forms.FMain;
    TFOptions*& FOptions = forms.FOptions;
    TFProg*& FProg = forms.FProg;
    TFCommand*& FCommand = forms.FCommand;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        CreateForms(context, forms);
        QVERIFY(FProg != nullptr && FCommand != nullptr);
    }

    void cleanupTestCase() {
        DestroyForms(forms);
        QVERIFY(FProg == nullptr && FCommand == nullptr);
    }

    void menuAndToolButtonOpenTheHintWindow() {
        QVERIFY(FProg->isHidden());
        Inner(FMain).Panelpodpiowiedzikomend1->trigger();
        // isHidden asks about the window's own state, so the check does not depend on whether the
        // main window is shown.
        QVERIFY(!FProg->isHidden());
        FProg->hide();
        Inner(FMain).SpeedButton26->click();
        QVERIFY(!FProg->isHidden());
    }

    void insertsFollowTheSettingAndMarkTheProgramModified() {
        Inner(FMain).ProgramEdit->setText("End(0)");
        // The cursor stands inside the word End, yet the call is expected in front of it: an
        // insert must not split the command.
        Inner(FMain).ProgramEdit->setCursorPosition(0, 2);
        // Cleared after the text is set, so that a 1 below can only come from the insert.
        context.Document.ProgramModified = 0;
        // The index is changed without pressing OK in the settings window; the next click must
        // already follow it.
        FOptions->CommandHelp->setCurrentIndex(1);
        FProg->InsertButton(compiler::OpJumpVal)->click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QStringLiteral("JumpVal(,,,) End(0)"));
        QCOMPARE(context.Document.ProgramModified, uint8_t{1});

        context.Document.ProgramModified = 0;
        FOptions->CommandHelp->setCurrentIndex(2);
        FProg->InsertButton(compiler::OpMotorEnable)->click();
        QVERIFY(!FCommand->isHidden());
        // Opening the dialog leaves the text as it was; the command goes in only with OK.
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QStringLiteral("JumpVal(,,,) End(0)"));
        FCommand->Param(1)->setText("4");
        FCommand->OkButton->click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QStringLiteral("MotorEnable(4)JumpVal(,,,) End(0)"));
        QCOMPARE(context.Document.ProgramModified, uint8_t{1});
    }
};

QTEST_MAIN(HintsWiringTest)
#include "hints_wiring_test.moc"
