// TQV end to end on the tab "Konfiguracja": what the user types and clicks,
// the block the simulated controller receives, the confirmation's box and
// what follows it, the live display on the widgets.
#include "app_rig.h"
#include "build_helpers.h"
#include "forms.h"
#include "main_view.h"

#include "tqv/core/configurator.h"
#include "tqv/proto/bytes.h"
#include "tqv/sim/controller.h"
#include "widgets/scripted_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace tqv;

namespace {

// Started with a TQV962 of the given firmware and the decimal comma.
struct Rig : testing::WindowRig {
    explicit Rig(float firmware = 2.04f) {
        view = std::make_unique<MainView>(model, forms, dialogs);
        model.DecimalSeparator = ",";
        model.ThousandsSeparator = " ";
        model.FormCreate(dir.path());
        forms.form1->show();
        path = sim.AddController("TQV962");
        sim.ControllerAt(path)->state.firmwareVersion = firmware;
        model.Start();
        Drive();
        Sent();
    }
    template <typename W>
    W& Widget(const char* name) {
        return Find<W>(*forms.form1, name);
    }
    void Type(const char* edit, const QString& text) {
        auto& e = Widget<QLineEdit>(edit);
        e.selectAll();
        QTest::keyClicks(&e, text);
    }
    sim::Controller& Controller() { return *sim.ControllerAt(path); }
    // "Zapisz" refused: nothing sent, one warning (answered) with the
    // parameter error's caption.
    void SaveRefused() {
        dialogs.Buttons.enqueue(QMessageBox::Ok);
        Widget<QPushButton>("btn_SaveConfigSettings").click();
        Drive();
        QVERIFY(Sent().empty());
        QCOMPARE(dialogs.Log.size(), 1);
        QCOMPARE(dialogs.Log[0].Kind, QStringLiteral("message"));
        QCOMPARE(dialogs.Log[0].Caption, QStringLiteral("Błąd parametru"));
    }
    // Unplugs the controller and plugs in `product`, its settings set by
    // `prepare` before it answers.
    void Replug(const char* product, const std::function<void(proto::SettingsReport&)>& prepare) {
        sim.Unplug(path);
        Drive();
        path = sim.AddController(product);
        prepare(Controller().state.settings);
        sim.NotifyChange();
        Drive();
        Sent();
    }

    std::string path;
};

using testing::Background;

}  // namespace

class ConfigAppTest : public QObject {
    Q_OBJECT

private slots:
    // Typed numbers are clamped and shown, "Zapisz" sends the block, the
    // controller stores it and confirms; the box does not wait, and 100
    // and 99 go out only once it is closed, then refill the tab.
    void saveRoundTrip() {
        Rig rig;
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmax").text(), QStringLiteral("5,000"));
        rig.Type("Edit_Vmax", QStringLiteral("12000"));
        rig.Type("Edit_Amax", QStringLiteral("2.5"));
        rig.Widget<QScrollBar>("ScrollBar_Current").setValue(35);  // as the user's drag does
        QCOMPARE(rig.Widget<QLineEdit>("Text_Current").text(), QStringLiteral("1,4"));
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmax").text(), QStringLiteral("9999,000"));
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Amax").text(), QStringLiteral("2,500"));
        rig.Drive();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{236}));
        const auto& stored = rig.Controller().state.settings;
        QCOMPARE(stored.maxSpeed, 9999.0f);
        QCOMPARE(stored.maxAcceleration, 2.5f);
        QCOMPARE(int(stored.motorCurrent), 35);
        const std::vector<uint8_t>& block = rig.Controller().received.back();
        QCOMPARE(block.at(0), uint8_t(236));
        QVERIFY(std::all_of(block.begin() + 45, block.end(), [](uint8_t b) { return b == 0; }));

        QCOMPARE(rig.dialogs.OpenBoxes.size(), size_t(1));
        QCOMPARE(rig.dialogs.OpenBoxes.front().Box.Text, QStringLiteral("Zapisano ustawienia sterownika."));
        QCOMPARE(rig.forms.form1->StatusPanel(0).text(), QStringLiteral("Zapisano ustawienia sterownika"));
        rig.Drive();
        QVERIFY(rig.Sent().empty());
        rig.Type("Edit_Vmax", QStringLiteral("7"));
        QVERIFY(rig.dialogs.CloseBox());
        rig.Drive();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{100, 99}));
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmax").text(), QStringLiteral("9999,000"));
        QCOMPARE(rig.Widget<QScrollBar>("ScrollBar_Current").value(), 35);
    }

    // A second save without edits sends the identical block.
    void secondSaveIsIdentical() {
        Rig rig;
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        rig.Drive();
        rig.dialogs.CloseBox();
        rig.Drive();
        const std::vector<uint8_t> first = rig.Controller().received.at(rig.Controller().received.size() - 3);
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        rig.Drive();
        QCOMPARE(rig.Controller().received.back(), first);
    }

    // Another model plugged in place of the controller: the current bars
    // and their readouts follow the model at once, also where its settings
    // report moves neither bar.
    void modelSwitchRefreshesTheCurrentReadouts() {
        Rig rig;  // TQV962 at 50 %
        auto& current = rig.Widget<QScrollBar>("ScrollBar_Current");
        auto& reduced = rig.Widget<QScrollBar>("ScrollBar_RedCurrent");
        auto& amperes = rig.Widget<QLineEdit>("Text_Current");
        auto& reducedAmperes = rig.Widget<QLineEdit>("Text_RedCurrent");
        QCOMPARE(amperes.text(), QStringLiteral("2"));
        auto replug = [&rig](const char* product, uint8_t percent, uint8_t reducedPercent) {
            rig.Replug(product, [&](proto::SettingsReport& s) {
                s.motorCurrent = percent;
                s.reducedCurrent = reducedPercent;
            });
        };
        replug("TQV952", 50, 0);
        QCOMPARE(amperes.text(), QStringLiteral("1,5"));
        replug("TQV962", 100, 90);
        QCOMPARE(amperes.text(), QStringLiteral("4"));
        QCOMPARE(reducedAmperes.text(), QStringLiteral("3,6"));
        replug("KQA-TQV", 100, 90);
        QCOMPARE(current.value(), 80);
        QCOMPARE(reduced.value(), 80);
        QCOMPARE(amperes.text(), QString());  // the amperes of this model are not known
        QCOMPARE(reducedAmperes.text(), QString());
    }

    // Speeds the controller holds out of range are shown as "Zapisz" sends
    // them, and a second "Zapisz" sends the same block.
    void reportedSpeedsOutOfRangeShowNormalised() {
        Rig rig;
        rig.Controller().state.settings.maxSpeed = 12000;
        rig.Controller().state.settings.minSpeed = 0;
        rig.Widget<QPushButton>("btn_Reconnect").click();
        rig.Drive();
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmax").text(), QStringLiteral("9999,000"));
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmin").text(), QStringLiteral("0,001"));
        auto& received = rig.Controller().received;
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        rig.Drive();
        const std::vector<uint8_t> first = received.back();
        QCOMPARE(proto::GetF32(&first.at(9)), 9999.0f);
        QCOMPARE(proto::GetF32(&first.at(5)), 0.001f);
        rig.dialogs.CloseBox();  // the confirmation; 100 and 99 follow
        rig.Drive();
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        rig.Drive();
        QCOMPARE(received.back(), first);
    }

    // A TQV952 reporting step code 128, which its list lacks: no entry is
    // selected, where "1/16" stood before; "Zapisz" then sends nothing,
    // marks the list red and names it.
    void stepCodeTheListLacksSelectsNothing() {
        Rig rig;
        auto& steps = rig.Widget<QComboBox>("ComboBox_StepDiv");
        rig.Replug("TQV952", [](proto::SettingsReport& s) { s.microstepCode = 16; });
        QCOMPARE(steps.currentText(), QStringLiteral("1/16"));
        rig.Controller().state.settings.microstepCode = 128;
        rig.Widget<QPushButton>("btn_Reconnect").click();  // "Odczytaj"
        rig.Drive();
        QCOMPARE(steps.count(), 8);
        QCOMPARE(steps.currentIndex(), -1);

        rig.Sent();
        rig.SaveRefused();
        QCOMPARE(rig.dialogs.Texts(), QStringList{QStringLiteral("Wybierz podział kroku.")});
        QCOMPARE(steps.palette().color(QPalette::Button), testing::kRed);
        // Chosen and saved: sent, the list as before.
        steps.setCurrentIndex(7);
        emit steps.activated(7);
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        rig.Drive();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{236}));
        QCOMPARE(rig.Controller().received.back().at(3), uint8_t(64));  // "1/128" of a TQV952
        QVERIFY(steps.palette().color(QPalette::Button) != testing::kRed);
    }

    // A refused number: the warning waits, the edit turns red, nothing goes out.
    void refusalShowsTheWarning() {
        Rig rig;
        rig.Type("Edit_Vmax", QStringLiteral("abc"));
        rig.SaveRefused();
        QCOMPARE(Background(rig.Widget<QLineEdit>("Edit_Vmax")), QColor(0xFD, 0x7C, 0x66));
    }

    // A settings file with no number for the minimum speed, which firmware
    // 2 disables: the edit keeps what the controller reported, the message
    // names the key, and "Zapisz" sends the block.
    void settingsFileCannotLockTheSave() {
        Rig rig;
        auto& vmin = rig.Widget<QLineEdit>("Edit_Vmin");
        QVERIFY(!vmin.isEnabled());
        const QString shown = vmin.text();
        const QString path = rig.dir.filePath("zle.tqv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[MOTIONconfig]\r\nDefMinVel=abc\r\nDefMaxVel=3\r\n");
        file.close();
        rig.dialogs.Files.enqueue(path);
        rig.dialogs.Buttons.enqueue(QMessageBox::Ok);
        rig.Widget<QAction>("Odczytajzpliku1").trigger();
        QCOMPARE(vmin.text(), shown);
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmax").text(), QStringLiteral("3"));
        QVERIFY(rig.dialogs.Log.last().Text.endsWith(QStringLiteral("\n\nPominięto DefMinVel=abc: to nie jest liczba")));
        rig.dialogs.Log.clear();
        rig.Widget<QPushButton>("btn_SaveConfigSettings").click();
        rig.Drive();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{236}));
        QCOMPARE(rig.Controller().state.settings.maxSpeed, 3.0f);
    }

    // An old firmware: the warning does not wait; the gates are applied and
    // further replies are handled while it is open.
    void oldFirmwareWarningDoesNotBlock() {
        Rig rig(1.15f);
        QCOMPARE(rig.dialogs.OpenBoxes.size(), size_t(1));
        QCOMPARE(rig.dialogs.OpenBoxes.front().Box.Caption, QStringLiteral("Uwaga"));
        QVERIFY(!rig.Widget<QWidget>("GroupBox_Ain").isVisibleTo(rig.forms.form1.get()));
        QCOMPARE(rig.Widget<QLineEdit>("Edit_Vmin").text(), QStringLiteral("0,100"));  // 99 handled too
        rig.Controller().state.status.temperaturePlus25 = 100;
        rig.model.PageControl1Change(Tab::TabSheet4);
        rig.model.DataTimerTimer();
        rig.Drive();
        auto& temperature = rig.Widget<QLabel>("label_UcTemp");
        QCOMPARE(temperature.text(), QStringLiteral("75 [C]"));
        QCOMPARE(temperature.palette().color(QPalette::WindowText), QColor(0xFD, 0x7C, 0x66));
    }

    // Opening the step-division list shows its help.
    void listHelpWhenOpened() {
        Rig rig;
        auto& steps = rig.Widget<DropDownList>("ComboBox_StepDiv");
        steps.showPopup();
        steps.hidePopup();
        QVERIFY(rig.forms.form1->MemoHelp->toPlainText().startsWith(QStringLiteral("Podpowiedź: Pozwala ustawic")));
        auto& motor = rig.Widget<DropDownList>("ComboBox_MotorResol");
        motor.showPopup();
        motor.hidePopup();
        QVERIFY(rig.forms.form1->MemoHelp->toPlainText().startsWith(QStringLiteral("Podpowiedz: Pozwala wybrac")));
    }
};

QTEST_MAIN(ConfigAppTest)
#include "config_app_test.moc"
