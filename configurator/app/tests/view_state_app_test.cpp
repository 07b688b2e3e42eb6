// TQV end to end: every widget shows what the model holds for its control,
// from the first rendering on, and a state the model gives back later
// (shown again, its choice made) reaches the screen.
#include "app_rig.h"
#include "captions.h"

#include "widgets/line_list_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

using namespace tqv;
using namespace tqv::testing;
using texts::Window;

namespace {

constexpr Window kWindows[] = {Window::Main, Window::Progress, Window::About, Window::EncoderTest};

// The page control holding `page`, with the page's index.
QTabWidget* TabsOf(const QObject& object, int* index) {
    const auto* page = qobject_cast<const QWidget*>(&object);
    for (QWidget* up = page ? page->parentWidget() : nullptr; up != nullptr; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            *index = tabs->indexOf(const_cast<QWidget*>(page));
            return *index >= 0 ? tabs : nullptr;
        }
    return nullptr;
}

// The text a widget shows; nothing for a widget without one.
std::optional<QString> ShownText(const QObject& object) {
    int page = -1;
    if (const QTabWidget* tabs = TabsOf(object, &page)) return tabs->tabText(page);
    if (auto* w = qobject_cast<const QLineEdit*>(&object)) return w->text();
    if (auto* w = qobject_cast<const QLabel*>(&object)) return w->pixmap().isNull() ? w->text() : std::optional<QString>();
    if (auto* w = qobject_cast<const QAbstractButton*>(&object)) return w->text();
    if (auto* w = qobject_cast<const QGroupBox*>(&object)) return w->title();
    if (auto* w = qobject_cast<const QPlainTextEdit*>(&object)) return w->toPlainText();
    if (auto* w = qobject_cast<const QTextEdit*>(&object)) return w->toPlainText();
    if (auto* w = qobject_cast<const QMenu*>(&object)) return w->title();
    if (auto* w = qobject_cast<const QAction*>(&object)) return w->text();
    return std::nullopt;
}

bool ShownVisible(const QObject& object) {
    int page = -1;
    if (const QTabWidget* tabs = TabsOf(object, &page)) return tabs->isTabVisible(page);
    if (auto* menu = qobject_cast<const QMenu*>(&object)) return menu->menuAction()->isVisible();
    if (auto* action = qobject_cast<const QAction*>(&object)) return action->isVisible();
    return !static_cast<const QWidget&>(object).isHidden();
}

bool ShownEnabled(const QObject& object) {
    int page = -1;
    if (const QTabWidget* tabs = TabsOf(object, &page)) return tabs->isTabEnabled(page);
    if (auto* action = qobject_cast<const QAction*>(&object)) return action->isEnabled();
    // Its own state, whatever its parents'.
    return !static_cast<const QWidget&>(object).testAttribute(Qt::WA_Disabled);
}

// Every control of every window against its widget: text, shown, enabled,
// checked, list entries and selection, range and position. Each mismatch
// is one line of the result.
QStringList Mismatches(Configurator& model, MainView& view) {
    QStringList found;
    for (Window which : kWindows) {
        const Form& form = model.FormOf(which);
        const auto table = texts::Controls(which);
        for (size_t i = 0; i < table.size(); ++i) {
            const texts::ControlEntry& entry = table[i];
            if (entry.kind == texts::Kind::FileFilter || entry.kind == texts::Kind::Timer) continue;
            // The status panels show the model's status bar, the Modbus
            // preview its lines.
            const QString name = ToQString(entry.name);
            if (name.startsWith(QLatin1String("StatusBar_Panel")) || name == QLatin1String("MemoMbusTrans")) continue;
            const Control* control = form.Find(i);
            if (control == nullptr) {
                found << name + QStringLiteral(": no state in the model");
                continue;
            }
            const QObject& widget = Find<QObject>(view.WindowOf(which), entry.name);
            const auto differs = [&](const char* what, const QVariant& held, const QVariant& shown) {
                if (held != shown)
                    found << QStringLiteral("%1 %2: model %3, widget %4")
                                 .arg(name, QLatin1String(what), held.toString(), shown.toString());
            };
            if (name == QLatin1String("LabelFileName")) {  // whole, or cut with the whole as its tool tip
                const auto& label = static_cast<const QLabel&>(widget);
                differs("text", control->text, label.toolTip().isEmpty() ? label.text() : label.toolTip());
            } else if (const std::optional<QString> text = ShownText(widget)) {
                differs("text", control->text, *text);
            }
            differs("shown", control->visible, ShownVisible(widget));
            differs("enabled", control->enabled, ShownEnabled(widget));
            if (auto* button = qobject_cast<const QAbstractButton*>(&widget); button && button->isCheckable())
                differs("checked", control->checked, button->isChecked());
            if (auto* list = qobject_cast<const QComboBox*>(&widget)) {
                QStringList entries;
                for (int k = 0; k < list->count(); ++k) entries << list->itemText(k);
                differs("entries", control->items.join(QLatin1Char('|')), entries.join(QLatin1Char('|')));
                differs("selection", control->index, list->currentIndex());
            }
            if (auto* bar = qobject_cast<const QScrollBar*>(&widget))
                differs("range", QStringLiteral("%1..%2 at %3").arg(control->minimum).arg(control->maximum).arg(control->value),
                        QStringLiteral("%1..%2 at %3").arg(bar->minimum()).arg(bar->maximum()).arg(bar->value()));
            if (auto* bar = qobject_cast<const QProgressBar*>(&widget))
                differs("range", QStringLiteral("%1..%2 at %3").arg(control->minimum).arg(control->maximum).arg(control->value),
                        QStringLiteral("%1..%2 at %3").arg(bar->minimum()).arg(bar->maximum()).arg(bar->value()));
        }
    }
    return found;
}

// A click on a radio button's circle (its middle may lie beyond its text).
void ClickOption(QAbstractButton& option) {
    QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(6, option.height() / 2));
}

// Started with a TQV962 whose state `setup` gives, connected and answered;
// numbers with the decimal comma.
struct StartedWith : WindowRig {
    explicit StartedWith(const std::function<void(sim::ControllerState&)>& setup) {
        view = std::make_unique<MainView>(model, forms, dialogs);
        model.DecimalSeparator = ",";
        model.ThousandsSeparator = "\u00A0";
        model.FormCreate(dir.path());
        forms.form1->show();
        setup(sim.ControllerAt(sim.AddController("TQV962"))->state);
        model.Start();
        Drive();
    }
};

template <typename W>
W& Widget(Rig& rig, F1 control) {
    return Find<W>(rig.main(), control);
}

}  // namespace

class ViewStateTest : public QObject {
    Q_OBJECT

private slots:
    // At start, after each controller model connects (its identity and
    // settings answered) and in English, every widget shows its control as
    // the model holds it; the device list, the way back to the frame
    // preview and the SSI resolutions start hidden.
    void everyWidgetShowsItsControl_data() {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("english");
        QTest::newRow("start") << QString() << false;
        QTest::newRow("start, English") << QString() << true;
        for (const char* model : {"TQV962", "TQV952", "KQA-TQV"}) {
            QTest::newRow(model) << QString::fromLatin1(model) << false;
            QTest::newRow(qPrintable(QString::fromLatin1(model) + QStringLiteral(", English")))
                << QString::fromLatin1(model) << true;
        }
    }
    void everyWidgetShowsItsControl() {
        QFETCH(QString, controller);
        QFETCH(bool, english);
        Rig rig;
        if (controller.isEmpty()) {
            for (F1 hidden : {F1::ListBox1, F1::btn_DispModbusReg, F1::GroupBox_SSI}) {
                const Control* held = rig.model.Form1.Find(hidden);
                QVERIFY2(held && !held->visible, texts::NameOf(hidden).data());
                QVERIFY2(Widget<QWidget>(rig, hidden).isHidden(), texts::NameOf(hidden).data());
            }
        } else {
            rig.sim.PlugController(controller.toStdString());
            rig.Drive();
            QVERIFY(rig.main().TextStatus->text().startsWith(QStringLiteral("Połączono z ") + controller));
        }
        if (english) {
            emit rig.main().siLangCombo1->activated(1);
            QCOMPARE(rig.main().PageControl1->tabText(3), QStringLiteral("Control"));
        }
        const QStringList mismatches = Mismatches(rig.model, *rig.view);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    // "Tablica rejestrów użytkownika" on the RS485 tab, then "Podgląd ramek
    // MODBUS": each view offers the way to the other, again and again.
    void userRegistersThenFramePreviewAgain() {
        Rig rig;
        rig.main().PageControl1->setCurrentIndex(1);
        auto& toRegisters = Widget<QPushButton>(rig, F1::btn_DispUserRegi);
        auto& toFrames = Widget<QPushButton>(rig, F1::btn_DispModbusReg);
        auto& registers = Widget<QGroupBox>(rig, F1::UserRegisters);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(toRegisters.isVisible());
            QVERIFY(!toFrames.isVisible());
            QVERIFY(!registers.isVisible());
            QTest::mouseClick(&toRegisters, Qt::LeftButton);
            QVERIFY(registers.isVisible());
            QVERIFY(!toRegisters.isVisible());
            QVERIFY(toFrames.isVisible());
            QCOMPARE(toFrames.text(), QStringLiteral("Podgląd ramek MODBUS"));
            QTest::mouseClick(&toFrames, Qt::LeftButton);
            QVERIFY(!registers.isVisible());
        }
    }

    // "Enkoder absolutny (SSI)" chosen with no controller shows the
    // resolutions, 8 bits chosen as designed.
    void absoluteEncoderShowsTheResolutions() {
        Rig rig;
        rig.main().PageControl1->setCurrentIndex(2);
        auto& ssi = Widget<QGroupBox>(rig, F1::GroupBox_SSI);
        QVERIFY(!ssi.isVisible());
        ClickOption(Widget<QAbstractButton>(rig, F1::RadioButton_EncABS));
        QVERIFY(ssi.isVisible());
        QVERIFY(Widget<QAbstractButton>(rig, F1::CheckBox_SSI_8bit).isChecked());
        ClickOption(Widget<QAbstractButton>(rig, F1::RadioButton_EncOFF));
        QVERIFY(!ssi.isVisible());
    }

    // A controller connecting in encoder mode 2 shows the resolutions with
    // its own chosen.
    void controllerInAbsoluteModeShowsItsResolution_data() {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("1024") << 1024 << "CheckBox_SSI_10bit";
        QTest::newRow("4096") << 4096 << "CheckBox_SSI_12bit";
        QTest::newRow("256") << 256 << "CheckBox_SSI_8bit";
    }
    void controllerInAbsoluteModeShowsItsResolution() {
        QFETCH(int, resolution);
        QFETCH(QString, chosen);
        StartedWith rig([&](sim::ControllerState& state) {
            state.settings.encoderMode = 2;
            state.settings.encoderResolution = resolution;
        });
        rig.main().PageControl1->setCurrentIndex(2);
        QVERIFY(Find<QAbstractButton>(rig.main(), F1::RadioButton_EncABS).isChecked());
        QVERIFY(Find<QGroupBox>(rig.main(), F1::GroupBox_SSI).isVisible());
        for (F1 option : {F1::CheckBox_SSI_8bit, F1::CheckBox_SSI_10bit, F1::CheckBox_SSI_12bit}) {
            const auto& button = Find<QAbstractButton>(rig.main(), option);
            QVERIFY(button.isVisible());
            QCOMPARE(button.isChecked(), button.objectName() == chosen);
        }
    }

    // A program file's name too long for the tab loses its middle, never its
    // extension, and the whole name is its tool tip; a short one shows whole.
    void longFileNameKeepsItsExtension() {
        Rig rig;
        rig.main().PageControl1->setCurrentIndex(4);
        QLabel& label = Widget<QLabel>(rig, F1::LabelFileName);
        const QString longName =
            QStringLiteral("program_osi_X_przenosnik_tasmowy_linii_pakujacej_numer_2_wersja_ostateczna_poprawiona.kqp");
        QVERIFY(label.fontMetrics().horizontalAdvance(longName) > label.contentsRect().width());
        for (const QString& name : {longName, QStringLiteral("krotki.kqp")}) {
            const QString path = rig.dir.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(11, '\0'));  // one command of module 0
            file.close();
            rig.dialogs.Files << path;
            Widget<QPushButton>(rig, F1::btn_ProgOpen).click();
            QCOMPARE(rig.model.Form1[F1::LabelFileName].text, name);
            QVERIFY2(label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width(),
                     qPrintable(label.text()));
            QVERIFY(label.parentWidget()->contentsRect().contains(label.geometry()));
            if (name == longName) {
                QVERIFY2(label.text().contains(QChar(0x2026)), qPrintable(label.text()));
                QVERIFY(label.text().startsWith(QStringLiteral("program_")));
                QVERIFY(label.text().endsWith(QStringLiteral(".kqp")));
                QCOMPARE(label.toolTip(), name);
            } else {
                QCOMPARE(label.text(), name);
                QVERIFY(label.toolTip().isEmpty());
            }
        }
    }

    // "Odczyty" with millimetres and the longest encoder count: every caption
    // shows whole, its unit included, and the three edits stay in line, in
    // either language.
    void readingsKeepTheirCaptionsWhole_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("Polski") << 0;
        QTest::newRow("English") << 1;
    }
    void readingsKeepTheirCaptionsWhole() {
        QFETCH(int, language);
        StartedWith rig([](sim::ControllerState& state) {
            state.settings.unitIndex = 1;  // mm
            state.status.encoderCount = std::numeric_limits<int32_t>::min();
            state.status.position = -12345.678f;
            state.status.speed = -1234.5f;
            state.status.targetPosition = -12345.678f;
            state.status.temperaturePlus25 = 125;
            state.status.supplyMillivolts = 36000;
            state.status.analogInputMillivolts = 10000;
        });
        emit rig.main().siLangCombo1->activated(language);
        rig.main().PageControl1->setCurrentIndex(3);
        rig.model.DataTimerTimer();  // one poll: the status report
        rig.Drive();
        QCoreApplication::processEvents();
        QCOMPARE(Find<QLabel>(rig.main(), F1::Label_EncRAW).text(), QStringLiteral("-2147483648 [imp]"));
        QVERIFY(Find<QLabel>(rig.main(), F1::Label_SpeedActual).text().contains(QStringLiteral("[mm/s]")));
        const auto& group = Find<QGroupBox>(rig.main(), F1::GroupBox_Readings);
        for (QLabel* label : group.findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
            QVERIFY2(group.contentsRect().contains(label->geometry()), qPrintable(label->objectName()));
        }
        const auto& first = Find<QLineEdit>(rig.main(), F1::Text_Xact);
        for (F1 edit : {F1::Text_Vact, F1::Text_Xdest}) {
            const auto& other = Find<QLineEdit>(rig.main(), edit);
            QCOMPARE(other.x(), first.x());
            QCOMPARE(other.width(), first.width());
            QVERIFY(group.contentsRect().contains(other.geometry()));
        }
        // A position of five digits shows whole.
        for (F1 edit : {F1::Text_Xact, F1::Text_Vact, F1::Text_Xdest}) {
            const auto& shown = Find<QLineEdit>(rig.main(), edit);
            QVERIFY2(shown.width() - 8 >= shown.fontMetrics().horizontalAdvance(shown.text()), qPrintable(shown.text()));
        }
    }
};

QTEST_MAIN(ViewStateTest)
#include "view_state_app_test.moc"
