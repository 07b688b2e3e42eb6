// Fenwoll's main window: link display, log, the four main buttons and the
// hidden image builder panel. The logic lives in fenwoll::Updater; the window
// shows its view and forwards the buttons.
#pragma once

#include "hid/hid.h"
#include "updater.h"

#include <QElapsedTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TForm2;

// The LED beside the link display: green when on, red when off.
class Led : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool on READ IsOn WRITE SetOn)
public:
    using QWidget::QWidget;
    bool IsOn() const { return on_; }
    void SetOn(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `info` is the information window shown by the help button (may be null).
    TForm1(hid::Backend& backend, TForm2* info = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    fenwoll::Updater& Model() { return updater_; }
    bool TransferRunning() const { return updater_.TransferRunning(); }
    void SetInfoWindow(TForm2* info) { info_ = info; }

    // Chooses the firmware file; by default the open dialog. Tests replace it.
    std::function<QString()> OpenDialogFirmware;
    // Chooses the HEX file of the image builder; by default the open dialog.
    std::function<QString()> OpenDialogHex;
    // The folder whose Fenwoll.ini the image builder reads, as the system's
    // bytes; the program's own folder unless a test sets another.
    void SetProgramFolder(const std::filesystem::path& folder);

    // Link display, log and buttons.
    QLineEdit* Edit_BootStatus;
    QPushButton* btn_Help;
    QPlainTextEdit* MemoProg;
    QListWidget* ListBox1;
    QProgressBar* ProgressBar;
    Led* StatusBar_LedBootMode;
    QPushButton* Btn_OpenFile;
    QPushButton* btn_SetBootMode;
    QPushButton* Btn_StartUpdate;
    QPushButton* Btn_Close;

    // Image builder panel (hidden).
    QGroupBox* GroupBoxMaster;
    QRadioButton* RadioButton_Page1024;
    QRadioButton* RadioButton_Page2048;
    QComboBox* ComboBox_FlashSize;
    QCheckBox* CheckBox_XTEA;
    QCheckBox* CheckBox2_InfoPage;
    QGroupBox* GroupBox_INFO;
    QLabel* Label1;
    QLineEdit* Edit_InfoPageName;
    QLabel* Label4;
    QLineEdit* Edit_OtherInfo;
    QLabel* Label2;
    QLineEdit* Edit_InfoPageVersion;
    QLabel* Label3;
    QLabel* Label_ProcType;
    QPlainTextEdit* MemoGenFile;
    QPushButton* Button_OpenAndConvert;

    void Btn_OpenFileClick();
    void btn_SetBootModeClick();
    void Btn_StartUpdateClick();
    void Btn_CloseClick();
    void btn_HelpClick();

    // Builder panel handlers (main_builder.cpp).
    void Button_OpenAndConvertClick();
    void CheckBox2_InfoPageClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // State of the builder panel, defined by main_builder.cpp.
    struct BuilderPanel;
    struct BuilderPanelDeleter {
        void operator()(BuilderPanel* panel) const;
    };

    void FormCreate();
    void BuildBuilderPanel();
    void SetupBuilderPanel();      // main_builder.cpp: connects the panel
    void UpdateBuilderControls();  // main_builder.cpp: after every change of the view
    void Render();
    void RenderMemo(const fenwoll::ViewState& v);
    void RenderCloseBox(bool removed);
    void SyncReplyClock();

    // What the widgets show now: each is set again only when it changes, so
    // an acknowledgement costs the progress line and the bar, however long
    // the log is.
    struct Shown {
        std::optional<QString> statusText;
        std::optional<fenwoll::ColourRole> statusColour, memoColour;
        uint64_t memoRevision = ~uint64_t{0}, lastLineRevision = ~uint64_t{0};
        bool closeBoxRemoved = false;
    };

    fenwoll::Updater updater_;
    TForm2* info_;
    Shown shown_;
    // Ticks the model's reply clock while an upload runs.
    QTimer* replyClock_;
    QElapsedTimer sinceTick_;
    std::unique_ptr<BuilderPanel, BuilderPanelDeleter> builder_;
};

// The colour the window gives a role.
QColor RoleColour(fenwoll::ColourRole role);
