// Fenwoll's windows on the offscreen platform with simulated devices.
#include "fenwoll_sim.h"
#include "image_fixture.h"
#include "info.h"
#include "main.h"
#include "widgets/held_timers.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <optional>

using SimBackend = fenwoll::sim::FenwollSim;

namespace {

// Pump() runs on every turn, and Idle() is asked only when nothing was delivered. The call after
// the loop handles events that the last delivery has posted. The turn limit keeps an endless
// exchange from hanging the test.
void Drive(SimBackend& sim) {
    for (int turn = 0; turn < 100000 && (sim.Pump() > 0 || !sim.Idle()); ++turn) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The window over one bootloader with these faults, scanned, with a firmware
// file behind its open dialog.
struct BootRig {
    explicit BootRig(const fenwoll::sim::BootloaderFaults& faults) {
        sim.autoDeliver = false;
        sim.AddBootloader(faults);
        fenwoll::testing::WriteFile(file, fenwoll::testing::MakeImage(1024));
        form.emplace(sim);
        // Stands in for the file dialog, which would block the test. It captures this rig, so the
        // rig must stay where it was built.
        form->OpenDialogFirmware = [this] { return file; };
        Drive(sim);
    }
    // The file has to be opened first, as the start button is disabled until then. Drive()
    // delivers every reply that the faults allow.
    void OpenAndStart() {
        QTest::mouseClick(form->Btn_OpenFile, Qt::LeftButton);
        QTest::mouseClick(form->Btn_StartUpdate, Qt::LeftButton);
        Drive(sim);
    }
    SimBackend sim;
    QTemporaryDir dir;
    QString file = dir.filePath("fw.bin");
    // Declared last, so the window goes before the simulator and the folder it uses. It is
    // optional because the bootloader and the file must exist before the window is built.
    std::optional<TForm1> form;
};

}  // namespace

// Drives the real widgets by mouse clicks and reads back texts, colours and flags. Each test
// builds its own simulator and window, so no state passes between them; Qt Test runs
// initTestCase() once before the others.
class WindowTest : public QObject {
    Q_OBJECT

private:
    // The window's reply clock: a test gives its ticks by hand
    // (Model().Tick()), so a slow Drive() adds no real time to a transfer.
    suite::HeldTimers replyClock_{[](const QTimer& timer) { return timer.objectName() == QLatin1String("replyClock"); }};

    // The role picks the part: Base is the background of the status field, Text the writing in the
    // log.
    static QColor TextColour(QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void StartsNarrowWithInstructionsAndLinkDisplay() {
        SimBackend sim;
        sim.autoDeliver = false;
        TForm1 form(sim);
        QCOMPARE(form.windowTitle(), QStringLiteral("Vantrel Firmware Updater v1.023   (VANTREL Fenwoll)"));
        QCOMPARE(form.width() + 16, 429);
        QVERIFY(form.GroupBoxMaster->isHidden());
        // Nothing has been scanned yet, so this is the window's initial text. The scan result
        // replaces it after Drive() below.
        QCOMPARE(form.Edit_BootStatus->text(), QStringLiteral("Tryb Boot nieaktywny"));
        const QStringList lines = form.MemoProg->toPlainText().split('\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0],
                 QStringLiteral("By przelaczyc urządzenie w tryb bootloadera nalezy wcisnac przycisk \"Tryb Boot\"."));
        QCOMPARE(lines[6], QStringLiteral("3) Trzymając wcisnięte klawisze włączy zasilanie urządzenia"));
        QVERIFY(!form.btn_SetBootMode->isEnabled());
        QVERIFY(!form.Btn_StartUpdate->isEnabled());

        Drive(sim);  // the first device-change notice after start
        QCOMPARE(form.Edit_BootStatus->text(), QStringLiteral("Brak urządzenia"));
        QCOMPARE(TextColour(form.Edit_BootStatus, QPalette::Base), QColor(0xFD, 0x7C, 0x66));
    }

    void BuilderPanelControlsExist() {
        SimBackend sim;
        sim.autoDeliver = false;
        TForm1 form(sim);
        for (const char* name : {"RadioButton_Page1024", "RadioButton_Page2048", "ComboBox_FlashSize", "CheckBox_XTEA",
                                 "CheckBox2_InfoPage", "Edit_InfoPageName", "Edit_OtherInfo", "Edit_InfoPageVersion",
                                 "Label_ProcType", "MemoGenFile", "Button_OpenAndConvert", "GroupBox_INFO"})
            QVERIFY2(form.GroupBoxMaster->findChild<QWidget*>(name), name);
        QCOMPARE(form.GroupBoxMaster->title(), QStringLiteral("MASTER MODE -  generowanie pliku firmware *.bin"));
    }

    // Follows one update from the known device to the closed window and checks at each stage which
    // controls can be used.
    void UploadLocksTheWindowUntilTheEnd() {
        SimBackend sim;
        sim.autoDeliver = false;
        sim.AddKnownDevice("BQS71");
        QTemporaryDir dir;
        const QString file = dir.filePath("fw.bin");
        fenwoll::testing::WriteFile(file, fenwoll::testing::MakeImage(3000));
        TForm1 form(sim);
        form.OpenDialogFirmware = [&] { return file; };
        // The window has to be shown, because the checks below tell a refused close from a real
        // one by its visibility.
        form.show();
        Drive(sim);
        QCOMPARE(form.Edit_BootStatus->text(), QStringLiteral("Znaleziono urzadzenie: BQS71"));
        QCOMPARE(TextColour(form.Edit_BootStatus, QPalette::Base), QColor(0x00, 0xA5, 0xFF));
        QVERIFY(form.btn_SetBootMode->isEnabled());

        QTest::mouseClick(form.btn_SetBootMode, Qt::LeftButton);
        Drive(sim);
        QCOMPARE(form.Edit_BootStatus->text(), QStringLiteral("Tryb Boot aktywny"));
        QCOMPARE(TextColour(form.Edit_BootStatus, QPalette::Base), QColor(0xA5, 0xFF, 0x00));
        QVERIFY(form.StatusBar_LedBootMode->IsOn());
        QVERIFY(!form.btn_SetBootMode->isEnabled());
        QVERIFY(!form.Btn_StartUpdate->isEnabled());

        QTest::mouseClick(form.Btn_OpenFile, Qt::LeftButton);
        QVERIFY(form.Btn_StartUpdate->isEnabled());
        // The information page and 3,000 bytes of firmware make 4,024 bytes, or 126 blocks of 32.
        QCOMPARE(form.ProgressBar->maximum(), 126);
        QVERIFY(form.MemoProg->toPlainText().endsWith(
            QStringLiteral("Wcisnij przycisk Aktualizuj by rozpocząc aktualizację.")));

        QTest::mouseClick(form.Btn_StartUpdate, Qt::LeftButton);
        // The click has sent the first block, but its reply is still queued, so the waiting text
        // can be seen.
        QCOMPARE(form.MemoProg->toPlainText(), QStringLiteral("Czekaj..."));
        QVERIFY(!form.Btn_StartUpdate->isEnabled());
        QVERIFY(!form.Btn_OpenFile->isEnabled());
        QVERIFY(!form.Btn_Close->isEnabled());
        QVERIFY(!form.Button_OpenAndConvert->isEnabled());
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        // close() returns false when the window refuses the close event. Closing now would cut off
        // a running transfer.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());

        // Pump() instead of Drive() stops the upload after 32 acknowledgements, so the window can
        // be checked midway.
        sim.Pump(32);
        QCOMPARE(form.MemoProg->toPlainText(), QStringLiteral("Zapisano: 1KB   (Postęp: 25%)"));
        QCOMPARE(form.ProgressBar->value(), 32);

        Drive(sim);
        QVERIFY(form.MemoProg->toPlainText().endsWith(QStringLiteral("\nAktualizacja zakończona")));
        QCOMPARE(TextColour(form.MemoProg, QPalette::Text), QColor(Qt::black));
        QCOMPARE(form.ProgressBar->value(), 0);
        QVERIFY(form.Btn_OpenFile->isEnabled());
        QVERIFY(form.Btn_Close->isEnabled());
        QVERIFY(form.Button_OpenAndConvert->isEnabled());
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));  // stays removed
        // The window's own button still closes it although the close box is gone.
        QTest::mouseClick(form.Btn_Close, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

    // The error comes in reply to the finish command, so all blocks have been written and a
    // progress line stands above the message.
    void ErrorTurnsTheLogRed() {
        BootRig rig({.finishError = 3});
        TForm1& form = *rig.form;
        rig.OpenAndStart();
        QVERIFY(form.MemoProg->toPlainText().endsWith(QStringLiteral("\nNiezgodna wersja sprzętowa")));
        QCOMPARE(TextColour(form.MemoProg, QPalette::Text), QColor(0xFD, 0x7C, 0x66));
        QVERIFY(form.Btn_Close->isEnabled());

        // A cancelled dialog sets the log back to black and adds nothing.
        form.OpenDialogFirmware = [] { return QString(); };
        const QString before = form.MemoProg->toPlainText();
        QTest::mouseClick(form.Btn_OpenFile, Qt::LeftButton);
        QCOMPARE(form.MemoProg->toPlainText(), before);
        QCOMPARE(TextColour(form.MemoProg, QPalette::Text), QColor(Qt::black));
    }

    void SilentDeviceTimesOutAndTheWindowCloses() {
        BootRig rig({.silentFromBlock = 2});
        TForm1& form = *rig.form;
        form.show();
        // The same object name is used by replyClock_ to hold this timer, so it can be active
        // without ticking by itself.
        auto* clock = form.findChild<QTimer*>("replyClock");
        QVERIFY(clock && !clock->isActive());
        rig.OpenAndStart();
        // The clock runs only while a reply is awaited: it was inactive before the upload and must
        // stop again with the timeout.
        QVERIFY(clock->isActive());
        QVERIFY(!form.close());
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));

        form.Model().Tick(0);  // the first tick after the last write
        form.Model().Tick(fenwoll::kReplyTimeoutMs);
        QVERIFY(!clock->isActive());
        QVERIFY(form.MemoProg->toPlainText().endsWith(QStringLiteral("\nUrządzenie nie odpowiada")));
        QCOMPARE(TextColour(form.MemoProg, QPalette::Text), QColor(0xFD, 0x7C, 0x66));
        QCOMPARE(form.ProgressBar->value(), 0);
        QVERIFY(form.Btn_OpenFile->isEnabled());
        QVERIFY(form.Btn_Close->isEnabled());
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        // Qt hides a top-level window when its flags change, so bringing back the close box must
        // be followed by showing the window again.
        QVERIFY(form.isVisible());
        QVERIFY(form.close());
    }

    void InformationWindowListsTwelveDevices() {
        TForm2 info;
        QCOMPARE(info.windowTitle(), QStringLiteral("Bootloader USB VANTREL- informacje"));
        const QStringList lines = info.MemoInfo->toPlainText().split('\n');
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines[3], QStringLiteral("Aktualna wersja obsługuje następujące urządzenia: "));
        QCOMPARE(lines.mid(4), QStringList({"RX740A", "RX740E", "RX740T", "RX740M", "PJ-RH4", "PJ-KV4", "PJ-VOH4",
                                            "KQA-TQV", "TQV962", "BQH7W", "BQS71", "BQEK71W"}));
        // The updater does accept PJ-WUHR as a known device, so this text and the device table are
        // separate lists and have to be changed separately.
        QVERIFY(!lines.contains("PJ-WUHR"));
        QVERIFY(!info.MemoInfo->isReadOnly());
    }

    void InformationWindowOpensAtTheTop() {
        TForm2 info;
        info.show();
        // Scroll position and cursor rectangles depend on the final layout, so they are read after
        // the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        QCOMPARE(info.MemoInfo->verticalScrollBar()->value(), 0);
        const QRect view = info.MemoInfo->viewport()->rect();
        QTextCursor second(info.MemoInfo->document()->findBlockByNumber(1));
        QCOMPARE(info.MemoInfo->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
        // The first line lies at the top left corner and the second is fully in view, which rules
        // out a text that is scrolled by a few pixels or opened at its end.
        QVERIFY(view.contains(info.MemoInfo->cursorRect(second)));
    }
};

// Creates the application object and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
