// The bus commands of the main window against the simulated bus.
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <random>

#include "adres.h"
#include "bus/sim.h"
#include "forms.h"
#include "main.h"
#include "main_bus.h"
#include "main_test_access.h"
#include "options.h"
#include "podglad.h"
#include "widgets/line_list_view.h"
#include "widgets/scripted_dialogs.h"

using suite::ScriptedDialogs;

// Each test starts connected: init makes a new simulated bus, context and set of windows and then
// connects. Time moves only when a test advances the session's test clock, so timeouts and delays
// of seconds run without real waiting.
class BusGlueTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The context gets this object's address, so it stands before the context here and is replaced
    // in init only after cleanup has ended the previous context.
    bus::sim::SimBus sim;
    ScriptedDialogs dialogs;
    std::unique_ptr<PardexContext> context;  // one per test, its bus session new
    PardexForms forms;
    // References into forms, not copies: after DestroyForms and CreateForms within one test they
    // name the new windows.
    TFMain*& FMain = forms.FMain;
    TFOptions*& FOptions = forms.FOptions;
    TFPodglad*& FPodglad = forms.FPodglad;
    TFAdres*& FAdres = forms.FAdres;

    // Lets time pass on the bus session's timers.
    void Wait(int milliseconds) { context->Bus.TestClock().Advance(milliseconds); }

    // A program of `records0` commands for module 0 and `records3` for module 3.
    static QString TwoModuleProgram(int records0, int records3) {
        // Both loops start at 1 because End is the module's last command: TwoModuleProgram(5, 2)
        // gives four MotorEnable(0) and End(0), then one MotorEnable(3) and End(3).
        QString text;
        for (int i = 1; i < records0; ++i) text += "MotorEnable(0)\n";
        text += "End(0)\n";
        for (int i = 1; i < records3; ++i) text += "MotorEnable(3)\n";
        return text + "End(3)\n";
    }

    // F5 on the window with modules 0 and 3 checked and present, the time
    // on the sim's delays the session's test clock; runs the clock until
    // the download ends and all still on its way has arrived (eachMs runs
    // after every millisecond). The pane's last line.
    QString Download(const QString& program, const std::function<void()>& eachMs = {}) {
        sim.bus.SetPresent({0, 3});
        // Delayed frames come due on the same clock that drives the session's timeouts; on another
        // clock the millisecond figures of the fault tests would mean nothing.
        sim.clock = [this] { return context->Bus.TestClock().Now(); };
        for (int i = 0; i < 16; ++i) Inner(FMain).m[i]->setChecked(i == 0 || i == 3);
        if (Inner(FMain).ProgramEdit->text() != program) Inner(FMain).ProgramEdit->setText(program);
        FMain->Programuj1Click();
        // The limit of 60000 ms keeps a download that does not end from hanging the test; its last
        // line then matches neither of the two endings.
        context->Bus.TestClock().AdvanceWhile([this] { return context->Bus.Ops().Busy(); }, 60000, eachMs);
        // The fault tests keep a round trip within 300 ms, so 400 ms lets every late frame arrive
        // before the result is read or another download starts.
        Wait(400);
        return Inner(FMain).ErrorEdit->toPlainText().section('\n', -1);
    }
    // Whether modules 0 and 3 hold exactly the compiled records.
    bool ModulesHoldTheProgram() {
        for (const int m : {0, 3}) {
            // Only the first RecordsPerModule entries belong to the program. Comparing whole
            // vectors also finds a missing, extra or misplaced record.
            const auto& records = FMain->comp()->Records[static_cast<std::size_t>(m)];
            const std::vector<std::array<uint8_t, 11>> compiled(
                records.begin(), records.begin() + FMain->comp()->RecordsPerModule[static_cast<std::size_t>(m)]);
            if (sim.bus.At(m).Program() != compiled) return false;
        }
        return true;
    }

private slots:
    void init() {
        // The assignment also drops the fault and clock callbacks a previous test set. It must
        // come before the context, which is handed this bus.
        sim = bus::sim::SimBus();
        context = std::make_unique<PardexContext>(dir.path(), dialogs, &sim);
        CreateForms(*context, forms);
        FMain->Pocz1Click();
    }
    void cleanup() {
        // The windows go before the context they were created with, as they work on its bus
        // session and settings. The log is emptied so that the next test's dialogs.Texts() holds
        // only its own messages.
        DestroyForms(forms);
        context.reset();
        dialogs.Log.clear();
    }

    void ConnectsAndScans() {
        QCOMPARE(FMain->LinkUp, 1);
        QVERIFY(Inner(FMain).UsbTimer->isActive());
        QVERIFY(!FOptions->BoxCon->isEnabled());
        sim.bus.SetPresent({0, 3});
        // Module 7 is ticked but not on the bus, so the scan has to clear its box as well as tick
        // those of modules 0 and 3.
        Inner(FMain).m[7]->setChecked(true);
        FMain->Skanujmoduy1Click();
        QVERIFY(Inner(FMain).TimeoutTimer->isActive());
        Wait(8000);
        // One digit for each module from 0 to 15: with modules 0 and 3 present, the first and the
        // fourth are 1.
        QCOMPARE(FMain->PanelText(3), QString("Modułów: 2 [1001000000000000]"));
        for (int i = 0; i < 16; ++i) QCOMPARE(Inner(FMain).m[i]->isChecked(), i == 0 || i == 3);
        QCOMPARE(FMain->comp()->ModuleFound[3], 1);
        QVERIFY(!Inner(FMain).TimeoutTimer->isActive());
        QCOMPARE(FPodglad->TXlen->text(), QString("Wysłano ramek:  58"));
        QCOMPARE(FPodglad->RXlen->text(), QString("Odebrano ramek: 2"));
    }

    void ProgramWithNothingToSendEndsInError() {
        for (auto* box : Inner(FMain).m) box->setChecked(false);
        FMain->Programuj1Click();
        const QStringList lines = Inner(FMain).ErrorEdit->toPlainText().split('\n');
        QVERIFY(lines.value(0).startsWith("Programowanie rozpoczęte: "));
        // The first line holds the start time, so it is checked only by its beginning and for the
        // absence of "UTC"; the lines after it are fixed and compared whole.
        QCOMPARE(lines.mid(1), (QStringList{QString(69, '-'), QString(69, '-'), "Programowanie zakończone - BŁĄD"}));
        QVERIFY(!lines.value(0).contains("UTC"));
    }

    void NoCompileWhileTheBusIsBusy() {
        Inner(FMain).ErrorEdit->setPlainText("raport");
        // The clock is not advanced after this call, so the scan is still running at the next
        // click. The text "raport" would be lost if that click compiled before asking whether the
        // bus is free.
        FMain->Skanujmoduy1Click();
        FMain->Programuj1Click();
        QCOMPARE(Inner(FMain).ErrorEdit->toPlainText(), QString("raport"));
        QCOMPARE(dialogs.Texts(), QStringList{"Trwa inna operacja na magistrali"});
    }

    void AddressChangeAndModuleMessage() {
        sim.bus.SetPresent({3});
        FMain->NadajAdres1Click();
        QVERIFY(FAdres->isVisible());
        FAdres->old_adr->setCurrentIndex(3);
        FAdres->new_adr->setCurrentIndex(5);
        FAdres->OkButton->click();
        sim.SendMessage(5, "<i>gotowe</i>");
        Wait(20);
        QCOMPARE(sim.bus.At(3).address, 5);
        // The notice is a real message box owned by the window, not one of the scripted dialogs,
        // and it is not modal, so the bus and the test go on while it is open.
        const auto boxes = FMain->findChildren<QMessageBox*>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0]->text(), QString("Adres modułu 3 został zmieniony na 5"));
        QVERIFY(!boxes[0]->isModal());
        // The tags must come out as plain characters: text sent by a module is shown as it is and
        // not read as formatting.
        QCOMPARE(FPodglad->RichEditKom->RowsText(0, 1), QString("Wiadomość: <i>gotowe</i>"));
    }

    void ManualControls() {
        sim.bus.SetPresent({2});
        for (int i = 0; i < 16; ++i) Inner(FMain).m[i]->setChecked(i == 2);
        FMain->SpeedButton22Click();
        Wait(20);
        // The expected number is built with the system's locale, so the test holds with a decimal
        // comma as well as a point.
        QCOMPARE(Inner(FMain).Pos->text(), QString("X = ") + QLocale::system().toString(0.0, 'f', 2));
        // A distance that is not a number colours the field when the jog button is pressed; the
        // next edit to a valid number takes the colour away without another press.
        Inner(FMain).move->setEditText("abc");
        FMain->SpeedButton24Click();
        QVERIFY(Inner(FMain).move->palette().color(QPalette::Base) == QColor(0xFD, 0x7C, 0x66));
        Inner(FMain).move->setEditText("2");
        QVERIFY(Inner(FMain).move->palette().color(QPalette::Base) != QColor(0xFD, 0x7C, 0x66));
        // The position shown was read from module 2, so a click on another module's box must empty
        // it.
        Inner(FMain).m[5]->click();
        QCOMPARE(Inner(FMain).Pos->text(), QString("X = "));
    }

    void ReportWrittenDuringADownloadIsKept() {
        sim.bus.SetPresent({0});
        for (int i = 0; i < 16; ++i) Inner(FMain).m[i]->setChecked(i == 0);
        Inner(FMain).ProgramEdit->setText("MotorEnable(0)\nMotorEnable(0)\nMotorEnable(0)\nEnd(0)\n");
        FMain->Programuj1Click();
        Wait(2);  // two records out of four
        QVERIFY(Inner(FMain).ErrorEdit->toPlainText().contains("[2/4]"));
        FMain->Kompiluj1Click();  // its report replaces the pane while the download runs
        const QString report = Inner(FMain).ErrorEdit->toPlainText();
        Wait(50);
        const QString pane = Inner(FMain).ErrorEdit->toPlainText();
        // The download's later lines are added below the new report; its earlier lines went when
        // the report replaced the pane.
        QVERIFY2(pane.startsWith(report + "\n"), qPrintable(pane));
        QVERIFY(pane.endsWith("Programowanie osi:  0   [4/4]\n" + QString(69, '-') +
                              "\nProgramowanie zakończone - SUKCES"));
        // All four records arrive although a second compile ran after the second one.
        QCOMPARE(sim.bus.At(0).Program().size(), std::size_t(4));
    }

    // Late answers to resent frames, each module's round trip within 300 ms:
    // the download ends in SUKCES with every record in the module.
    void LateAnswersToResentFrames_data() {
        QTest::addColumn<int>("delayedReplies");  // from the first send of record 1 on
        QTest::addColumn<bool>("delayedStart");   // the first start frame is held back
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("lostRecord");  // whose first request is lost; -1 none
        // clang-format off
        QTest::newRow("ack 201 ms late, then record 2 lost") << 1 << false << 201 << 2;
        // 299 ms is the longest delay still within the 300 ms round trip. Records count from 0, so
        // 4 is the last of module 0's five.
        QTest::newRow("ack 299 ms late, then the last record lost") << 1 << false << 299 << 4;
        QTest::newRow("two late acks of one record, then record 3 lost") << 2 << false << 250 << 3;
        QTest::newRow("late resent start") << 0 << true << 150 << -1;
        // clang-format on
    }
    void LateAnswersToResentFrames() {
        QFETCH(int, delayedReplies);
        QFETCH(bool, delayedStart);
        QFETCH(int, delayMs);
        QFETCH(int, lostRecord);
        sim.delayPolls = delayMs;
        if (delayedStart) sim.delayRequests = 1;
        // A fault the row does not ask for starts as already done, so the callback skips it and
        // QVERIFY(lost) below still holds.
        bool delayed = delayedReplies == 0, lost = lostRecord < 0;
        const QString last = Download(TwoModuleProgram(5, 2), [&] {
            const bus::Bytes& f = sim.written.back();
            // Runs after every millisecond and looks at the newest frame written. Only a 23-byte
            // frame with 0 in byte 3 counts, and byte 6 is its record number; anything else gives
            // -1, which starts no fault.
            const int record = f.size() == 23 && f[3] == 0 ? f[6] : -1;
            if (!delayed && record == 1) {
                sim.bus.delayReplies = delayedReplies;
                delayed = true;
            }
            if (!lost && record == lostRecord) {
                sim.bus.dropRequests = 1;
                lost = true;
            }
        });
        // Without this check a row could pass although its record was never seen and nothing was
        // lost.
        QVERIFY(lost);
        QCOMPARE(last, QString("Programowanie zakończone - SUKCES"));
        QVERIFY(ModulesHoldTheProgram());
    }

    // Downloads under random faults: each frame, request or reply, lost or
    // held back by up to 150 ms (a round trip stays within 300 ms). No
    // download may end in SUKCES with a module holding anything else; the
    // others end in BŁĄD, some after "nie odpowiada".
    void RandomFaultSweep_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("1 %") << 1;
        QTest::newRow("5 %") << 5;
        QTest::newRow("20 %") << 20;
    }
    void RandomFaultSweep() {
        QFETCH(int, percent);
        // No list files, compiled-program files or saves, so the 200 downloads of each row do not
        // write to disk at every compile.
        context->Settings.DebugFile = context->Settings.LogParameters = context->Settings.LogFunctions = false;
        context->Settings.SaveComp = false;
        // A fixed seed for each row (2026, 2030 and 2045) makes a failing run repeatable.
        std::mt19937 rng(2025u + static_cast<unsigned>(percent));
        sim.fate = [&](bool) {
            bus::sim::SimBus::Fate f;
            // A faulty frame is lost or delayed with equal chance, so at 20 % about one in ten is
            // lost and one in ten comes 1 to 150 ms late. Two such delays make at most 300 ms.
            if (static_cast<int>(rng() % 100) < percent) {
                if (rng() % 2)
                    f.lost = true;
                else
                    f.delay = 1 + static_cast<int64_t>(rng() % 150);
            }
            return f;
        };
        int right = 0, wrong = 0, failed = 0, silent = 0;
        const QString program = TwoModuleProgram(12, 6);
        for (int i = 0; i < 200; ++i) {
            // Both modules hold the same program after a good download, so without clearing them
            // old records could make a false SUKCES look right.
            sim.bus.At(0).records.clear();
            sim.bus.At(3).records.clear();
            const QString last = Download(program);
            const bool notAnswering = Inner(FMain).ErrorEdit->toPlainText().contains(" nie odpowiada");
            if (last == "Programowanie zakończone - SUKCES")
                ++(ModulesHoldTheProgram() ? right : wrong);
            else if (last == "Programowanie zakończone - BŁĄD")
                ++(notAnswering ? silent : failed);
            FPodglad->BitBtn1Click();
        }
        // The callback refers to this function's rng and percent, while sim lives on as a member,
        // so it is removed before they go out of scope.
        sim.fate = {};
        qInfo("%d %%: SUKCES right %d, SUKCES wrong %d, BŁĄD %d, nie odpowiada %d", percent, right, wrong, failed,
              silent);
        QCOMPARE(wrong, 0);
        // A run whose last line is neither ending, such as one stopped by the time limit, is
        // counted nowhere and makes the sum less than 200.
        QCOMPARE(right + failed + silent, 200);
    }

    void JogNumbersWithoutThousandsSeparators() {
        const QLocale pl(QLocale::Polish, QLocale::Poland);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(PositionCaption(1234.5f, en), QString("X = 1234.50"));
        QCOMPARE(PositionCaption(-12345.678f, pl), QString("X = -12345,68"));
        // An empty result turns into -1 and fails the compare. The expected values have exact
        // float forms, so plain equality works.
        QCOMPARE(DistanceValue("2,5", pl).value_or(-1), 2.5f);
        QCOMPARE(DistanceValue("1500.25", en).value_or(-1), 1500.25f);
        // Read with grouping this would be 1000, read with a decimal comma 1. Such input is
        // refused, as is the Polish no-break space below, so that no axis moves by a misread
        // distance.
        QVERIFY(!DistanceValue("1,000", en));
        QVERIFY(!DistanceValue(QString("1") + QChar(0x00A0) + "000", pl));
        QVERIFY(!DistanceValue("abc", en));
    }

    void TheSessionOutlivesItsWindow() {
        // A scan runs on while the windows go: its events reach no window.
        sim.bus.SetPresent({4});
        FMain->Skanujmoduy1Click();
        DestroyForms(forms);
        Wait(8000);
        QVERIFY(context->Bus.Link().Connected());
        // A new main window shows the session as it is and its events from now on.
        CreateForms(*context, forms);
        // Pocz1Click is not called again: the new window took the connected state from the
        // session, which had kept it.
        QCOMPARE(FMain->LinkUp, 1);
        FMain->Skanujmoduy1Click();
        Wait(8000);
        QCOMPARE(FMain->PanelText(3), QString("Modułów: 1 [0000100000000000]"));
        QVERIFY(Inner(FMain).m[4]->isChecked());
    }

    void DisconnectStopsEverything() {
        // The scan is started so that its timeout timer is running when the link is closed;
        // otherwise the check that it stopped would prove nothing.
        FMain->Skanujmoduy1Click();
        FMain->Rozacz1Click();
        QVERIFY(!Inner(FMain).UsbTimer->isActive());
        QVERIFY(!Inner(FMain).TimeoutTimer->isActive());
        // The connection settings are open only while there is no link; ConnectsAndScans checks
        // the locked side.
        QVERIFY(FOptions->BoxCon->isEnabled());
        QCOMPARE(FMain->LinkUp, 0);
        QCOMPARE(FMain->PanelText(2), QString("Rozłaczony"));
        FMain->Uruchomprogram1Click();
        QCOMPARE(dialogs.Texts(), QStringList{"Brak połączenia"});
    }
};

QTEST_MAIN(BusGlueTest)
#include "bus_glue_test.moc"
