/*
 * Ties the model to the Qt windows in both directions. What the user does is first stored in the
 * model's control state and in a copy of what is shown, and then the handler for that action runs.
 * In the other direction Changed() compares the controls the model reached with that copy and
 * touches the widgets that differ, with the widget's signals blocked so that a drawing does not
 * come back as an edit. The states, the widgets and the copies of a window share one index, that
 * of its control table. The model's requests for dialogs and windows end here as well.
 */
#include "main_view.h"

#include "build_helpers.h"
#include "captions.h"
#include "click_filter.h"
#include "help_filter.h"
#include "memo_lines_model.h"
#include "pictures.h"

#include "common/start_detached.h"
#include "widgets/bgr_colour.h"
#include "widgets/dialogs.h"
#include "widgets/line_list_view.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <stdexcept>

namespace tqv {

using texts::Window;

namespace {

// Binding, the hookup of the user's edits and the rendering all loop over this list, so a window
// left out of it would stay dead and undrawn.
constexpr Window kWindows[] = {Window::Main, Window::Progress, Window::About, Window::EncoderTest};
// The nominal period only. Each tick passes on the measured time, so a late one counts in full.
constexpr int kTransferClockMs = 100;

// The page control holding `page`, with the page's index.
QTabWidget* TabsOf(QWidget& page, int* index) {
    // Qt puts a stack widget between a page and its tab widget, so the direct parent is not enough
    // and the search climbs.
    for (QWidget* up = page.parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            *index = tabs->indexOf(&page);
            // The nearest tab widget ends the search. A control lying deeper inside a page is not
            // a page itself: indexOf gives -1 and the caller gets null, so it is drawn as an
            // ordinary widget.
            return *index >= 0 ? tabs : nullptr;
        }
    return nullptr;
}

// Each branch writes only a text that differs. Setting the same text again would move the cursor
// of an edit to its end and drop the selection while the user is typing. An object of another kind
// is left alone.
void SetText(QObject& object, const QString& text) {
    if (auto* w = qobject_cast<QLineEdit*>(&object)) {
        if (w->text() != text) w->setText(text);
    } else if (auto* w = qobject_cast<QLabel*>(&object)) {
        if (w->text() != text) w->setText(text);
    } else if (auto* w = qobject_cast<QAbstractButton*>(&object)) {
        if (w->text() != text) w->setText(text);
    } else if (auto* w = qobject_cast<QGroupBox*>(&object)) {
        if (w->title() != text) w->setTitle(text);
    } else if (auto* w = qobject_cast<QPlainTextEdit*>(&object)) {
        if (w->toPlainText() != text) w->setPlainText(text);
    } else if (auto* w = qobject_cast<QTextEdit*>(&object)) {
        if (w->toPlainText() != text) w->setPlainText(text);
    } else if (auto* w = qobject_cast<QMenu*>(&object)) {
        if (w->title() != text) w->setTitle(text);
    } else if (auto* w = qobject_cast<QAction*>(&object)) {
        if (w->text() != text) w->setText(text);
    }
}

// The designed filter "description|*.ext" as Qt writes it.
QString QtFilter(const QString& designed) {
    // For example "Files|*.ext" is cut at the bar and becomes "Files (*.ext)".
    const qsizetype bar = designed.indexOf(QLatin1Char('|'));
    // A filter without a bar is taken to be in Qt's form already.
    if (bar < 0) return designed;
    return designed.left(bar) + QStringLiteral(" (") + designed.mid(bar + 1) + QLatin1Char(')');
}

// An object that cannot be checked falls through every branch unchanged, so the caller may pass
// any control.
void SetChecked(QObject& object, bool checked) {
    if (auto* w = qobject_cast<QAbstractButton*>(&object); w && w->isCheckable() && w->isChecked() != checked) {
        // An exclusive radio button cannot be cleared while exclusive.
        const bool exclusive = w->autoExclusive();
        if (!checked) w->setAutoExclusive(false);
        w->setChecked(checked);
        // Put back at once, or the button would no longer clear its neighbours when the user next
        // chooses it.
        w->setAutoExclusive(exclusive);
    } else if (auto* w = qobject_cast<QGroupBox*>(&object); w && w->isCheckable()) {
        w->setChecked(checked);
    } else if (auto* w = qobject_cast<QAction*>(&object); w && w->isCheckable()) {
        w->setChecked(checked);
    }
}

// A file name too wide for `width` pixels loses its middle to "…", so its
// start and its end (the extension) show.
QString ElidedName(const QFontMetrics& metrics, const QString& name, int width) {
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

// A text too wide for `width` pixels: a path (with '/') loses the middle of
// its folders to "…" and keeps its file name whole; a name wider than the
// rest of the room is cut as ElidedName. Any other text is cut at its end.
QString ElidedPath(const QFontMetrics& metrics, const QString& text, int width) {
    // With 10 pixels a character and 200 of room, "/home/user/projects/part.kqp" needs 280. The
    // name with its slash takes 90, so the folders get 110, about 11 characters, and the result is
    // "/home…jects/part.kqp".
    if (metrics.horizontalAdvance(text) <= width) return text;
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return metrics.elidedText(text, Qt::ElideRight, width);
    const QString name = text.mid(slash);  // with its slash
    const QString folders =
        metrics.elidedText(text.left(slash), Qt::ElideMiddle, width - metrics.horizontalAdvance(name));
    // Qt returns an empty text when the room, which may even be negative here, cannot hold the "…"
    // itself. It is also empty for a file directly under the root. Both cases go on to the short
    // form below.
    if (!folders.isEmpty()) return folders + name;
    const QString noFolders = QString(QChar(0x2026)) + QLatin1Char('/');
    // The prefix brings its own slash, so the name's is dropped by mid(1), and only what the
    // prefix leaves of the width goes to the name.
    return noFolders + ElidedName(metrics, name.mid(1), width - metrics.horizontalAdvance(noFolders));
}

}  // namespace

// A label that shows its whole text when it fits and else a cut one, the
// whole then its tool tip; cut again whenever it is shown or its room
// changes (a label not shown has no room yet: it holds the whole text).
class CutToFit : public QObject {
public:
    using Cut = QString (*)(const QFontMetrics&, const QString&, int);
    // The label is the parent, so it deletes this object with itself and the reference kept here
    // cannot outlive it.
    CutToFit(QLabel& label, Cut cut) : QObject(&label), label_(label), cut_(cut) { label.installEventFilter(this); }

    void Show(const QString& whole) {
        // The same text needs no new cut, since changes of the room come in through the event
        // filter. The very first text is always taken, even an empty one, which equals the initial
        // whole_.
        if (shown_ && whole == whole_) return;
        whole_ = whole;
        shown_ = true;
        Fit();
    }
    // Qt has already updated the label's size, visibility or font when it sends these events, so
    // Fit() measures the new state. Returning false lets the label handle the event as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (shown_ && (type == QEvent::Show || type == QEvent::Resize || type == QEvent::FontChange)) Fit();
        return false;
    }

private:
    // Text and tool tip are set only when they differ. A new text can change the label's size hint
    // and so bring another Resize, which ends up here again; the comparison stops that circle once
    // the cut is stable.
    void Fit() {
        const QString cut =
            label_.isVisible() ? cut_(label_.fontMetrics(), whole_, label_.contentsRect().width()) : whole_;
        if (label_.text() != cut) label_.setText(cut);
        const QString tip = cut == whole_ ? QString() : whole_;
        if (label_.toolTip() != tip) label_.setToolTip(tip);
    }

    QLabel& label_;
    Cut cut_;
    // Every cut starts from this text and not from the label's, which may already be cut: a label
    // made wider again gets its lost characters back.
    QString whole_;
    // False until the first Show(), so that events before it leave the text the label was built
    // with.
    bool shown_ = false;
};

namespace {

// The value columns of a grid (all but the first) each as wide as the
// widest text it shows, never narrower than built. The grid takes their
// width as far as its place allows and scrolls sideways beyond.
void FitValueColumns(QTableWidget& grid) {
    static constexpr char kBuiltWidth[] = "tqvBuiltColumnWidth";
    // The width as built is noted on the grid itself at the first call, because the fitting below
    // overwrites it. Column 1 stands for all value columns. With 60 noted, a column whose texts
    // need 45 gets 60 and one that needs 90 gets 90.
    if (!grid.property(kBuiltWidth).isValid()) grid.setProperty(kBuiltWidth, grid.columnWidth(1));
    const int least = grid.property(kBuiltWidth).toInt();
    // The frame takes its width on both sides, and the fixed size set at the end includes it.
    int width = 2 * grid.frameWidth(), height = 2 * grid.frameWidth();
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (column > 0) {
            grid.resizeColumnToContents(column);  // the widest text, with the grid's line
            if (grid.columnWidth(column) < least) grid.setColumnWidth(column, least);
        }
        width += grid.columnWidth(column);
    }
    for (int row = 0; row < grid.rowCount(); ++row) height += grid.rowHeight(row);
    // While the holder is hidden its layout has given it no dependable width, so the grid takes
    // all it wants and does not scroll. RefitWhenShown corrects this later.
    int room = width;
    if (const QWidget* holder = grid.parentWidget(); holder && holder->isVisible()) {
        const QMargins margins = holder->layout() ? holder->layout()->contentsMargins() : QMargins();
        room = holder->contentsRect().width() - margins.left() - margins.right();
    }
    const bool scrolls = width > room;
    grid.setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The bar lies inside the grid's height and would cover the last row without this. For example
    // columns of 420 in a room of 300 give a grid 300 wide, with the bar's height added below the
    // rows.
    if (scrolls) height += grid.horizontalScrollBar()->sizeHint().height();
    grid.setFixedSize(std::min(width, room), height);
}

// Fits a grid's columns again once it is shown and laid out: values that
// came while it was hidden were fitted without knowing its place.
class RefitWhenShown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the event before the grid does and before pending layout work is done,
        // so the fitting is queued for the next turn of the event loop. By then the grid may be
        // gone, which the QPointer tells; if this filter is gone, Qt drops the call.
        if (event->type() == QEvent::Show)
            if (auto* grid = qobject_cast<QTableWidget*>(watched))
                QMetaObject::invokeMethod(
                    this,
                    [grid = QPointer<QTableWidget>(grid)] {
                        if (grid) FitValueColumns(*grid);
                    },
                    Qt::QueuedConnection);
        return false;
    }
};

// The list is rebuilt only when its entries differ, because clear() also throws away the current
// choice and would disturb a list the user has open.
void SetItems(QComboBox& list, const QStringList& items, int index) {
    QStringList shown;
    for (int i = 0; i < list.count(); ++i) shown << list.itemText(i);
    if (shown != items) {
        // Filling an empty list makes Qt select its first entry. With a model index of 2 the list
        // stands at 0 after this and is then moved to 2; an index of -1 leaves no entry chosen.
        list.clear();
        list.addItems(items);
    }
    // addItem selected entry 0; the model's index decides.
    if (list.currentIndex() != index) list.setCurrentIndex(index);
}

}  // namespace

MainView::MainView(Configurator& model, Forms& forms, suite::Dialogs& dialogs)
    : model_(model), forms_(forms), dialogs_(dialogs) {
    // Comes first, as the stored edits and the first rendering index the tables filled here.
    for (Window window : kWindows) BindWindow(window);
    // The state a user gives a control reaches the model before any handler
    // of the same signal runs (slots run in the order they were connected).
    ConnectUserEdits();
    ConnectUserSignals();
    transferClock_.setObjectName(QStringLiteral("transferClock"));
    transferClock_.setInterval(kTransferClockMs);
    // restart() returns the milliseconds since the last tick and begins to count anew, so no time
    // is lost or counted twice between ticks.
    connect(&transferClock_, &QTimer::timeout, this, [this] { model_.TransferTick(sinceTick_.restart()); });
    // Panel 0 and the program file's name show their ends whole.
    panelCut_ = new CutToFit(forms_.form1->StatusPanel(0), ElidedPath);
    QLabel& fileName = Find<QLabel>(*forms_.form1, F1::LabelFileName);
    // RenderControl finds the cutter by the label's address. It has to be entered before the first
    // rendering, or the label would get its text uncut.
    cutLabels_.insert(&fileName, new CutToFit(fileName, ElidedName));
    // One filter serves all grids of the main window, as the event names the grid it belongs to.
    // The view owns it.
    auto* refit = new RefitWhenShown(this);
    for (QTableWidget* grid : forms_.form1->findChildren<QTableWidget*>()) grid->installEventFilter(refit);
    // From here on the model can call back, so the tables, the cutters and the connections have to
    // be complete by now.
    model_.SetView(this);
    // The windows start from the model's state alone: the first rendering
    // draws every control whole.
    Changed();
}

// The model is only referenced here and may live longer than the view. Without this it would keep
// a pointer to a destroyed object.
MainView::~MainView() { model_.SetView(nullptr); }

QWidget& MainView::WindowOf(Window window) const {
    switch (window) {
    case Window::Main:
        return *forms_.form1;
    case Window::Progress:
        return *forms_.formProgress;
    case Window::About:
        return *forms_.form2;
    case Window::EncoderTest:
        return *forms_.form3;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new window is not handled.
    return *forms_.form1;
}

// Looks up the widget of each table entry once, so that later renderings go by index instead of
// searching by name. Entry i of the table, of `controls` and of `widgets` is the same control, and
// this has to hold for as long as the indexes captured by the slots are used.
void MainView::BindWindow(Window window) {
    QWidget& form = WindowOf(window);
    const auto table = texts::Controls(window);
    Rendered& rendered = rendered_[window];
    // A default Control stands for "nothing drawn yet". RenderControl compares the model's state
    // with it the first time.
    rendered.controls.assign(table.size(), Control());
    rendered.widgets.assign(table.size(), nullptr);
    rendered.order.clear();
    for (size_t i = 0; i < table.size(); ++i) {
        // Filters are listed too, though they have no widget: RenderControl then just copies their
        // state.
        rendered.order.push_back(i);
        // File-dialog filters have no widget.
        if (table[i].kind == texts::Kind::FileFilter) continue;
        rendered.widgets[i] = form.findChild<QObject*>(ToQString(table[i].name));
        // A name in the table that the window lacks stops the construction here, instead of
        // leaving a control that silently never changes.
        if (rendered.widgets[i] == nullptr)
            throw std::logic_error("no control " + std::string(table[i].name) + " in " +
                                   form.objectName().toStdString());
    }
    // Rendered in the order of their names, as they always were.
    std::ranges::sort(rendered.order, {}, [&](size_t i) { return ToQString(table[i].name); });
}

// Applies an edit in two places: `model` writes it into the model's state and `shown` notes what
// the widget now displays. As both then agree, the next rendering leaves the widget alone. If the
// user types "12" and a handler turns it into "12.0", only the model's side differs, and the
// rendering writes the new text.
template <typename Model, typename Shown>
void MainView::UserChanged(Window window, size_t index, Model model, Shown shown) {
    model(model_.FormOf(window).At(index));
    shown(rendered_[window].controls.at(index));
}

void MainView::ConnectUserEdits() {
    // Programmatic changes are made under a signal blocker: what arrives
    // here is the user's.
    // A control's index in its window's table; nothing for Qt's own children.
    auto indexOf = [](Window window, const QObject* object) -> std::optional<size_t> {
        const QString name = object->objectName();
        // findChildren also returns parts Qt builds into its widgets, such as the edit inside a
        // spin box or the scroll bars of a grid. They have no name or one that starts with "qt_",
        // and the model knows nothing of them.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return std::nullopt;
        const std::optional<size_t> index = texts::IndexOf(window, name.toStdString());
        // A named control missing from the table would lose its edits, so this stops the start
        // instead.
        if (!index) throw std::logic_error("no control " + name.toStdString());
        return index;
    };
    for (Window window : kWindows) {
        QWidget& form = WindowOf(window);
        for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
            const std::optional<size_t> at = indexOf(window, edit);
            if (!at) continue;
            // textEdited comes from the user's typing and not from setText(). The slot owns a copy
            // of the index, since `at` ends with this pass of the loop.
            connect(edit, &QLineEdit::textEdited, this, [this, window, edit, at = *at](const QString& text) {
                UserChanged(
                    window, at, [&](Control& c) { c.text = text; }, [&](Control& c) { c.text = edit->text(); });
            });
        }
        for (QComboBox* list : form.findChildren<QComboBox*>()) {
            const std::optional<size_t> at = indexOf(window, list);
            if (!at) continue;
            // activated is sent for a choice by the user, even of the entry already selected, and
            // not for setCurrentIndex().
            connect(list, &QComboBox::activated, this, [this, window, list, at = *at](int index) {
                UserChanged(
                    window, at, [&](Control& c) { c.index = index; },
                    [&](Control& c) { c.index = list->currentIndex(); });
            });
        }
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
            // A plain push button has no state to keep; its click goes straight to a handler.
            if (!button->isCheckable()) continue;
            const std::optional<size_t> at = indexOf(window, button);
            if (!at) continue;
            // Also the radio button an exclusive choice clears.
            connect(button, &QAbstractButton::toggled, this, [this, window, button, at = *at](bool checked) {
                UserChanged(
                    window, at, [&](Control& c) { c.checked = checked; },
                    [&](Control& c) { c.checked = button->isChecked(); });
            });
        }
        for (QAbstractSlider* slider : form.findChildren<QAbstractSlider*>()) {
            const std::optional<size_t> at = indexOf(window, slider);
            if (!at) continue;
            // Unlike textEdited and activated this signal also follows a change made by the
            // program, so here the rendering's signal blocker is what keeps the two apart.
            connect(slider, &QAbstractSlider::valueChanged, this, [this, window, slider, at = *at](int value) {
                UserChanged(
                    window, at, [&](Control& c) { c.value = value; }, [&](Control& c) { c.value = slider->value(); });
            });
        }
    }
}

// Connects each control to its handler in the model. The view is the context of all connections
// and the parent of both kinds of event filter, so Qt removes them with it and no slot runs on a
// destroyed view. Most handlers get no value: they find it in the model, where ConnectUserEdits
// has stored it.
void MainView::ConnectUserSignals() {
    TForm1& main = *forms_.form1;
    auto click = [](QWidget& window, texts::ControlId auto id, QObject* context, auto handler) {
        QObject::connect(&Find<QAbstractButton>(window, id), &QAbstractButton::clicked, context, handler);
    };
    click(main, F1::btn_Reconnect, this, [this] { model_.btn_ReconnectClick(); });
    click(main, F1::btn_ReadSettings, this, [this] { model_.btn_ReadSettingsClick(); });
    click(main, F1::btn_EncoderTest, this, [this] { model_.btn_EncoderTestClick(); });
    connect(&Find<QAction>(main, F1::Oprogramie1), &QAction::triggered, this, [this] { model_.Oprogramie1Click(); });
    // Programmatic changes are made under a signal blocker: what arrives
    // here is the user's.
    connect(main.PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { model_.PageControl1Change(static_cast<Tab>(index)); });
    connect(main.siLangCombo1, &QComboBox::activated, this, [this](int index) { model_.siLangCombo1Change(index); });
    // The timer belongs to the main window, but Changed() starts and stops it as the model asks.
    connect(&main.DataTimer(), &QTimer::timeout, this, [this] { model_.DataTimerTimer(); });

    // Control tab and the factory settings of the configuration tab.
    using Handler = void (*)(Configurator&);
    // Lambdas without a capture convert to plain function pointers, so one more button of this
    // kind needs just one more row.
    const std::pair<F1, Handler> controlButtons[] = {
        {F1::Btn_MotorEnable, [](Configurator& c) { c.Btn_MotorEnableClick(); }},
        {F1::btn_MotorDisable, [](Configurator& c) { c.btn_MotorDisableClick(); }},
        {F1::btn_MotorStop, [](Configurator& c) { c.btn_MotorStopClick(); }},
        {F1::btn_ResetPos, [](Configurator& c) { c.btn_ResetPosClick(); }},
        {F1::btn_SetVdest1, [](Configurator& c) { c.btn_SetVdest1Click(); }},
        {F1::btn_SetVdest2, [](Configurator& c) { c.btn_SetVdest2Click(); }},
        {F1::btn_SetXdest1, [](Configurator& c) { c.btn_SetXdest1Click(); }},
        {F1::btn_SetXdest2, [](Configurator& c) { c.btn_SetXdest2Click(); }},
        {F1::btn_SetXmove1, [](Configurator& c) { c.btn_SetXmove1Click(); }},
        {F1::btn_SetXmove2, [](Configurator& c) { c.btn_SetXmove2Click(); }},
        {F1::btn_Home, [](Configurator& c) { c.btn_HomeClick(); }},
        {F1::btn_SetMoveParam, [](Configurator& c) { c.btn_SetMoveParamClick(); }},
        {F1::btn_ChangeOut1, [](Configurator& c) { c.btn_ChangeOut1Click(); }},
        {F1::btn_ChangeOut2, [](Configurator& c) { c.btn_ChangeOut2Click(); }},
        {F1::Btn_SimRUN, [](Configurator& c) { c.Btn_SimRUNClick(); }},
        {F1::Btn_SimSTOP, [](Configurator& c) { c.Btn_SimSTOPClick(); }},
        {F1::Btn_SimIN1, [](Configurator& c) { c.Btn_SimIN1Click(); }},
        {F1::Btn_SimIN2, [](Configurator& c) { c.Btn_SimIN2Click(); }},
        {F1::Btn_SimHOME1, [](Configurator& c) { c.Btn_SimHOME1Click(); }},
        {F1::Btn_SimHOME2, [](Configurator& c) { c.Btn_SimHOME2Click(); }},
        {F1::JvXPButton1, [](Configurator& c) { c.JvXPButton1Click(); }},
    };
    for (const auto& [name, handler] : controlButtons) {
        // The slot keeps its own copy of the pointer, as the table ends with this function.
        const Handler run = handler;
        click(main, name, this, [this, run] { run(model_); });
    }
    // A line edit has no clicked signal, so an event filter reports the click, with the field's id
    // copied into it.
    for (const ProfileField& field : kProfileFields)
        Find<QLineEdit>(main, field.edit)
            .installEventFilter(
                new ClickFilter([this, edit = field.edit](QObject&) { model_.ProfileFieldClick(edit); }, this));
    // RS485 tab, Modbus preview and user registers.
    click(main, F1::btn_SaveParamModbus, this, [this] { model_.btn_SaveParamModbusClick(); });
    // Qt sends toggled before clicked, so the new check state is already in the model when a
    // handler of a check box runs. This holds for the check boxes further down as well.
    click(main, F1::CheckBox_ModbusPrev, this, [this] { model_.CheckBox_ModbusPrevClick(); });
    click(main, F1::btn_DispUserRegi, this, [this] { model_.btn_DispUserRegiClick(); });
    click(main, F1::btn_DispModbusReg, this, [this] { model_.btn_DispModbusRegClick(); });
    click(main, F1::btn_MbusPrevievClear, this, [this] { model_.btn_MbusPrevievClearClick(); });
    click(main, F1::btn_ReadUserRegister, this, [this] { model_.btn_ReadUserRegisterClick(); });
    click(main, F1::btn_ReadUserReg, this, [this] { model_.btn_ReadUserRegClick(); });
    click(main, F1::btn_saveUserReg, this, [this] { model_.btn_saveUserRegClick(); });
    for (const auto& [n, button] : main.UserRegisterButtons)
        connect(button, &QAbstractButton::clicked, this, [this, n = n] { model_.SetUserReg(n); });
    // The signal gives the row first and the handler takes the column first, so the two are
    // swapped. The signal's other two arguments, the cell left, are not used.
    connect(main.StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { model_.StringGrid1SelectCell(column, row); });
    // The configuration tab ("Odczytaj" and "Testuj" are above).
    click(main, F1::btn_SaveConfigSettings, this, [this] { model_.btn_SaveConfigSettingsClick(); });
    click(main, F1::cb_AutoRed, this, [this] { model_.cb_AutoRedClick(); });
    click(main, F1::cb_MotorAutoOff, this, [this] { model_.cb_MotorAutoOffClick(); });
    // All three share a handler that is not told which was clicked. By then toggled has come for
    // the chosen button and for the one it cleared, so the model holds the complete choice.
    for (F1 option : {F1::RadioButton_EncOFF, F1::RadioButton_EncINKR, F1::RadioButton_EncABS})
        click(main, option, this, [this] { model_.RadioButton_EncModeSelected(); });
    // The handler takes no position. It relies on the slot ConnectUserEdits put on the same signal
    // earlier, which has stored the new value; this also holds for the second scroll bar and the
    // lists below.
    connect(&Find<QAbstractSlider>(main, F1::ScrollBar_Current), &QAbstractSlider::valueChanged, this,
            [this] { model_.ScrollBar_CurrentChange(); });
    connect(&Find<QAbstractSlider>(main, F1::ScrollBar_RedCurrent), &QAbstractSlider::valueChanged, this,
            [this] { model_.ScrollBar_RedCurrentChange(); });
    connect(&Find<QComboBox>(main, F1::ComboBox_Units), &QComboBox::activated, this,
            [this] { model_.ComboBox_UnitsChange(); });
    connect(&Find<QComboBox>(main, F1::ComboBox_Decp), &QComboBox::activated, this,
            [this] { model_.ComboBox_DecpChange(); });
    for (F1 list : {F1::ComboBox_StepDiv, F1::cb_AINmode})
        connect(&Find<DropDownList>(main, list), &DropDownList::droppedDown, this,
                [this] { model_.ComboBox_StepDivDropDown(); });
    connect(&Find<DropDownList>(main, F1::ComboBox_MotorResol), &DropDownList::droppedDown, this,
            [this] { model_.ComboBox_MotorResolDropDown(); });

    // The main window has a control of the same name. The window passed to click() decides which
    // of the two is meant.
    click(*forms_.form3, F3::btn_EncoderTest, this, [this] { model_.Form3_btn_EncoderTestClick(); });
    click(*forms_.form3, F3::JvXPButton1, this, [this] { model_.Form3_JvXPButton1Click(); });
    click(*forms_.form2, F2::btn_Close, this, [this] { model_.Form2_btn_CloseClick(); });
    click(*forms_.formProgress, FP::BtnOK, this, [this] { model_.FormProgress_BtnOKClick(); });
    // The user closed the progress window: OK, its close box or Escape.
    connect(forms_.formProgress.get(), &QDialog::finished, this, [this] { model_.FormProgress_FormClose(); });

    // Tab "Program": the program transfer and the program control; "STOP"
    // lies outside the tabs.
    click(main, F1::btn_ProgOpen, this, [this] { model_.btn_ProgOpenClick(); });
    click(main, F1::btn_SaveProg, this, [this] { model_.btn_SaveProgClick(); });
    click(main, F1::btn_SendProg, this, [this] { model_.btn_SendProgClick(); });
    click(main, F1::JvXPButton3, this, [this] { model_.JvXPButton3Click(); });
    click(main, F1::btn_MlProg, this, [this] { model_.btn_MlProgClick(); });
    click(main, F1::btn_ProgStart, this, [this] { model_.btn_ProgStartClick(); });
    click(main, F1::btn_StopProg, this, [this] { model_.btn_StopProgClick(); });
    click(main, F1::btn_ProgPause, this, [this] { model_.btn_ProgPauseClick(); });
    // The handler does not carry the name of its control, so a search for one does not lead to the
    // other.
    click(main, F1::JvXPButton4, this, [this] { model_.btn_EmergencyStopClick(); });
    connect(&Find<QComboBox>(main, F1::ComboBoxModulNumer), &QComboBox::activated, this,
            [this] { model_.ComboBoxModulNumerChange(); });

    // Tab "Funkcje": the automatic motion function.
    click(main, F1::Edit_AF_Ain, this, [this] { model_.Edit_AF_AinClick(); });
    click(main, F1::btn_MotionFunctionSet, this, [this] { model_.btn_MotionFunctionSetClick(); });
    // Settings file (menu "Konfiguracja") and context help.
    connect(&Find<QAction>(main, F1::Zapiszdopliku1), &QAction::triggered, this,
            [this] { model_.Zapiszdopliku1Click(); });
    connect(&Find<QAction>(main, F1::Odczytajzpliku1), &QAction::triggered, this,
            [this] { model_.Odczytajzpliku1Click(); });
    auto* help = new HelpFilter([this](const QString& control) { model_.HelpMouseMove(control); }, this);
    for (const texts::HelpBinding& binding : texts::HelpBindings()) {
        // Depending on the binding, help comes from the mouse over a control or from a choice in a
        // list. The filter has to be told each widget to watch, while the list needs only a
        // connection.
        if (binding.trigger == texts::HelpTrigger::MouseMove) {
            help->Watch(Find<QWidget>(main, binding.control));
        } else {
            const QString name = ToQString(binding.control);
            connect(&Find<QComboBox>(main, binding.control), &QComboBox::activated, this,
                    [this, name] { model_.HelpListClick(name); });
        }
    }
}

// Brings the windows in line with the model. It may be called as often as wanted: each step first
// compares and then acts only on a difference. The language goes first, because it puts the
// designed captions back and the rendering has to write over them.
void MainView::Changed() {
    TForm1& main = *forms_.form1;
    // One language path: the model switched, the windows and Qt's own texts
    // follow; then every text is rendered again over the designed captions.
    const bool switched = model_.Form1.language != main.CurrentLanguage();
    if (switched) forms_.SetLanguage(model_.Form1.language);
    // Windows that are hidden are drawn as well, so they are up to date when they are shown.
    for (Window window : kWindows) RenderForm(model_.FormOf(window), switched);

    for (int i = 0; i < TForm1::kStatusPanelCount; ++i) {
        QLabel& panel = main.StatusPanel(i);
        const QString& text = model_.StatusBar[size_t(i)];
        if (i == 0)
            panelCut_->Show(text);
        else if (panel.text() != text)  // the others widen for their text
            panel.setText(text);
    }
    // The values of Tab have to follow the order of the pages: a page index is cast to Tab when
    // the user switches, and back here.
    const int page = static_cast<int>(model_.ActivePage);
    if (main.PageControl1->currentIndex() != page) {
        const QSignalBlocker block(main.PageControl1);
        main.PageControl1->setCurrentIndex(page);
    }
    QTimer& timer = main.DataTimer();
    // Starting a running timer begins its interval anew. If this were done on each call, calls
    // that come faster than the interval would keep the timer from ever firing.
    if (model_.DataTimerEnabled() != timer.isActive()) {
        if (model_.DataTimerEnabled())
            timer.start(kDataTimerIntervalMs);
        else
            timer.stop();
    }
    if (model_.TransferRunning() != transferClock_.isActive()) {
        if (model_.TransferRunning()) {
            // Started together with the clock, so the first tick reports the time since this
            // moment and not the idle time since the last transfer.
            sinceTick_.start();
            transferClock_.start();
        } else {
            transferClock_.stop();
        }
    }
}

void MainView::RenderForm(Form& form, bool allTexts) {
    QWidget& window = WindowOf(form.window);
    // An empty caption means the model sets none, and the window keeps the title it has.
    if (window.windowTitle() != form.caption && !form.caption.isEmpty()) window.setWindowTitle(form.caption);
    Rendered& rendered = rendered_[form.window];
    // After the first rendering only the controls the model reached since
    // can differ from what is shown (a frame every millisecond reaches two
    // of several hundred).
    const bool first = !rendered.shownOnce;
    const bool every = allTexts || first;
    for (size_t index : rendered.order) {
        // A control beyond the end of `reached` counts as not reached. On the first rendering and
        // after a language switch the marks are ignored and every control is looked at.
        if (!every && (index >= form.reached.size() || !form.reached[index])) continue;
        if (const Control* control = form.Find(index)) RenderControl(rendered, index, *control, first, allTexts);
    }
    // Cleared once all controls are drawn. A mark cleared without a drawing would leave its change
    // unseen until the model reaches the control again.
    form.reached.assign(form.reached.size(), false);
    rendered.shownOnce = true;
}

void MainView::SetColour(QWidget& widget, uint32_t colour) {
    // The look as built is saved before the first change and never overwritten. Saved later, it
    // would hold a colour set here, and the way back to the normal look would be lost.
    if (!designedPalettes_.contains(&widget)) {
        designedPalettes_.insert(&widget, widget.palette());
        designedAutoFill_.insert(&widget, widget.autoFillBackground());
    }
    // This value asks for the built look and is not a colour to convert.
    if (colour == kColourWindow) {
        // The control's normal background, as it was built.
        widget.setPalette(designedPalettes_.value(&widget));
        widget.setAutoFillBackground(designedAutoFill_.value(&widget));
        return;
    }
    QPalette palette = widget.palette();
    const QColor background = suite::FromBgr(colour);
    // Kinds of widget fill their background from different roles, an edit from Base, a label from
    // Window and a button from Button, so all three are set.
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    widget.setPalette(palette);
    // A label does not paint its background by itself, so the palette alone would show nothing.
    widget.setAutoFillBackground(true);
}

void MainView::SetTextColour(QWidget& widget, uint32_t colour) {
    // Begins with the palette the widget has now, so a background from SetColour stays.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, suite::FromBgr(colour));
    palette.setColor(QPalette::Text, suite::FromBgr(colour));
    widget.setPalette(palette);
}

// Draws the differences between `now` and the state last shown, property by property. With `first`
// set most properties are drawn even if equal; `allTexts` repeats only the texts.
void MainView::RenderControl(Rendered& rendered, size_t index, const Control& now, bool first, bool allTexts) {
    // The first rendering draws every state the model holds, whatever the
    // widget was built with; later ones what changed since.
    Control& last = rendered.controls[index];
    if (last == now && !allTexts && !first) return;
    QObject* object = rendered.widgets[index];
    // A filter has no widget; its state is just noted as shown.
    if (object == nullptr) {
        last = now;
        return;
    }
    // Without this the widget would report the changes below as the user's. A slider at 80 that
    // gets the range 0 to 50 moves to 50 at once and would write that into the model before its
    // real value is set.
    const QSignalBlocker block(object);
    auto* widget = qobject_cast<QWidget*>(object);
    int page = -1;
    // For a page of a tab widget the text, visibility and enabling belong to its tab, so the three
    // steps below go to `tabs`. The other properties stay with the object itself.
    QTabWidget* tabs = widget ? TabsOf(*widget, &page) : nullptr;

    // After a language switch a text is written even if the model's did not change, since the
    // designed caption has replaced it on screen. An empty one is left out then, so that the
    // designed caption stays.
    if (first || last.text != now.text || (allTexts && !now.text.isEmpty())) {
        if (tabs)
            tabs->setTabText(page, now.text);
        else if (CutToFit* cut = cutLabels_.value(object))
            cut->Show(now.text);
        else
            SetText(*object, now.text);
    }
    // A plain widget is judged by isHidden() and not by isVisible(): a control on a page that is
    // not in front is invisible without having been hidden.
    if (first || last.visible != now.visible) {
        if (tabs)
            tabs->setTabVisible(page, now.visible);
        else if (auto* menu = qobject_cast<QMenu*>(object))  // shown as its entry in the menu bar
            menu->menuAction()->setVisible(now.visible);
        else if (widget && widget->isHidden() == now.visible)
            widget->setVisible(now.visible);
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setVisible(now.visible);
    }
    if (first || last.enabled != now.enabled) {
        if (tabs)
            tabs->setTabEnabled(page, now.enabled);
        else if (widget)
            widget->setEnabled(now.enabled);
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setEnabled(now.enabled);
    }
    if (first || last.checked != now.checked) SetChecked(*object, now.checked);
    if (auto* list = qobject_cast<QComboBox*>(object)) {
        // New entries and the index go together, as filling the list changes the selection. The
        // second branch handles a new index over the same entries.
        if (first || last.items != now.items)
            SetItems(*list, now.items, now.index);
        else if (last.index != now.index && list->currentIndex() != now.index)
            list->setCurrentIndex(now.index);
    }
    if (first || last.minimum != now.minimum || last.maximum != now.maximum || last.value != now.value) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(object)) {
            // The range has to come before the value, which Qt limits to the range in force. Going
            // from 0..10 to 0..100 with the value 50, the other order would stop at 10. The
            // progress bar below needs the same order.
            slider->setRange(now.minimum, now.maximum);
            slider->setValue(now.value);
        } else if (auto* bar = qobject_cast<QProgressBar*>(object)) {
            bar->setRange(now.minimum, now.maximum);
            bar->setValue(now.value);
        }
    }
    // From here on `first` plays no part: a property still at its default leaves the widget as it
    // was built. A negative number clears the picture.
    if (last.picture != now.picture)
        if (auto* label = qobject_cast<QLabel*>(object))
            label->setPixmap(now.picture >= 0 ? ProfilePicture(now.picture, label->size()) : QPixmap());
    if (last.cells != now.cells)
        if (auto* grid = qobject_cast<QTableWidget*>(object)) {
            // The key holds the column first, while the grid's calls take the row first. A cell
            // the model does not name keeps its text.
            for (const auto& [cell, text] : now.cells) {
                const auto [column, row] = cell;
                QTableWidgetItem* item = grid->item(row, column);
                // Cells start without an item. The grid owns the new one once it is set.
                if (item == nullptr) grid->setItem(row, column, item = new QTableWidgetItem);
                if (item->text() != text) item->setText(text);
            }
            // Once after all texts, since the widths depend on every cell.
            FitValueColumns(*grid);
        }
    if (last.lines != now.lines || last.lineCount != now.lineCount)
        if (auto* memo = qobject_cast<suite::LineListView*>(object)) ShowMemoLines(*memo, now);
    if (last.colour != now.colour && widget) SetColour(*widget, now.colour);
    if (last.textColour != now.textColour && widget) SetTextColour(*widget, now.textColour);
    // Noted last, because each comparison above needs the old state.
    last = now;
}

void MainView::ShowMessage(MessageIcon icon, const QString& caption, const QString& text) {
    dialogs_.Message(forms_.form1.get(), suite::BoxIcon(icon), caption, text, QMessageBox::Ok);
}

// Anything but OK counts as a refusal.
bool MainView::AskOkCancel(const QString& caption, const QString& text) {
    return dialogs_.Message(forms_.form1.get(), QMessageBox::Question, caption, text,
                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void MainView::ShowNotice(MessageIcon icon, const QString& caption, const QString& text) {
    // The same path as ShowNoticeThen, with nothing to run afterwards.
    suite::ShowMessageThen(dialogs_, forms_.form1.get(), suite::BoxIcon(icon), caption, text, {});
}

void MainView::ShowNoticeThen(MessageIcon icon, const QString& caption, const QString& text,
                              std::function<void()> afterwards) {
    suite::ShowMessageThen(dialogs_, forms_.form1.get(), suite::BoxIcon(icon), caption, text, std::move(afterwards));
}

void MainView::ShowModal(Window window) { Show(window, Qt::ApplicationModal); }

void MainView::ShowModeless(Window window) { Show(window, Qt::NonModal); }

// Shows one of the small windows with the wanted modality and returns at once, even for a modal
// one: the caller's next lines run while the window is still open. The main window is not handled
// here.
void MainView::Show(Window window, Qt::WindowModality modality) {
    if (window == Window::Main) return;
    QWidget& form = WindowOf(window);
    // The modality of a shown window takes effect only when it is shown
    // again.
    if (form.windowModality() != modality) {
        // Only done when the modality differs, so a window already open in the right way does not
        // flicker.
        form.hide();
        form.setWindowModality(modality);
    }
    // Shown without an event loop of its own.
    form.show();
    // show() does nothing for a window already visible, so this is what asks for the focus in that
    // case.
    form.activateWindow();
}

QString MainView::OpenFileName(const QString& filter, const QString& folder, const QString& proposed) {
    // Folder and name are joined to the path the dialog starts with: "/home/u" and "a.kqp" give
    // "/home/u/a.kqp". A proposed name that is already absolute is used as it is.
    return dialogs_.OpenFileName(forms_.form1.get(), QString(), QtFilter(filter), QDir(folder).filePath(proposed));
}

QString MainView::SaveFileName(const QString& filter) {
    // No suffix of the dialog's own: the model adds ".kqp" by its rule.
    return dialogs_.SaveFileName(forms_.form1.get(), QString(), QtFilter(filter), QString());
}

bool MainView::AskWarningOkCancel(const QString& caption, const QString& text) {
    return dialogs_.Message(forms_.form1.get(), QMessageBox::Warning, caption, text,
                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool MainView::AskYesNo(const QString& caption, const QString& text) {
    return dialogs_.Message(forms_.form1.get(), QMessageBox::Question, caption, text,
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainView::Beep() { QApplication::beep(); }

bool MainView::StartDetached(const std::filesystem::path& program) {
    // The program itself, no shell and no arguments, its path as bytes.
    return process::StartDetached(program);
}

void MainView::CloseWindow(Window window) {
    // Hiding a QDialog does not send its finished signal, so a progress window closed by the model
    // is not reported back as closed by the user.
    if (window != Window::Main) WindowOf(window).hide();
}

}  // namespace tqv
