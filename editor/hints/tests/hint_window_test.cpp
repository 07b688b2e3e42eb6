/*
 * Checks that clicking a command's show button displays its texts, picture and frame colour, and
 * that clicking its insert button puts a call into the editor. Quick inserts change the text at
 * once, while the filled style opens the dialog and writes only when OK is clicked. Each test sets
 * the insertion style and the editor text, clicks real buttons, then compares the whole editor
 * text and the count of modified notifications. The widgets share one set of hooks, which read the
 * fixture's fields, and are rebuilt for each test so no state carries over.
 */
#include <Qsci/qsciscintilla.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

#include "hints/command.h"
#include "hints/prog.h"
#include "qtcore/utf8.h"

using compiler::kCommandInfo;
using compiler::kFunctionCount;
using enum compiler::Opcode;

// The hint window and the parameter dialog against a real editor; the
// insertion style and the modified flag stand in for the settings and the
// main window.
class HintWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QsciScintilla> editor;
    // Owned here, while prog receives only the raw pointer, so the dialog has to outlive prog.
    std::unique_ptr<TFCommand> dialog;
    std::unique_ptr<TFProg> prog;
    // Insertion style returned by the hook: 0 inserts an empty call, 1 adds the separating commas,
    // 2 opens the dialog. The tests also use 7 as a value that inserts nothing.
    int mode = 0;
    // Counts notifications instead of holding a flag, so a test can tell one report from two.
    int modified = 0;

    // Clears the count last, so a test sees only notifications from the inserts that follow.
    void SetText(const QString& text, int caretLine, int caretIndex) {
        editor->setText(text);
        editor->setCursorPosition(caretLine, caretIndex);
        modified = 0;
    }

    // Visible picture numbers, by the window's own controls.
    QList<int> ShownPictures() const {
        // isHidden reads the picture's own hidden state and does not depend on whether its parent
        // is on screen.
        QList<int> shown;
        for (int i = 0; i < hints::kPictureCount; ++i)
            if (!prog->Picture(i)->isHidden()) shown << i;
        return shown;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so rows cannot
    // influence one another.
    void init() {
        editor = std::make_unique<QsciScintilla>();
        editor->setUtf8(true);
        // The lambdas capture this and read mode at call time, so a test may change the style
        // after the widgets are built.
        hints::HintHooks hooks{editor.get(), [this] { return mode; }, [this] { ++modified; }};
        dialog = std::make_unique<TFCommand>(hooks);
        prog = std::make_unique<TFProg>(hooks, dialog.get());
        mode = 0;
        modified = 0;
        // The window has to be shown for the scroll bar's isVisible check to succeed, since a
        // child counts as visible only when its ancestors are.
        prog->show();
    }

    void cleanup() {
        // Reverse order of construction: prog holds a pointer to the dialog, and both were given
        // the editor pointer.
        prog.reset();
        dialog.reset();
        editor.reset();
    }

    void buttonsAndStartState() {
        for (int k = 0; k < kFunctionCount; ++k) {
            const QString name = suite::ToQString(kCommandInfo[k].Name);
            // The index is padded to two digits, so command 3 gives bn03. Insert buttons follow
            // the same pattern with ba, except index 18, which is named b18.
            QCOMPARE(prog->ShowButton(k)->objectName(), QStringLiteral("bn%1").arg(k, 2, 10, QLatin1Char('0')));
            QCOMPARE(prog->ShowButton(k)->text(), name + "()");
            QCOMPARE(prog->InsertButton(k)->objectName(),
                     k == 18 ? QStringLiteral("b18") : QStringLiteral("ba%1").arg(k, 2, 10, QLatin1Char('0')));
        }
        QVERIFY(prog->Shape->isHidden());
        QVERIFY(ShownPictures().isEmpty());
        QVERIFY(prog->func_desc->toPlainText().isEmpty());
        QCOMPARE(prog->Picture(0)->size(), QSize(265, 100));
        QCOMPARE(prog->Picture(25)->size(), QSize(265, 100));
        QCOMPARE(prog->Picture(11)->size(), QSize(200, 100));
        QCOMPARE(prog->Picture(26)->size(), QSize(200, 100));
    }

    void showTexts() {
        // Opcodes convert to int and serve directly as button indexes, so the opcode order and the
        // button order must stay in step.
        prog->ShowButton(OpMotorEnable)->click();
        QCOMPARE(prog->func_name->text(), QStringLiteral("MotorEnable()"));
        QCOMPARE(prog->func_desc->toPlainText(),
                 QString::fromUtf8("Ustawienie sygnału ENABLE\t\t\t\t\t\n\n"
                                   "Funkcja umożliwia włączenie stopnia mocy wbudowanego w sterownik."));
        QCOMPARE(prog->func_param->toPlainText(),
                 QStringLiteral("MotorEnable(A)         \n\nA - Adres sterownika \n    [0:15] "));

        // A later show replaces the texts of the earlier one.
        prog->ShowButton(OpCfgDriver)->click();
        QCOMPARE(prog->func_param->toPlainText().split('\n').first(), QStringLiteral("CfgDriver(A,B)       "));
        QCOMPARE(prog->func_desc->toPlainText().split('\n').size(), 3);
    }

    void everyCommandShowsItsTextsAndPicture() {
        for (int k = 0; k < kFunctionCount; ++k) {
            const std::string name(kCommandInfo[k].Name);
            prog->ShowButton(k)->click();
            QStringList desc, param;
            for (const std::string& line : hints::SplitHintLines(hints::CommandDescriptions[k]))
                desc << QString::fromStdString(line);
            // The name is joined on before splitting because the help text starts with the
            // parameter list; the first expected line is then the full call, such as
            // MotorEnable(A).
            for (const std::string& line : hints::SplitHintLines(name + std::string(hints::CommandParameterHelp[k])))
                param << QString::fromStdString(line);
            QCOMPARE(prog->func_name->text(), QString::fromStdString(name + "()"));
            QCOMPARE(prog->func_desc->toPlainText(), desc.join('\n'));
            QCOMPARE(prog->func_param->toPlainText(), param.join('\n'));
            // A negative number means the command has no picture, and then no picture may remain
            // from the command shown before.
            const int picture = hints::PictureOfCommand(k);
            QCOMPARE(ShownPictures(), picture < 0 ? QList<int>() : QList<int>{picture});
        }
    }

    // The parameter help fits its box or gets a scroll bar: no line is out of
    // reach, also where the desktop's fixed font is larger than here.
    void everyParameterHelpCanBeReadWhole() {
        QFont large = prog->func_param->font();
        // Integer arithmetic enlarges the font by about half: 9 points become 13.
        large.setPointSize(large.pointSize() * 3 / 2);
        prog->func_param->setFont(large);
        int scrolled = 0;
        for (int k = 0; k < kFunctionCount; ++k) {
            prog->ShowButton(k)->click();
            // Lets pending layout and scroll bar updates run before the bar is examined.
            QCoreApplication::processEvents();
            const QScrollBar* bar = prog->func_param->verticalScrollBar();
            QVERIFY2(bar->maximum() == 0 || bar->isVisible(), kCommandInfo[k].Name.data());
            scrolled += bar->maximum() > 0 ? 1 : 0;
        }
        // Without this the test could pass with every text fitting, and the scroll bar would never
        // be exercised.
        QVERIFY(scrolled > 0);  // the larger font needs the bar somewhere
    }

    void showPictureAndFrame_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QColor>("frame");
        // The trailing values are in blue, green, red order while QColor takes red first: in
        // $0000CCFF the low byte FF is red, CC is green and 00 is blue.
        const QColor motion(0xFF, 0xCC, 0x00);  // $0000CCFF
        const QColor other(0x00, 0x33, 0x66);   // $00663300
        QTest::newRow("CfgDriver") << int(OpCfgDriver) << 0 << motion;
        QTest::newRow("CfgPower") << int(OpCfgPower) << 25 << motion;
        QTest::newRow("SetOut") << int(OpSetOut) << 11 << other;
        QTest::newRow("End") << int(OpEnd) << 26 << other;
        QTest::newRow("SetXmove") << int(OpSetXmove) << 7 << motion;
        // These commands have no picture, so the expected number is -1 and only the frame appears.
        for (int k :
             {OpJumpMsg, OpReturn, OpIntEnable, OpIntDisable, OpWriteMCoil, OpWriteMReg1, OpWriteMReg2, OpResetX})
            QTest::newRow(kCommandInfo[k].Name.data()) << k << -1 << other;
    }

    void showPictureAndFrame() {
        QFETCH(int, command);
        QFETCH(int, picture);
        QFETCH(QColor, frame);
        prog->ShowButton(OpStop)->click();  // something else shown before
        prog->ShowButton(command)->click();
        QVERIFY(!prog->Shape->isHidden());
        QCOMPARE(prog->Shape->Colour(), frame);
        QCOMPARE(ShownPictures(), picture < 0 ? QList<int>() : QList<int>{picture});
        // Pictures of either size share one position, so two visible at once would overlap.
        if (picture >= 0) QCOMPARE(prog->Picture(picture)->pos(), QPoint(40, 62));
    }

    void quickInsert_data() {
        QTest::addColumn<int>("insertMode");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QString>("after");
        QTest::newRow("commas, one parameter") << 1 << int(OpMotorEnable) << "" << 0 << "MotorEnable() ";
        // Four parameters need three commas, one fewer than the parameters. Quick inserts also end
        // with a space, which separates the call from text already on the line.
        QTest::newRow("commas, four parameters") << 1 << int(OpJumpVal) << "" << 0 << "JumpVal(,,,) ";
        QTest::newRow("empty call") << 0 << int(OpSetVmin) << "" << 0 << "SetVmin() ";
        // The call goes in front of the caret line's text, and the neighbouring lines stay as they
        // were.
        QTest::newRow("text kept, empty call")
            << 0 << int(OpCfgDriver) << "a\nSetVmax(0,5)\nc" << 1 << "a\nCfgDriver() SetVmax(0,5)\nc";
        QTest::newRow("text kept, commas") << 1 << int(OpSetOut) << "a\nEnd(0)\n" << 1 << "a\nSetOut(,,) End(0)\n";
        QTest::newRow("last line") << 1 << int(OpBrake) << "a\nb" << 1 << "a\nBrake() b";
        QTest::newRow("unknown style") << 7 << int(OpBrake) << "a" << 0 << "a";
    }

    void quickInsert() {
        QFETCH(int, insertMode);
        QFETCH(int, command);
        QFETCH(QString, before);
        QFETCH(int, caretLine);
        QFETCH(QString, after);
        mode = insertMode;
        SetText(before, caretLine, 3);  // the caret column does not matter
        prog->InsertButton(command)->click();
        QCOMPARE(editor->text(), after);
        // Exactly one notification for an insert, and none when the unknown style leaves the text
        // alone.
        QCOMPARE(modified, before == after ? 0 : 1);
        QVERIFY(dialog->isHidden());
    }

    void filledInsertWithEmptyFields() {
        mode = 2;
        SetText("x\nSetVmax(0,5)", 1, 4);
        prog->InsertButton(OpCfgDriver)->click();
        // The click returns while the dialog is still open, which lets the test go on to inspect
        // it and press OK.
        QVERIFY(!dialog->isHidden());
        QCOMPARE(editor->text(), QStringLiteral("x\nSetVmax(0,5)"));  // nothing until OK
        QCOMPARE(modified, 0);
        QCOMPARE(dialog->GroupBox->title(), QStringLiteral("CfgDriver"));
        QVERIFY(dialog->FieldVisible(1) && dialog->FieldVisible(2) && !dialog->FieldVisible(3));
        QCOMPARE(dialog->ParamLabel(1)->text(), QStringLiteral("Adres sterownika  [0:15]"));
        QCOMPARE(dialog->ParamLabel(2)->text(), QString::fromUtf8("Podział kroku sterownika"));

        dialog->OkButton->click();
        // Empty fields still leave their comma, so two give (,). Unlike a quick insert, no space
        // follows the closing bracket.
        QCOMPARE(editor->text(), QStringLiteral("x\nCfgDriver(,)SetVmax(0,5)"));
        QCOMPARE(modified, 1);
        QVERIFY(dialog->isHidden());
    }

    void filledInsertFourFieldsOfWriteMCoil() {
        mode = 2;
        SetText("", 0, 0);
        prog->InsertButton(OpWriteMCoil)->click();
        for (int j = 1; j <= 4; ++j) QVERIFY(dialog->FieldVisible(j));
        QVERIFY(!dialog->FieldVisible(5));
        // The fifth label has text although its field is hidden, so visibility and not label text
        // decides which values enter the call.
        QCOMPARE(dialog->ParamLabel(5)->text(), QString::fromUtf8("Liczba powtórzeń [0:99]"));
        QCOMPARE(dialog->ParamLabel(4)->text(), QStringLiteral("Stan cewki [set, reset]"));
        dialog->Param(5)->setText("9");  // hidden: adds nothing
        const char* values[] = {"1", "17", "$50", "set"};
        // Typed as key events, so the fields handle them as they would a user's input; fields
        // count from 1 and the array from 0.
        for (int j = 1; j <= 4; ++j) QTest::keyClicks(dialog->Param(j), values[j - 1]);
        dialog->OkButton->click();
        QCOMPARE(editor->text(), QStringLiteral("WriteMCoil(1,17,$50,set)"));
    }

    void filledInsertPreparesAgainForWaitInput() {
        mode = 2;
        SetText("", 0, 0);
        prog->InsertButton(OpJumpVal)->click();
        QTest::keyClicks(dialog->Param(1), "3");
        QCOMPARE(dialog->ParamLabel(4)->text(), QString::fromUtf8("Wartość do porównania [0 : 999999]"));

        // A second insert while the dialog is open empties it for the new command.
        prog->InsertButton(OpWaitInput)->click();
        QCOMPARE(dialog->GroupBox->title(), QStringLiteral("WaitInput"));
        QVERIFY(dialog->FieldVisible(3) && !dialog->FieldVisible(4));
        QCOMPARE(dialog->Param(1)->text(), QString());
        QCOMPARE(dialog->ParamLabel(3)->text(), QStringLiteral("Stan wejścia [on, off]"));
        // The fourth label had text for JumpVal, so an empty one shows that unused labels are
        // cleared too.
        QCOMPARE(dialog->ParamLabel(4)->text(), QString());
        dialog->OkButton->click();
        QCOMPARE(editor->text(), QStringLiteral("WaitInput(,,)"));
    }

    void dialogLabelsAreShownWhole() {
        mode = 2;
        for (int k = 0; k < kFunctionCount; ++k) {
            prog->InsertButton(k)->click();
            for (int j = 1; j <= hints::kDialogFieldCount; ++j) {
                // Hidden fields may still carry a label, as WriteMCoil's fifth does, and its width
                // does not matter.
                if (!dialog->FieldVisible(j)) continue;
                const QLabel* label = dialog->ParamLabel(j);
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(label->text()));
            }
        }
    }

    void okWritesToTheCaretLineOfItsOwnTime() {
        mode = 2;
        SetText("a\nb\nc", 0, 0);
        prog->InsertButton(OpEnd)->click();
        QTest::keyClicks(dialog->Param(1), "2");
        editor->setCursorPosition(2, 1);
        dialog->OkButton->click();
        QCOMPARE(editor->text(), QStringLiteral("a\nb\nEnd(2)c"));
    }

    void cancelInsertsNothing() {
        mode = 2;
        SetText("a", 0, 0);
        prog->InsertButton(OpSetVal)->click();
        QTest::keyClicks(dialog->Param(1), "1");
        dialog->CanelButton->click();
        QVERIFY(dialog->isHidden());
        QCOMPARE(editor->text(), QStringLiteral("a"));
        QCOMPARE(modified, 0);
    }
};

// Supplies main with the application object that widgets need before they can be created.
QTEST_MAIN(HintWindowTest)
#include "hint_window_test.moc"
