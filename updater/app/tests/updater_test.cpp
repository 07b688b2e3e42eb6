// The updater against simulated devices: detection, boot switch, reader and
// upload, end to end.
#include "updater.h"
#include "fenwoll_sim.h"
#include "image_fixture.h"
#include "common/byte_order.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace fenwoll {
namespace {

using sim::BootloaderFaults;
using sim::DeviceSpec;
using SimBackend = sim::FenwollSim;

// QCoreApplication keeps references to argc and argv, so they are static like the application
// itself. The first fixture creates it and later ones share it, as a process may have just one.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "fenwoll_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Joins an Updater to a simulated bus. Replies wait in the simulator until Pump() hands them over,
// so a test can stop between two replies, look at the view and the recorded writes, and then let
// the rest run with Drive().
class UpdaterTest : public ::testing::Test {
public:
    UpdaterTest() {
        App();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        sim.autoDeliver = false;
    }

    // Delivers every queued reply and event until nothing is left.
    void Drive() {
        // The limit makes an exchange that never settles end in failed expectations instead of a
        // hang.
        for (int turn = 0; turn < 100000; ++turn) {
            const size_t ran = sim.Pump();
            QCoreApplication::sendPostedEvents();
            // Objects given to deleteLater() are not destroyed by the plain call above while no
            // event loop runs; this event type has to be asked for by name.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Both conditions are needed: the posted events sent above may have queued new replies
            // after Pump() had found none.
            if (ran == 0 && sim.Idle()) break;
        }
    }

    // Brings the updater to where a user first sees it: start text shown and the first device scan
    // done.
    void Start() {
        up.AddStartupText();
        sim.Start();
        Drive();
    }

    // Every call writes the same fw.bin, so a second image replaces the first one on disk as well
    // as in the updater.
    QString LoadImage(const std::vector<uint8_t>& bytes) {
        const QString path = dir.filePath("fw.bin");
        testing::WriteFile(path, bytes);
        up.BeginOpenFile();
        up.OpenFile(path);
        return path;
    }

    // A bootloader with these faults, the image loaded, the upload started
    // and every reply delivered.
    std::string Upload(const BootloaderFaults& faults, const std::vector<uint8_t>& image, const DeviceSpec& spec = {}) {
        const std::string path = sim.AddBootloader(faults, spec);
        // The scan has to come before StartUpdate(), which does nothing without a linked
        // bootloader.
        Start();
        LoadImage(image);
        up.StartUpdate();
        Drive();
        return path;
    }

    // Byte 0 of a report is its ID and byte 1 the command, so 0x64 picks the block reports, in the
    // order they were sent and with repeats kept.
    std::vector<std::vector<uint8_t>> BlockWrites() const {
        std::vector<std::vector<uint8_t>> blocks;
        for (const auto& w : sim.writes)
            if (w.report[1] == 0x64) blocks.push_back(w.report);
        return blocks;
    }

    // `ms` pass without a reply; the reply clock's first tick after a write
    // starts the count.
    void Silence(int64_t ms) {
        // Ticks add up from here: after Silence(kReplyTimeoutMs - 1) the transfer still runs, and
        // one more Tick(1) ends it.
        up.Tick(0);
        up.Tick(ms);
    }

    // The state that an abandoned transfer leaves behind: the reason as the last line in the alarm
    // colour, the progress bar back at 0, and the open and close buttons usable again. The start
    // button is left to the single tests.
    void ExpectEndedRed(const QString& line) const {
        EXPECT_FALSE(up.TransferRunning());
        EXPECT_EQ(up.view.memo.last(), line);
        EXPECT_EQ(up.view.memoColour, ColourRole::Alarm);
        EXPECT_TRUE(up.view.openEnabled && up.view.closeEnabled);
        EXPECT_EQ(up.view.progressValue, 0);
    }

    size_t Writes(uint8_t command) const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& w : sim.writes) n += w.report[1] == command;
        return n;
    }

    QTemporaryDir dir;
    // Declared before `up`, which holds a reference to it, so the updater is destroyed first.
    SimBackend sim;
    Updater up{sim};
};

// A fresh simulated bus and updater for one row of a table.
struct Rig : UpdaterTest {
    // GoogleTest leaves this pure virtual, so the fixture needs a body before it can be created by
    // hand. All set-up is in the constructor, so a Rig is ready without the test runner.
    void TestBody() override {}
};

// LinkState is 0 with no usable device, 1 for a bootloader and 2 for a known device in normal
// mode. Status text, colour, LED and buttons have to follow from it in each row.
TEST_F(UpdaterTest, DeviceListsDecideTheLink) {
    struct Dev {
        const char* product;
        bool openable = true;
    };
    struct Case {
        const char* name;
        std::vector<Dev> devices;
        uint8_t linkState;
        const char* status;
    };
    // The rows fix the scan's rules. Names must match exactly, including case and blanks. A
    // bootloader wins wherever it stands in the list and ends the scan, even if it cannot be
    // opened. Among known devices the last one decides: an unopenable PJ-KV4 after a good TQV962
    // gives 0, while a good RX740-M after an unopenable TQV962 gives 2.
    const Case cases[] = {
        {"nothing attached", {}, 0, "Brak urządzenia"},
        {"unknown devices only", {{"Keyboard"}, {""}}, 0, "Brak urządzenia"},
        {"bootloader after known", {{"TQV962"}, {"USB bootloader"}}, 1, "Tryb Boot aktywny"},
        {"bootloader before known", {{"USB bootloader"}, {"TQV962"}}, 1, "Tryb Boot aktywny"},
        {"last known device wins", {{"TQV962"}, {"PJ-KV4"}, {"Mouse"}}, 2, "Znaleziono urzadzenie: PJ-KV4"},
        {"later known unopenable", {{"TQV962"}, {"PJ-KV4", false}}, 0, "Brak urządzenia"},
        {"earlier known unopenable", {{"TQV962", false}, {"RX740-M"}}, 2, "Znaleziono urzadzenie: RX740-M"},
        {"unopenable bootloader ends the scan", {{"USB bootloader", false}, {"TQV962"}}, 0, "Brak urządzenia"},
        {"letter case", {{"usb bootloader"}, {"tqv962"}}, 0, "Brak urządzenia"},
        {"trailing blank", {{"USB bootloader "}, {"TQV962 "}}, 0, "Brak urządzenia"},
        {"TQV952 is not in the table", {{"TQV952"}}, 0, "Brak urządzenia"},
        {"PJ-WUHR is", {{"PJ-WUHR"}}, 2, "Znaleziono urzadzenie: PJ-WUHR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBackend backend;
        backend.autoDeliver = false;
        for (const Dev& d : c.devices) backend.AddDevice({d.product, 0x1234, 0x00AB, d.openable});
        Updater u(backend);
        // Called directly rather than through a queued notice, so the result can be checked at
        // once without Drive().
        u.HidUpdateDeviceChange();
        EXPECT_EQ(u.state.LinkState, c.linkState);
        EXPECT_EQ(u.view.statusText, QString::fromUtf8(c.status));
        EXPECT_EQ(u.view.statusColour, c.linkState == 1   ? ColourRole::BootActive
                                       : c.linkState == 2 ? ColourRole::DeviceFound
                                                          : ColourRole::Alarm);
        EXPECT_EQ(u.view.bootEnabled, c.linkState == 2);
        // No file is loaded in this test, so even a linked bootloader leaves the start button off.
        EXPECT_FALSE(u.view.startEnabled);
        EXPECT_EQ(u.view.ledOn, c.linkState == 1);
        EXPECT_EQ(u.state.SelectedDevice != nullptr, c.linkState != 0);
        // Every attached device is listed, also the unknown and the unopenable ones.
        EXPECT_EQ(u.view.deviceLabels.size(), static_cast<qsizetype>(c.devices.size()));
    }
}

// The IDs are shown as four hex digits with leading zeros, so 0x00AB reads 00AB. The label is for
// display: the device stays unlinked.
TEST_F(UpdaterTest, DeviceWithoutProductStringIsListedByIds) {
    sim.AddDevice({"", 0x1234, 0x00AB});
    Start();
    EXPECT_EQ(up.view.deviceLabels, QStringList{"Device VID=1234 PID=00AB"});
    EXPECT_EQ(up.state.LinkState, 0);
}

TEST_F(UpdaterTest, BootSwitchThenFullUpload) {
    const std::string known = sim.AddKnownDevice("TQV962");
    sim.AddDevice({"Mouse"});
    Start();
    ASSERT_EQ(up.state.LinkState, 2);
    EXPECT_EQ(up.state.MatchedDeviceName, "TQV962");

    up.SetBootMode();
    // A single report carries the boot command, padded with zeros to the 65 bytes of the device's
    // report.
    ASSERT_EQ(sim.writes.size(), 1u);
    std::vector<uint8_t> boot(65, 0);
    boot[0] = 0x01;
    boot[1] = 0xF8;
    EXPECT_EQ(sim.writes[0].report, boot);
    EXPECT_EQ(up.state.LinkState, 2);  // nothing happens inside the write
    // The device comes back as a bootloader, and the rescan moves the link from 2 to 1.
    Drive();
    ASSERT_EQ(up.state.LinkState, 1);
    EXPECT_EQ(up.view.statusText, kTextBootActive);
    EXPECT_TRUE(up.view.ledOn);
    EXPECT_FALSE(up.view.startEnabled);  // no file yet

    const auto image = testing::MakeImage(3000);  // 4,024 bytes: 126 file blocks, 128 sent
    LoadImage(image);
    EXPECT_EQ(up.state.FileReady, 1);
    EXPECT_EQ(up.state.FileBlockCount, 126u);
    // The blocks sent are rounded up to whole 1024-byte pages of 32 blocks: 126 becomes 128, or
    // 4,096 bytes. The progress bar still counts the 126 blocks of the file.
    EXPECT_EQ(up.state.SendBlockCount, 128u);
    EXPECT_TRUE(up.view.startEnabled);
    EXPECT_EQ(up.view.progressMax, 126);

    // Drops the boot command, so that the writes counted below belong to the upload.
    sim.writes.clear();
    up.StartUpdate();
    EXPECT_TRUE(up.TransferRunning());
    EXPECT_EQ(up.view.memo, QStringList{"Czekaj..."});
    EXPECT_FALSE(up.view.startEnabled || up.view.openEnabled || up.view.closeEnabled);
    EXPECT_TRUE(up.view.closeBoxRemoved);
    // One block is out at a time; the next waits for the acknowledgement of this one.
    ASSERT_EQ(sim.writes.size(), 1u);

    sim.Pump(32);  // 32 acknowledgements: indices 0..31
    // 32 blocks of 32 bytes make 1KB, and 32 of 126 or of 128 both round down to 25%.
    EXPECT_EQ(up.view.memo, QStringList{"Zapisano: 1KB   (Postęp: 25%)"});
    EXPECT_EQ(up.view.progressValue, 32);

    // Another device plugged in mid-upload: the rescan keeps the bootloader
    // linked and the upload goes on.
    sim.Plug({"Keyboard"});
    Drive();
    EXPECT_FALSE(up.TransferRunning());
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Aktualizacja zakończona"));
    EXPECT_EQ(up.view.memoColour, ColourRole::Plain);
    EXPECT_TRUE(up.view.openEnabled && up.view.closeEnabled);
    // The file is still ready after a good upload, but the start button stays off until a rescan
    // or a newly opened file, which keeps a second click from repeating the update.
    EXPECT_FALSE(up.view.startEnabled);
    EXPECT_EQ(up.view.progressValue, 0);
    EXPECT_EQ(up.state.FileReady, 1);

    const auto blocks = BlockWrites();
    ASSERT_EQ(blocks.size(), 128u);
    for (uint16_t n = 0; n < blocks.size(); ++n) {
        // The block index follows the command, high byte first.
        EXPECT_EQ(byte_order::LoadU16Be(&blocks[n][2]), n);
        EXPECT_EQ(blocks[n].size(), 65u);
    }
    EXPECT_EQ(Writes(0x65), 1u);
    // The path is asked for again because the device has changed from a known device to a
    // bootloader since it was added.
    const auto* boot_image = sim.Bootloader(sim.BootloaderPath());
    ASSERT_NE(boot_image, nullptr);
    EXPECT_TRUE(boot_image->finished);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), boot_image->image.begin()));
    // The 72 bytes from 4,024 to 4,096 are the padding of the last page and must arrive as 0xFF.
    EXPECT_TRUE(std::all_of(boot_image->image.begin() + image.size(), boot_image->image.begin() + 4096,
                            [](uint8_t b) { return b == 0xFF; }));

    // A rescan brings the start button back for the same image.
    sim.NotifyChange();
    Drive();
    EXPECT_TRUE(up.view.startEnabled);
}

// An error reply ends the transfer whether it comes during the blocks or after the finish command.
// A code without a text, such as 7, ends it just the same but adds no line, so the last progress
// line stays at the end of the log.
TEST_F(UpdaterTest, ErrorReplies) {
    struct Case {
        const char* name;
        BootloaderFaults faults;
        const char* line;  // nullptr: no line
    };
    auto finish = [](uint8_t code) {
        BootloaderFaults f;
        f.finishError = code;
        return f;
    };
    BootloaderFaults atBlock;
    atBlock.errorAtBlock = 5;
    atBlock.errorCode = 0;
    const Case cases[] = {
        {"0", finish(0), "Przekroczony rozmiar pamięci"},
        {"1", finish(1), "Błąd sumy kontrolnej CRC"},
        {"2", finish(2), "Błąd nazwy"},
        {"3", finish(3), "Niezgodna wersja sprzętowa"},
        {"4", finish(4), "Błąd wersji"},
        {"7", finish(7), nullptr},
        {"during the blocks", atBlock, "Przekroczony rozmiar pamięci"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Upload(c.faults, testing::MakeImage(1024));
        const Updater& u = rig.up;
        EXPECT_FALSE(u.TransferRunning());
        EXPECT_EQ(u.view.memoColour, ColourRole::Alarm);
        EXPECT_TRUE(u.view.openEnabled && u.view.closeEnabled);
        EXPECT_EQ(u.view.progressValue, 0);
        // Without an expected line this compares the last line with itself; the check below covers
        // that row.
        EXPECT_EQ(u.view.memo.last(), c.line ? QString::fromUtf8(c.line) : u.view.memo.last());
        if (!c.line) {
            EXPECT_TRUE(u.view.memo.last().startsWith("Zapisano"));
        }
    }
}

TEST_F(UpdaterTest, CorruptImageIsRefusedByTheBootloader) {
    auto image = testing::MakeImage(2048);
    // The CRC is stored at offset 8, low byte first, so this flips one bit of its high byte and
    // the firmware no longer matches it.
    image[9] ^= 0x01;
    Upload({}, image);
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Błąd sumy kontrolnej CRC"));
}

// No tick is given here, so the transfer ends through the loss of the device itself and not
// through the reply timeout.
TEST_F(UpdaterTest, DeviceVanishingMidUploadEndsTheTransfer) {
    BootloaderFaults f;
    f.vanishAtBlock = 10;
    Upload(f, testing::MakeImage(3000));
    EXPECT_FALSE(up.TransferRunning());
    EXPECT_EQ(up.view.memo.last(), kTextConnectionLost);
    EXPECT_EQ(up.view.memoColour, ColourRole::Alarm);
    EXPECT_TRUE(up.view.openEnabled && up.view.closeEnabled);
    EXPECT_EQ(up.state.LinkState, 0);
    EXPECT_EQ(up.state.SelectedDevice, nullptr);
    EXPECT_TRUE(up.view.ledOn);  // the LED is never switched off
}

TEST_F(UpdaterTest, SilentDeviceTimesOutAndRescanKeepsStartDisabled) {
    BootloaderFaults f;
    f.silentFromBlock = 3;
    Upload(f, testing::MakeImage(3000));
    EXPECT_TRUE(up.TransferRunning());
    // Blocks 0, 1 and 2 are acknowledged; block 3 is sent and gets no answer, which makes four.
    EXPECT_EQ(BlockWrites().size(), 4u);
    sim.Plug({"Mouse"});
    Drive();
    EXPECT_EQ(up.state.LinkState, 1);
    EXPECT_TRUE(up.TransferRunning());
    // The rescan finds the bootloader again, which would normally enable the start button, but the
    // running transfer holds it back.
    EXPECT_FALSE(up.view.startEnabled);
    up.StartUpdate();  // a second stream is never started
    EXPECT_EQ(BlockWrites().size(), 4u);

    Silence(kReplyTimeoutMs - 1);
    EXPECT_TRUE(up.TransferRunning());
    up.Tick(1);
    ExpectEndedRed(kTextNoReply);
    // After a timeout the close box comes back, unlike after a finished upload, where it stays
    // removed.
    EXPECT_FALSE(up.view.closeBoxRemoved);

    // A reply that comes after all sends nothing; a new file brings Start back.
    sim.SendInput(sim.BootloaderPath(), 1, {0x64, 0x00, 0x03});
    Drive();
    EXPECT_EQ(BlockWrites().size(), 4u);
    EXPECT_EQ(up.view.memo.last(), kTextNoReply);
    LoadImage(testing::MakeImage(3000));
    EXPECT_TRUE(up.view.startEnabled);
}

// The transfer counts as running until the finish command is answered, so the timeout has to cover
// that last wait as well.
TEST_F(UpdaterTest, SilenceAfterTheFinishCommandTimesOut) {
    BootloaderFaults f;
    f.silentOnFinish = true;
    Upload(f, testing::MakeImage(1024));
    EXPECT_EQ(Writes(0x65), 1u);
    EXPECT_TRUE(up.TransferRunning());
    Silence(kReplyTimeoutMs);
    ExpectEndedRed(kTextNoReply);
}

TEST_F(UpdaterTest, SlowRepliesWithinTheBoundChangeNothing) {
    sim.AddBootloader();
    Start();
    LoadImage(testing::MakeImage(1024));
    up.StartUpdate();
    // Each delivered reply starts the wait anew. The silences add up to many times the timeout,
    // yet none of them reaches it alone.
    while (!sim.Idle()) {
        Silence(kReplyTimeoutMs - 1);
        sim.Pump(1);
    }
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Aktualizacja zakończona"));
    EXPECT_EQ(up.view.memoColour, ColourRole::Plain);
    EXPECT_TRUE(up.view.closeBoxRemoved);
    Silence(kReplyTimeoutMs);  // nothing waits any more
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Aktualizacja zakończona"));
}

// The device's acknowledgements steer the upload: the next block is the acknowledged index plus
// one, in 16 bits, so 0xFFFF leads to block 0. The image has 2,048 bytes and thus 64 blocks.
TEST_F(UpdaterTest, DeviceDrivenAcknowledgements) {
    struct Case {
        const char* name;
        BootloaderFaults faults;
        size_t blocks;  // block reports sent in all
    };
    BootloaderFaults ffff, dup, older;
    ffff.ackFFFFAtBlock = 3;  // next = 0: everything again from block 0
    dup.duplicateAckAtBlock = 60;
    older.outOfOrderAckAtBlock = 20;
    // With 0xFFFF at block 3, blocks 0 to 3 have gone out before all 64 are sent again, which
    // gives 68. Two acknowledgements of block 60 each send a next block, so 61, 62 and 63 go out
    // twice, which gives 67.
    const Case cases[] = {
        {"ack 0xFFFF restarts at block 0", ffff, 64 + 4},
        {"duplicate ack doubles the rest", dup, 64 + 3},
        {"older ack repeats a block", older, 64 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const std::string path = rig.Upload(c.faults, testing::MakeImage(1024));
        const size_t blocks = rig.BlockWrites().size();
        const Updater& u = rig.up;
        EXPECT_EQ(blocks, c.blocks);
        EXPECT_FALSE(u.TransferRunning());
        EXPECT_EQ(u.view.memo.last(), QString::fromUtf8("Aktualizacja zakończona"));
        EXPECT_TRUE(rig.sim.Bootloader(path)->finished);
        EXPECT_LE(u.view.progressValue, u.view.progressMax);
    }
}

TEST_F(UpdaterTest, StrayAndShortRepliesAreIgnored) {
    const std::string boot = sim.AddBootloader();
    Start();
    LoadImage(testing::MakeImage(1024));
    const QStringList before = up.view.memo;
    // An acknowledgement, a finish reply and an error reply, all before any upload was started:
    // they must neither send a block nor touch the log.
    sim.SendInput(boot, 1, {0x64, 0x00, 0x05});
    sim.SendInput(boot, 1, {0x65});
    sim.SendInput(boot, 1, {0x66, 0x01});
    Drive();
    EXPECT_TRUE(sim.writes.empty());
    EXPECT_EQ(up.view.memo, before);
    EXPECT_TRUE(up.view.startEnabled);

    // Too short for their codes while the blocks go out: the upload goes on
    // as if they had not come.
    up.StartUpdate();
    sim.Pump(3);
    ASSERT_TRUE(up.TransferRunning());
    // The first lacks its block index, the second its error code, and 0x42 is no reply the updater
    // knows.
    sim.SendInput(boot, 1, {0x64});
    sim.SendInput(boot, 1, {0x66});
    sim.SendInput(boot, 1, {0x42, 0x00, 0x07});
    Drive();
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Aktualizacja zakończona"));
    const auto blocks = BlockWrites();
    // Exactly 64 blocks in rising order show that the short acknowledgement was not read as one
    // for block 0, which would have sent block 1 again.
    ASSERT_EQ(blocks.size(), 64u);
    for (uint16_t n = 0; n < blocks.size(); ++n) EXPECT_EQ(byte_order::LoadU16Be(&blocks[n][2]), n);
}

TEST_F(UpdaterTest, ShortReplyStallsWithoutSending) {
    BootloaderFaults f;
    f.shortReplyAtBlock = 2;
    Upload(f, testing::MakeImage(1024));
    // Blocks 0, 1 and 2 went out. The short reply to block 2 is dropped, so block 3 is not sent
    // and the transfer waits on for a reply.
    EXPECT_EQ(BlockWrites().size(), 3u);
    EXPECT_TRUE(up.TransferRunning());
}

TEST_F(UpdaterTest, AckFromDeviceInNormalModeSendsNothing) {
    const std::string known = sim.AddKnownDevice("TQV962");
    Start();
    LoadImage(testing::MakeImage(1024));
    up.StartUpdate();  // not linked to a bootloader: nothing happens
    sim.SendInput(known, 1, {0x64, 0x00, 0x00});
    Drive();
    EXPECT_TRUE(sim.writes.empty());
    EXPECT_FALSE(up.TransferRunning());
}

// A write that fails must end the transfer at once and is not recorded by the simulator, so the
// counts hold successful writes alone.
TEST_F(UpdaterTest, FailedOrOversizedWritesEndTheTransfer) {
    struct Case {
        const char* name;
        size_t reportLength;
        std::optional<size_t> failFromBlock;  // writes fail from this block report on (64: the finish)
        size_t blocksWritten;
    };
    const Case cases[] = {
        {"first block", 65, 0, 0},
        {"a block in the middle", 65, 5, 5},
        {"the finish command", 65, 64, 64},
        {"report too short for a block", 33, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        DeviceSpec spec;
        spec.outputLength = c.reportLength;
        const std::string path = rig.sim.AddBootloader({}, spec);
        rig.Start();
        rig.LoadImage(testing::MakeImage(1024));
        // The first block is written inside StartUpdate(), so the fault has to be set before it.
        // An empty failFromBlock matches neither this test nor the one below, which leaves the row
        // with 33-byte reports: a block needs 38.
        if (c.failFromBlock == 0u) rig.sim.SetWriteFails(path, true);
        rig.up.StartUpdate();
        if (c.failFromBlock > 0u) {
            // StartUpdate() has sent block 0. For 5, four replies send blocks 1 to 4 and the next
            // write fails; for 64, the reply to block 63 triggers the finish command, which fails.
            rig.sim.Pump(*c.failFromBlock - 1);  // each reply sends the next block
            rig.sim.SetWriteFails(path, true);
            rig.Drive();
        }
        rig.ExpectEndedRed(kTextSendFailed);
        EXPECT_EQ(rig.BlockWrites().size(), c.blocksWritten);
        EXPECT_EQ(rig.Writes(0x65), 0u);
    }
}

// The hint names a device only if it is a known product and the reason is missing permission. It
// appears once for as long as that device stays listed, so repeated rescans do not fill the log.
TEST_F(UpdaterTest, UnpermittedDeviceIsNamedOnceWhileListed) {
    auto unpermitted = [](const char* product, hid::Error why = hid::Error::NoPermission) {
        DeviceSpec spec{product, 0x1234, 0x00AB, false};
        spec.openError = why;
        return spec;
    };
    const std::string tqv = sim.AddDevice(unpermitted("TQV962"));
    sim.AddDevice(unpermitted("Keyboard"));                  // not one of ours
    sim.AddDevice(unpermitted("PJ-KV4", hid::Error::Busy));  // another reason
    Start();
    EXPECT_EQ(up.view.statusText, kTextNoDevice);
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Brak dostępu do urządzenia TQV962: zainstaluj regułę "
                                                     "udev/70-motion-suite.rules (README)"));
    EXPECT_EQ(up.view.memoColour, ColourRole::Alarm);
    EXPECT_EQ(up.view.memo.count(NoPermissionText("TQV962")), 1);
    // The filter catches the hint for any device, so this shows that neither Keyboard nor PJ-KV4
    // was named.
    EXPECT_EQ(up.view.memo.filter("Brak dostępu").size(), 1);

    sim.NotifyChange();
    Drive();
    EXPECT_EQ(up.view.memo.count(NoPermissionText("TQV962")), 1);

    // Another device on its node, then the same model again: named again.
    sim.SetProduct(tqv, "Mouse");
    sim.NotifyChange();
    Drive();
    sim.SetProduct(tqv, "TQV962");
    sim.NotifyChange();
    Drive();
    EXPECT_EQ(up.view.memo.count(NoPermissionText("TQV962")), 2);
}

TEST_F(UpdaterTest, UnpermittedDeviceDuringAnUploadKeepsTheProgressLine) {
    sim.AddBootloader();
    Start();
    LoadImage(testing::MakeImage(1024));
    up.StartUpdate();
    sim.Pump(3);
    sim.Plug({"BQS71", 0x1234, 0x00AB, false});
    Drive();
    // The hint goes in above the progress line, which must stay last because each acknowledgement
    // rewrites it. The final progress is 63 of 64 blocks, rounded down to 98%.
    EXPECT_EQ(up.view.memo, QStringList({NoPermissionText("BQS71"), "Zapisano: 1KB   (Postęp: 98%)",
                                         QString::fromUtf8("Aktualizacja zakończona")}));
    EXPECT_EQ(up.view.memoColour, ColourRole::Plain);
}

// The report length comes from the device: a block fills 38 bytes and zeros the other 262, and the
// finish command is padded in the same way.
TEST_F(UpdaterTest, LongReportsArePaddedToTheDeviceLength) {
    DeviceSpec spec;
    spec.outputLength = 300;
    Upload({}, testing::MakeImage(1024), spec);
    EXPECT_EQ(up.view.memo.last(), QString::fromUtf8("Aktualizacja zakończona"));
    for (const auto& w : sim.writes) EXPECT_EQ(w.report.size(), 300u);
}

TEST_F(UpdaterTest, RejectedFileDisablesStart) {
    sim.AddBootloader();
    Start();
    LoadImage(testing::MakeImage(1024));
    EXPECT_TRUE(up.view.startEnabled);
    // A rejected file also discards the good image loaded before it, so the start button goes off
    // and StartUpdate() sends nothing.
    LoadImage({0x00, 0x01});
    EXPECT_FALSE(up.view.startEnabled);
    EXPECT_EQ(up.state.FileReady, 0);
    EXPECT_EQ(up.view.memoColour, ColourRole::Alarm);
    EXPECT_EQ(up.view.memo.last(), "Wrong file");
    up.StartUpdate();
    EXPECT_TRUE(sim.writes.empty());
}

}  // namespace
}  // namespace fenwoll
