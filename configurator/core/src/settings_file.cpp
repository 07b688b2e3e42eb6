// The controller settings file: the settings of the tabs "Konfiguracja" and
// "RS485" saved into an INI file (code page 1250) and loaded back into the
// controls. Loading only fills the controls; the tabs' "Zapisz" sends them.
#include "tqv/core/settings_file.h"

#include <QFileInfo>

#include <filesystem>
#include <string>

#include "common/cp1250.h"
#include "common/ini_file.h"
#include "qtcore/path.h"
#include "qtcore/utf8.h"

namespace tqv {

namespace {

using texts::Window;

// How a key is written from and read into its control.
enum class Kind {
    Version,        // the version text, written only
    Bar,            // scroll-bar position, clamped to the bar when read
    List,           // list index, -1 for none; an index the list lacks selects none
    Check,          // check box, 1 or 0
    EncoderOption,  // an option of the encoder group, 1 or 0
    HomingOption,   // an option of the homing group, 1 or 0
    Edit,           // the edit's text as shown
};

struct SettingKey {
    const char* section;
    const char* key;
    Kind kind;
    std::optional<F1> control;  // none: the version
    int defaultNumber;          // Bar, List and the booleans
    const char* defaultText;    // Edit
};

// The sections and keys in the order they are written and read.
constexpr const char* kVersionSection = "TQV-konfigurator ";
constexpr SettingKey kKeys[] = {
    {kVersionSection, "version", Kind::Version, std::nullopt, 0, nullptr},
    {"DRIVERconfig", "MaxCurrent", Kind::Bar, F1::ScrollBar_Current, 30, nullptr},
    {"DRIVERconfig", "RedCurrent", Kind::Bar, F1::ScrollBar_RedCurrent, 20, nullptr},
    {"DRIVERconfig", "RedCurrentON", Kind::Check, F1::cb_AutoRed, 0, nullptr},
    {"DRIVERconfig", "Microstep", Kind::List, F1::ComboBox_StepDiv, 6, nullptr},
    {"DRIVERconfig", "MotorResol", Kind::List, F1::ComboBox_MotorResol, 2, nullptr},
    {"MOTIONconfig", "DefMinVel", Kind::Edit, F1::Edit_Vmin, 0, "0"},
    {"MOTIONconfig", "DefMaxVel", Kind::Edit, F1::Edit_Vmax, 0, "2"},
    {"MOTIONconfig", "DefAcc", Kind::Edit, F1::Edit_Amax, 0, "5"},
    {"ENCODRconfig", "ModeOff", Kind::EncoderOption, F1::RadioButton_EncOFF, 1, nullptr},
    {"ENCODRconfig", "ModeInc", Kind::EncoderOption, F1::RadioButton_EncINKR, 0, nullptr},
    {"ENCODRconfig", "ModeAbs", Kind::EncoderOption, F1::RadioButton_EncABS, 0, nullptr},
    {"ENCODRconfig", "EncoderResol", Kind::Edit, F1::Edit_EncResol, 0, "200"},
    {"HOMINGconfig", "ModeSimple", Kind::HomingOption, F1::RadioButtonHome0, 1, nullptr},
    {"HOMINGconfig", "ModePrecision", Kind::HomingOption, F1::RadioButtonHome1, 0, nullptr},
    {"HOMINGconfig", "ModeIntelligent", Kind::HomingOption, F1::RadioButtonHome2, 0, nullptr},
    {"AINconfig", "Mode", Kind::List, F1::cb_AINmode, 0, nullptr},
    {"AINconfig", "MinVal", Kind::Edit, F1::Edit_AinMin, 0, "0"},
    {"AINconfig", "MaxVal", Kind::Edit, F1::Edit_AinMax, 0, "5"},
    {"OTHERconfig", "HomieAsLimitSw", Kind::Check, F1::cb_HomeAsLimitSwitch, 0, nullptr},
    {"OTHERconfig", "StartStopMode", Kind::Check, F1::cb_InStartStopMode, 0, nullptr},
    {"OTHERconfig", "OffAfterError", Kind::Check, F1::cb_MotorAutoOff, 0, nullptr},
    {"OTHERconfig", "PositionMem", Kind::Check, F1::cb_AutoSavePos, 0, nullptr},
    {"OTHERconfig", "RevToLinCoef", Kind::Edit, F1::Edit_RevToLinearCoef, 0, "1"},
    {"OTHERconfig", "Kp", Kind::Edit, F1::Edit_KP, 0, "1"},
    {"OTHERconfig", "Units", Kind::List, F1::ComboBox_Units, 0, nullptr},
    {"PCPROGconfig", "Decp", Kind::List, F1::ComboBox_Decp, 3, nullptr},
    {"RS485config", "Baudrate", Kind::List, F1::ComboBox_MBusRate, 2, nullptr},
    {"RS485config", "Address", Kind::List, F1::ComboBox_ModbusAdr, 0, nullptr},
};

constexpr std::string_view kExtension = ".tqv";

using suite::FsPath;
using suite::ToQString;

// The name with ".tqv" added unless it ends exactly so (capitals differ).
QString WithExtension(const QString& chosen) {
    if (QFileInfo(chosen).fileName().endsWith(ToQString(kExtension), Qt::CaseSensitive)) return chosen;
    return chosen + ToQString(kExtension);
}

// True when the file holds a setting of the table (an empty or foreign
// file holds none); the version alone is no setting.
bool HoldsSettings(const ini::IniFile& file) {
    for (const SettingKey& k : kKeys)
        if (k.kind != Kind::Version && file.Value(k.section, k.key)) return true;
    return false;
}

}  // namespace

void SettingsFile::Zapiszdopliku1Click() {
    if (!View()) return;
    const QString chosen = View()->SaveFileName(Form1[F1::SaveDialog_Config].text);
    if (chosen.isEmpty()) return;
    SaveSettingsFile(chosen);
}

// One replace of the file for all keys: the file holds all of them or is
// as before. Other sections and keys of an existing file stay. A folder
// under the name is refused before anything is written.
std::optional<QString> SettingsFile::SaveSettingsFile(const QString& chosen) {
    const QString path = WithExtension(chosen);
    std::error_code error;
    if (std::filesystem::is_directory(FsPath(path), error)) {
        if (View())
            View()->ShowMessage(MessageIcon::Error, ToQString(texts::kSettingsFileCaption),
                                ToQString(texts::kSettingsFileIsFolder.Text(Form1.language)).arg(path));
        return std::nullopt;
    }
    ini::IniFile file(FsPath(path));
    ini::IniFile::Batch batch(file);
    for (const SettingKey& k : kKeys) {
        if (k.kind == Kind::Version) {
            batch.WriteString(k.section, k.key, texts::kVersion);
            continue;
        }
        const Control& c = Form1[*k.control];
        switch (k.kind) {
        case Kind::Bar:
            batch.WriteInteger(k.section, k.key, c.value);
            break;
        case Kind::List:
            batch.WriteInteger(k.section, k.key, c.index < 0 ? -1 : c.index);
            break;
        case Kind::Check:
        case Kind::EncoderOption:
        case Kind::HomingOption:
            batch.WriteBool(k.section, k.key, c.checked);
            break;
        case Kind::Edit:
            batch.WriteString(k.section, k.key, cp1250::FromUtf8(c.text.toStdString()));
            break;
        case Kind::Version:
            break;
        }
    }
    if (!batch.Commit()) {
        // The class library's text, and why.
        if (View())
            View()->ShowMessage(MessageIcon::Error, ToQString(texts::kApplicationTitle),
                                ToQString(texts::kSettingsFileWriteError).replace(QLatin1String("%s"), path) +
                                    QLatin1Char('\n') + context_.SaveFailureReason(file.WriteError()));
        return std::nullopt;
    }
    return path;
}

void SettingsFile::Odczytajzpliku1Click() {
    if (!View()) return;
    const QString path = View()->OpenFileName(Form1[F1::OpenDialog_Config].text, QString(), QString());
    if (path.isEmpty()) return;
    if (!View()->AskWarningOkCancel(ToQString(texts::kSettingsFileCaption), ToQString(texts::kSettingsFileQuestion)))
        return;
    LoadSettingsFile(path);
}

bool SettingsFile::LoadSettingsFile(const QString& path) {
    const ini::IniFile file(FsPath(path));
    const texts::OwnText* refusal = nullptr;
    if (!file.Exists() || file.ReadError())
        refusal = &texts::kSettingsFileUnreadable;
    else if (!HoldsSettings(file))
        refusal = &texts::kSettingsFileForeign;
    if (refusal) {
        if (View())
            View()->ShowMessage(MessageIcon::Error, ToQString(texts::kSettingsFileCaption),
                                ToQString(refusal->Text(Form1.language)).arg(path));
        return false;
    }
    const QStringList skipped = ReadSettingsFile(file);
    context_.ActivePage = Tab::TabSheet3;
    Changed();
    QString message = ToQString(texts::kSettingsFileLoaded);
    if (!skipped.isEmpty()) message += QStringLiteral("\n\n") + skipped.join(QLatin1Char('\n'));
    if (View()) View()->ShowMessage(MessageIcon::Information, ToQString(texts::kSettingsFileCaption), message);
    return true;
}

// Every key but the version, in table order, each with its default. Bars
// and the encoder options run their handlers as the user's change would;
// the edits take their texts raw, to be checked by the next "Zapisz",
// except a text that is no number for an edit disabled or hidden at the
// time: that edit keeps its text, and the line naming the key is returned.
QStringList SettingsFile::ReadSettingsFile(const ini::IniFile& file) {
    QStringList skipped;
    for (const SettingKey& k : kKeys) {
        if (k.kind == Kind::Version) continue;
        Control& c = Form1[*k.control];
        switch (k.kind) {
        case Kind::Bar:
            config_.SetBarPosition(*k.control, file.ReadInteger(k.section, k.key, k.defaultNumber));
            break;
        case Kind::List: {
            const int32_t index = file.ReadInteger(k.section, k.key, k.defaultNumber);
            c.index = index >= 0 && index < c.items.size() ? index : -1;
            break;
        }
        case Kind::Check:
            c.checked = file.ReadBool(k.section, k.key, k.defaultNumber != 0);
            break;
        case Kind::EncoderOption:
        case Kind::HomingOption:
            if (!file.ReadBool(k.section, k.key, k.defaultNumber != 0))
                c.checked = false;
            else if (k.kind == Kind::EncoderOption)
                config_.SelectEncoderOption(*k.control);
            else
                config_.CheckOneOf({F1::RadioButtonHome0, F1::RadioButtonHome1, F1::RadioButtonHome2}, *k.control);
            break;
        case Kind::Edit: {
            const QString text = QString::fromStdString(cp1250::ToUtf8(file.ReadString(k.section, k.key, k.defaultText)));
            // "Zapisz" would stop at a number the user cannot reach to mend.
            if (!config_.EditInReach(*k.control) && !ConfigTab::EntryConverts(*k.control, text)) {
                skipped << ToQString(texts::kSettingsFileSkipped.Text(Form1.language)).arg(ToQString(k.key), text);
                break;
            }
            c.text = text;
            break;
        }
        case Kind::Version:
            break;
        }
    }
    // What the user's change of these would show at once; the decimal
    // places stay with the model until the next connection.
    config_.cb_AutoRedClick();
    if (Form1[F1::ComboBox_Units].index >= 0) config_.ComboBox_UnitsChange();
    config_.ForgetExactValues();
    return skipped;
}

}  // namespace tqv
