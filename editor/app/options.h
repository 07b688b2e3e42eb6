// TFOptions: the settings window. It shows and edits the settings model
// (PardexSettings) that the other windows read: a change of a control
// reaches the model at once, so it acts before OK stores it. Its start writes
// a default config.ini when there is none and loads the model; what the
// settings ask for at start is the main window's (TFMain::StartFromSettings).
// The connection settings are editable only while the link is down.
#pragma once

#include <QWidget>
#include <cstdint>
#include <system_error>

#include "settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct PardexContext;

// Why a write of config.ini failed (ini::IniFile::WriteError), for the box
// that says so.
QString SettingsSaveFailureReason(std::error_code error);

class TFOptions : public QWidget {
    Q_OBJECT
public:
    // The context outlives the window; it is a tool window of `owner` and
    // shows itself centred on it.
    TFOptions(PardexContext& context, QWidget& owner);
    ~TFOptions() override;

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr,
              *GroupBox5 = nullptr, *GroupBox6 = nullptr, *BoxCon = nullptr;
    QCheckBox *LogParam = nullptr, *LogFunc = nullptr, *DebugFile = nullptr;
    QCheckBox *AutoSave = nullptr, *SaveCompilation = nullptr, *AutoLoad = nullptr;
    QComboBox* AutoSaveTime = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CommentLine = nullptr;
    QComboBox* CommandHelp = nullptr;
    QCheckBox* AutoConnect = nullptr;
    QRadioButton *con_usb = nullptr, *con_rs = nullptr;
    QComboBox *con_com = nullptr, *con_br = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* ver = nullptr;
    QPushButton *OkButton = nullptr, *CanelButton = nullptr;

    uint8_t SettingsLoaded = 0;
    // The settings the controls show (the context's).
    PardexSettings& Settings;

    void ShowCentred();
    // The link went up or down: the connection box follows.
    void ShowLinkUp(bool up);
    void SaveConnection();
    // At program end: puts the current program's name into the settings for
    // auto-load; true when there is one to store. The main window's end of
    // the run stores it with its own keys (TFMain::FormDestroy).
    bool FormDestroy();

public slots:
    void OkButtonClick();
    void CanelButtonClick();
    void con_rsClick();

protected:
    // Esc is Cancel, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void FormCreate();
    // The controls from the settings, without their change signals.
    void ShowSettings();
    // The settings from the controls, as they change.
    void FollowControls();
    void ReportWriteFailure(const ini::IniFile& ini);
    void ReportReadFailure();

    PardexContext& context_;
    QWidget& owner_;
};
