// The shared boxes: boxes that do not wait report when they close (real and
// scripted), and Qt's own texts follow the language switch; what the pure
// layers hand the windows (UTF-8 views, message kinds, colours) reaches Qt unchanged;
// long line lists and paced windows paint only what is needed.
#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTranslator>
#include <QtTest>
#include <memory>

#include "qtcore/utf8.h"
#include "widgets/bgr_colour.h"
#include "widgets/dialogs.h"
#include "widgets/held_timers.h"
#include "widgets/line_list_view.h"
#include "widgets/paint_pacer.h"
#include "widgets/qt_translation.h"
#include "widgets/scripted_dialogs.h"

using suite::ScriptedDialogs;

namespace {

struct Closed {
    int calls = 0;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    suite::BoxClosed Callback() {
        return [this](QMessageBox::StandardButton b) {
            ++calls;
            button = b;
        };
    }
};

QMessageBox* OnlyBox(QWidget& owner) {
    const auto boxes = owner.findChildren<QMessageBox*>();
    return boxes.size() == 1 ? boxes[0] : nullptr;
}

// The standard buttons' texts of a new box, without their mnemonics.
QStringList ButtonTexts() {
    QMessageBox box(QMessageBox::Question, "x", "y", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList out;
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) out << box.button(b)->text().remove('&');
    return out;
}

// Lines "line N" (then `tail`) that count how often a view asks for their
// text.
class CountingLines : public QAbstractListModel {
public:
    void Add(int n) {
        beginInsertRows({}, rows, rows + n - 1);
        rows += n;
        endInsertRows();
    }
    void Clear() {
        beginResetModel();
        rows = 0;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        ++asked;
        return QStringLiteral("line %1").arg(index.row()) + tail;
    }
    int rows = 0;
    QString tail;
    mutable int asked = 0;
};

// A shown list of 200 lines, each wider than the list, with every row on
// screen: the view at the newest line, from the lines' first character.
struct WideLines {
    WideLines() {
        lines.tail = QString(60, QLatin1Char('x'));
        lines.Add(200);
        view.setModel(&lines);
        view.resize(200, 120);
        view.show();
    }
    // Adds `n` lines and waits for the screen's refresh to show them.
    bool Add(int n) {
        lines.Add(n);
        return QTest::qWaitFor([this] { return !view.RefreshPending(); });
    }
    int Newest() const { return lines.rows - 1; }
    QScrollBar& Vertical() { return *view.verticalScrollBar(); }
    QScrollBar& Horizontal() { return *view.horizontalScrollBar(); }

    CountingLines lines;
    suite::LineListView view;
};

// Counts the paints of a widget.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) area += r.width() * r.height();
        }
        return false;
    }
    int paints = 0;
    int area = 0;  // pixels the last paint covered
};

}  // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void boxThatDoesNotWaitReportsTheButtonOnClose() {
        QWidget owner;
        owner.show();
        suite::QtDialogs qt;
        Closed pressed, escaped;
        qt.OpenMessage(&owner, QMessageBox::Question, "Ustawienia", "Zapisać?", QMessageBox::Yes | QMessageBox::No,
                       pressed.Callback());
        // The call came back with the box open and nothing reported.
        QMessageBox* box = OnlyBox(owner);
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(pressed.calls, 0);
        box->button(QMessageBox::Yes)->click();
        QCOMPARE(pressed.calls, 0);  // reported from the event loop
        QCoreApplication::processEvents();
        QCOMPARE(pressed.calls, 1);
        QCOMPARE(pressed.button, QMessageBox::Yes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(owner.findChildren<QMessageBox*>().isEmpty());

        // Closed without a button: the escape button, as a box that waits says.
        qt.OpenMessage(&owner, QMessageBox::Question, "Ustawienia", "Zapisać?", QMessageBox::Yes | QMessageBox::No,
                       escaped.Callback());
        box = OnlyBox(owner);
        QVERIFY(box);
        QVERIFY(box->close());
        QCoreApplication::processEvents();
        QCOMPARE(escaped.calls, 1);
        QCOMPARE(escaped.button, QMessageBox::No);
        QCOMPARE(pressed.calls, 1);
    }

    void boxWhoseOwnerGoesAwayReportsNothing() {
        Closed closed;
        {
            QWidget owner;
            suite::QtDialogs().OpenMessage(&owner, QMessageBox::Information, "a", "b", QMessageBox::Ok,
                                           closed.Callback());
        }
        QCoreApplication::processEvents();
        QCOMPARE(closed.calls, 0);
    }

    void scriptedBoxesStayOpenUntilTheTestClosesThem() {
        ScriptedDialogs dialogs;
        int afterFirst = 0;
        Closed second;
        suite::ShowMessageThen(dialogs, nullptr, QMessageBox::Information, "Ustawienia", "Parametry zapisane",
                               [&] { ++afterFirst; });
        dialogs.OpenMessage(nullptr, QMessageBox::Warning, "Konfiguracja", "Zapisano",
                            QMessageBox::Ok | QMessageBox::Cancel, second.Callback());
        QCOMPARE(dialogs.OpenBoxes.size(), std::size_t(2));
        QCOMPARE(dialogs.Log.size(), 2);
        QCOMPARE(dialogs.Log[0].Kind, QString("async"));
        QCOMPARE(dialogs.Log[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(dialogs.OpenBoxes.front().Box.Text, QString("Parametry zapisane"));
        QCOMPARE(afterFirst, 0);

        // Oldest first; each box's own follow-up, once.
        QVERIFY(dialogs.CloseBox());
        QCOMPARE(afterFirst, 1);
        QCOMPARE(second.calls, 0);
        QVERIFY(dialogs.CloseBox(QMessageBox::Cancel));
        QCOMPARE(second.button, QMessageBox::Cancel);
        QVERIFY(!dialogs.CloseBox());
        QCOMPARE(afterFirst, 1);
        QCOMPARE(second.calls, 1);
    }

    void qtTextsFollowTheLanguageSwitch() {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(QDir(folder).filePath("qtbase_pl.qm")))
            QSKIP(
                qPrintable("no qtbase_pl.qm in " + folder + " (scripts/install-deps installs qt6-translations-l10n)"));
        auto& app = *QCoreApplication::instance();
        const QStringList polish{"Tak", "Nie", "Anuluj"}, english{"Yes", "No", "Cancel"};
        QVERIFY(suite::InstallQtTranslator(app, "pl"));
        QCOMPARE(ButtonTexts(), polish);
        QVERIFY(!suite::InstallQtTranslator(app, "en"));
        QCOMPARE(ButtonTexts(), english);
        QVERIFY(suite::InstallQtTranslator(app, "pl"));
        QVERIFY(suite::InstallQtTranslator(app, "pl"));
        QCOMPARE(app.findChildren<QTranslator*>().size(), 1);
        // A language without a file leaves English, not the last language.
        QVERIFY(!suite::InstallQtTranslator(app, "xx"));
        QCOMPARE(ButtonTexts(), english);
        QVERIFY(app.findChildren<QTranslator*>().isEmpty());
    }

    void pureLayerTextsAndKindsReachQt() {
        // A view into the middle of a text: only its own bytes, Polish
        // letters whole.
        const std::string_view line = "Błąd parametru: zła wartość";
        QCOMPARE(suite::ToQString(line.substr(0, line.find(':'))), QStringLiteral("Błąd parametru"));
        QCOMPARE(suite::ToQString({}), QString());
        QCOMPARE(suite::BoxIcon(suite::MessageIcon::Information), QMessageBox::Information);
        QCOMPARE(suite::BoxIcon(suite::MessageIcon::Warning), QMessageBox::Warning);
        QCOMPARE(suite::BoxIcon(suite::MessageIcon::Error), QMessageBox::Critical);
    }

    // The class library's $00BBGGRR: red in the low byte; the high byte of
    // its system colours is not read.
    void libraryColoursReachQtAsRgb() {
        QCOMPARE(suite::FromBgr(0x000000FF), QColor(255, 0, 0));
        QCOMPARE(suite::FromBgr(0x00FF0000), QColor(0, 0, 255));
        QCOMPARE(suite::FromBgr(0x00804020), QColor(0x20, 0x40, 0x80));
        QCOMPARE(suite::FromBgr(0xFF000005), QColor(5, 0, 0));
    }

    // A long list costs nothing per row added: new rows are painted once at
    // the screen's next refresh, with the newest in sight, and only the rows
    // in sight are drawn.
    void lineListPaintsOnlyRowsInSightOncePerRefresh() {
        CountingLines lines;
        lines.Add(100'000);
        suite::LineListView view;
        view.setModel(&lines);
        view.resize(200, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(!view.RefreshPending());
        PaintCounter counter;
        view.viewport()->installEventFilter(&counter);
        const int inSight = view.LastVisibleRow() - view.FirstVisibleRow() + 1;
        QVERIFY(inSight > 1 && inSight < 20);
        lines.asked = 0;
        {
            // The refresh ticks only once the rows are in, however slow
            // the run.
            suite::HeldTimers held([&view](const QTimer& timer) { return timer.parent() == &view; });
            for (int i = 0; i < 50; ++i) {
                lines.Add(1);
                QCoreApplication::processEvents();
            }
            QCOMPARE(counter.paints, 0);
            QVERIFY(view.RefreshPending());
        }
        QTRY_COMPARE(counter.paints, 1);
        QCOMPARE(view.LastVisibleRow(), 100'049);
        // Each new row measured once, then the rows in sight drawn.
        QVERIFY2(lines.asked <= 50 + inSight + 1, qPrintable(QString::number(lines.asked)));
        // One more row: what is on screen moves up, the new row is painted
        // (and the row under the mouse pointer, which changed); the scroll
        // bar, its slider as short as it gets and at the end, stays as it is.
        PaintCounter bar;
        view.verticalScrollBar()->installEventFilter(&bar);
        lines.Add(1);
        QTRY_COMPARE(counter.paints, 2);
        QCOMPARE(view.LastVisibleRow(), 100'050);
        const int row = view.viewport()->width() * view.RowHeight();
        QVERIFY2(counter.area <= 3 * row, qPrintable(QString::number(counter.area / double(row))));
        QCOMPARE(bar.paints, 0);
    }

    // As a terminal: at the end the newest line is followed; scrolled up,
    // new lines move nothing, so older lines and a selected one stay in
    // sight; new lines never scroll sideways; emptied, the view is at the end.
    void lineListFollowsOnlyAtTheEndAndNeverSideways() {
        WideLines w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(!w.view.RefreshPending());
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());
        QCOMPARE(w.Horizontal().value(), 0);
        QVERIFY(w.Horizontal().maximum() > 40);  // the lines are wider

        // At the end, scrolled right (to read the ends of the lines).
        w.Horizontal().setValue(40);
        QVERIFY(w.Add(5));
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());
        QCOMPARE(w.Vertical().value(), w.Vertical().maximum());
        QCOMPARE(w.Horizontal().value(), 40);

        // Scrolled up, a row selected: neither position moves.
        w.Vertical().setValue(w.Vertical().maximum() / 2);
        const int top = w.Vertical().value();
        const int selected = w.view.FirstVisibleRow() + 1;
        QTest::mouseClick(w.view.viewport(), Qt::LeftButton, {}, w.view.visualRect(w.lines.index(selected)).center());
        QCOMPARE(w.view.selectionModel()->selectedRows(), QModelIndexList{w.lines.index(selected)});
        QVERIFY(w.Add(50));
        QCOMPARE(w.Vertical().value(), top);
        QCOMPARE(w.Horizontal().value(), 40);
        QVERIFY(w.view.FirstVisibleRow() <= selected && selected <= w.view.LastVisibleRow());
        QVERIFY(w.view.LastVisibleRow() < w.Newest());
        // The new rows are there to scroll to.
        w.Vertical().setValue(w.Vertical().maximum());
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());

        // Emptied while scrolled up: at the end again, following.
        w.Vertical().setValue(0);
        w.lines.Clear();
        QVERIFY(w.Add(100));
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());
        QVERIFY(w.Add(3));
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());
    }

    // Ctrl+End goes to the newest line and following starts again, even
    // when the current row is the last already; Ctrl+Home goes to the first
    // and new lines leave it there. Neither touches the selection.
    void lineListCtrlEndFollowsAgainCtrlHomeGoesToTheFirst() {
        WideLines w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(!w.view.RefreshPending());
        QTest::keyClick(&w.view, Qt::Key_End);  // the last row current and selected
        QCOMPARE(w.view.currentIndex().row(), w.Newest());
        w.Horizontal().setValue(40);
        w.Vertical().setValue(0);
        QTest::keyClick(&w.view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.Vertical().value(), w.Vertical().maximum());
        QCOMPARE(w.Horizontal().value(), 40);
        QVERIFY(w.Add(20));
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());

        // Rows not shown yet are the newest line too.
        w.Vertical().setValue(0);
        w.lines.Add(7);
        QVERIFY(w.view.RefreshPending());
        QTest::keyClick(&w.view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.view.LastVisibleRow(), w.Newest());
        QCOMPARE(w.view.currentIndex().row(), w.Newest());

        QTest::keyClick(&w.view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w.Vertical().value(), 0);
        QCOMPARE(w.view.currentIndex().row(), 0);
        QVERIFY(w.Add(20));
        QCOMPARE(w.Vertical().value(), 0);
        QCOMPARE(w.Horizontal().value(), 40);
        QCOMPARE(w.view.selectionModel()->selectedRows(), QModelIndexList{w.lines.index(199)});
    }

    // Copying gives the selected rows' text in their order.
    void lineListCopiesTheSelectedRows() {
        CountingLines lines;
        lines.Add(5);
        suite::LineListView view;
        view.setModel(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(!view.RefreshPending());
        const int h = view.RowHeight();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 3 * h + h / 2));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 1 * h + h / 2));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line 1\nline 2\nline 3"));
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), view.RowsText(0, 4));
        QCOMPARE(view.RowsText(0, 4).count('\n'), 4);
    }

    // A window whose text changes every moment paints at once, then at most
    // once per refresh: the changes in between are held back and painted
    // together, the last text included.
    void pacedWindowPaintsOncePerRefresh() {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("0"), &window);
        label->resize(100, 20);
        auto* pacer = new suite::PaintPacer(window);
        int64_t now = 0;
        pacer->SetClock([&now] { return now; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!pacer->Pending());
        // Its timer ticks only where the test lets it.
        suite::HeldTimers held([pacer](const QTimer& timer) { return timer.parent() == pacer; });
        PaintCounter counter;
        label->installEventFilter(&counter);
        now = 1000;
        for (int i = 1; i <= 20; ++i) {
            label->setText(QString::number(i));
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 1);  // the first change, at once
        QVERIFY(pacer->Pending());
        QCOMPARE(pacer->DueAt(), 1000 + pacer->Interval());
        now = pacer->DueAt();
        held.Release();
        QTRY_COMPARE(counter.paints, 2);  // the timer, once the refresh is due
        QVERIFY(!pacer->Pending());
        held.Hold();

        // Outside the time it is asked to pace (a compile painting its
        // progress inside one step), every change paints at once.
        bool pacing = false;
        pacer->PaceOnlyWhile([&pacing] { return pacing; });
        for (int i = 21; i <= 25; ++i) {
            label->setText(QString::number(i));
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 7);
        QVERIFY(!pacer->Pending());
        pacing = true;
        now += pacer->Interval();
        for (int i = 26; i <= 30; ++i) {
            label->setText(QString::number(i));
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 8);
        QVERIFY(pacer->Pending());
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
