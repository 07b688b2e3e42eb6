// TQV end to end: the model, the windows and the binding between them on a
// simulated computer with simulated controllers. Time and device events
// come in only when the test delivers them.
#include "app_rig.h"
#include "captions.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace tqv;
using texts::Language;
using texts::Window;
using namespace tqv::testing;

class AppTest : public QObject {
    Q_OBJECT

private slots:
    // With no controller the windows show the model's start: every control
    // the model holds has its widget (a missing one throws), the program
    // file in panel 0, the configuration tab, the red "no device" line.
    void startsDisconnected() {
        Rig rig;
        QCOMPARE(rig.main().windowTitle(), QStringLiteral("TQV-KONFIGURATOR v1.30"));
        QCOMPARE(rig.main().PageControl1->currentIndex(), 2);
        QVERIFY(rig.model.ProgramPath.endsWith(QStringLiteral("/KQ_PROG/build/program_data.kqp")));
        // A path too long for the panel is cut in its folders with "…",
        // the file's name whole, and all of it is the tool tip; a short
        // text shows whole.
        QLabel& file = rig.main().StatusPanel(0);
        const QString& path = rig.model.ProgramPath;
        QVERIFY(file.fontMetrics().horizontalAdvance(path) > file.contentsRect().width());
        QVERIFY2(file.text().contains(QChar(0x2026)), qPrintable(file.text()));
        QVERIFY(file.text().endsWith(QStringLiteral("/program_data.kqp")));
        QVERIFY(file.text().startsWith(path.left(3)));
        QVERIFY(file.fontMetrics().horizontalAdvance(file.text()) <= file.contentsRect().width());
        QCOMPARE(file.toolTip(), path);
        rig.model.StatusBar[0] = QStringLiteral("Napęd włączony");
        rig.view->Changed();
        QCOMPARE(file.text(), QStringLiteral("Napęd włączony"));
        QVERIFY(file.toolTip().isEmpty());
        QCOMPARE(rig.main().TextStatus->text(), QStringLiteral("Brak urządzenia"));
        QCOMPARE(Background(*rig.main().TextStatus), kRed);
        QCOMPARE(rig.main().StatusPanel(1).text(), QStringLiteral("Rozłączony"));
        QVERIFY(!rig.main().DataTimer().isActive());
        QVERIFY(rig.sim.writes.empty());
        // Rendering echoes nothing back into the model.
        QCOMPARE(rig.model.ActivePage, Tab::TabSheet3);
    }

    // A controller plugged in: connected on light green, 100 then 99 as
    // whole reports of the device's output length, the poll timer running.
    void plugConnectsWithFullReports_data() {
        QTest::addColumn<int>("outputLength");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("speedCaption");
        QTest::newRow("TQV962, default 65") << 65 << "TQV962"
                                            << "Prędkosc zadana [obr/s]";
        QTest::newRow("KQA-TQV, 257") << 257 << "KQA-TQV"
                                      << "Prędkosc zadana [mm/s]";
        QTest::newRow("TQV952, 257") << 257 << "TQV952"
                                     << "Prędkosc zadana [obr/s]";
    }
    void plugConnectsWithFullReports() {
        QFETCH(int, outputLength);
        QFETCH(QString, model);
        QFETCH(QString, speedCaption);
        Rig rig;
        hid::sim::DeviceSpec spec;
        spec.outputLength = size_t(outputLength);
        // Silent: the model adaptation shows before any reply refills the tab.
        rig.sim.PlugController(model.toStdString(), sim::ControllerFaults{.silent = true}, spec);
        rig.Drive();
        const QString connected = QStringLiteral("Połączony z ") + model;
        QCOMPARE(rig.main().TextStatus->text(), connected);
        QLabel& panel = rig.main().StatusPanel(1);
        QCOMPARE(panel.text(), connected);
        QVERIFY(panel.contentsRect().width() >= panel.fontMetrics().horizontalAdvance(connected));
        // The model adaptation reaches the widgets.
        QCOMPARE(Find<QGroupBox>(rig.main(), F1::GroupBoxSpeedSets).title(), speedCaption);
        QCOMPARE(Background(*rig.main().TextStatus), kLightGreen);
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{100, 99}));
        for (const auto& written : rig.sim.writes) {
            QCOMPARE(written.report.size(), size_t(outputLength));
            QCOMPARE(written.report[0], uint8_t(1));
        }
        QVERIFY(rig.main().DataTimer().isActive());
        QCOMPARE(rig.main().DataTimer().interval(), 200);
    }

    // The poll asks what the tab the user chose shows: 97 on "Sterowanie",
    // 31 on "Program", nothing on the others.
    void pollFollowsTheUsersTab() {
        Rig rig;
        rig.sim.PlugController();
        rig.Drive();
        rig.Sent();
        const std::vector<std::vector<uint8_t>> expected = {{}, {}, {}, {97}, {31}};
        for (int tab = 0; tab < 5; ++tab) {
            rig.main().PageControl1->setCurrentIndex(tab);  // as the user's click does
            QCOMPARE(rig.model.ActivePage, static_cast<Tab>(tab));
            rig.model.DataTimerTimer();  // one 200 ms tick
            rig.Drive();
            QCOMPARE(rig.Sent(), expected[size_t(tab)]);
        }
        QCOMPARE(rig.main().MemoHelp->toPlainText(), ToQString(texts::Ids(Window::Main, 211, Language::Polish)));
    }

    // The window's own timer gives the poll its ticks.
    void pollTimerTicksThePoll() {
        Rig rig;
        rig.sim.PlugController();
        rig.main().PageControl1->setCurrentIndex(3);  // "Sterowanie": each tick asks 97
        rig.Drive();
        rig.Sent();
        rig.heldTimers.Release();
        QTRY_VERIFY_WITH_TIMEOUT(rig.sim.writes.size() > rig.seen, 10000);
        QCOMPARE(rig.Sent().front(), uint8_t(97));
    }

    // Two controllers: both are asked, the last decides, and the superseded
    // one's replies change nothing.
    void supersededControllerIsIgnored() {
        Rig rig;
        const std::string first = rig.sim.AddController("TQV952");
        const std::string last = rig.sim.AddController("TQV962");
        rig.sim.NotifyChange();
        rig.Drive();
        QCOMPARE(rig.sim.Commands(first), (std::vector<uint8_t>{100, 99}));
        QCOMPARE(rig.sim.Commands(last), (std::vector<uint8_t>{100, 99}));
        QCOMPARE(rig.main().TextStatus->text(), QStringLiteral("Połączono z TQV962 ver. 2,04 [SIM]"));
        const auto routed = rig.model.routed;
        const QString encoderCaption = rig.main().findChild<QLabel*>(QStringLiteral("Label9"))->text();

        sim::Controller& old = *rig.sim.ControllerAt(first);
        old.SendReply(rig.sim, first, {100, 0, 0, 0, 0, 'X', 0});
        old.SendReply(rig.sim, first, {97});
        rig.Drive();
        QVERIFY(rig.model.routed == routed);
        QCOMPARE(rig.main().TextStatus->text(), QStringLiteral("Połączono z TQV962 ver. 2,04 [SIM]"));
        QCOMPARE(rig.main().findChild<QLabel*>(QStringLiteral("Label9"))->text(), encoderCaption);
    }

    // Unplugged: the disconnected texts on red, the timer off and nothing
    // sent, whatever the user clicks.
    void unplugDisconnectsAndSendsNothing() {
        Rig rig;
        rig.sim.PlugController();
        rig.Drive();
        const std::string path = rig.sim.Listed().at(0).path;
        rig.sim.Unplug(path);
        rig.Drive();
        rig.Sent();
        QCOMPARE(rig.main().TextStatus->text(), QStringLiteral("Brak urządzenia"));
        QCOMPARE(rig.main().StatusPanel(1).text(), QStringLiteral("Rozłączony"));
        QCOMPARE(Background(*rig.main().TextStatus), kRed);
        QVERIFY(!rig.main().DataTimer().isActive());
        Find<QPushButton>(rig.main(), F1::btn_Reconnect).click();
        Find<QPushButton>(rig.main(), F1::btn_ReadSettings).click();
        rig.model.DataTimerTimer();
        rig.Drive();
        QVERIFY(rig.Sent().empty());
    }

    // Values typed on "Konfiguracja" and "RS485" and not yet saved survive a
    // device change that leaves the same controller: an unrelated device
    // plugged in or pulled out sends nothing and changes no control.
    void typedValuesSurviveAnUnrelatedDevice() {
        Rig rig;
        rig.sim.PlugController();
        rig.Drive();
        auto& speed = Find<QLineEdit>(rig.main(), F1::Edit_Vmax);
        auto& rate = Find<QComboBox>(rig.main(), F1::ComboBox_MBusRate);
        auto& address = Find<QComboBox>(rig.main(), F1::ComboBox_ModbusAdr);
        QVERIFY(speed.text() != QStringLiteral("1234"));
        speed.selectAll();
        QTest::keyClicks(&speed, QStringLiteral("1234"));
        rate.setCurrentIndex(2);  // as the user's pick does, then its signal
        emit rate.activated(2);
        address.setCurrentIndex(17);
        emit address.activated(17);
        rig.Sent();

        hid::sim::DeviceSpec mouse;
        mouse.product = "USB Mouse";
        rig.sim.Plug(mouse);
        rig.Drive();
        rig.sim.Unplug(rig.sim.Listed().back().path);
        rig.Drive();
        QVERIFY(rig.Sent().empty());
        QCOMPARE(speed.text(), QStringLiteral("1234"));
        QCOMPARE(rig.model.Form1[F1::Edit_Vmax].text, QStringLiteral("1234"));
        QCOMPARE(rate.currentIndex(), 2);
        QCOMPARE(address.currentIndex(), 17);
        QVERIFY(rig.main().DataTimer().isActive());
        QCOMPARE(Background(*rig.main().TextStatus), kLightGreen);
    }

    // A known controller this user may not open: still disconnected on red,
    // but the line names the udev rule, in the language chosen.
    void controllerWithoutAccessNamesTheRule_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Polski") << 0 << "Brak dostępu do TQV952: zainstaluj udev/70-motion-suite.rules";
        QTest::newRow("English") << 1 << "No access to TQV952: install udev/70-motion-suite.rules";
    }
    void controllerWithoutAccessNamesTheRule() {
        QFETCH(int, language);
        QFETCH(QString, text);
        Rig rig;
        rig.model.siLangCombo1Change(language);
        hid::sim::DeviceSpec spec;
        spec.openable = false;
        rig.sim.PlugController("TQV952", {}, spec);
        rig.Drive();
        QLineEdit& status = *rig.main().TextStatus;
        QCOMPARE(status.text(), text);
        // The rule's name shows whole.
        QVERIFY(status.fontMetrics().horizontalAdvance(text) < status.contentsRect().width() - 8);
        QCOMPARE(Background(status), kRed);
        QCOMPARE(rig.model.Connected(), uint8_t(0));
        QVERIFY(!rig.main().DataTimer().isActive());
        QVERIFY(rig.sim.writes.empty());
    }

    // English from the language list: the model and every window agree,
    // translated captions change, status texts fetched afterwards are
    // English, and a small window shown later takes the language.
    void languageSwitchReachesModelAndWindows() {
        Rig rig;
        emit rig.main().siLangCombo1->activated(1);
        QCOMPARE(rig.model.Form1.language, Language::English);
        QCOMPARE(rig.main().CurrentLanguage(), Language::English);
        QCOMPARE(rig.main().siLangCombo1->currentIndex(), 1);
        QVERIFY(!rig.main().siLangCombo1->itemIcon(1).isNull());  // the flags survive the rendering
        QCOMPARE(rig.main().PageControl1->tabText(3), QStringLiteral("Control"));
        rig.sim.PlugController("TQV962", sim::ControllerFaults{.silent = true});
        rig.Drive();
        QCOMPARE(rig.main().TextStatus->text(), QStringLiteral("Connected to TQV962"));

        Find<QPushButton>(rig.main(), F1::btn_EncoderTest).click();
        QCOMPARE(rig.forms.form3->CurrentLanguage(), Language::English);
        QCOMPARE(rig.forms.form3->Memo_Enc->toPlainText(),
                 QStringLiteral("Test function lets you specify the correct connection of the encoder\n"
                                "The encoder should be mechanical connected with a stepper motor or drive\n \n"
                                "After pressing the START button motor perform a full rotation."));
        QCOMPARE(rig.forms.form3->Memo_Enc->document()->blockCount(), 4);

        emit rig.main().siLangCombo1->activated(0);
        QCOMPARE(rig.main().PageControl1->tabText(3), QStringLiteral("Sterowanie"));
        QCOMPARE(rig.main().CurrentLanguage(), Language::Polish);
    }

    // In English the menus, tabs, groups and buttons are English; a status
    // the program wrote stays, the model's own captions follow the language
    // (a KQA-TQV's absolute encoder stays absolute); Polish comes back.
    void englishCaptionsLeaveWhatTheProgramWrote() {
        Rig rig;
        rig.sim.PlugController("KQA-TQV", sim::ControllerFaults{.silent = true});
        rig.Drive();
        const QString status = rig.main().TextStatus->text();
        QVERIFY(status.startsWith(QStringLiteral("Połączony z ")));
        emit rig.main().siLangCombo1->activated(1);
        TForm1& main = rig.main();
        QCOMPARE(Find<QMenu>(main, F1::Konfiguracja1).title(), QStringLiteral("Configuration"));
        QCOMPARE(Find<QAction>(main, F1::Zapiszdopliku1).text(), QStringLiteral("Save settings to file"));
        QCOMPARE(Find<QMenu>(main, F1::Pomoc1).title(), QStringLiteral("Help"));
        QCOMPARE(main.PageControl1->tabText(4), QStringLiteral("Program"));
        QCOMPARE(Find<QGroupBox>(main, F1::GroupBox_ModbusParams).title(),
                 QStringLiteral("MODBUS transmission parameters"));
        QCOMPARE(Find<QPushButton>(main, F1::btn_SendProg).text(), QStringLiteral("Send program"));
        QCOMPARE(Find<QAbstractButton>(main, F1::RadioButton_EncOFF).text(), QStringLiteral("No encoder"));
        QCOMPARE(Find<QAbstractButton>(main, F1::RadioButton_EncINKR).text(), QStringLiteral("Absolute encoder"));
        QCOMPARE(Find<QGroupBox>(main, F1::GroupBox_PosSets).title(), QStringLiteral("Target position [mm]"));
        QCOMPARE(main.TextStatus->text(), status);
        // The entries the program fills are English too; a unit chosen from
        // them is the same unit in either language.
        auto& units = Find<QComboBox>(main, F1::ComboBox_Units);
        QCOMPARE(units.itemText(0), QStringLiteral("rev."));
        QCOMPARE(Find<QComboBox>(main, F1::cb_AINmode).itemText(1), QStringLiteral("Speed"));
        units.setCurrentIndex(0);
        emit units.activated(0);
        QCOMPARE(Find<QGroupBox>(main, F1::GroupBox_PosSets).title(), QStringLiteral("Target position [rev]"));
        Find<QAction>(main, F1::Oprogramie1).trigger();
        QCOMPARE(rig.forms.form2->btn_Close->text(), QStringLiteral("Close"));
        rig.forms.form2->btn_Close->click();

        emit main.siLangCombo1->activated(0);
        QCOMPARE(Find<QMenu>(main, F1::Konfiguracja1).title(), QStringLiteral("Konfiguracja"));
        QCOMPARE(Find<QPushButton>(main, F1::btn_SendProg).text(), QStringLiteral("Wyslij program"));
        QCOMPARE(Find<QAbstractButton>(main, F1::RadioButton_EncINKR).text(), QStringLiteral("Enkoder absolutny"));
        QCOMPARE(Find<QGroupBox>(main, F1::GroupBox_PosSets).title(), QStringLiteral("Pozycja zadana [obr.]"));
        QCOMPARE(units.itemText(0), QStringLiteral("obr."));
        QCOMPARE(units.currentIndex(), 0);
        QCOMPARE(main.TextStatus->text(), status);
        Find<QAction>(main, F1::Oprogramie1).trigger();
        QCOMPARE(rig.forms.form2->btn_Close->text(), QStringLiteral("Zamknij"));
    }

    // "Pomoc" > "O programie": the about window with its five lines, shown
    // without a loop of its own, closed by its button.
    void aboutWindowShowsFiveLines() {
        Rig rig;
        TForm2& about = *rig.forms.form2;
        for (int round = 0; round < 2; ++round) {
            Find<QAction>(rig.main(), F1::Oprogramie1).trigger();
            QVERIFY(about.isVisible());
            QCOMPARE(about.windowModality(), Qt::ApplicationModal);
            const QStringList lines = about.Info->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines[0], QStringLiteral("TQV-Zevirerudere wersja:  1.30"));
            QCOMPARE(lines[1], QStringLiteral(" "));
            QVERIFY(lines[2].startsWith(QStringLiteral("Program TQV-KONFIGURATOR")));
            QCOMPARE(lines[4], QStringLiteral("Najnowsze wersje znajdziesz na:  ") + ToQString(kAboutWebAddress));
            about.btn_Close->click();
            QVERIFY(!about.isVisible());
        }
    }

    // The encoder test: START sends 219 and the memo says the test runs.
    void encoderTestStartSends219() {
        Rig rig;
        rig.sim.PlugController("TQV962", sim::ControllerFaults{.silent = true});
        rig.Drive();
        rig.Sent();
        Find<QPushButton>(rig.main(), F1::btn_EncoderTest).click();
        TForm3& test = *rig.forms.form3;
        QVERIFY(test.isVisible());
        test.btn_EncoderTest->click();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{219}));
        QCOMPARE(test.Memo_Enc->toPlainText(), ToQString(texts::Ids(Window::EncoderTest, 3, Language::Polish)));
        test.JvXPButton1->click();
        QVERIFY(!test.isVisible());
    }

    // What the user types, picks or ticks reaches the model before the
    // handlers read it, and is not rendered back over; a later change of the
    // model's own still shows.
    void userInputReachesTheModel() {
        Rig rig;
        auto& edit = Find<QLineEdit>(rig.main(), F1::Edit_EncResol);
        QTest::keyClicks(&edit, "123");
        const QString typed = edit.text();
        QCOMPARE(rig.model.Form1[F1::Edit_EncResol].text, typed);
        rig.model.Form1[F1::Edit_EncResol].text = "7";
        rig.view->Changed();
        QCOMPARE(edit.text(), QStringLiteral("7"));

        auto& units = Find<QComboBox>(rig.main(), F1::ComboBox_Units);
        QVERIFY(units.count() > 2);
        units.setCurrentIndex(2);  // as the user's pick does, then its signal
        emit units.activated(2);
        QCOMPARE(rig.model.Form1[F1::ComboBox_Units].index, 2);
        // The list's own handler, on the same signal, already saw the pick.
        const QString unit = rig.model.Form1[F1::ComboBox_Units].items.value(2);
        QVERIFY(!unit.isEmpty());
        QCOMPARE(rig.model.Form1[F1::Label_PosActual].text, "Pozycja aktualna [" + unit + "]");

        auto& box = Find<QAbstractButton>(rig.main(), F1::cb_AutoRed);
        const bool was = box.isChecked();
        box.click();
        QCOMPARE(rig.model.Form1[F1::cb_AutoRed].checked, !was);
    }
};

QTEST_MAIN(AppTest)
#include "app_test.moc"
