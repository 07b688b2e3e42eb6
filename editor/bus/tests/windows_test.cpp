// The transmission preview and the address dialog.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "adres.h"
#include "bus/frame.h"
#include "podglad.h"
#include "widgets/line_list_view.h"

namespace {
// Every line of a list, as copying them all gives them.
QString Text(const suite::LineListView* list) { return list->RowsText(0, list->model()->rowCount() - 1); }

// Reads the colour through the model's foreground role, as a view does. A line without a colour
// gives an invalid QColor, which equals none of the expected ones.
QColor LineColour(const suite::LineListView* list, int line) {
    return list->model()->index(line, 0).data(Qt::ForegroundRole).value<QColor>();
}
}  // namespace

// Qt Test runs each private slot as a test of its own. Each slot builds its own window, so no
// lines, counts or check boxes carry over from one to the next.
class BusWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Frames and notes share one list, so the test mixes them and checks that they keep the order
    // of the calls and that each kind has its own colour.
    void PreviewLinesAndColours() {
        TFPodglad p;
        QCOMPARE(p.windowTitle(), QString("Podgląd transmisji"));
        // The start texts: the received count with two blanks, as the sent one.
        QCOMPARE(p.TXlen->text(), QString("Wysłano ramek:  0"));
        QCOMPARE(p.RXlen->text(), QString("Odebrano ramek:  0"));
        // This frame has no data bytes. In the expected text that leaves five blanks before the
        // last two bytes, where the received frame below shows its single byte 05 between two gaps
        // of three.
        const bus::Bytes sent = bus::BuildFrame(3, bus::FnScan, {});
        p.ShowFrame(1, sent);
        p.AddNote("Timeout: wysyłanie danych do  - 1");
        p.ShowFrame(1, sent);
        const uint8_t rx[] = {0xFF, 0xFF, 0xFF, 0x02, 0x09, 0x07, 0x05, 0x03, 0x14};
        p.ShowFrame(0, rx);
        p.ShowFrame(2, rx);  // no such direction: nothing
        // Four lines for five calls, since direction 2 adds none. Each frame line ends with a
        // blank, which is part of the expected text; the note has none.
        QCOMPARE(Text(p.RichEditRS), QString("FF FF FF 03 08 00     03 08 \n"
                                             "Timeout: wysyłanie danych do  - 1\n"
                                             "FF FF FF 03 08 00     03 08 \n"
                                             "FF FF FF 02 09 07   05   03 14 "));
        QCOMPARE(LineColour(p.RichEditRS, 0), TFPodglad::kSentColour);
        QCOMPARE(LineColour(p.RichEditRS, 1), TFPodglad::kNoteColour);
        QCOMPARE(LineColour(p.RichEditRS, 3), TFPodglad::kReceivedColour);
    }

    // A record frame is wider than the list; the lines after it must still
    // show from their first byte (the preamble), the newest line in view.
    // Scrolled up and right to the checksums, new frames move neither.
    void LongFrameLeavesTheListAtTheLineStartOrWhereTheUserScrolled() {
        // The window has to be really shown here, because the scroll ranges and the delayed
        // refresh under test depend on a laid-out, painted list.
        TFPodglad p;
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const uint8_t data[15] = {1, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Sixty lines are more than the list can show at once, so there is something to scroll
        // vertically. The short frame comes second in each pair, so a wide line is always followed
        // by a narrow one.
        for (int i = 0; i < 30; ++i) {
            p.ShowFrame(1, bus::BuildFrame(1, bus::FnProgramRecord, data));
            p.ShowFrame(0, bus::BuildFrame(1, bus::FnProgramRecord, {}));
        }
        QTRY_VERIFY(!p.RichEditRS->RefreshPending());                 // shown at the screen's next refresh
        QVERIFY(p.RichEditRS->horizontalScrollBar()->maximum() > 0);  // the record lines are wider
        QCOMPARE(p.RichEditRS->horizontalScrollBar()->value(), 0);
        QCOMPARE(p.RichEditRS->verticalScrollBar()->value(), p.RichEditRS->verticalScrollBar()->maximum());

        QScrollBar& across = *p.RichEditRS->horizontalScrollBar();
        QScrollBar& down = *p.RichEditRS->verticalScrollBar();
        // Takes the user's place: fully right and halfway up, away from the bottom where the list
        // would follow new lines.
        across.setValue(across.maximum());
        down.setValue(down.maximum() / 2);
        // The positions are read back from the bars rather than assumed, and then compared after
        // ten more wide lines.
        const int checksums = across.value(), place = down.value();
        for (int i = 0; i < 10; ++i) p.ShowFrame(1, bus::BuildFrame(1, bus::FnProgramRecord, data));
        // Without this wait the comparison could pass before the list had dealt with the new lines
        // at all.
        QTRY_VERIFY(!p.RichEditRS->RefreshPending());
        QCOMPARE(across.value(), checksums);
        QCOMPARE(down.value(), place);
    }

    // The check boxes filter only the lines. With TX off the sent frame is dropped, yet the sent
    // count still reaches its label; RX stays on, so the received frame is the only line in the
    // list.
    void UncheckedBoxStopsLinesNotCounts() {
        TFPodglad p;
        const bus::Bytes f = bus::BuildFrame(1, bus::FnScan, {});
        p.TXenable->setChecked(false);
        p.FrameIfEnabled(1, f);
        p.SetTxCount(7);
        p.FrameIfEnabled(0, f);
        QCOMPARE(Text(p.RichEditRS), QString::fromStdString(bus::PreviewLine(f)));
        QCOMPARE(p.TXlen->text(), QString("Wysłano ramek:  7"));
    }

    // The button empties both lists but leaves the count labels, which change only through their
    // setters.
    void ClearKeepsCounters() {
        TFPodglad p;
        p.SetRxCount(4);
        p.ShowFrame(0, bus::BuildFrame(1, bus::FnScan, {}));
        p.AddModuleMessage("Wiadomość: <b>x</b>");
        // The tags must come out as typed: a module's message is shown as plain text, not as
        // markup.
        QCOMPARE(Text(p.RichEditKom), QString("Wiadomość: <b>x</b>"));
        p.BitBtn1->click();
        // With no rows, Text asks for rows 0 to -1, and that range has to give an empty string.
        QVERIFY(Text(p.RichEditRS).isEmpty());
        QVERIFY(Text(p.RichEditKom).isEmpty());
        // SetRxCount writes one blank after the colon, while the start text has two.
        QCOMPARE(p.RXlen->text(), QString("Odebrano ramek: 4"));
    }

    void AddressDialog() {
        TFAdres a;
        QCOMPARE(a.windowTitle(), QString("Zmiana adresu"));
        QStringList errors;
        // Replaces the default message box, which is modal and would hold the test until someone
        // closed it.
        a.ShowError = [&](const QString& c, const QString& t) { errors << c + "|" + t; };
        QSignalSpy spy(&a, &TFAdres::changeRequested);
        a.show();
        // The lists hold 0 to 15 in order, so the index is also the address. Equal addresses must
        // give the error, no signal and a dialog that stays open for correction.
        a.old_adr->setCurrentIndex(3);
        a.new_adr->setCurrentIndex(3);
        a.OkButton->click();
        QCOMPARE(errors, QStringList{"Nadawanie adresu|Adresy nie mogą być równe"});
        QCOMPARE(spy.count(), 0);
        QVERIFY(a.isVisible());
        // With 3 and 5 the dialog closes and emits once, the old address first.
        a.new_adr->setCurrentIndex(5);
        a.OkButton->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
        QCOMPARE(spy.at(0).at(1).toInt(), 5);
        QVERIFY(!a.isVisible());
        a.show();
        a.CanelButton->click();
        QVERIFY(!a.isVisible());
        // Still 1 from the confirmed change: cancelling hides the dialog without a signal.
        QCOMPARE(spy.count(), 1);
    }
};

// Creates the QApplication that widgets need before any test runs. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BusWindowsTest)
#include "windows_test.moc"
