/*
 * Builds a tool window whose controls mirror the context's settings model, and moves values
 * between the controls, the model and config.ini. The constructor creates and connects the
 * controls first, then sets their texts, loads the file into the model and shows it. From then on
 * the controls' change signals carry new values into the model at once. Two paths lead to the
 * file: OK stores the options group, while a user's choice in the connection box stores the
 * connection group immediately. A failed write is reported in a message box.
 */
#include "options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/file_read.h"
#include "common/ini_file.h"
#include "context.h"
#include "document.h"
#include "qtcore/path.h"
#include "widgets/dialogs.h"

static_assert(ini::kMaxFileBytes == 1024 * 1024, "the text below names the limit");

// The two file_read errors are compared first, since they have wordings of their own. A
// generic-category value is an errno number, which SaveFailureReason can word; a number from
// another category would mean something else there, so the library's own message is shown.
QString SettingsSaveFailureReason(std::error_code error) {
    if (error == file_read::Error::NotRegularFile) return "To nie jest zwykły plik.";
    if (error == file_read::Error::TooLarge) return "Plik ustawień może mieć najwyżej 1 MiB (ograniczenie programu).";
    if (error.category() == std::generic_category()) return SaveFailureReason(error.value());
    return QString::fromStdString(error.message());
}

TFOptions::TFOptions(PardexContext& context, QWidget& owner)
    : QWidget(&owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      Settings(context.Settings),
      context_(context),
      owner_(owner) {
    setObjectName("FOptions");
    BuildControls();
    FormCreate();
}

void TFOptions::ShowLinkUp(bool up) { BoxCon->setEnabled(!up); }

TFOptions::~TFOptions() = default;

void TFOptions::BuildControls() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(4);
    top->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(287, 575);

    GroupBox2 = new QGroupBox(this);
    auto* g2 = new QVBoxLayout(GroupBox2);
    LogParam = new QCheckBox(GroupBox2);
    LogFunc = new QCheckBox(GroupBox2);
    DebugFile = new QCheckBox(GroupBox2);
    g2->addWidget(LogParam);
    g2->addWidget(LogFunc);
    g2->addWidget(DebugFile);
    top->addWidget(GroupBox2);

    GroupBox1 = new QGroupBox(this);
    auto* g1 = new QVBoxLayout(GroupBox1);
    AutoSave = new QCheckBox(GroupBox1);
    AutoSaveTime = new QComboBox(GroupBox1);
    SaveCompilation = new QCheckBox(GroupBox1);
    AutoLoad = new QCheckBox(GroupBox1);
    g1->addWidget(AutoSave);
    g1->addWidget(AutoSaveTime);
    g1->addWidget(SaveCompilation);
    g1->addWidget(AutoLoad);
    top->addWidget(GroupBox1);

    GroupBox3 = new QGroupBox(this);
    auto* g3 = new QHBoxLayout(GroupBox3);
    Label1 = new QLabel(GroupBox3);
    CommentLine = new QComboBox(GroupBox3);
    // The entry's index equals its number, 0 to 100, so the stored index is the chosen value
    // itself: index 75 shows 75.
    for (int i = 0; i <= 100; ++i) CommentLine->addItem(QString::number(i) + "\t");
    g3->addWidget(Label1);
    g3->addWidget(CommentLine);
    top->addWidget(GroupBox3);

    GroupBox5 = new QGroupBox(this);
    auto* g5 = new QVBoxLayout(GroupBox5);
    CommandHelp = new QComboBox(GroupBox5);
    g5->addWidget(CommandHelp);
    top->addWidget(GroupBox5);

    GroupBox4 = new QGroupBox(this);
    auto* g4 = new QVBoxLayout(GroupBox4);
    AutoConnect = new QCheckBox(GroupBox4);
    g4->addWidget(AutoConnect);
    BoxCon = new QGroupBox(GroupBox4);
    auto* bc = new QGridLayout(BoxCon);
    con_usb = new QRadioButton(BoxCon);
    con_rs = new QRadioButton("Port COM (FTDI)", BoxCon);
    con_rs->setChecked(true);
    con_com = new QComboBox(BoxCon);
    // ConCom holds the index, one less than the port number: index 2 is COM3.
    for (int i = 1; i <= 9; ++i) con_com->addItem(QString("COM%1").arg(i));
    Label2 = new QLabel(BoxCon);
    con_br = new QComboBox(BoxCon);
    for (const char* br : {"9600", "19200", "38400", "57600", "115200"}) con_br->addItem(br);
    bc->addWidget(con_usb, 0, 0, 1, 2);
    bc->addWidget(con_rs, 1, 0);
    bc->addWidget(con_com, 1, 1);
    bc->addWidget(Label2, 2, 0);
    bc->addWidget(con_br, 2, 1);
    g4->addWidget(BoxCon);
    top->addWidget(GroupBox4);

    GroupBox6 = new QGroupBox(this);
    auto* g6 = new QVBoxLayout(GroupBox6);
    ver = new QLabel(GroupBox6);
    g6->addWidget(ver);
    top->addWidget(GroupBox6);

    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton("&Ok", this);
    CanelButton = new QPushButton("&Anuluj", this);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CanelButton);
    top->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &TFOptions::OkButtonClick);
    connect(CanelButton, &QPushButton::clicked, this, &TFOptions::CanelButtonClick);
    // User changes only: setting the controls from the file emits none of these.
    connect(con_usb, &QRadioButton::clicked, this, &TFOptions::con_rsClick);
    connect(con_rs, &QRadioButton::clicked, this, &TFOptions::con_rsClick);
    connect(con_com, &QComboBox::activated, this, &TFOptions::con_rsClick);
    connect(con_br, &QComboBox::activated, this, &TFOptions::con_rsClick);
    // Connected last, after the lists above were filled and con_rs was checked: those steps emit
    // change signals, which would otherwise overwrite the model.
    FollowControls();
}

void TFOptions::FormCreate() {
    setWindowTitle("Opcje");
    GroupBox1->setTitle("Zapis/Odczyt plików");
    DebugFile->setText("Utwórz plik z podglądem programu");
    LogFunc->setText("Utwórz plik z funkcjami");
    LogParam->setText("Utwórz plik z paramatrami");
    GroupBox2->setTitle("Pliki debug");
    AutoLoad->setText("Automatycznie wczytaj program");
    AutoSave->setText("Automatycznie zapisz program");
    SaveCompilation->setText("Zapisz program przed kompilacją");
    {
        // FollowControls has already connected this list, and filling an empty combo box selects
        // entry 0. Unblocked, that would write 0 into Settings.AutoSaveTime.
        const QSignalBlocker block(AutoSaveTime);
        AutoSaveTime->clear();
        // The order must match kIntervals in settings.cpp, because only the index is stored: index
        // 3 is 5 minutes here and 300000 ms there.
        AutoSaveTime->addItems({"30 sekund", " 1 minuta", " 2 minuty", " 5 minut", "10 minut", "20 minut", "30 minut"});
    }
    GroupBox3->setTitle("Edytor");
    Label1->setText("Linia komentarza");
    GroupBox4->setTitle("Połączenie");
    AutoConnect->setText("Automatycznie połącz przy starcie programu");
    BoxCon->setTitle("Typ połączenia");
    con_usb->setText("Vantrel (USB <->RS485 Konwerter)");
    Label2->setText("Prędkość transmisji");
    GroupBox5->setTitle("Wstawianie komend");
    {
        const QSignalBlocker block(CommandHelp);
        CommandHelp->clear();
        CommandHelp->addItems(
            {"Wstawiaj puste komendy", "Wstawiaj komendy z przecinkami", "Wstawiaj wypełnione komendy"});
    }
    GroupBox6->setTitle("Wersja oprogramowania");
    ver->setText(QString(kVersion) + "     [" + __DATE__ + "]");

    ini::IniFile ini(context_.ConfigPath);
    // Defaults are written only when no file exists, so an existing one is not overwritten. A
    // failed write is reported and the start goes on.
    if (!ini.Exists() && !PardexSettings::WriteDefaults(ini)) ReportWriteFailure(ini);
    // A file that cannot be read (a folder in its place) gives the defaults.
    if (ini.ReadError()) ReportReadFailure();
    Settings = PardexSettings::Load(ini);
    ShowSettings();
    SettingsLoaded = 1;
}

void TFOptions::ShowSettings() {
    // The blockers hold until the method returns, so showing the model does not feed back into it.
    // An index of -1, which Load gives for a value outside its list, leaves the combo box with no
    // entry selected.
    const QSignalBlocker b1(AutoSaveTime), b2(CommentLine), b3(CommandHelp), b4(con_com), b5(con_br);
    const QSignalBlocker b6(LogParam), b7(LogFunc), b8(AutoSave), b9(AutoLoad), b10(DebugFile), b11(SaveCompilation),
        b12(AutoConnect), b13(con_usb), b14(con_rs);
    LogParam->setChecked(Settings.LogParameters);
    LogFunc->setChecked(Settings.LogFunctions);
    AutoSave->setChecked(Settings.AutoSave);
    AutoSaveTime->setCurrentIndex(Settings.AutoSaveTime);
    AutoLoad->setChecked(Settings.AutoLoad);
    DebugFile->setChecked(Settings.DebugFile);
    SaveCompilation->setChecked(Settings.SaveComp);
    CommentLine->setCurrentIndex(Settings.CommentLine);
    AutoConnect->setChecked(Settings.AutoConnect);
    CommandHelp->setCurrentIndex(Settings.CommandHelp);
    // Both radio buttons may be clear in the file, which an exclusive pair
    // cannot show; set them one by one as stored.
    con_usb->setAutoExclusive(false);
    con_rs->setAutoExclusive(false);
    con_usb->setChecked(Settings.ConUsb);
    con_rs->setChecked(Settings.ConRS);
    // Exclusivity was turned off above because Qt refuses to uncheck the checked button of an
    // exclusive pair, as con_rs is after BuildControls. Turning it back on keeps both states and
    // makes a later click on one clear the other.
    con_usb->setAutoExclusive(true);
    con_rs->setAutoExclusive(true);
    con_com->setCurrentIndex(Settings.ConCom);
    con_br->setCurrentIndex(Settings.ConBr);
}

void TFOptions::FollowControls() {
    // Every change of a control, the user's or a program's, reaches the
    // settings at once: a change acts before OK stores it.
    auto tick = [this](QAbstractButton* box, bool PardexSettings::*value) {
        connect(box, &QAbstractButton::toggled, this, [this, value](bool on) { Settings.*value = on; });
    };
    auto pick = [this](QComboBox* list, int PardexSettings::*value) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, value](int index) { Settings.*value = index; });
    };
    tick(LogParam, &PardexSettings::LogParameters);
    tick(LogFunc, &PardexSettings::LogFunctions);
    tick(AutoSave, &PardexSettings::AutoSave);
    pick(AutoSaveTime, &PardexSettings::AutoSaveTime);
    tick(AutoLoad, &PardexSettings::AutoLoad);
    tick(DebugFile, &PardexSettings::DebugFile);
    tick(SaveCompilation, &PardexSettings::SaveComp);
    pick(CommentLine, &PardexSettings::CommentLine);
    tick(AutoConnect, &PardexSettings::AutoConnect);
    pick(CommandHelp, &PardexSettings::CommandHelp);
    // A click on one radio button can toggle both, so both flags are followed: choosing con_usb
    // while con_rs is checked sets ConUsb to true and ConRS to false.
    tick(con_usb, &PardexSettings::ConUsb);
    tick(con_rs, &PardexSettings::ConRS);
    pick(con_com, &PardexSettings::ConCom);
    pick(con_br, &PardexSettings::ConBr);
}

void TFOptions::ShowCentred() {
    // Sized first, since the position depends on the final width and height: an owner frame
    // centred at (960, 540) puts a 300 by 600 window at (810, 240).
    adjustSize();
    const QRect frame = owner_.frameGeometry();
    QWidget::move(frame.center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void TFOptions::OkButtonClick() {
    ini::IniFile ini(context_.ConfigPath);
    // Stores only the options group; con_rsClick stores the connection settings. On failure the
    // window stays open, so the user can try again.
    if (!Settings.SaveOptions(ini)) {
        ReportWriteFailure(ini);
        return;
    }
    hide();
}

// Hides without undoing anything: changes already passed to the model stay in effect, but the
// options among them are not written here.
void TFOptions::CanelButtonClick() { hide(); }

void TFOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CanelButtonClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFOptions::con_rsClick() {
    if (SettingsLoaded == 1) SaveConnection();
}

void TFOptions::SaveConnection() {
    con_com->hide();
    ini::IniFile ini(context_.ConfigPath);
    // Qt emits toggled before clicked and currentIndexChanged before activated, so the model
    // already holds the new choice. Options changed but not confirmed with OK stay out of this
    // write.
    if (!Settings.SaveConnection(ini)) ReportWriteFailure(ini);
}

// Only the model changes here; a false result leaves AutoLoadFile as it was.
bool TFOptions::FormDestroy() {
    if (context_.Document.FileName.isEmpty()) return false;
    // A name no line of the file can hold is not stored: the one stored
    // before stays, and the other keys of the end of the run are written.
    const std::optional<std::string> value = AutoLoadValue(suite::FsPath(context_.Document.FileName).native());
    if (!value) return false;
    Settings.AutoLoadFile = *value;
    return true;
}

// The ini passed in must be the object whose write just failed, since the reason is taken from its
// WriteError.
void TFOptions::ReportWriteFailure(const ini::IniFile& ini) {
    context_.ShowMessage(nullptr, QMessageBox::Critical, "RE-Zer",
                         "Nie można zapisać pliku " + suite::PathText(context_.ConfigPath) + ".\n" +
                             SettingsSaveFailureReason(ini.WriteError()));
}

void TFOptions::ReportReadFailure() {
    context_.ShowMessage(nullptr, QMessageBox::Critical, "RE-Zer", "Nie można odczytać pliku " + suite::PathText(context_.ConfigPath));
}
