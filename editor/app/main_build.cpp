// Building the main window: its controls, tool bar, menu and status bar as
// designed, and the editors' set-up.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "lexer.h"
#include "main.h"

// Draws the icon in code on a 16 x 16 pixmap. BuildToolBar() puts it on SpeedButton22 in place of
// the style's standard icon.
QIcon HomeGlyph() {
    // A house: the axis goes back to its start position.
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared first. The transparent fill also lets
    // the tool bar's own background show around the house.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.2));
    QPainterPath roof;
    roof.moveTo(1.5, 8);
    roof.lineTo(8, 1.5);
    roof.lineTo(14.5, 8);
    p.drawPath(roof);
    // The roof was stroked while the painter had no brush, so it stays an open outline. The
    // brushes set from here on fill the walls and then the door.
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
    p.setBrush(Qt::white);
    // The door is painted after the walls because it lies inside them. Both end at the same base
    // line: 7.5 + 7 and 10 + 4.5 are each 14.5.
    p.drawRect(QRectF(6.5, 10, 3, 4.5));
    return QIcon(pixmap);
}

// Creates the widgets in dependency order: containers before their children, the status bar and
// menu before the window is sized, and the program editor before its keys are wired. Child
// positions are fixed pixel values from the design, not layouts, so moving one control means
// checking its neighbours by hand.
void TFMain::BuildControls() {
    setFont(QFont("MS Sans Serif", 8));

    auto* central = new QWidget(this);
    setCentralWidget(central);

    ToolBar1 = new QWidget(central);
    ToolBar1->setGeometry(0, 0, 816, 29);
    // The buttons are children of ToolBar1, so the strip has to exist before this call.
    BuildToolBar();

    ProgramTabs = new QTabWidget(central);
    ProgramTabs->setDocumentMode(true);
    // Compact tabs so the module check boxes fit on the tab row beside them.
    ProgramTabs->tabBar()->setStyleSheet("QTabBar::tab { padding: 2px 5px; min-height: 20px; }");
    ProgramTabs->setGeometry(0, 32, 741, 537);
    // The pages are made without a parent. addTab() hands them to the tab widget, which then owns
    // and deletes them.
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    ProgramTabs->addTab(TabSheet2, QString());
    ProgramTabs->addTab(TabSheet3, QString());

    ProgramEdit = new QsciScintilla(TabSheet2);
    ProgramEdit->setGeometry(0, 0, 733, 497);
    // This is the one editor set up for typing. The module pages and const_val below pass true and
    // become read-only previews.
    SetUpEditor(ProgramEdit, false);

    Program = new QTabWidget(TabSheet3);
    Program->setTabPosition(QTabWidget::South);
    Program->tabBar()->setStyleSheet("QTabBar::tab { padding: 1px 3px; min-width: 0px; }");
    Program->setGeometry(0, 1, 729, 472);
    // Index i ties together page KQi, the editor on it, check box m[i] and the compiled program of
    // module i, which Kompiluj1Click() writes into kqedit[i]. Changing the order here would show
    // programs under the wrong tab.
    for (int i = 0; i < 16; ++i) {
        KQ[i] = new QWidget;
        KQ[i]->setObjectName(QString("KQ%1").arg(i));
        Program->addTab(KQ[i], QString("KQ%1").arg(i));
        kqedit[i] = new QsciScintilla(KQ[i]);
        kqedit[i]->setObjectName(QString("kq%1edit").arg(i));
        kqedit[i]->setGeometry(0, 0, 721, 441);
        SetUpEditor(kqedit[i], true);
    }
    // Added after the sixteen module pages, so this page has tab index 16 and the indexes 0 to 15
    // stay equal to the module numbers.
    TabSheet1 = new QWidget;
    Program->addTab(TabSheet1, QString());
    const_val = new QsciScintilla(TabSheet1);
    const_val->setObjectName("const_val");
    const_val->setGeometry(0, 0, 721, 441);
    SetUpEditor(const_val, true);

    ErrorEdit = new QTextEdit(central);
    ErrorEdit->setObjectName("ErrorEdit");
    ErrorEdit->setGeometry(4, 568, 593, MainLayout::kErrorEditHeight);
    ErrorEdit->setReadOnly(true);
    // Without wrapping, a long report line stays on one row and is reached by scrolling sideways.
    ErrorEdit->setLineWrapMode(QTextEdit::NoWrap);
    ErrorEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont errFont("Courier New", 8);
    // If Courier New is not installed, the hint makes Qt choose another typewriter-style font.
    errFont.setStyleHint(QFont::TypeWriter);
    ErrorEdit->setFont(errFont);
    // The palette is copied, changed and set again so that only the background differs. It stays
    // white whatever colours the desktop theme uses.
    QPalette pal = ErrorEdit->palette();
    pal.setColor(QPalette::Base, Qt::white);
    ErrorEdit->setPalette(pal);

    // Module check boxes and their digit captions, over the tab row.
    static constexpr int kLeft[16] = {224, 240, 256, 272, 304, 320, 336, 352, 384, 400, 416, 432, 464, 480, 496, 512};
    // The boxes stand in groups of four: 16 pixels apart inside a group and 32 between groups, as
    // from 272 to 304. They share the parent of ProgramTabs and are created after it, so they
    // stack above the tab row instead of being hidden by it.
    for (int i = 0; i < 16; ++i) {
        m[i] = new QCheckBox(central);
        m[i]->setObjectName(QString("m%1").arg(i));
        m[i]->setGeometry(kLeft[i], 42, 14, 14);
        m[i]->setToolTip(QString("KQ%1").arg(i));
        // clicked is emitted for the user's clicks but not for setChecked(). Code that ticks boxes
        // itself, such as MainBusView::Report(), therefore has to call m0Click() on its own.
        connect(m[i], &QCheckBox::clicked, this, &TFMain::m0Click);
        Panels[i] = new QLabel(QString::number(i), central);
        Panels[i]->setAlignment(Qt::AlignCenter);
        // Starts from the window font set at the top of this method, so the captions keep its
        // family and only shrink.
        QFont small = font();
        small.setPointSize(7);
        Panels[i]->setFont(small);
        // Two-digit captions get two more pixels. Caption 10, for example, starts at 416 - 1 = 415
        // and is 15 wide, while caption 9 starts at 399 and is 13 wide.
        Panels[i]->setGeometry(kLeft[i] - 1, 31, i < 10 ? 13 : 15, 11);
    }

    // The status bar and menu come before the resize below, because the window height includes an
    // allowance for them.
    BuildStatusBar();
    BuildMenu();
    // Design size 816 x 781 outer pixels; the menu and status bar sit outside
    // the area the frame allowance covers.
    resize(816 - MainLayout::kFrameWidth, 781 - MainLayout::kFrameHeight + ChromeHeight());

    // This timer is only created and connected here. Unlike LastClickTimer below, it gets no
    // interval and is not started in this method.
    AutoSaveTimer = new QTimer(this);
    connect(AutoSaveTimer, &QTimer::timeout, this, &TFMain::AutoSaveTimerTimer);
    LastClickTimer = new QTimer(this);
    LastClickTimer->setInterval(200);
    connect(LastClickTimer, &QTimer::timeout, this, &TFMain::LastClickTimerTimer);
    LastClickTimer->start();
    // These two point at timers that belong to the bus session. The window must not delete them or
    // give them a parent.
    UsbTimer = &Bus.PollTimer();
    TimeoutTimer = &Bus.RetryTimer();

    // From here on a text change in ProgramEdit marks the document as modified, unless it comes
    // from FillEditor(), which raises a flag while it writes.
    WireEditorKeys();
    // Typing goes into the program from the start.
    ProgramEdit->setFocus();
}

// Shared set-up for the program editor and the previews. The preview flag picks the lexer's
// variant, and at the end either the read-only dark gutter or the column marker.
void TFMain::SetUpEditor(QsciScintilla* editor, bool preview) {
    editor->setUtf8(true);
    // New lines are stored as a bare LF, the same line break that the preview texts are joined
    // with.
    editor->setEolMode(QsciScintilla::EolUnix);
    // The editor is the lexer's parent, so each editor has a lexer of its own that is deleted
    // along with it.
    editor->setLexer(new ProgramLexer(preview, editor));
    editor->setTabWidth(4);
    editor->setIndentationsUseTabs(true);
    QFont gutter("Courier New", 8);
    gutter.setStyleHint(QFont::TypeWriter);
    editor->setMarginsFont(gutter);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    // The width is measured from this sample text in the margin's font, so the font has to be set
    // first. Five digits leave room for line numbers up to 99999.
    editor->setMarginWidth(0, QString("00000"));
    // QScintilla gives margin 1 some width by default for symbols. Zero removes that empty strip
    // beside the line numbers.
    editor->setMarginWidth(1, 0);
    editor->setEdgeMode(QsciScintilla::EdgeNone);
    if (preview) {
        // This blocks program calls as well as typing, which is why FillEditor() lifts it while it
        // writes and then restores it.
        editor->setReadOnly(true);
        editor->setCaretForegroundColor(Qt::white);
        editor->setMarginsBackgroundColor(QColor(40, 40, 40));
        editor->setMarginsForegroundColor(QColor(200, 200, 200));
    } else {
        // The line at column 40 is only a visual guide. Longer lines can still be typed and are
        // not wrapped by it.
        editor->setEdgeColumn(40);
        editor->setEdgeMode(QsciScintilla::EdgeLine);
    }
}

// Places the buttons by hand and connects them to the handlers that the menu mostly uses too.
// Buttons are 24 pixels wide and touch within a group, with 12 pixels between groups: the fifth
// ends at 96 + 24 = 120 and the next starts at 132.
void TFMain::BuildToolBar() {
    QStyle* st = style();
    // The captures by reference are fine because the helper is called only while this method runs.
    // It returns the button so that the caller can store it in its member.
    auto button = [&](int left, QStyle::StandardPixmap icon, const QString& tip, const char* name) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setGeometry(left, 4, 24, 21);
        b->setIcon(st->standardIcon(icon));
        b->setAutoRaise(true);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);  // out of the Tab chain: the keyboard stays in the editor
        return b;
    };
    SpeedButton6 = button(0, QStyle::SP_FileIcon, "Nowy", "SpeedButton6");
    SpeedButton5 = button(24, QStyle::SP_DialogOpenButton, "Otwórz", "SpeedButton5");
    SpeedButton4 = button(48, QStyle::SP_DialogSaveButton, "Zapisz", "SpeedButton4");
    SpeedButton3 = button(72, QStyle::SP_DriveFDIcon, "Zapisz jako...", "SpeedButton3");
    SpeedButton15 = button(96, QStyle::SP_FileDialogDetailedView, "Drukuj", "SpeedButton15");
    SpeedButton7 = button(132, QStyle::SP_ArrowBack, "Cofnij", "SpeedButton7");
    SpeedButton1 = button(156, QStyle::SP_ArrowForward, "Ponów", "SpeedButton1");
    SpeedButton12 = button(192, QStyle::SP_BrowserReload, "Kompiluj", "SpeedButton12");
    SpeedButton11 = button(216, QStyle::SP_ArrowDown, "Programuj", "SpeedButton11");
    SpeedButton10 = button(252, QStyle::SP_MediaPlay, "Uruchom program", "SpeedButton10");
    SpeedButton9 = button(276, QStyle::SP_MediaPause, "Zatrzymaj program", "SpeedButton9");
    SpeedButton17 = button(300, QStyle::SP_MediaStop, "Zakończ program", "SpeedButton17");
    SpeedButton16 = button(336, QStyle::SP_DialogYesButton, "Połącz", "SpeedButton16");
    SpeedButton18 = button(360, QStyle::SP_DialogNoButton, "Rozłącz", "SpeedButton18");
    SpeedButton25 = button(384, QStyle::SP_FileDialogContentsView, "Skanuj moduły", "SpeedButton25");
    SpeedButton19 = button(408, QStyle::SP_ComputerIcon, "Nadaj adres", "SpeedButton19");
    SpeedButton26 = button(444, QStyle::SP_MessageBoxInformation, "Panel podpowiedzi", "SpeedButton26");

    // Manual jog panel: present but never shown.
    Pos = new QToolButton(ToolBar1);
    Pos->setObjectName("Pos");
    Pos->setText("X =           ");
    Pos->setAutoRaise(true);
    Pos->setEnabled(false);
    Pos->setGeometry(468, 4, 120, 21);
    // The hidden controls still have to exist: ShowPosition() and m0Click() write to Pos, and the
    // jog handlers read move. Hiding them explicitly keeps them hidden when the tool bar is shown.
    Pos->setVisible(false);
    SpeedButton21 = button(588, QStyle::SP_ArrowLeft, QString(), "SpeedButton21");
    SpeedButton21->setVisible(false);
    move = new QComboBox(ToolBar1);
    move->setObjectName("move");
    // The list offers 1 to 20, but other distances can be typed. DistanceValue() later decides
    // whether the text is a number.
    move->setEditable(true);
    for (int i = 1; i <= 20; ++i) move->addItem(QString::number(i));
    move->setEditText("1");
    move->setGeometry(612, 4, 32, 21);
    move->setVisible(false);
    SpeedButton24 = button(644, QStyle::SP_ArrowRight, QString(), "SpeedButton24");
    SpeedButton24->setVisible(false);
    SpeedButton22 = button(703, QStyle::SP_DirHomeIcon, QString(), "SpeedButton22");
    // Replaces the standard icon that the helper requires as an argument. This button stays
    // visible, unlike the two jog buttons before it.
    SpeedButton22->setIcon(HomeGlyph());

    // Most buttons share their slot with a menu entry, so a change to such a handler affects both.
    // The clicked signal carries a checked flag, which Qt drops because these slots take no
    // argument.
    connect(SpeedButton6, &QToolButton::clicked, this, &TFMain::Nowy1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFMain::Otwrz1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFMain::Zapisz1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFMain::Zapiszjako1Click);
    connect(SpeedButton15, &QToolButton::clicked, this, &TFMain::Drukuj1Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TFMain::Cofnij1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFMain::Ponw1Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &TFMain::Kompiluj1Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &TFMain::Programuj1Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TFMain::Uruchomprogram1Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TFMain::Zatrzymajprogram1Click);
    connect(SpeedButton17, &QToolButton::clicked, this, &TFMain::Zakoczprogram1Click);
    connect(SpeedButton16, &QToolButton::clicked, this, &TFMain::Pocz1Click);
    connect(SpeedButton18, &QToolButton::clicked, this, &TFMain::Rozacz1Click);
    connect(SpeedButton25, &QToolButton::clicked, this, &TFMain::Skanujmoduy1Click);
    connect(SpeedButton19, &QToolButton::clicked, this, &TFMain::SpeedButton19Click);
    connect(SpeedButton26, &QToolButton::clicked, this, &TFMain::SpeedButton26Click);
    connect(SpeedButton21, &QToolButton::clicked, this, &TFMain::SpeedButton21Click);
    connect(SpeedButton24, &QToolButton::clicked, this, &TFMain::SpeedButton24Click);
    connect(SpeedButton22, &QToolButton::clicked, this, &TFMain::SpeedButton22Click);
    // Connected after the initial "1" was set, so filling the box does not call moveChange().
    connect(move, &QComboBox::editTextChanged, this, &TFMain::moveChange);
}

// Builds each menu through one helper that creates the action, stores it in its member and
// connects it. Menu titles are set here, while the entries are created with empty text.
void TFMain::BuildMenu() {
    QMenuBar* bar = menuBar();
    auto item = [&](QMenu* menu, QAction*& action, const char* name, auto slot,
                    const QKeySequence& key = QKeySequence()) {
        action = menu->addAction(QString());
        action->setObjectName(name);
        if (!key.isEmpty()) action->setShortcut(key);
        // The inner lambda copies this and slot because it outlives BuildMenu(). Capturing slot by
        // reference would leave it dangling at the first click.
        connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    QMenu* plik = bar->addMenu("Plik");
    plik->setObjectName("Plik1");
    item(plik, Nowy1, "Nowy1", &TFMain::Nowy1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    item(plik, Otwrz1, "Otwrz1", &TFMain::Otwrz1Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    plik->addSeparator();
    item(plik, Zapisz1, "Zapisz1", &TFMain::Zapisz1Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    item(plik, Zapiszjako1, "Zapiszjako1", &TFMain::Zapiszjako1Click);
    plik->addSeparator();
    item(plik, Drukuj1, "Drukuj1", &TFMain::Drukuj1Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    plik->addSeparator();
    item(plik, Wyj1, "Wyj1", &TFMain::Wyj1Click);

    QMenu* edycja = bar->addMenu("Edycja");
    edycja->setObjectName("Edycja1");
    item(edycja, Cofnij1, "Cofnij1", &TFMain::Cofnij1Click, QKeySequence(Qt::CTRL | Qt::Key_Z));
    item(edycja, Ponw1, "Ponw1", &TFMain::Ponw1Click, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    edycja->addSeparator();
    item(edycja, Opcje1, "Opcje1", &TFMain::Opcje1Click);

    QMenu* projekt = bar->addMenu("Projekt");
    projekt->setObjectName("Program1");
    item(projekt, Kompiluj1, "Kompiluj1", &TFMain::Kompiluj1Click, QKeySequence(Qt::Key_F9));
    projekt->addSeparator();
    // Programuj1Click() compiles before it downloads, so F5 after an edit needs no F9 first.
    item(projekt, Programuj1, "Programuj1", &TFMain::Programuj1Click, QKeySequence(Qt::Key_F5));
    projekt->addSeparator();
    item(projekt, Uruchomprogram1, "Uruchomprogram1", &TFMain::Uruchomprogram1Click);
    item(projekt, Zatrzymajprogram1, "Zatrzymajprogram1", &TFMain::Zatrzymajprogram1Click);
    item(projekt, Zakoczprogram1, "Zakoczprogram1", &TFMain::Zakoczprogram1Click);

    QMenu* polaczenie = bar->addMenu("Połączenie");
    polaczenie->setObjectName("Poczenie1");
    item(polaczenie, Pocz1, "Pocz1", &TFMain::Pocz1Click);
    item(polaczenie, Rozacz1, "Rozacz1", &TFMain::Rozacz1Click);
    polaczenie->addSeparator();
    item(polaczenie, Skanujmoduy1, "Skanujmoduy1", &TFMain::Skanujmoduy1Click);
    item(polaczenie, NadajAdres1, "NadajAdres1", &TFMain::NadajAdres1Click);
    polaczenie->addSeparator();
    item(polaczenie, Podgldtransmisji1, "Podgldtransmisji1", &TFMain::Podgldtransmisji1Click);
    polaczenie->addSeparator();
    item(polaczenie, Ustawieniakomunikacji1, "Ustawieniakomunikacji1", &TFMain::Ustawieniakomunikacji1Click);

    QMenu* dodatki = bar->addMenu("Dodatki");
    dodatki->setObjectName("Dodatki1");
    item(dodatki, Panelpodpiowiedzikomend1, "Panelpodpiowiedzikomend1", &TFMain::Panelpodpiowiedzikomend1Click);
    item(dodatki, Oprogramie1, "Oprogramie1", &TFMain::Oprogramie1Click);
}

void TFMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    // The widths are fixed so that a long text cannot push the panels after it sideways.
    static constexpr int kWidths[4] = {300, 150, 100, 200};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(bar);
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(kWidths[i]);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(StatusPanels[i]);
    }
    // The progress bar covers panel 1.
    ProgressBar = new QProgressBar(StatusPanels[1]);
    // SetProgressMax() reads this setting. With the text hidden, SetProgress() may skip positions
    // too small to change the drawing; with the text shown, every position is passed on.
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    // The layout keeps the bar filling panel 1, and the one-pixel margin leaves the panel's sunken
    // frame visible.
    auto* lay = new QHBoxLayout(StatusPanels[1]);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(ProgressBar);
}
