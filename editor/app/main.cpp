// The main window: start and end of the run (window keys of config.ini,
// the texts of menu and tabs), the layout on resize, closing, the status
// panels and message pane, the small commands. Building the controls is in
// main_build.cpp, the editor's keys and text in main_editor.cpp, the file
// commands in main_files.cpp, the compile command and the compiler's host in
// main_compile.cpp, the bus commands in main_bus.cpp.
#include "main.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "common/ini_file.h"
#include "common/numtext.h"
#include "main_bus.h"
#include "options.h"
#include "qtcore/path.h"
#include "widgets/dialogs.h"
#include "widgets/paint_pacer.h"

MainLayout ComputeLayout(int width, int height, int previousEditHeight) {
    MainLayout l{};
    l.ProgramTabsWidth = width - 16;
    l.ProgramEditWidth = l.ProgramTabsWidth - 15;
    l.PreviewWidth = l.ProgramEditWidth - 8;
    l.ProgramWidth = l.ProgramEditWidth;
    l.ErrorEditWidth = l.ProgramEditWidth;
    l.ProgramTabsHeight = height - MainLayout::kErrorEditHeight - 114;
    l.ProgramHeight = previousEditHeight - 10;
    l.ProgramEditHeight = l.ProgramTabsHeight - 40;
    l.PreviewHeight = l.ProgramHeight - 30;
    l.ErrorEditTop = l.ProgramTabsHeight + 37;
    return l;
}

QPoint StartPosition(QPoint stored, int frameWidth, int titleBarHeight, const QList<QRect>& screens) {
    // In 64 bits: a stored place may be any integer.
    const int64_t left = stored.x(), top = stored.y();
    for (const QRect& s : screens) {
        if (left < int64_t{s.x()} + s.width() && left + frameWidth > s.x() && top < int64_t{s.y()} + s.height() &&
            top + titleBarHeight > s.y())
            return stored;
    }
    return QPoint(10, 10);
}

TFMain::TFMain(PardexContext& context, QWidget* parent)
    : QMainWindow(parent), Context(context), Document(context.Document), Bus(context.Bus) {
    BuildControls();
    // A download changes the pane, the panels and the progress bar for
    // every record: while the bus operations run, the window paints once
    // per screen refresh. A compile paints its progress bar as it goes.
    (new suite::PaintPacer(*this))->PaceOnlyWhile([this] { return Bus.Ops().Busy(); });
    FormCreate();
}

TFMain::~TFMain() { BusDetach(); }

void TFMain::FormCreate() {
    comp_ = std::make_unique<compiler::CComp>();
    BusAttach();
    Document.FileName.clear();
    SetCaption();

    // Window keys: a missing file or key gives the default; nothing is written here.
    const PardexSettings window = PardexSettings::Load(ini::IniFile(Context.ConfigPath));
    // A place off every screen (a screen since removed, a hand-edited file)
    // would open the window out of sight; X11 would even wrap a coordinate
    // beyond 16 bits (left 99999 became -31073) and store that at the end.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.append(screen->availableGeometry());
    QMainWindow::move(StartPosition(QPoint(window.Left, window.Top), width() + MainLayout::kFrameWidth,
                                    style()->pixelMetric(QStyle::PM_TitleBarHeight), screens));
    for (size_t i = 0; i < m.size(); ++i) m[i]->setChecked(window.ProgKq[i]);

    ProgramTabs->setTabText(0, "Edytor programu");
    ProgramTabs->setTabText(1, "Podgląd programu");
    Program->setTabText(16, "Zmienne");
    Nowy1->setText("Nowy");
    Otwrz1->setText("Otwórz");
    Zapisz1->setText("Zapisz");
    Zapiszjako1->setText("Zapisz jako...");
    Drukuj1->setText("Drukuj");
    Wyj1->setText("Wyjście");
    Cofnij1->setText("Cofnij");
    Ponw1->setText("Ponów");
    Opcje1->setText("Opcje");
    Kompiluj1->setText("Kompiluj");
    Programuj1->setText("Programuj");
    Uruchomprogram1->setText("Uruchom program");
    Zatrzymajprogram1->setText("Zatrzymaj program");
    Zakoczprogram1->setText("Zakończ program");
    Pocz1->setText("Połącz");
    Rozacz1->setText("Rozłącz");
    Skanujmoduy1->setText("Skanuj moduły");
    NadajAdres1->setText("Nadaj adres");
    Podgldtransmisji1->setText("Podgląd transmisji");
    Ustawieniakomunikacji1->setText("Ustawienia komunikacji");
    Panelpodpiowiedzikomend1->setText("Panel podpowiedzi");
    Oprogramie1->setText("O programie...");

    // The smallest window the layout allows: 750 x 700 outer pixels.
    setMinimumSize(750 - MainLayout::kFrameWidth, 700 - MainLayout::kFrameHeight + ChromeHeight());
}

void TFMain::StartFromSettings() {
    const PardexSettings& settings = Context.Settings;
    if (settings.AutoLoad) {
        const QString path = suite::PathText(AutoLoadPath(settings.AutoLoadFile));
        if (QFileInfo(path).isFile() && LoadProgramFile(path)) {
            Document.FileName = path;
            SetCaption();
            ClearPreviews();
        }
    }
    const int interval = AutoSaveInterval(settings.AutoSaveTime);
    if (settings.AutoSave && interval > 0) {
        AutoSaveTimer->setInterval(interval);
        AutoSaveTimer->start();
    }
    if (settings.CommentLine >= 0) {
        ProgramEdit->setEdgeColumn(settings.CommentLine);
        ProgramEdit->setEdgeMode(QsciScintilla::EdgeLine);
    } else {
        ProgramEdit->setEdgeMode(QsciScintilla::EdgeNone);
    }
    if (settings.AutoConnect) Pocz1Click();
}

void TFMain::FormDestroy(bool withProgramName) {
    PardexSettings& settings = Context.Settings;
    for (size_t i = 0; i < m.size(); ++i) settings.ProgKq[i] = m[i]->isChecked();
    settings.Top = pos().y();
    settings.Left = pos().x();
    // One replace of the file for all the keys of the end of the run, so
    // that it waits for the folder's lock once.
    ini::IniFile ini(Context.ConfigPath);
    if (!settings.SaveEndOfRun(ini, withProgramName))
        ShowMessage(nullptr, QMessageBox::Critical, "RE-Zer",
                    "Nie można zapisać pliku " + suite::PathText(Context.ConfigPath) + ".\n" +
                        SettingsSaveFailureReason(ini.WriteError()));
}

int TFMain::ChromeHeight() const { return menuBar()->sizeHint().height() + statusBar()->sizeHint().height(); }

QSize TFMain::OuterSize() const {
    const QWidget* c = centralWidget();
    return QSize(c->width() + MainLayout::kFrameWidth, c->height() + MainLayout::kFrameHeight);
}

void TFMain::FormResize() {
    const QSize outer = OuterSize();
    const MainLayout l = ComputeLayout(outer.width(), outer.height(), previousEditHeight_);
    ProgramTabs->resize(l.ProgramTabsWidth, l.ProgramTabsHeight);
    ProgramEdit->resize(l.ProgramEditWidth, l.ProgramEditHeight);
    previousEditHeight_ = l.ProgramEditHeight;
    Program->resize(l.ProgramWidth, l.ProgramHeight);
    for (QsciScintilla* e : kqedit) e->resize(l.PreviewWidth, l.PreviewHeight);
    const_val->resize(l.PreviewWidth, l.PreviewHeight);
    ErrorEdit->setGeometry(4, l.ErrorEditTop, l.ErrorEditWidth, MainLayout::kErrorEditHeight);
    ToolBar1->resize(centralWidget()->width(), 29);
}

void TFMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The layout of the preview pages follows the editor's previous height,
    // so it runs twice to settle (a resize used to raise two such events).
    layout()->activate();
    FormResize();
    FormResize();
}

void TFMain::closeEvent(QCloseEvent* event) {
    if (Document.ProgramModified == 1 && UsedLineCount(ProgramEdit) > 0) {
        const auto answer =
            Context.Dialogs.Message(this, QMessageBox::Question, "Wyjście", "Czy chcesz zapisać bieżący program?",
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton ||
            (answer == QMessageBox::Yes && !Zapisz1Click())) {
            event->ignore();
            return;
        }
    }
    Bus.Link().Disconnect();
    event->accept();
    emit Closed();
}

void TFMain::DotToComma(std::string& text) { numtext::DotToComma(text); }

void TFMain::SetPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < 4) StatusPanels[panel]->setText(text);
}

QString TFMain::PanelText(int panel) const { return panel >= 0 && panel < 4 ? StatusPanels[panel]->text() : QString(); }

void TFMain::AddErrorLine(const QString& text, const QColor& colour) {
    QTextCursor cursor(ErrorEdit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(colour);
    if (!ErrorEdit->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(text, format);
    ErrorEdit->setTextCursor(cursor);
    ErrorEdit->ensureCursorVisible();
}

void TFMain::SetCaption() { setWindowTitle(Document.Caption()); }

void TFMain::Cofnij1Click() { ProgramEdit->undo(); }
void TFMain::Ponw1Click() { ProgramEdit->redo(); }
void TFMain::Wyj1Click() { close(); }
void TFMain::Opcje1Click() { emit OptionsRequested(); }
void TFMain::Ustawieniakomunikacji1Click() { emit OptionsRequested(); }
void TFMain::LastClickTimerTimer() { LastClickTimer->stop(); }

void TFMain::Oprogramie1Click() {
    // The text keeps its original break "\n\r", shown as one line break.
    ShowMessage(this, QMessageBox::Information, "O programie...", QString("KQ edytor \nwersja: %1 PL").arg(kVersion));
}

void TFMain::ProgressFlash() {
    for (int i = 0; i <= 100; ++i) ProgressBar->setValue(i);
    ProgressBar->setValue(0);
}
