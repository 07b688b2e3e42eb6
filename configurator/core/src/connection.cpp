// The connection: the controller found or lost, the identity and settings
// requests, and the adaptation of the main window to the model.
#include "tqv/core/connection.h"

#include <algorithm>

#include "qtcore/utf8.h"
#include "tqv/texts/transfer_texts.h"

namespace tqv {

namespace {

using texts::Language;
using texts::Window;

using suite::ToQString;

constexpr std::string_view kTqv962 = "TQV962", kTqv952 = "TQV952", kKqaTqv = "KQA-TQV";

// Captions that name the unit, per model family: revolutions for TQV962 and
// TQV952, millimetres for KQA-TQV.
struct UnitCaption {
    F1 control;
    const char* revolutions;
    const char* millimetres;
};
constexpr UnitCaption kUnitCaptions[] = {
    {F1::GroupBoxSpeedSets, "Prędkosc zadana [obr/s]", "Prędkosc zadana [mm/s]"},
    {F1::GroupBox_PosSets, "Pozycja zadana [obr]", "Pozycja zadana [mm]"},
    {F1::Label_SpeedMax, "Prędkosc maks [obr/s]", "Prędkosc maks [mm/s]"},
    {F1::Label_Acc, "Przyspieszenie [obr/sek2]", "Przyspieszenie [mm/sek2]"},
    {F1::Label_HomeSpeed, "Prędkosc [obr/sek]", "Prędkosc [mm/sek]"},
    {F1::Label_SpeedActual, "Prędkosc aktualna [obr/s]", "Prędkosc aktualna [mm/s]"},
    {F1::Label_PosActual, "Pozycja aktualna [obr]", "Pozycja aktualna [mm]"},
    {F1::Label_PosDest, "Pozycja docelowa [obr]", "Pozycja docelowa [mm]"},
    {F1::Label_ConfigSpeedMin, "Prędkosc min. [obr/s]", "Prędkosc min. [mm/s]"},
    {F1::Label_ConfigSpeedMax, "Prędkosc maks.[obr/s]", "Prędkosc maks.[mm/s]"},
    {F1::Label_ConfigAcc, "Przyspieszenie [obr/s^2]", "Przyspieszenie [mm/s^2]"},
    {F1::Labe_lAutoFunc1_Speed, "Prędkosc [obr/s]", "Prędkosc [mm/s]"},
};

constexpr F1 kTabSheets[] = {F1::TabSheet1, F1::TabSheet2, F1::TabSheet3, F1::TabSheet4, F1::TabSheet5};

F1 TabSheet(Tab tab) { return kTabSheets[static_cast<int>(tab)]; }

}  // namespace

void Connection::LinkDisconnected() {
    context_.StatusBar[1] = Ids(Window::Main, 16);
    Control& status = Form1[F1::TextStatus];
    const std::string& denied = link_.DeniedProduct();
    status.text =
        denied.empty()
            ? Ids(Window::Main, 17)
            : ToQString(texts::kControllerNoAccess.Text(Form1.language)).arg(QString::fromStdString(denied));
    status.colour = kColourRed;
    // A transfer does not outlive its controller.
    if (program_.TransferRunning()) program_.FailTransfer(ProgramTab::TransferFailure::ControllerLost);
    Changed();
}

void Connection::LinkConnected() {
    const QString text = Ids(Window::Main, 20) + QString::fromStdString(link_.ModelName());
    context_.StatusBar[1] = text;
    // What was noted about the controller before does not speak of this one.
    context_.DropControllerNote();
    Control& status = Form1[F1::TextStatus];
    status.text = text;
    status.colour = kColourLightGreen;
    for (Tab tab : {Tab::TabSheet2, Tab::TabSheet3, Tab::TabSheet4, Tab::TabSheet5})
        Form1[TabSheet(tab)].enabled = true;
    SetupForModel();
    Changed();
}

void Connection::btn_ReconnectClick() {
    Send(proto::IdentityRequest());
    Send(proto::SettingsRequest());
}

void Connection::btn_ReadSettingsClick() {
    Send(proto::SettingsRequest());
    Send(proto::IdentityRequest());
}

// ---- model adaptation -------------------------------------------------------

void Connection::SetupForModel() {
    const std::string& model = link_.ModelName();
    MainForm& m = Form1;
    auto show = [&m](std::initializer_list<F1> names, bool visible) {
        for (F1 name : names) m[name].visible = visible;
    };
    auto enable = [&m](std::initializer_list<F1> names, bool enabled) {
        for (F1 name : names) m[name].enabled = enabled;
    };
    auto setCurrentMaximum = [&m](int maximum) {
        Control& bar = m[F1::ScrollBar_Current];
        bar.maximum = maximum;
        bar.value = std::clamp(bar.value, bar.minimum, bar.maximum);
    };

    if (model == kTqv962 || model == kTqv952) {
        const bool tqv962 = model == kTqv962;
        context_.DecimalPlaces = 3;
        show({F1::cb_InStartStopMode, F1::cb_AutoSavePos, F1::btn_EncoderTest, F1::Edit_EncResol, F1::label_encres,
              F1::LabelTemp, F1::label_UcTemp},
             true);
        enable({F1::ComboBox_ModbusAdr, F1::ComboBox_MotorResol, F1::Label_MotorResol}, true);
        m[F1::Edit_AF_Speed].text = QStringLiteral("1");
        m[F1::LabelInStop].text = QStringLiteral("Stop");
        for (const UnitCaption& unit : kUnitCaptions)
            language_.WriteUnitCaption(unit.control, QString::fromUtf8(unit.revolutions), 0);
        setCurrentMaximum(100);
        // A KQA-TQV before may have renamed the incremental option.
        language_.WriteProgramCaption(
            F1::RadioButton_EncINKR, ToQString(texts::Caption(F1::RadioButton_EncINKR, Language::Polish)),
            ToQString(texts::Caption(F1::RadioButton_EncINKR, Language::English)));
        context_.CurrentScale = tqv962 ? 4.0f : 3.0f;
        show({F1::RadioButton_EncABS, F1::Label_Vpower, F1::Label_Vzas}, tqv962);
        Control& steps = m[F1::ComboBox_StepDiv];
        steps.items = tqv962 ? ListOf(texts::kStepDivisionsTqv962) : ListOf(texts::kStepDivisionsTqv952);
        steps.index = -1;  // the settings report selects the controller's entry
        m[F1::Label9].text = tqv962 ? QStringLiteral("In1") : QStringLiteral("EncA");
        m[F1::Label10].text = tqv962 ? QStringLiteral("In2") : QStringLiteral("EncB");
    } else if (model == kKqaTqv) {
        context_.DecimalPlaces = 1;
        show({F1::cb_InStartStopMode, F1::cb_AutoSavePos, F1::label_encres, F1::RadioButton_EncABS}, false);
        enable({F1::ComboBox_ModbusAdr, F1::ComboBox_MotorResol, F1::Label_MotorResol}, false);
        show({F1::btn_EncoderTest, F1::LabelTemp, F1::label_UcTemp}, true);
        language_.WriteProgramCaption(F1::RadioButton_EncINKR, QStringLiteral("Enkoder absolutny"),
                                      QStringLiteral("Absolute encoder"));
        setCurrentMaximum(80);
        m[F1::Edit_AF_Speed].text = QStringLiteral("100");
        m[F1::LabelInStop].text = QStringLiteral("In3");
        for (const UnitCaption& unit : kUnitCaptions)
            language_.WriteUnitCaption(unit.control, QString::fromUtf8(unit.millimetres), 1);
        // The amperes of 100 % on this model are not known.
        context_.CurrentScale.reset();
    }
    m[F1::ComboBox_Decp].index = context_.DecimalPlaces;
    // The scale and the bar's maximum may have changed: the readouts and
    // the rule that the reduced current stays at most the current follow
    // now, not only when a bar moves.
    config_.ScrollBar_CurrentChange();
    config_.ScrollBar_RedCurrentChange();
    Changed();
}

// ---- language ---------------------------------------------------------------

// The switch itself, the designed captions and the program's own: language.cpp.

}  // namespace tqv
