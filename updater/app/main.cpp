/*
 * Lays out the updater's main window and keeps it in step with the view state of `updater_`.
 * Button clicks go to the updater, and its ViewChanged signal brings control back to Render, which
 * copies the state into the widgets. `shown_` remembers what was last drawn, so costly or
 * disturbing changes are made just when a value differs. While a transfer runs, a timer feeds
 * elapsed time to the updater and closeEvent refuses to close the window. The constructor creates
 * the widgets first, then connects them, and starts the backend last.
 */
#include "main.h"

#include "info.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr int kDesignWidth = 971;
constexpr int kHeight = 392;
// The window becomes 429 - 2 x 8 = 413 pixels wide inside its frame. The log ends at 405 and the
// builder panel starts at 424, beyond the edge.
constexpr int kOuterWidth = 429;  // only the left part shows
constexpr int kBorder = 8;        // frame of a single-border window, each side
constexpr int kReplyClockMs = 100;

// A size of 0 keeps the default font size.
QFont Verdana(int pixelSize = 0) {
    QFont font(QStringLiteral("Verdana"));
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    return font;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint,
                    const QRect& geometry) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setGeometry(geometry);
    return b;
}

template <typename W>
W* Named(W* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

QColor RoleColour(fenwoll::ColourRole role) {
    switch (role) {
    case fenwoll::ColourRole::Plain:
        return QColor(0, 0, 0);
    case fenwoll::ColourRole::Alarm:
        return QColor(0xFD, 0x7C, 0x66);
    case fenwoll::ColourRole::DeviceFound:
        return QColor(0x00, 0xA5, 0xFF);
    case fenwoll::ColourRole::BootActive:
        return QColor(0xA5, 0xFF, 0x00);
    }
    // Reached just for a value outside the listed roles. With no default case in the switch, a
    // compiler can still warn about a role added later.
    return QColor(0, 0, 0);
}

void Led::SetOn(bool on) {
    // Render calls this on each view change, so an unchanged state must not cause a repaint.
    if (on_ == on) return;
    on_ = on;
    update();
}

void Led::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::darkGray);
    p.setBrush(on_ ? QColor(0, 200, 0) : QColor(210, 0, 0));
    // Drawn 2 pixels inside the widget, so the smoothed outline is not cut off at its edges.
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}

TForm1::TForm1(hid::Backend& backend, TForm2* info, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      updater_(backend),
      info_(info) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel Firmware Updater v1.022  (VANTREL Fenwoll)"));
    resize(kDesignWidth, kHeight);

    Edit_BootStatus =
        Named(new QLineEdit(QStringLiteral("Tryb Boot nieaktywny"), this), "Edit_BootStatus", QRect(8, 8, 330, 26));
    Edit_BootStatus->setFont(Verdana(13));
    Edit_BootStatus->setReadOnly(true);
    StatusBar_LedBootMode = Named(new Led(this), "StatusBar_LedBootMode", QRect(346, 11, 20, 20));
    StatusBar_LedBootMode->setToolTip(QStringLiteral("Zielony - tryb BOOT aktywny, Czerwony - tryb BOOT nieaktywny"));
    btn_Help = Button(this, "btn_Help", QString(), QString(), QRect(375, 5, 30, 30));
    btn_Help->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));

    MemoProg = Named(new QPlainTextEdit(this), "MemoProg", QRect(8, 42, 397, 252));
    MemoProg->setReadOnly(true);
    MemoProg->setFont(Verdana());
    MemoProg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this each rewrite would be kept in the undo history, which would grow through the
    // whole upload.
    MemoProg->setUndoRedoEnabled(false);  // the progress line is rewritten in place for every block
    ListBox1 = Named(new QListWidget(this), "ListBox1", QRect(8, 42, 10, 10));
    ListBox1->setVisible(false);
    ProgressBar = Named(new QProgressBar(this), "ProgressBar", QRect(8, 300, 397, 18));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    Btn_OpenFile = Button(this, "Btn_OpenFile", QStringLiteral("Otwórz plik"),
                          QStringLiteral("Otwórz plik *.bin z oprogramowaniem urządzenia"), QRect(8, 328, 94, 32));
    btn_SetBootMode = Button(this, "btn_SetBootMode", QStringLiteral("Tryb boot"),
                             QStringLiteral("Włącz tryb Boot urządzenia (tryb pozwala na aktualizację oprogramowania)"),
                             QRect(109, 328, 94, 32));
    btn_SetBootMode->setEnabled(false);
    Btn_StartUpdate = Button(this, "Btn_StartUpdate", QStringLiteral("Aktualizuj"),
                             QStringLiteral("Rozpocznij aktualizację."), QRect(210, 328, 94, 32));
    Btn_StartUpdate->setEnabled(false);
    Btn_Close = Button(this, "Btn_Close", QStringLiteral("Zamknij"), QStringLiteral("Zamknij program."),
                       QRect(311, 328, 94, 32));

    BuildBuilderPanel();

    // Kept as a replaceable callable, so the file choice can come from elsewhere than a dialog. It
    // returns an empty path when the user cancels.
    OpenDialogFirmware = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Binary file (*.bin)"));
    };
    connect(Btn_OpenFile, &QPushButton::clicked, this, &TForm1::Btn_OpenFileClick);
    connect(btn_SetBootMode, &QPushButton::clicked, this, &TForm1::btn_SetBootModeClick);
    connect(Btn_StartUpdate, &QPushButton::clicked, this, &TForm1::Btn_StartUpdateClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TForm1::Btn_CloseClick);
    connect(btn_Help, &QPushButton::clicked, this, &TForm1::btn_HelpClick);
    // Connected before FormCreate and backend.Start(), so a view change caused by either of them
    // reaches Render.
    connect(&updater_, &fenwoll::Updater::ViewChanged, this, &TForm1::Render);
    replyClock_ = new QTimer(this);
    replyClock_->setObjectName(QStringLiteral("replyClock"));
    replyClock_->setInterval(kReplyClockMs);
    // restart() returns the milliseconds since the previous start and begins anew, so a late
    // timeout passes its real length, say 130, and not the nominal 100.
    connect(replyClock_, &QTimer::timeout, this, [this] { updater_.Tick(sinceTick_.restart()); });
    SetupBuilderPanel();

    FormCreate();
    // Comes last, when the widgets exist and the signals are connected, because device news can
    // lead to Render, which touches nearly all of them.
    backend.Start();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    // Replaces the wider size set in the constructor and stops the user from resizing the window
    // to uncover the right part.
    setFixedSize(kOuterWidth - 2 * kBorder, kHeight);
    // Hidden but not deleted: Render still calls UpdateBuilderControls, so the panel's widgets
    // must go on existing.
    GroupBoxMaster->hide();
    // Replaces the title set in the constructor, so this is the one the user sees.
    setWindowTitle(QStringLiteral("Vantrel Firmware Updater v1.023   (VANTREL Fenwoll)"));
    updater_.AddStartupText();
}

// Positions are relative to the enclosing group box, not to the window. It has to run before
// SetupBuilderPanel and FormCreate, which need these widgets.
void TForm1::BuildBuilderPanel() {
    GroupBoxMaster = Named(new QGroupBox(QStringLiteral("MASTER MODE -  generowanie pliku firmware *.bin"), this),
                           "GroupBoxMaster", QRect(424, 4, 540, 384));
    auto* pages =
        Named(new QGroupBox(QStringLiteral("Page size"), GroupBoxMaster), "GroupBoxPageSize", QRect(8, 20, 160, 70));
    // Both radio buttons have the same parent, and that is what makes them exclude each other.
    RadioButton_Page1024 =
        Named(new QRadioButton(QStringLiteral("1024 kB"), pages), "RadioButton_Page1024", QRect(8, 18, 140, 20));
    RadioButton_Page2048 =
        Named(new QRadioButton(QStringLiteral("2048 kB"), pages), "RadioButton_Page2048", QRect(8, 42, 140, 20));
    RadioButton_Page2048->setChecked(true);
    auto* flash = Named(new QGroupBox(QStringLiteral("Flash size"), GroupBoxMaster), "GroupBoxFlashSize",
                        QRect(176, 20, 160, 70));
    ComboBox_FlashSize = Named(new QComboBox(flash), "ComboBox_FlashSize", QRect(8, 28, 140, 24));
    ComboBox_FlashSize->addItems({QStringLiteral("64 KB"), QStringLiteral("128 KB"), QStringLiteral("256 KB"),
                                  QStringLiteral("384 KB"), QStringLiteral("768 KB"), QStringLiteral("1  MB")});
    // Chosen by position: index 2 is "256 KB". An entry inserted before it would shift the
    // default.
    ComboBox_FlashSize->setCurrentIndex(2);
    CheckBox_XTEA =
        Named(new QCheckBox(QStringLiteral("Kodowanie"), GroupBoxMaster), "CheckBox_XTEA", QRect(348, 30, 180, 20));
    CheckBox2_InfoPage = Named(new QCheckBox(QStringLiteral("Strona info (1024 KB)"), GroupBoxMaster),
                               "CheckBox2_InfoPage", QRect(348, 56, 180, 20));
    CheckBox2_InfoPage->setChecked(true);

    GroupBox_INFO =
        Named(new QGroupBox(QStringLiteral("Strona INFO"), GroupBoxMaster), "GroupBox_INFO", QRect(8, 96, 524, 120));
    Label1 = Named(new QLabel(QStringLiteral("Nazwa (maks. 32)"), GroupBox_INFO), "Label1", QRect(8, 20, 200, 18));
    Edit_InfoPageName = Named(new QLineEdit(GroupBox_INFO), "Edit_InfoPageName", QRect(8, 38, 250, 24));
    Label4 = Named(new QLabel(QStringLiteral("Informacje dodatkowe (maks 32)"), GroupBox_INFO), "Label4",
                   QRect(8, 66, 250, 18));
    Edit_OtherInfo = Named(new QLineEdit(GroupBox_INFO), "Edit_OtherInfo", QRect(8, 84, 250, 24));
    Label2 = Named(new QLabel(QStringLiteral("Wersja"), GroupBox_INFO), "Label2", QRect(270, 20, 120, 18));
    Edit_InfoPageVersion =
        Named(new QLineEdit(QStringLiteral("1,00"), GroupBox_INFO), "Edit_InfoPageVersion", QRect(270, 38, 120, 24));

    Label3 = Named(new QLabel(QStringLiteral("Procesor numer: "), GroupBoxMaster), "Label3", QRect(8, 224, 110, 20));
    Label_ProcType = Named(new QLabel(QStringLiteral("??"), GroupBoxMaster), "Label_ProcType", QRect(120, 224, 60, 20));
    Button_OpenAndConvert = Named(new QPushButton(QStringLiteral("Otwórz plik i konwertuj"), GroupBoxMaster),
                                  "Button_OpenAndConvert", QRect(348, 220, 184, 28));
    MemoGenFile = Named(new QPlainTextEdit(GroupBoxMaster), "MemoGenFile", QRect(8, 254, 524, 122));
    MemoGenFile->setReadOnly(true);
    MemoGenFile->setFont(QFont(QStringLiteral("Courier New")));
}

// Runs on each ViewChanged. Text, colours, log and close box are compared with `shown_` first,
// while the simple setters are called every time, as Qt ignores a value that is already set.
void TForm1::Render() {
    const fenwoll::ViewState& v = updater_.view;
    // Setting the text again would drop the user's selection and move the cursor.
    if (shown_.statusText != v.statusText) {
        shown_.statusText = v.statusText;
        Edit_BootStatus->setText(v.statusText);
    }
    if (shown_.statusColour != v.statusColour) {
        shown_.statusColour = v.statusColour;
        QPalette status = Edit_BootStatus->palette();
        status.setColor(QPalette::Base, RoleColour(v.statusColour));
        Edit_BootStatus->setPalette(status);
    }
    StatusBar_LedBootMode->SetOn(v.ledOn);
    btn_SetBootMode->setEnabled(v.bootEnabled);
    Btn_StartUpdate->setEnabled(v.startEnabled);
    Btn_OpenFile->setEnabled(v.openEnabled);
    Btn_Close->setEnabled(v.closeEnabled);
    RenderMemo(v);
    // The maximum goes first because QProgressBar ignores a value outside its range. Going from
    // 0..100 to 0..640 with the value 300, the other order would lose the 300.
    ProgressBar->setMaximum(v.progressMax);
    ProgressBar->setValue(v.progressValue);

    // The counts are compared first, so the loop indexes deviceLabels only when both lists are
    // equally long. The list is rebuilt just on a difference, because clear() would also drop the
    // current selection.
    if (ListBox1->count() != v.deviceLabels.size() || [&] {
            for (int i = 0; i < ListBox1->count(); ++i)
                if (ListBox1->item(i)->text() != v.deviceLabels[i]) return true;
            return false;
        }()) {
        ListBox1->clear();
        ListBox1->addItems(v.deviceLabels);
    }
    RenderCloseBox(v.closeBoxRemoved);
    SyncReplyClock();
    UpdateBuilderControls();
}

// Brings the log up to date in one of two ways. A new memoRevision reloads the whole text, while a
// new lastLineRevision alone replaces the last line, which is much cheaper when progress changes
// with every block.
void TForm1::RenderMemo(const fenwoll::ViewState& v) {
    if (shown_.memoColour != v.memoColour) {
        // One colour for the whole log.
        shown_.memoColour = v.memoColour;
        QPalette memo = MemoProg->palette();
        memo.setColor(QPalette::Text, RoleColour(v.memoColour));
        MemoProg->setPalette(memo);
    }
    if (shown_.memoRevision != v.memoRevision) {
        shown_.memoRevision = v.memoRevision;
        // The full text already holds the newest last line. Without recording that here, the next
        // Render would write the same line a second time.
        shown_.lastLineRevision = v.lastLineRevision;
        MemoProg->setPlainText(v.memo.join(QLatin1Char('\n')));
        // setPlainText puts the view back at the top, so it is scrolled down to the newest entry.
        MemoProg->verticalScrollBar()->setValue(MemoProg->verticalScrollBar()->maximum());
    } else if (shown_.lastLineRevision != v.lastLineRevision && !v.memo.isEmpty()) {
        shown_.lastLineRevision = v.lastLineRevision;
        // The cursor starts at the beginning of the last paragraph and selects to its end, so
        // insertText replaces it. This relies on the last entry holding no line break: with one,
        // it would span two paragraphs and just the second would be replaced.
        QTextCursor line(MemoProg->document()->lastBlock());
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(v.memo.last());
    }
}

void TForm1::RenderCloseBox(bool removed) {
    // The caption's close box goes when an upload starts and stays away
    // unless the device stopped answering.
    if (removed == shown_.closeBoxRemoved) return;
    shown_.closeBoxRemoved = removed;
    // Qt hides a window when its flags change, so the visibility is read beforehand and the window
    // shown again. One that was hidden stays hidden.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, !removed);
    if (visible) show();
}

// Makes the timer follow TransferRunning(). If both already agree nothing is done, so a Render in
// mid-transfer does not restart the timer and delay its next timeout.
void TForm1::SyncReplyClock() {
    if (updater_.TransferRunning() == replyClock_->isActive()) return;
    if (updater_.TransferRunning()) {
        // Started together with the timer, so the first tick does not count the time since an
        // earlier transfer.
        sinceTick_.start();
        replyClock_->start();
    } else {
        replyClock_->stop();
    }
}

void TForm1::Btn_OpenFileClick() {
    // Called before the dialog opens, so it takes effect even if the user then cancels. OpenFile
    // is reached just with a chosen path.
    updater_.BeginOpenFile();
    const QString path = OpenDialogFirmware ? OpenDialogFirmware() : QString();
    if (path.isEmpty()) return;
    updater_.OpenFile(path);
}

void TForm1::btn_SetBootModeClick() { updater_.SetBootMode(); }

void TForm1::Btn_StartUpdateClick() { updater_.StartUpdate(); }

// Passes through closeEvent like the caption's close box, so it is refused too while a transfer
// runs.
void TForm1::Btn_CloseClick() { close(); }

void TForm1::btn_HelpClick() {
    // The info window may be null, and then the button does nothing. exec() returns when that
    // window is closed, while timers and signals go on being served.
    if (info_) info_->exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window cannot be closed while blocks go out.
    if (updater_.TransferRunning())
        event->ignore();
    else
        event->accept();
}
