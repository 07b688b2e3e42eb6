// TQV's windows as the model first draws them: frame, tabs, the designed
// controls, the language switch, the small windows and a layout where
// nothing overlaps or is cut.
#include "app_rig.h"
#include "captions.h"
#include "forms.h"
#include "widgets/line_list_view.h"
#include "tqv/texts/controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

using namespace tqv;
using texts::Language;
using texts::Window;

namespace {

// What a control shows, whatever its kind.
QString Shown(const QObject* control) {
    // The casts are tried in turn and the first that fits decides. QAbstractButton covers push
    // buttons, check boxes and radio buttons in one step, so they need no casts of their own.
    if (auto* w = qobject_cast<const QLineEdit*>(control)) return w->text();
    if (auto* w = qobject_cast<const QLabel*>(control)) return w->text();
    if (auto* w = qobject_cast<const QAbstractButton*>(control)) return w->text();
    if (auto* w = qobject_cast<const QGroupBox*>(control)) return w->title();
    // With nothing selected (index -1) a combo box gives an empty text, which is what the
    // ComboBox_MBusRate row of designedControls expects.
    if (auto* w = qobject_cast<const QComboBox*>(control)) return w->currentText();
    if (auto* w = qobject_cast<const QPlainTextEdit*>(control)) return w->toPlainText();
    // An empty list asks for rows 0 to -1. The MemoMbusTrans row counts on an empty string coming
    // back for that.
    if (auto* w = qobject_cast<const suite::LineListView*>(control)) return w->RowsText(0, w->model()->rowCount() - 1);
    if (auto* w = qobject_cast<const QMenu*>(control)) return w->title();
    if (auto* w = qobject_cast<const QAction*>(control)) return w->text();
    // Controls without a text of their own fall through to their class name in angle brackets, so
    // the expected text of a scroll bar is "<QScrollBar>" and of a plain frame "<QFrame>".
    return QStringLiteral("<%1>").arg(QLatin1String(control->metaObject()->className()));
}

// Whether a control's widget is of the table's kind.
bool OfKind(const QObject& control, texts::Kind kind) {
    using K = texts::Kind;
    // The switch has no default, so a compiler that checks switches can point out a kind added
    // later. Each cast also accepts subclasses: a tqv::DropDownList passes as a List because it is
    // a QComboBox.
    switch (kind) {
    case K::Menu:
        return qobject_cast<const QMenu*>(&control);
    case K::MenuItem:
        return qobject_cast<const QAction*>(&control);
    // Pages and panels have no widget class in common that could be tested, so being a widget at
    // all is enough.
    case K::Tab:
    case K::Panel:
        return control.isWidgetType();
    case K::Group:
        return qobject_cast<const QGroupBox*>(&control);
    case K::Label:
    case K::Image:
        return qobject_cast<const QLabel*>(&control);
    case K::Button:
        return qobject_cast<const QPushButton*>(&control);
    case K::CheckBox:
        return qobject_cast<const QCheckBox*>(&control);
    case K::RadioButton:
        return qobject_cast<const QRadioButton*>(&control);
    case K::Edit:
        return qobject_cast<const QLineEdit*>(&control);
    case K::Memo:
        // Three unrelated widget classes can stand for a memo, so one match among them is enough.
        return qobject_cast<const QPlainTextEdit*>(&control) || qobject_cast<const QTextEdit*>(&control) ||
               qobject_cast<const suite::LineListView*>(&control);  // the Modbus preview
    case K::List:
        return qobject_cast<const QComboBox*>(&control);
    case K::ListBox:
        return qobject_cast<const QListWidget*>(&control);
    case K::ScrollBar:
        return qobject_cast<const QScrollBar*>(&control);
    case K::ProgressBar:
        return qobject_cast<const QProgressBar*>(&control);
    case K::Grid:
        return qobject_cast<const QTableWidget*>(&control);
    case K::PageControl:
        return qobject_cast<const QTabWidget*>(&control);
    case K::MenuBar:
        return qobject_cast<const QMenuBar*>(&control);
    case K::StatusBar:
        return qobject_cast<const QStatusBar*>(&control);
    case K::Timer:
        return qobject_cast<const QTimer*>(&control);
    // These two kinds have no child control and end in false. windowsBuildTheTablesControls skips
    // FileFilter entries before it asks, while a Window entry in the control table would fail its
    // check there.
    case K::Window:
    case K::FileFilter:
        break;
    }
    return false;
}

// A tab's caption belongs to the tab widget, not to the page, so the page is found by its object
// name and turned into an index first. A page outside PageControl1 has index -1 and gives an empty
// text, which then fails the caller's comparison.
QString TabText(const TForm1& form, const char* page) {
    return form.PageControl1->tabText(form.PageControl1->indexOf(&Find<QWidget>(form, page)));
}

// Returns a reference into the forms passed in, so it is valid as long as they are. The return
// after the switch serves a value outside the enumeration, for which the function must still
// return something.
QWidget& WindowOf(Forms& forms, Window which) {
    switch (which) {
    case Window::Main:
        return *forms.form1;
    case Window::Progress:
        return *forms.formProgress;
    case Window::About:
        return *forms.form2;
    case Window::EncoderTest:
        return *forms.form3;
    }
    return *forms.form1;
}

// Widgets a layout may legitimately place on top of each other: the two
// views of the RS485 preview and their buttons, the SSI resolutions over
// the resolution edit. Only one of each pair is shown at a time.
bool MayOverlap(const QWidget* a, const QWidget* b) {
    // Both names go into one list, so the order of the arguments does not matter. One of the three
    // names on either side is enough: the exemption holds for such a widget against any sibling it
    // is compared with.
    const QStringList names{a->objectName(), b->objectName()};
    return names.contains(QStringLiteral("UserRegisters")) || names.contains(QStringLiteral("GroupBox_SSI")) ||
           names.contains(QStringLiteral("btn_DispModbusReg"));
}

// The windows drawn by the binder from the model after the program's start,
// no controller looked for yet.
struct Drawn : testing::WindowRig {
    // The separator is set to a comma before FormCreate runs, whatever the machine's locale says.
    // The expected texts in this file are written with it, such as "1,0" for Edit_AF_Speed.
    Drawn() {
        view = std::make_unique<MainView>(model, forms, dialogs);
        model.DecimalSeparator = ",";
        model.FormCreate(dir.path());
    }

    // A small window shown as the model shows it.
    void ShowSmall(Window which) {
        // About and the encoder test open through the model's own click handlers. Progress takes
        // two calls here, the model's FormShow handler and then the view's ShowModal. ShowModal
        // returns while the window is still open, so a test can go on to look at it and click in
        // it.
        switch (which) {
        case Window::About:
            model.Oprogramie1Click();
            return;
        case Window::EncoderTest:
            model.btn_EncoderTestClick();
            return;
        case Window::Progress:
            model.FormProgress_FormShow();
            view->ShowModal(Window::Progress);
            return;
        case Window::Main:
            return;
        }
    }
};

}  // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slots, which
// supply rows to the test of the same name. The tests mostly drive the model or click a widget,
// then read the result from the real widgets.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and also around every data row, so
    // texts, languages and hidden controls changed by one run do not reach the next.
    void init() { rig_ = std::make_unique<Drawn>(); }
    void cleanup() { rig_.reset(); }

    void mainWindowIsFixedWithoutMaximise() {
        TForm1& form = *rig_->forms.form1;
        QCOMPARE(form.size(), QSize(597, 678));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        // This hint turns off the default title bar hints. Without it the platform may add the
        // usual buttons, and leaving out the maximise hint would not be enough.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.windowTitle(), QStringLiteral("TQV-KONFIGURATOR v1.30"));

        QCOMPARE(form.menuBar()->actions().size(), 2);
        QCOMPARE(Find<QMenu>(form, F1::Konfiguracja1).actions().size(), 2);
        QCOMPARE(Find<QMenu>(form, F1::Pomoc1).actions().size(), 1);
        QCOMPARE(Find<QAction>(form, F1::Oprogramie1).text(), QStringLiteral("O programie"));

        QCOMPARE(form.statusBar()->objectName(), QStringLiteral("StatusBar"));
        for (int i = 0; i < TForm1::kStatusPanelCount; ++i)
            QCOMPARE(form.StatusPanel(i).width(), kStatusPanelWidths[size_t(i)]);
        // The timer has its interval of 200 ms, five ticks a second, but must stand still as long
        // as no controller has been found.
        QCOMPARE(form.DataTimer().interval(), 200);
        QVERIFY(!form.DataTimer().isActive());
        QCOMPARE(form.TextStatus->text(), QStringLiteral("Brak urządzenia"));
        QVERIFY(form.TextStatus->isReadOnly());
    }

    void tabsInSheetOrder() {
        const QTabWidget* tabs = rig_->forms.form1->PageControl1;
        const QStringList expected{QStringLiteral("Funkcje"), QStringLiteral("RS485"), QStringLiteral("Konfiguracja"),
                                   QStringLiteral("Sterowanie"), QStringLiteral("Program")};
        // QCOMPARE leaves the test on a mismatch, so comparing the counts first keeps expected[i]
        // in range below.
        QCOMPARE(tabs->count(), expected.size());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), expected[i]);
            // Sheet names count from 1 and tab positions from 0: the tab at index 3, "Sterowanie",
            // is TabSheet4. Other tests rely on this match when they pick a page by name or by
            // index.
            QCOMPARE(tabs->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        }
    }

    // Every caption of the text layer has its control, of the right kind,
    // showing the Polish text; every designed list has its entries.
    void everyCaptionAndListHasItsControl() {
        for (Window which : {Window::Main, Window::Progress, Window::About, Window::EncoderTest}) {
            QWidget& window = WindowOf(rig_->forms, which);
            for (const texts::CaptionEntry& entry : texts::Captions(which)) {
                const QString expected = ToQString(entry.polish);
                // Inside this switch continue moves on to the next caption of the for loop. Only
                // the default case leaves the switch and reaches the general check below it.
                switch (entry.kind) {
                case texts::Kind::FileFilter:
                    continue;
                case texts::Kind::Window:
                    QCOMPARE(window.windowTitle(), expected);
                    continue;
                case texts::Kind::Tab:
                    // The name is handed on as a plain C string, so names in the caption table
                    // have to end in a null character. The main form is used whatever the window,
                    // since TabText reads its PageControl1.
                    QCOMPARE(TabText(*rig_->forms.form1, entry.control.data()), expected);
                    continue;
                default:
                    break;
                }
                // The search is for QObject and not QWidget because a caption may belong to a menu
                // action, which is no widget. It goes through all levels below the window.
                const QObject* control = window.findChild<QObject*>(ToQString(entry.control));
                QVERIFY2(control != nullptr, entry.control.data());
                QCOMPARE(Shown(control), expected);
            }
        }
        for (const texts::ItemsEntry& entry : texts::ItemsTable()) {
            const auto& list = Find<QComboBox>(WindowOf(rig_->forms, entry.window), entry.control);
            // The count is compared first, so the loop cannot index past the end of entry.items.
            QCOMPARE(list.count(), static_cast<int>(entry.items.size()));
            for (int i = 0; i < list.count(); ++i) QCOMPARE(list.itemText(i), ToQString(entry.items[i]));
        }
    }

    // The windows build exactly the controls of the control table, each of
    // its kind: the binder and the model reach them by the table alone.
    void windowsBuildTheTablesControls() {
        for (Window which : {Window::Main, Window::Progress, Window::About, Window::EncoderTest}) {
            QWidget& window = WindowOf(rig_->forms, which);
            QSet<QString> built;
            // The check runs in two directions. This loop fails on a named object the table does
            // not know, and the loop over the table below fails on an entry that was not built.
            for (const QObject* child : window.findChildren<QObject*>()) {
                const QString name = child->objectName();
                // Qt's own parts: layouts, the tab bar's scroll buttons.
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || child->inherits("QLayout") ||
                    qobject_cast<const QTabBar*>(child->parent()))
                    continue;
                QVERIFY2(texts::IndexOf(which, name.toStdString()), qPrintable(name));
                built.insert(name);
            }
            for (const texts::ControlEntry& entry : texts::Controls(which)) {
                const QString name = ToQString(entry.name);
                // A file filter is a text for a file dialog and has no object in the window, so
                // here the absence of its name is what passes.
                if (entry.kind == texts::Kind::FileFilter) {
                    QVERIFY2(!built.contains(name), qPrintable(name));
                    continue;
                }
                QVERIFY2(built.contains(name), qPrintable(name));
                // The result needs no null check: the name is in the set, and the set was filled
                // from this same window's children.
                const QObject* control = window.findChild<QObject*>(name);
                QVERIFY2(OfKind(*control, entry.kind), qPrintable(name));
            }
        }
    }

    // The name of a row is also the object name of the control it describes, and designedControls
    // looks the control up by it. A renamed control therefore needs its row renamed too.
    void designedControls_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        // Most controls are shown and enabled, so those two arguments have defaults and a row
        // names them only where they differ. The expected text is read as UTF-8 because it
        // contains Polish letters.
        const auto row = [](const char* name, const char* type, const char* text, bool shown = true,
                            bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(type) << QString::fromUtf8(text) << shown << enabled;
        };
        // Funkcje.
        row("Panel1", "QFrame", "<QFrame>");
        row("Edit_AF_Speed", "QLineEdit", "1,0");
        row("Edit_AF_Wait1", "QLineEdit", "500");
        row("Edit_AF_Wait2", "QLineEdit", "500");
        row("Edit_AF_Ain", "QCheckBox", "We. 0-10V");
        row("Image1", "QLabel", "");
        // RS485.
        row("ComboBox_ModbusAdr", "QComboBox", "1");
        row("ComboBox_MBusRate", "QComboBox", "");
        row("EditRx", "QLineEdit", "Rx", true, false);
        row("EditMbusFrameCnt", "QLineEdit", "0");
        row("MemoMbusTrans", "suite::LineListView", "");
        row("UserRegisters", "QGroupBox", "Rejestry użytkownika (adr. 50...150)", false);
        row("RadioButton_REAL", "QRadioButton", "REAL", false);
        row("LabelSelectUserReg", "QLabel", "50-51", false);
        row("Label_REGVAL", "QLabel", "0", false);
        row("btn_DispUserRegi", "QPushButton", "Tablica rejestrów użytkownika");
        row("btn_DispModbusReg", "QPushButton", "Podgląd ramek MODBUS", false);
        // Konfiguracja.
        row("ScrollBar_Current", "QScrollBar", "<QScrollBar>");
        row("Text_Current", "QLineEdit", "");
        row("ComboBox_StepDiv", "tqv::DropDownList", "1/20");
        row("ComboBox_MotorResol", "tqv::DropDownList", "200   (1,8°)");
        row("ComboBox_Units", "QComboBox", "obr.");
        // The texts are compared exactly, so the trailing space in "Off " is part of what is
        // expected.
        row("cb_AINmode", "tqv::DropDownList", "Off ");
        row("ComboBox_Decp", "QComboBox", "3", false);
        row("Edit_RevToLinearCoef", "QLineEdit", "1");
        row("GroupBox_SSI", "QGroupBox", "", false);
        // Going by its name this would be a check box, but the control is a radio button, and the
        // row asks for the class really built.
        row("CheckBox_SSI_8bit", "QRadioButton", "8bit", false);
        row("RadioButton_EncABS", "QRadioButton", "Enkoder absolutny (SSI)");
        row("Edit_EncResol", "QLineEdit", "");
        // Sterowanie.
        row("Edit_Run", "QLineEdit", "Off");
        row("Edit_Out2", "QLineEdit", "");
        row("Btn_SimRUN", "QPushButton", "X", true, false);
        row("Btn_SimHOME2", "QPushButton", "X", true, false);
        row("btn_ChangeOut1", "QPushButton", "X");
        row("LabelInStop", "QLabel", "Stop");
        row("Label9", "QLabel", "In1");
        row("Label10", "QLabel", "In2");
        row("Edit_MotorStatus", "QLineEdit", "");
        row("Label_PosDest", "QLabel", "Pozycja zadana", false);
        row("Text_Xdest", "QLineEdit", "");
        row("label_UcTemp", "QLabel", "");
        row("Label_Vzas", "QLabel", "");
        row("Label_EncRAW", "QLabel", "");
        row("Edit_Vdest2", "QLineEdit", "0");
        row("Edit_Xmove1", "QLineEdit", "0");
        row("Edit_HomeSpeed", "QLineEdit", "0");
        row("Edit_SetAcc", "QLineEdit", "0");
        row("Image_XProfile", "QLabel", "");
        row("Label_DistAccDec", "QLabel", "");
        // Program.
        row("EditProgSize", "QLineEdit", "0");
        row("ComboBoxModulNumer", "QComboBox", "0");
        row("btn_SaveProg", "QPushButton", "Zapisz do pliku", true, false);
        row("MemoProgram", "QPlainTextEdit", "", false);
        row("BtnR50", "QPushButton", "R50");
        row("btnR72", "QPushButton", "R72");
        row("BtnR74", "QPushButton", "R74");
        row("editR50", "QLineEdit", "0");
        row("editR96", "QLineEdit", "0");
        // Outside the tabs.
        row("ListBox1", "QListWidget", "<QListWidget>", false);
        row("siLangCombo1", "QComboBox", "Polski");
        row("JvXPButton4", "QPushButton", "STOP");
        row("MemoHelp", "QPlainTextEdit", "Pomoc");
    }

    void designedControls() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        TForm1& form = *rig_->forms.form1;
        const QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        // className gives the exact class and not a base, so a row tells a tqv::DropDownList from
        // a plain QComboBox, which OfKind does not.
        QCOMPARE(QLatin1String(control->metaObject()->className()), type);
        QCOMPARE(Shown(control), text);
        // Visible once its tab is the current one.
        const QWidget* page = control->parentWidget();
        // The climb starts at the control's parent and ends at its tab page, or at the central
        // widget for controls outside the tabs. A row must therefore name a control somewhere
        // below the central widget, or the climb would run past the top and use a null parent.
        while (page != form.centralWidget() && !page->objectName().startsWith(QLatin1String("TabSheet")))
            page = page->parentWidget();
        // The form is not shown in this test, so isVisible would be false for all its controls.
        // isVisibleTo asks whether the control would appear if the page did, and counts hidden
        // parents between the two.
        QCOMPARE(control->isVisibleTo(page), shown);
        QCOMPARE(control->isEnabled(), enabled);
    }

    void rangesAndGrid() {
        const TForm1& form = *rig_->forms.form1;
        for (const char* name : {"ScrollBar_Current", "ScrollBar_RedCurrent"}) {
            const auto& bar = Find<QScrollBar>(form, name);
            QCOMPARE(bar.minimum(), 5);
            QCOMPARE(bar.maximum(), 100);
            QCOMPARE(bar.singleStep(), 5);
            QCOMPARE(bar.pageStep(), 10);
            QCOMPARE(bar.value(), 5);
        }
        // No rate is chosen at the start, which differs from having the first entry selected.
        QCOMPARE(Find<QComboBox>(form, F1::ComboBox_MBusRate).currentIndex(), -1);
        QCOMPARE(Find<QComboBox>(form, F1::ComboBox_ModbusAdr).count(), 32);
        QCOMPARE(Find<QComboBox>(form, F1::ComboBoxModulNumer).count(), 16);
        for (const char* name : {"RadioButton_EncOFF", "RadioButton_EncINKR", "RadioButton_EncABS", "RadioButtonHome0",
                                 "RadioButtonHome1", "RadioButtonHome2"})
            QVERIFY2(!Find<QRadioButton>(form, name).isChecked(), name);
        QVERIFY(Find<QRadioButton>(form, F1::CheckBox_SSI_8bit).isChecked());
        QVERIFY(Find<QRadioButton>(form, F1::RadioButton_REAL).isChecked());

        // Row 0 and column 0 hold headings, leaving five rows of ten registers and five columns of
        // pairs. Registers 72-73, for example, belong to row 3 ("70-79") and column 2 ("+ 2-3").
        const QTableWidget& grid = *form.StringGrid1;
        QCOMPARE(grid.rowCount(), 6);
        QCOMPARE(grid.columnCount(), 6);
        QCOMPARE(grid.columnWidth(0), 75);
        QVERIFY(grid.columnWidth(3) >= 75);  // wider where the font needs it
        QCOMPARE(grid.rowHeight(3), 20);
        QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(grid.item(0, 0)->text(), QStringLiteral("Rejestry"));
        QCOMPARE(grid.item(1, 0)->text(), QStringLiteral("50-59"));
        QCOMPARE(grid.item(5, 0)->text(), QStringLiteral("90-99"));
        QCOMPARE(grid.item(0, 1)->text(), QStringLiteral("+ 0-1"));
        QCOMPARE(grid.item(0, 5)->text(), QStringLiteral("+ 8-9"));
        // Heading cells must refuse selection while the register cells accept it, so the user can
        // pick a register pair but not a heading.
        QVERIFY(!(grid.item(0, 3)->flags() & Qt::ItemIsSelectable));
        QVERIFY(grid.item(2, 3)->flags() & Qt::ItemIsSelectable);

        // The 24 register pairs.
        for (int n = 50; n <= 96; n += 2) {
            // The object names mix two spellings, BtnR50 but btnR72, so the pattern accepts both.
            // The anchors keep it to the whole name, and a size of 1 rules out both a missing and
            // a doubled button.
            QCOMPARE(form.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^[Bb]tnR%1$").arg(n))).size(),
                     1);
            QCOMPARE(Find<QLineEdit>(form, "editR" + std::to_string(n)).text(), QStringLiteral("0"));
        }
        // The pairs end at 96, (96 - 50) / 2 + 1 = 24 of them, although the last heading of the
        // grid reads "90-99".
        QVERIFY(form.findChild<QLineEdit*>(QStringLiteral("editR98")) == nullptr);
    }

    // A switch writes the captions with English and leaves those that read
    // the same in both languages, and what the program wrote into them, as
    // they are.
    void languageSwitchLeavesWhatTheProgramWrote() {
        TForm1& form = *rig_->forms.form1;
        // This text stands for one the program wrote itself. It differs from the designed caption
        // and is put in before the switch, so a switch that rewrote all captions would wipe it out
        // and fail the checks below.
        rig_->model.Form1[F1::Label_SpeedMax].text = QStringLiteral("Prędkosc maks [mm/s]");
        rig_->model.siLangCombo1Change(1);
        QCOMPARE(form.CurrentLanguage(), Language::English);
        // Qt's own texts follow: no translator in English.
        QVERIFY(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty());
        QCOMPARE(TabText(form, "TabSheet1"), QStringLiteral("Functions"));
        QCOMPARE(TabText(form, "TabSheet4"), QStringLiteral("Control"));
        // RS485 reads the same in both languages, as do "Program" and "R50" further down, so these
        // checks show that such captions come through the switch unharmed.
        QCOMPARE(TabText(form, "TabSheet2"), QStringLiteral("RS485"));
        QCOMPARE(form.MemoHelp->toPlainText(), QStringLiteral("Help"));
        QCOMPARE(TabText(form, "TabSheet5"), QStringLiteral("Program"));
        QCOMPARE(Find<QMenu>(form, F1::Konfiguracja1).title(), QStringLiteral("Configuration"));
        QCOMPARE(Find<QAction>(form, F1::Oprogramie1).text(), QStringLiteral("About program"));
        QCOMPARE(Find<QPushButton>(form, F1::btn_SaveConfigSettings).text(), QStringLiteral("Save"));
        QCOMPARE(Find<QGroupBox>(form, F1::GroupBox3).title(), QStringLiteral("Default drive parameters"));
        QCOMPARE(Find<QLabel>(form, F1::Label_SpeedMax).text(), QStringLiteral("Prędkosc maks [mm/s]"));
        QCOMPARE(Find<QPushButton>(form, F1::BtnR50).text(), QStringLiteral("R50"));
        // The small windows take it when they are shown.
        for (Window small : {Window::Progress, Window::About, Window::EncoderTest}) rig_->ShowSmall(small);
        // The small windows were opened again just before this. Without that they could still
        // carry the texts of the language before the switch.
        QCOMPARE(rig_->forms.form2->btn_Close->text(), QStringLiteral("Close"));
        QCOMPARE(rig_->forms.formProgress->windowTitle(), QStringLiteral("Progress"));
        QCOMPARE(rig_->forms.form2->windowTitle(), QStringLiteral("About program"));
        QCOMPARE(rig_->forms.form3->windowTitle(), QStringLiteral("Encoder test"));
        QCOMPARE(rig_->forms.form3->Label_EncoderVal->text(), QStringLiteral("Pulses from encoder :"));

        // Going back to Polish matters as much as leaving it: the captions must return, and the
        // text planted in Label_SpeedMax must still be there after two switches.
        rig_->model.siLangCombo1Change(0);
        for (Window small : {Window::Progress, Window::About, Window::EncoderTest}) rig_->ShowSmall(small);
        // Qt's Polish translation is not installed with every Qt, so the expected number of
        // translators depends on whether the file is there.
        const bool polishQt = QFileInfo::exists(
            QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_pl.qm")));
        // The translators are counted as children of the application object, so one with another
        // parent would not be found. An exact count also catches translators piling up from one
        // switch to the next.
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), polishQt ? 1 : 0);
        QCOMPARE(TabText(form, "TabSheet1"), QStringLiteral("Funkcje"));
        QCOMPARE(Find<QMenu>(form, F1::Konfiguracja1).title(), QStringLiteral("Konfiguracja"));
        QCOMPARE(Find<QPushButton>(form, F1::btn_SaveConfigSettings).text(), QStringLiteral("Zapisz"));
        QCOMPARE(Find<QLabel>(form, F1::Label_SpeedMax).text(), QStringLiteral("Prędkosc maks [mm/s]"));
        QCOMPARE(rig_->forms.form2->btn_Close->text(), QStringLiteral("Zamknij"));
        QCOMPARE(form.MemoHelp->toPlainText(), QStringLiteral("Pomoc"));
        QCOMPARE(rig_->forms.form3->windowTitle(), QStringLiteral("Konfiguracja - testowanie enkodera"));
        // Ties the bare indexes used above to languages: entry 1 of the language list is English.
        QCOMPARE(Forms::LanguageAt(1), Language::English);
    }

    void progressWindow() {
        TFormProgress& progress = *rig_->forms.formProgress;
        QVERIFY(progress.windowFlags().testFlag(Qt::Tool));
        QVERIFY(progress.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!progress.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(progress.size(), QSize(307, 106));
        QCOMPARE(progress.windowModality(), Qt::ApplicationModal);
        QCOMPARE(progress.ProgressBar->minimum(), 0);
        QCOMPARE(progress.ProgressBar->maximum(), 5);
        QCOMPARE(progress.BtnOK->text(), QStringLiteral("OK"));
        // Shown again after an upload enabled OK: OK starts disabled.
        for (int round = 0; round < 2; ++round) {
            // The first round leaves OK enabled in the model. The second round passes only if
            // opening the window disables it again.
            rig_->ShowSmall(Window::Progress);
            QVERIFY(progress.isVisible());
            QVERIFY(!progress.BtnOK->isEnabled());
            // The model's state is changed first and the view is then told of it. The order
            // counts, because a disabled button ignores the click and the window would stay open.
            rig_->model.FormProgress[FP::BtnOK].enabled = true;
            rig_->view->Changed();
            QTest::mouseClick(progress.BtnOK, Qt::LeftButton);
            QVERIFY(progress.isHidden());
        }
    }

    // The texts the small windows show when opened are the model's (the
    // application tests check them).
    void aboutWindow() {
        // The window is shown directly, without the model, so this covers the window's own close
        // button. The second round needs closing to hide the window and not destroy it, since the
        // same object is shown again.
        TForm2& about = *rig_->forms.form2;
        QCOMPARE(about.size(), QSize(483, 234));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(about.Image2->pixmap().size(), QSize(81, 81));
        for (int round = 0; round < 2; ++round) {
            about.show();
            QTest::mouseClick(about.btn_Close, Qt::LeftButton);
            QVERIFY(about.isHidden());
        }
    }

    void encoderTestWindow() {
        TForm3& test = *rig_->forms.form3;
        QCOMPARE(test.size(), QSize(541, 120));
        QVERIFY(test.Memo_Enc->isReadOnly());
        QCOMPARE(test.Memo_Enc->size(), QSize(385, 88));
        test.show();
        // isHidden is true only for a widget hidden itself, not for one whose parent is merely not
        // shown, so the two checks hold whatever the state of the window.
        QVERIFY(test.Edit_EncoderVal->isHidden());
        QVERIFY(test.Label_EncoderVal->isHidden());
        QCOMPARE(test.Edit_EncoderVal->text(), QStringLiteral("0"));
        QCOMPARE(test.btn_EncoderTest->text(), QStringLiteral("START"));
        QTest::mouseClick(test.JvXPButton1, Qt::LeftButton);
        QVERIFY(test.isHidden());
    }

    // On every tab each shown control lies inside its parent, overlaps no
    // shown sibling and has at least the room its text needs. Set
    // TQV_SCREENSHOT_DIR to keep a picture of each tab.
    // The alternative passes show the other views and, in Polish, the
    // longest captions the program writes (the unit "obr." of the unit
    // list); the English passes the captions in English.
    void layoutKeepsEveryControlReadable_data() {
        // The two columns are combined into four passes. The row's name also goes into the names
        // of the saved pictures, so the passes do not overwrite each other's files.
        QTest::addColumn<bool>("alternative");
        QTest::addColumn<Language>("language");
        QTest::newRow("designed") << false << Language::Polish;
        QTest::newRow("alternative") << true << Language::Polish;
        QTest::newRow("english") << false << Language::English;
        QTest::newRow("english_alternative") << true << Language::English;
    }

    void layoutKeepsEveryControlReadable() {
        QFETCH(bool, alternative);
        QFETCH(Language, language);
        TForm1& form = *rig_->forms.form1;
        // The language is set before the longer captions go in, because those are written straight
        // into the widgets, past the model.
        rig_->model.siLangCombo1Change(language == Language::English ? 1 : 0);
        if (alternative) {
            for (const char* name : {"UserRegisters", "btn_DispModbusReg", "GroupBox_SSI", "Label_PosDest"})
                Find<QWidget>(form, name).show();
            // The two buttons that swap the RS485 views take turns, so showing one means hiding
            // the other.
            Find<QWidget>(form, F1::btn_DispUserRegi).hide();
            const std::pair<const char*, const char*> captions[] = {
                {"Label_SpeedActual", "Prędkosc aktualna [obr./s]"},
                {"Label_PosActual", "Pozycja aktualna [obr.]"},
                {"Label_PosDest", "Pozycja docelowa [obr.]"},
                {"Label_SpeedMax", "Prędkosc maks. [obr./s]"},
                {"Label_Acc", "Przyspieszenie [obr./s^2]"},
                {"Label_HomeSpeed", "Prędkosc [obr./s]"},
                {"Label_ConfigSpeedMin", "Prędkosc min. [obr./s]"},
                {"Label_ConfigSpeedMax", "Prędkosc maks. [obr./s]"},
                {"Label_ConfigAcc", "Przyspieszenie [obr./s^2]"},
                {"Labe_lAutoFunc1_Speed", "Prędkosc [obr./s]"},
                {"label_UcTemp", "100 [C]"},
                {"Label_Vzas", "36 [V]"},
                {"Label_Vain", "10,0 [V]"},
                {"Label_EncRAW", "-1234567 [imp]"},
                {"Label_TimeAccDec", "1 234,57 [s]"},
                {"Label_Time", "1 234,57 [s]"},
                {"Label_DistAccDec", "99 999,000 [obr.]"},
            };
            // Texts with the Polish unit are left out in English: "100 [C]" is set in both
            // languages, "Pozycja aktualna [obr.]" in Polish alone.
            for (const auto& [name, text] : captions)
                if (language == Language::Polish || !QString::fromUtf8(text).contains(QLatin1String("obr.")))
                    Find<QLabel>(form, name).setText(QString::fromUtf8(text));
            for (const auto& [name, text] : {std::pair{"GroupBoxSpeedSets", "Prędkosc zadana [obr./s]"},
                                             std::pair{"GroupBox_PosSets", "Pozycja zadana [obr.]"}})
                if (language == Language::Polish) Find<QGroupBox>(form, name).setTitle(QString::fromUtf8(text));
        }
        form.show();
        // CheckChildren looks at visible children only, so a form that never came up would pass
        // without a single control being checked.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(597, 678));
        const QString shots = qEnvironmentVariable("TQV_SCREENSHOT_DIR");
        for (int tab = 0; tab < form.PageControl1->count(); ++tab) {
            form.PageControl1->setCurrentIndex(tab);
            // Switching a tab may leave layout work waiting in the event queue. It has to be done
            // before positions are read or a picture is taken.
            QCoreApplication::processEvents();
            QWidget* page = form.PageControl1->widget(tab);
            if (!shots.isEmpty())
                QVERIFY(form.grab().save(QDir(shots).filePath(page->objectName() + QLatin1Char('_') +
                                                              QLatin1String(QTest::currentDataTag()) +
                                                              QStringLiteral(".png"))));
            CheckChildren(page);
        }
        // The pages were checked one at a time above, so this call stays on the top level and
        // looks at what lies around the tabs.
        CheckChildren(form.centralWidget(), false);
        // The alternative passes change the main window only, so the small windows are checked
        // once for each language.
        if (!alternative) {
            for (Window which : {Window::Progress, Window::About, Window::EncoderTest}) {
                rig_->ShowSmall(which);
                QWidget* small = &rig_->view->WindowOf(which);
                if (!shots.isEmpty())
                    QVERIFY(small->grab().save(QDir(shots).filePath(small->objectName() + QLatin1Char('_') +
                                                                    QLatin1String(QTest::currentDataTag()) +
                                                                    QStringLiteral(".png"))));
                CheckChildren(small);
                // Progress is application-modal, so it is put away before the next window opens.
                small->hide();
            }
        }
    }

    // On "Program" each caption keeps a gap from the field it names.
    void programCaptionsKeepAGap() {
        TForm1& form = *rig_->forms.form1;
        // Index 4 is the last tab, "Program".
        form.PageControl1->setCurrentIndex(4);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::pair<const char*, const char*> pairs[] = {
            {"Label_ProgSize", "EditProgSize"},
            {"Label_ModulNumer", "ComboBoxModulNumer"},
            {"Label_ProgMemory", "EditProgMemory"},
            {"Label_FileNameCaption", "LabelFileName"},
        };
        for (const auto& [caption, field] : pairs) {
            const QLabel& label = Find<QLabel>(form, caption);
            const QWidget& next = Find<QWidget>(form, field);
            // Positions are mapped to the form because a caption and its field may have different
            // parents. The end of the text is worked out from the left edge, which holds for
            // left-aligned captions, and not from the label's own width, which may be larger.
            const int textEnd = label.mapTo(&form, label.contentsRect().topLeft()).x() +
                                label.fontMetrics().horizontalAdvance(label.text());
            int fieldStart = next.mapTo(&form, QPoint(0, 0)).x();
            // In a label the text starts inside the frame and margin, so that distance counts as
            // part of the gap.
            if (const auto* text = qobject_cast<const QLabel*>(&next)) fieldStart += text->contentsRect().left();
            // For example, a text that starts at 20 and is 60 wide ends at 80. A field at 84
            // leaves a gap of 4 and passes, one at 83 fails.
            QVERIFY2(fieldStart - textEnd >= 4,
                     qPrintable(QStringLiteral("%1: %2").arg(caption).arg(fieldStart - textEnd)));
        }
    }

    // The language list shows each name whole beside its flag, in the box
    // and in its open list.
    void languageNamesShowWhole() {
        TForm1& form = *rig_->forms.form1;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QComboBox& list = *form.siLangCombo1;
        for (int i = 0; i < list.count(); ++i) {
            list.setCurrentIndex(i);
            // The option is filled by hand because QComboBox keeps its own initStyleOption
            // protected. Text, icon and icon size are set so that it describes the entry now
            // selected.
            QStyleOptionComboBox option;
            option.initFrom(&list);
            option.currentText = list.currentText();
            option.currentIcon = list.itemIcon(i);
            option.iconSize = list.iconSize();
            const QRect field =
                list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
            // The field must hold the flag, a gap of 4 and the name: with a flag 24 wide and a
            // name 40 wide it needs at least 68.
            QVERIFY2(
                field.width() >= list.iconSize().width() + 4 + list.fontMetrics().horizontalAdvance(list.currentText()),
                qPrintable(list.currentText()));
        }
        list.showPopup();
        QVERIFY(list.view()->isVisible());
        // The list's width is known once it is open, hence showPopup first. The column's size hint
        // is the width its entries ask for, so a narrower viewport would cut a name.
        QVERIFY2(list.view()->viewport()->width() >= list.view()->sizeHintForColumn(0),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(list.view()->viewport()->width())
                                .arg(list.view()->sizeHintForColumn(0))));
        list.hidePopup();
    }

private:
    // A failed check returns from this call alone. The caller carries on with the next control or
    // page, and the test still counts as failed, so one run can report several faults.
    void CheckChildren(QWidget* parent, bool deep = true) {
        // Direct children only, because their geometry is given in the parent's coordinates and
        // can be compared with the parent's rectangle and with each other as it stands.
        const QList<QWidget*> children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QList<QWidget*> shown;
        // Children that are windows of their own, such as popups, are left out, since their
        // geometry is not relative to this parent.
        for (QWidget* child : children)
            if (child->isVisible() && !child->isWindow()) shown << child;
        for (QWidget* child : shown) {
            const QString name = child->objectName();
            QVERIFY2(parent->rect().contains(child->geometry()),
                     qPrintable(name + QStringLiteral(" leaves its parent")));
            // A label that wraps can move its text to another line, so its width alone does not
            // tell whether the text is cut.
            const bool wraps = qobject_cast<QLabel*>(child) && static_cast<QLabel*>(child)->wordWrap();
            // Buttons are measured by their text plus 8 in place of the style's size hint: a text
            // 40 wide needs a button of 48.
            if (auto* button = qobject_cast<QPushButton*>(child)) {
                // The style wants push buttons wider than their text needs.
                QVERIFY2(child->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 8,
                         qPrintable(name + QStringLiteral(" is cut")));
            } else if (!wraps && (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
                                  qobject_cast<QGroupBox*>(child) || qobject_cast<QComboBox*>(child))) {
                QVERIFY2(child->width() >= child->minimumSizeHint().width(),
                         qPrintable(name + QStringLiteral(" is cut")));
                QVERIFY2(child->height() >= child->minimumSizeHint().height(),
                         qPrintable(name + QStringLiteral(" is cut")));
            }
            // Neighbours may touch. A widget at x 0 with width 10 covers 0 to 9, so one starting
            // at 10 does not intersect it.
            for (QWidget* other : shown)
                if (other != child && !MayOverlap(child, other))
                    QVERIFY2(!child->geometry().intersects(other->geometry()),
                             qPrintable(name + QStringLiteral(" overlaps ") + other->objectName()));
            // Controls inside group boxes and panels are reached this way. The descent ends at
            // widgets without shown children.
            if (deep) CheckChildren(child);
        }
    }

    // Exists between init and cleanup only, so helpers that use it must be called from a running
    // test.
    std::unique_ptr<Drawn> rig_;
};

// The macro supplies main with the application object that widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
