// The control tab end to end: what the user types and clicks in the
// windows reaches the simulated controller byte for byte; refusals send
// nothing; the factory settings ask first; the field clicked picks the
// motion-profile picture.
#include "app_rig.h"
#include "captions.h"
#include "pictures.h"

#include "tqv/proto/bytes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tqv;
using Bytes = std::vector<uint8_t>;

// Lets QTest carry the byte vectors in a data table: addColumn<Bytes> and QFETCH(Bytes, ...) go
// through Qt's meta-type system. The macro specialises a Qt template, so it stands outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Builds the expected five-byte command: the code in byte 0, the float in bytes 1 to 4. The byte
// order is left to PutF32.
Bytes WithFloat(uint8_t code, float value) {
    Bytes b(5);
    b[0] = code;
    proto::PutF32(value, &b[1]);
    return b;
}

// Builds the expected command 224 of 13 bytes: the speed in bytes 5 to 8, the acceleration in
// bytes 9 to 12. Bytes 1 to 4 keep the zeros the vector starts with, and the comparison covers
// them too.
Bytes MotionParameters(float maxSpeed, float acceleration) {
    Bytes b(13);
    b[0] = 224;
    proto::PutF32(maxSpeed, &b[5]);
    proto::PutF32(acceleration, &b[9]);
    return b;
}

// The windows with one controller plugged in (or none); numbers with the
// decimal comma.
class ControlRig : public tqv::testing::Rig {
public:
    // The separators are set before anything is plugged in, because the expected texts such as
    // "12,5" depend on them. Without a controller the constructor stops early and `controller`
    // stays null.
    explicit ControlRig(bool plugged = true) {
        model.DecimalSeparator = ",";
        model.ThousandsSeparator = "\u00A0";
        if (!plugged) return;
        sim.PlugController();
        Drive();
        controller = sim.ControllerAt(sim.Listed().back().path);
        // Throws away the reports of the connection itself, so that the first Received() of a test
        // holds only what the test caused.
        Received();
    }

    // The commands the controller received since the last call, each cut
    // to its length; a report with anything but zeros behind its command
    // stays whole, so it compares unequal.
    std::vector<Bytes> Received() {
        std::vector<Bytes> commands;
        if (controller == nullptr) return commands;
        for (; taken < controller->received.size(); ++taken) {
            const Bytes& report = controller->received[taken];
            // A code without a known length counts as long as its whole report. A report starting
            // with 132, whose command takes five bytes, is cut after byte 4 if zeros alone follow.
            const auto end = report.begin() +
                             static_cast<std::ptrdiff_t>(proto::CommandLength(report.at(0)).value_or(report.size()));
            const bool zeros = std::all_of(end, report.end(), [](uint8_t b) { return b == 0; });
            commands.emplace_back(report.begin(), zeros ? end : report.end());
        }
        return commands;
    }

    QLineEdit& Edit(const QString& name) { return Find<QLineEdit>(*forms.form1, name.toStdString()); }
    // Replaces the text with real key presses, so the field sees what a user would cause. An empty
    // text needs the Backspace: keyClicks with no characters presses nothing and would leave the
    // selected old text in place.
    void Type(const QString& edit, const QString& text) {
        QLineEdit& e = Edit(edit);
        e.selectAll();
        if (text.isEmpty())
            QTest::keyClick(&e, Qt::Key_Backspace);
        else
            QTest::keyClicks(&e, text);
    }
    // click() does nothing on a disabled button, so a button greyed out by mistake shows up as a
    // missing command.
    void Click(const QString& button) { Find<QPushButton>(*forms.form1, button.toStdString()).click(); }

    // Points to the controller inside the simulator and is not deleted here; null when the rig was
    // built with nothing plugged in.
    sim::Controller* controller = nullptr;
    // Index of the first received report not yet handed out; Received() moves it forward, so each
    // report is returned once.
    size_t taken = 0;
};

// The hexadecimal note gives the same colour with blue first and red last: 66, 7C, FD read
// backwards are the three arguments.
const QColor kRed(0xFD, 0x7C, 0x66);  // $00667CFD

}  // namespace

// QTest runs each private slot as a test and calls it once per row of the slot with the same name
// plus _data. Each run builds its own ControlRig, so no typed text, queued answer or received
// report passes from one case to the next.
class ControlTabTest : public QObject {
    Q_OBJECT

private slots:
    // The tab's cases: typed, clicked, received, shown.
    void typedNumbersReachTheController_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Bytes>("received");
        QTest::addColumn<QString>("shown");
        QTest::newRow("speed 12,5") << "Edit_Vdest"
                                    << "12,5"
                                    << "btn_SetVdest1" << WithFloat(132, 12.5f) << "12,5";
        // A typed point counts as the decimal sign too, and the field is rewritten with the comma.
        QTest::newRow("speed 12.5") << "Edit_Vdest2"
                                    << "12.5"
                                    << "btn_SetVdest2" << WithFloat(132, 12.5f) << "12,5";
        // The value is limited to 9999999, which a float holds exactly, while the field shows it
        // rounded as 1E0007.
        QTest::newRow("speed above") << "Edit_Vdest"
                                     << "20000000"
                                     << "btn_SetVdest1" << WithFloat(132, 9999999) << "1E0007";
        QTest::newRow("speed below") << "Edit_Vdest"
                                     << "-20000000"
                                     << "btn_SetVdest1" << WithFloat(132, -9999999) << "-1E0007";
        // 1e39 lies above the largest float, about 3.4e38; it has to end at the same limit and not
        // go out as infinity.
        QTest::newRow("speed beyond float") << "Edit_Vdest2"
                                            << "1e39"
                                            << "btn_SetVdest2" << WithFloat(132, 9999999) << "1E0007";
        QTest::newRow("position") << "Edit_Xdest2"
                                  << "-2,25"
                                  << "btn_SetXdest2" << WithFloat(131, -2.25f) << "-2,25";
        QTest::newRow("move") << "Edit_Xmove2"
                              << "0.5"
                              << "btn_SetXmove2" << WithFloat(135, 0.5f) << "0,5";
        // The homing speed has a lower limit of its own: 40000 becomes 30000.
        QTest::newRow("homing above") << "Edit_HomeSpeed"
                                      << "40000"
                                      << "btn_Home" << WithFloat(162, 30000) << "30000";
    }
    void typedNumbersReachTheController() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(Bytes, received);
        QFETCH(QString, shown);
        ControlRig rig;
        rig.Type(edit, typed);
        rig.Click(button);
        rig.Drive();
        // Comparing the whole list also shows that nothing was sent besides the expected command.
        QCOMPARE(rig.Received(), std::vector<Bytes>{received});
        QCOMPARE(rig.Edit(edit).text(), shown);
        // Limiting a number that is too large happens without a warning; the box is kept for text
        // that is no number.
        QVERIFY(rig.dialogs.Log.isEmpty());
    }

    // No number: the red field, the warning, nothing sent, the text kept.
    void textThatIsNoNumberSendsNothing_data() {
        QTest::addColumn<QString>("typed");
        // "nan" and "inf" are in the list because common number parsers accept them, yet they must
        // be refused like "abc".
        for (const char* typed : {"abc", "nan", "inf", ""}) QTest::newRow(typed) << QString::fromUtf8(typed);
    }
    void textThatIsNoNumberSendsNothing() {
        QFETCH(QString, typed);
        ControlRig rig;
        rig.Type("Edit_Xdest", typed);
        rig.Click("btn_SetXdest1");
        rig.Drive();
        QVERIFY(rig.Received().empty());
        QCOMPARE(rig.Edit("Edit_Xdest").text(), typed);
        QCOMPARE(rig.Edit("Edit_Xdest").palette().color(QPalette::Base), kRed);
        QCOMPARE(rig.dialogs.Log.size(), 1);
        QCOMPARE(rig.dialogs.Log[0].Icon, QMessageBox::Warning);
        QCOMPARE(rig.dialogs.Log[0].Caption, QStringLiteral("Błąd parametru"));
        QCOMPARE(rig.dialogs.Log[0].Text, QStringLiteral("Zbyt duża/mała wartosc parametru"));
        // The next number turns it normal again.
        rig.Type("Edit_Xdest", "1");
        rig.Click("btn_SetXdest1");
        QVERIFY(rig.Edit("Edit_Xdest").palette().color(QPalette::Base) != kRed);
        // A single command in the list also shows that the refused text was not sent late.
        QCOMPARE(rig.Received(), std::vector<Bytes>{WithFloat(131, 1)});
    }

    // Both values travel in one command, so one bad field holds back the other. Typed zeros go out
    // as 0.0001 while the fields show 0,000.
    void motionParameters() {
        ControlRig rig;
        rig.Type("Edit_SetVmax", "0");
        rig.Type("Edit_SetAcc", "0");
        rig.Click("btn_SetMoveParam");
        QCOMPARE(rig.Edit("Edit_SetVmax").text(), QStringLiteral("0,000"));
        QCOMPARE(rig.Edit("Edit_SetAcc").text(), QStringLiteral("0,000"));
        // A failing acceleration: the maximum speed written back, unsent.
        rig.Type("Edit_SetVmax", "12,5");
        rig.Type("Edit_SetAcc", "x");
        rig.Click("btn_SetMoveParam");
        rig.Drive();
        // Covers both presses: the one command comes from the zeros, and the press with "x" added
        // none.
        QCOMPARE(rig.Received(), std::vector<Bytes>{MotionParameters(0.0001f, 0.0001f)});
        QCOMPARE(rig.Edit("Edit_SetVmax").text(), QStringLiteral("12,500"));
        QCOMPARE(rig.Edit("Edit_SetAcc").palette().color(QPalette::Base), kRed);
        // One warning (the controller's confirmation of the first 224 is a
        // notice of its own).
        QCOMPARE(std::count_if(rig.dialogs.Log.begin(), rig.dialogs.Log.end(),
                               [](const auto& box) { return box.Icon == QMessageBox::Warning; }),
                 1);
    }

    // "Ustaw" without typing keeps what the controller holds, however many
    // digits the edits show, press after press; the configuration tab shows
    // its own range.
    void motionParametersAsTheControllerHoldsThem() {
        ControlRig rig;
        // The settings change inside the controller without the windows knowing; only the
        // reconnect below makes them read the new values.
        rig.controller->state.settings.maxSpeed = 1234.5678f;
        rig.controller->state.settings.maxAcceleration = 20000.0f;
        rig.Click("btn_Reconnect");
        rig.Drive();
        // Drops the reports of the reconnect, so that the loop sees just its own.
        rig.Received();
        // The field shows 1234.5678 rounded to 1234,600. Sending the shown text would therefore
        // change the setting to 1234.6.
        QCOMPARE(rig.Edit("Edit_SetVmax").text(), QStringLiteral("1234,600"));
        QCOMPARE(rig.Edit("Edit_SetAcc").text(), QStringLiteral("20000,000"));
        QCOMPARE(rig.Edit("Edit_Amax").text(), QStringLiteral("9999,000"));
        // The first press rewrites the field as 1234,568. The second press shows that this new
        // text is not taken for something typed.
        for (int press = 0; press < 2; ++press) {
            rig.Click("btn_SetMoveParam");
            rig.Drive();
            // This byte comparison is the strict one. QCOMPARE on two floats, as in the next
            // lines, allows a small relative difference and would take 1234.568 for 1234.5678.
            QCOMPARE(rig.Received(), std::vector<Bytes>{MotionParameters(1234.5678f, 20000.0f)});
            QCOMPARE(rig.controller->state.settings.maxSpeed, 1234.5678f);
            QCOMPARE(rig.controller->state.settings.maxAcceleration, 20000.0f);
        }
        QCOMPARE(rig.Edit("Edit_SetVmax").text(), QStringLiteral("1234,568"));
        // A typed value goes as typed.
        rig.Type("Edit_SetVmax", "1234,6");
        rig.Click("btn_SetMoveParam");
        rig.Drive();
        QCOMPARE(rig.Received(), std::vector<Bytes>{MotionParameters(1234.6f, 20000.0f)});
    }

    void driveButtonsSendAtOnce() {
        ControlRig rig;
        for (const char* button : {"Btn_MotorEnable", "btn_MotorDisable", "btn_MotorStop", "btn_ResetPos"})
            rig.Click(button);
        rig.Drive();
        // The parentheses around the list are needed: QCOMPARE is a macro, and the commas between
        // braces would split it into more arguments.
        QCOMPARE(rig.Received(), (std::vector<Bytes>{{151}, {152}, {157}, {217}}));
    }

    // The bits of the last status reply: OUT1 on and OUT2 off, RUN and IN2
    // active. The edits show the new state only with the next reply.
    void outputsAndInputsInvertTheLastStatus() {
        ControlRig rig;
        // 0x49 sets bits 0, 3 and 6: RUN, IN2 and OUT1. Bit 2, unset here, is IN1.
        rig.controller->state.status.ioBits = 0x49;
        rig.model.PageControl1Change(Tab::TabSheet4);
        // Calls the poll by hand instead of waiting for the timer; it sends 97, whose reply fills
        // the fields.
        rig.model.DataTimerTimer();
        rig.Drive();
        QCOMPARE(rig.Received(), std::vector<Bytes>{{97}});
        QCOMPARE(rig.Edit("Edit_Out1").text(), QStringLiteral("On"));
        QCOMPARE(rig.Edit("Edit_In2").text(), QStringLiteral("On"));
        QCOMPARE(rig.Edit("Edit_In1").text(), QStringLiteral("Off"));
        for (const char* button : {"btn_ChangeOut1", "btn_ChangeOut2", "Btn_SimIN1", "Btn_SimRUN"}) {
            QVERIFY2(Find<QPushButton>(*rig.forms.form1, button).isEnabled(), button);
            rig.Click(button);
        }
        rig.Drive();
        // Each command starts from the last reply, not from the click before. The inputs are 0x09:
        // with IN1 inverted 0x0D, with RUN inverted 0x08. Building on the previous click would
        // have given 0x0C for the last one, and 0x02 for OUT2.
        QCOMPARE(rig.Received(), (std::vector<Bytes>{{149, 0x00}, {149, 0x03}, {150, 0x0D}, {150, 0x08}}));
        QCOMPARE(rig.Edit("Edit_In1").text(), QStringLiteral("Off"));
        rig.model.DataTimerTimer();
        rig.Drive();
        // The controller took the last of each: both outputs on, IN2 alone.
        QCOMPARE(rig.Edit("Edit_Out2").text(), QStringLiteral("On"));
        QCOMPARE(rig.Edit("Edit_Run").text(), QStringLiteral("Off"));
        QCOMPARE(rig.Edit("Edit_In1").text(), QStringLiteral("Off"));
        QCOMPARE(rig.Edit("Edit_In2").text(), QStringLiteral("On"));
    }

    // Cancel sends nothing; OK sends 221. The controller's confirmation
    // opens a box that does not wait; 99 goes out once it is closed and its
    // report refills the tab.
    void factorySettingsAskFirst() {
        ControlRig rig;
        // The scripted answers are used in order: the first question gets Cancel, the second OK.
        rig.dialogs.Buttons << QMessageBox::Cancel << QMessageBox::Ok;
        rig.Click("JvXPButton1");
        rig.Drive();
        QVERIFY(rig.Received().empty());
        QCOMPARE(rig.dialogs.Log.size(), 1);
        QCOMPARE(rig.dialogs.Log[0].Icon, QMessageBox::Question);
        QCOMPARE(rig.dialogs.Log[0].Caption, QStringLiteral("Ustawienia"));
        QCOMPARE(rig.dialogs.Log[0].Text, QStringLiteral("Przywrócic ustawienia fabryczne?"));
        QCOMPARE(rig.dialogs.Log[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);

        rig.Click("JvXPButton1");
        rig.Drive();
        QCOMPARE(rig.Received(), std::vector<Bytes>{{221}});
        QCOMPARE(rig.dialogs.OpenBoxes.size(), size_t(1));
        // A reference into the list of open boxes, so it is read only before CloseBox() below.
        const auto& box = rig.dialogs.OpenBoxes.front().Box;
        QCOMPARE(box.Icon, QMessageBox::Information);
        QCOMPARE(box.Caption, QStringLiteral("Ustawienia"));
        QCOMPARE(box.Text, QStringLiteral("Nastawy fabryczne przywrócone"));
        QCOMPARE(rig.forms.form1->StatusPanel(0).text(), QStringLiteral("Nastawy fabryczne przywrócone"));
        // A marker: the 7 has to give way to 5,000 at the end, which proves that the report after
        // 99 really refilled the field.
        rig.Type("Edit_Vmax", "7");
        rig.Drive();
        QVERIFY(rig.Received().empty());

        QVERIFY(rig.dialogs.CloseBox());
        rig.Drive();
        QCOMPARE(rig.Received(), std::vector<Bytes>{{99}});
        QCOMPARE(rig.Edit("Edit_Vmax").text(), QStringLiteral("5,000"));
    }

    void disconnectedSendsNothingButWritesBack() {
        ControlRig rig(false);
        // Has OK ready for the factory question, so that a missing command is not merely due to a
        // cancelled box.
        rig.dialogs.Buttons << QMessageBox::Ok;
        rig.Type("Edit_Vdest", "20000000");
        for (const char* button : {"btn_SetVdest1", "Btn_MotorEnable", "btn_ChangeOut2", "JvXPButton1"})
            rig.Click(button);
        rig.Drive();
        // Looks at the simulator's writes, because Received() is empty in any case when there is
        // no controller.
        QVERIFY(rig.sim.writes.empty());
        QCOMPARE(rig.Edit("Edit_Vdest").text(), QStringLiteral("1E0007"));
    }

    // Clicks into the fields pick the picture; the homing speed keeps it.
    void profilePictureFollowsTheClick() {
        ControlRig rig;
        QLabel& picture = Find<QLabel>(*rig.forms.form1, F1::Image_XProfile);
        rig.model.ActivePage = Tab::TabSheet4;
        rig.view->Changed();
        // Compares the pixels as images, since QPixmap has no equality operator, against the
        // picture made for the label's current size.
        const auto shows = [&](int index) {
            return picture.pixmap().toImage() == ProfilePicture(index, picture.size()).toImage();
        };
        QVERIFY(shows(3));
        // The order matters: Edit_HomeSpeed expects 1 only because Edit_SetVmax chose 1 just
        // before it. After a field that picks 3 it would have to stay 3.
        const std::pair<const char*, int> clicks[] = {{"Edit_Vdest", 1},   {"Edit_SetAcc", 2},    {"Edit_Xmove1", 3},
                                                      {"Edit_SetVmax", 1}, {"Edit_HomeSpeed", 1}, {"Edit_Xdest2", 3}};
        for (const auto& [edit, index] : clicks) {
            QTest::mouseClick(&rig.Edit(edit), Qt::LeftButton);
            // The model's index is checked before the pixels, so a failure tells a wrong choice
            // from a wrong drawing.
            QCOMPARE(rig.model.Form1[F1::Image_XProfile].picture, index);
            QVERIFY2(shows(index), edit);
        }
    }
};

// Creates the application object that widgets need before the tests run. The .moc include after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ControlTabTest)
#include "control_tab_app_test.moc"
