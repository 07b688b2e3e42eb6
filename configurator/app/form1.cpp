#include "form1.h"

#include "build_helpers.h"
#include "captions.h"
#include "forms.h"
#include "pictures.h"
#include "widgets/paint_pacer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace tqv {

using namespace build;
using texts::F1;
using texts::Language;
using texts::Window;

namespace {

constexpr F1 kStatusPanels[] = {F1::StatusBar_Panel0, F1::StatusBar_Panel1, F1::StatusBar_Panel2};

// clMoneyGreen.
const QColor kHelpPaneColour(192, 220, 192);

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    BuildMenu();

    auto* central = Make<QWidget>(this, F1::Form1_Client);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);
    PageControl1 = Make<QTabWidget>(central, F1::PageControl1);
    // The tabs in the order of their sheets.
    for (QWidget* page :
         {BuildFunctionsTab(), BuildRs485Tab(), BuildConfigurationTab(), BuildControlTab(), BuildProgramTab()})
        PageControl1->addTab(page, QString());
    column->addWidget(PageControl1, 1);
    BuildBottom(central);
    BuildStatusBar();
    // The devices of the last enumeration; the model keeps it hidden.
    Make<QListWidget>(central, F1::ListBox1);

    dataTimer_.setParent(this);
    Named(&dataTimer_, F1::DataTimer);
    dataTimer_.setInterval(200);
    // A controller may report every millisecond (Modbus frames, their
    // counter): the window paints at most once per screen refresh.
    new suite::PaintPacer(*this);

    for (const texts::ToolTipEntry& tip : texts::ToolTips())
        if (tip.shown) Find<QWidget>(*this, tip.control).setToolTip(ToQString(tip.text));

    setFixedSize(kMainClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::ApplyLanguage(Language language) { language_ = language; }

QLabel& TForm1::StatusPanel(int index) const {
    if (index < 0 || index >= kStatusPanelCount) throw std::out_of_range("status panel");
    return *statusPanels_[index];
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    Named(bar, F1::MainMenu1);
    QMenu* settings = Named(bar->addMenu(QString()), F1::Konfiguracja1);
    settings->addAction(Named(new QAction(settings), F1::Odczytajzpliku1));
    settings->addAction(Named(new QAction(settings), F1::Zapiszdopliku1));
    QMenu* help = Named(bar->addMenu(QString()), F1::Pomoc1);
    help->addAction(Named(new QAction(help), F1::Oprogramie1));
}

void TForm1::BuildBottom(QWidget* central) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    TextStatus = ReadOnlyEdit(central, F1::TextStatus);
    row->addWidget(TextStatus, 1);
    siLangCombo1 = Make<QComboBox>(central, F1::siLangCombo1);
    // Each language's entry carries its flag, whoever writes the entries.
    // The open list is as wide as the box by default, which cuts a name in
    // its middle ("En...sh") where the flag and the menu's margins take
    // their room: it takes the width its entries ask for.
    connect(siLangCombo1->model(), &QAbstractItemModel::rowsInserted, siLangCombo1, [list = siLangCombo1] {
        for (int i = 0; i < list->count(); ++i) list->setItemIcon(i, FlagPicture(Forms::LanguageAt(i)));
        QAbstractItemView* languages = list->view();
        languages->setMinimumWidth(languages->sizeHintForColumn(0) + 2 * languages->frameWidth());
    });
    row->addWidget(siLangCombo1);
    JvXPButton4 = Make<QPushButton>(central, F1::JvXPButton4);
    QFont bold = JvXPButton4->font();
    bold.setBold(true);
    JvXPButton4->setFont(bold);
    QPalette red = JvXPButton4->palette();
    red.setColor(QPalette::ButtonText, QColor(200, 0, 0));
    JvXPButton4->setPalette(red);
    JvXPButton4->setMinimumWidth(90);
    row->addWidget(JvXPButton4);
    static_cast<QVBoxLayout*>(central->layout())->addLayout(row);

    MemoHelp = Make<QPlainTextEdit>(central, F1::MemoHelp);
    MemoHelp->setReadOnly(true);
    MemoHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoHelp->setFixedHeight(68);
    QPalette pane = MemoHelp->palette();
    pane.setColor(QPalette::Base, kHelpPaneColour);
    MemoHelp->setPalette(pane);
    central->layout()->addWidget(MemoHelp);
}

void TForm1::BuildStatusBar() {
    QStatusBar* bar = Named(new QStatusBar(this), F1::StatusBar);
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);
    for (int i = 0; i < kStatusPanelCount; ++i) {
        QLabel* panel = Make<QLabel>(bar, kStatusPanels[i]);
        // Panel 0 holds a path and cuts it; the others widen when a text
        // in this font needs more than the designed width.
        if (i == 0)
            panel->setFixedWidth(kStatusPanelWidths[size_t(i)]);
        else
            panel->setMinimumWidth(kStatusPanelWidths[size_t(i)]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        statusPanels_[i] = panel;
    }
}

}  // namespace tqv
