// The image builder's steps, log and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <span>

#include "builder/file_io.h"
#include "builder/image_builder.h"
#include "builder/log_line.h"
#include "common/ini_file.h"
#include "common/testing/hostile_files.h"
#include "hex_text.h"
#include "temp_dir.h"

namespace fenwoll {
namespace {

using testing::EndRecord;
using testing::HexOfSize;
using testing::ReadBytes;
using testing::Record;
using testing::TempDir;
using testing::WriteText;

// A fixed date keeps the output independent of the day the tests run.
class PinnedClock : public BuildClock {
public:
    BuildDate Today() const override { return {2026, 12, 17}; }
};

// The min keeps the start iterator inside the vector when the log has fewer than `n` lines; the
// whole log is returned then.
std::vector<std::string> Tail(const std::vector<std::string>& log, size_t n) {
    return {log.end() - static_cast<ptrdiff_t>(std::min(n, log.size())), log.end()};
}

// The last two lines of a refused build: the reason under its label, then the closing header.
// Compare it with Tail(log, 2).
std::vector<std::string> Stopped(const char* label, const char* value) {
    return {FormatLogValue(label, value), FormatLogHeader("Zakończono")};
}

// Directory iteration has no defined order, so the names are sorted before they are compared with
// a list. Subfolders are listed by name too, but not entered.
std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest constructs the fixture anew for each test, so each one starts with its own empty
// folder.
class ImageBuilderTest : public ::testing::Test {
protected:
    // The lambda stands in for the file dialog and hands over `hex` at once. Each call makes a new
    // builder, so repeated builds in one test share only the files in the folder.
    BuildResult Build(const BuildSettings& s, const std::filesystem::path& hex, const KeyTextSource& key) {
        ImageBuilder builder(clock_, key);
        return builder.Build(s, [&] { return std::optional(hex); });
    }
    BuildResult Build(const BuildSettings& s, const std::filesystem::path& hex) { return Build(s, hex, key_); }

    TempDir dir_;
    PinnedClock clock_;
    FixedKeyText key_;
};

TEST_F(ImageBuilderTest, LogOfAConversionWithInfoPage) {
    WriteText(dir_ / "motor.hex", HexOfSize(100000));
    // The old file is longer than the 101,376 bytes expected below, so writing over it without
    // truncating would show in the size check.
    WriteText(dir_ / "motor_org.bin", std::string(200000, 'x'));  // an earlier result is replaced
    BuildSettings s;
    s.name = "Sterownik osi";

    std::vector<std::string> streamed;
    // The third constructor argument receives the log lines while the build runs; they must match
    // the returned log in content and order.
    const BuildResult r = ImageBuilder(clock_, key_, [&](const std::string& line) {
                              streamed.push_back(line);
                          }).Build(s, [&] { return std::optional(dir_ / "motor.hex"); });
    ASSERT_EQ(r.outcome, BuildOutcome::Done);
    EXPECT_EQ(r.processorNumber, 68);
    EXPECT_EQ(streamed, r.log);
    // 100,000 bytes are 97.66 kB, shown as 97,7. Padding brings them to 100,352 bytes, which is 98
    // * 1024 and shown as 98,0; the info page is not counted in that line.
    const std::vector<std::string> expected = {
        FormatLogHeader("Konwersja pliku"),           FormatLogValue("Pamięć:", "256 KB"),
        FormatLogValue("Kodowanie:", "NIE"),          FormatLogValue("Strona INFO:", "TAK"),
        FormatLogValue("Nazwa:", "Sterownik osi"),    FormatLogValue("Wersja: ", "1,00"),
        FormatLogValue("Plik HEX:", "motor.hex"),     FormatLogValue("Plik:", "konwersja HEX->BIN"),
        FormatLogValue("Plik BIN:", "97,7 kB"),       FormatLogValue("Nowy plik BIN:", "98,0 kB"),
        FormatLogValue("Plik BIN:", "motor_org.bin"), FormatLogHeader("Zakończono powodzeniem"),
    };
    EXPECT_EQ(r.log, expected);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "motor.bin"), 100000u);
    // The 100,352 padded bytes plus 1,024 for the info page. motor.bin above keeps the unpadded
    // 100,000.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "motor_org.bin"), 101376u);
    EXPECT_EQ(FolderNames(dir_.path()), (std::vector<std::string>{"motor.bin", "motor.hex", "motor_org.bin"}));
}

TEST_F(ImageBuilderTest, LimitAndPadding) {
    struct Case {
        unsigned page, flashKb;
        bool info;
        size_t binary;
        bool accepted;
        size_t orgSize;
    };
    // The limits tested here equal page * flashKb bytes, less 1,024 when the info page is on: 2048
    // * 256 - 1024 = 523,264. The pairs one byte apart pin the border from both sides. A single
    // byte with a 1,024-byte page grows to one full page, plus the info page: 2,048.
    const Case cases[] = {
        {1024, 64, false, 65536, true, 65536},  // exactly the limit, not padded
        {1024, 64, false, 65537, false, 0},
        {2048, 256, true, 523264, true, 525312},  // padded to 524,288 behind the page
        {2048, 256, true, 523265, false, 0},
        {1024, 128, true, 1, true, 2048},
        // the largest image: 2 MiB of firmware behind the info page
        {2048, 1024, true, 2 * 1024 * 1024 - 1024, true, 2 * 1024 * 1024 + 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.flashKb) + " binary " + std::to_string(c.binary));
        // A folder for each case keeps an fw_org.bin of an accepted case from failing the absence
        // check of a refused one.
        TempDir dir;
        WriteText(dir / "fw.hex", HexOfSize(c.binary));
        BuildSettings s;
        s.pageSize = c.page;
        s.flashKb = c.flashKb;
        s.infoPage = c.info;
        const BuildResult r = Build(s, dir / "fw.hex");
        if (c.accepted) {
            ASSERT_EQ(r.outcome, BuildOutcome::Done);
            const auto org = ReadBytes(dir / "fw_org.bin");
            ASSERT_EQ(org.size(), c.orgSize);
            // The firmware starts behind the info page if there is one, so offsets into the binary
            // shift by 1,024.
            const size_t at = c.info ? 1024 : 0;
            // The last firmware byte must follow the i * 7 + 3 pattern of HexOfSize, which shows
            // that the data was neither cut nor moved.
            EXPECT_EQ(org[at + c.binary - 1], static_cast<uint8_t>((c.binary - 1) * 7 + 3));
            // What follows the firmware must be 0xFF padding. When the binary fills its pages
            // exactly, the range is empty and the check passes.
            EXPECT_TRUE(std::all_of(org.begin() + static_cast<ptrdiff_t>(at + c.binary), org.end(),
                                    [](uint8_t b) { return b == 0xFF; }));
        } else {
            // An image above the limit is refused with its own outcome, and no fw_org.bin may
            // appear.
            EXPECT_EQ(r.outcome, BuildOutcome::TooLarge);
            EXPECT_EQ(Tail(r.log, 2), Stopped("Plik BIN:", "zbyt duży rozmiar"));
            EXPECT_FALSE(std::filesystem::exists(dir / "fw_org.bin"));
        }
    }
}

// The extension is matched without regard to case, and the outputs keep the spelling of the stem:
// Motor.HEX gives Motor.bin.
TEST_F(ImageBuilderTest, OnlyHexNamesAreConverted) {
    WriteText(dir_ / "Motor.HEX", HexOfSize(10));
    BuildSettings s;
    ASSERT_EQ(Build(s, dir_ / "Motor.HEX").outcome, BuildOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Motor.bin"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Motor_org.bin"));

    // Near misses of the extension. In std::filesystem terms ".hex" is a stem without an
    // extension, and "motor.hex.bak" has the extension ".bak". The files hold valid HEX text, so
    // only the name can cause the refusal.
    for (const char* name : {"motor.txt", "motor.hex.bak", ".hex", "motorhex", "motor.he"}) {
        TempDir dir;
        WriteText(dir / name, HexOfSize(10));
        const BuildResult r = Build(s, dir / name);
        EXPECT_EQ(r.outcome, BuildOutcome::BadHexName) << name;
        EXPECT_EQ(Tail(r.log, 2), Stopped("Plik HEX:", "błąd otwarcia")) << name;
        // The input must be the only file left, so a refused name leaves no output behind.
        EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{name});
    }
}

// An empty optional from the dialog means that no file was chosen. The log ends as it does for a
// bad file name; only the outcome tells the two apart.
TEST_F(ImageBuilderTest, CancelledDialog) {
    ImageBuilder builder(clock_, key_);
    const BuildResult r = builder.Build(BuildSettings{}, [] { return std::optional<std::filesystem::path>(); });
    EXPECT_EQ(r.outcome, BuildOutcome::Cancelled);
    EXPECT_EQ(Tail(r.log, 2), Stopped("Plik HEX:", "błąd otwarcia"));
}

TEST_F(ImageBuilderTest, VersionIsCheckedBeforeTheDialog) {
    WriteText(dir_ / "motor.hex", HexOfSize(10));
    BuildSettings s;
    s.versionText = "1,0a";
    // Set only inside the dialog callback, so it shows whether the builder asked for a file before
    // it refused the version.
    bool asked = false;
    ImageBuilder builder(clock_, key_);
    const BuildResult r = builder.Build(s, [&] {
        asked = true;
        return std::optional(dir_ / "motor.hex");
    });
    EXPECT_EQ(r.outcome, BuildOutcome::BadVersion);
    EXPECT_FALSE(asked);
    EXPECT_EQ(Tail(r.log, 3),
              (std::vector<std::string>{FormatLogValue("Wersja: ", "1,0a"), FormatLogValue("Wersja: ", "błąd"),
                                        FormatLogHeader("Zakończono")}));
    // The refusal comes before any output is written, so the HEX file stays alone in the folder.
    EXPECT_EQ(FolderNames(dir_.path()), std::vector<std::string>{"motor.hex"});

    // Without the info page the version is not used.
    s.infoPage = false;
    EXPECT_EQ(Build(s, dir_ / "motor.hex").outcome, BuildOutcome::Done);
}

// An older motor.bin lies where the conversion would put its result. If the builder went on after
// a failed conversion, it would package that stale file, so the test checks that neither later
// output exists and that the old one is unchanged.
TEST_F(ImageBuilderTest, FailedConversionNeverUsesAnOlderBin) {
    struct Case {
        const char* what;
        std::string hex;  // empty: no HEX file at all
        HexError error;
    };
    // The bytes of ":0100000011EF" before the checksum add up to 0x12, so the right checksum is
    // 0xEE and 0xEF is off by one. A missing file fails the conversion but leaves HexError::None,
    // because there is no HEX text to find fault with.
    const Case cases[] = {
        {"bad checksum", ":0100000011EF\n" + EndRecord(), HexError::Checksum},
        {"no data", EndRecord(), HexError::NoData},
        {"no end record", Record(0x00, 0, {1, 2}), HexError::NoEndRecord},
        {"missing file", "", HexError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (!c.hex.empty()) WriteText(dir / "motor.hex", c.hex);
        WriteText(dir / "motor.bin", "an older binary");
        BuildSettings s;
        // Enciphering is on so that motor_final.bin would also be due if the build carried on.
        s.xtea = true;
        const BuildResult r = Build(s, dir / "motor.hex");
        EXPECT_EQ(r.outcome, BuildOutcome::ConversionFailed);
        EXPECT_EQ(r.hexError, c.error);
        EXPECT_EQ(Tail(r.log, 2), Stopped("Plik BIN:", "błąd otwarcia"));
        EXPECT_FALSE(std::filesystem::exists(dir / "motor_org.bin"));
        EXPECT_FALSE(std::filesystem::exists(dir / "motor_final.bin"));
        const auto old = ReadBytes(dir / "motor.bin");
        EXPECT_EQ(std::string(old.begin(), old.end()), "an older binary");
    }
}

// Blocks each output in turn. The ones before it must stay on disk, and the ones after it must not
// appear.
TEST_F(ImageBuilderTest, WriteFailuresAreReported) {
    // A folder in the place of an output file makes its write fail.
    struct Case {
        const char* blocked;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"motor.bin", {}},
        {"motor_org.bin", {"motor.bin"}},
        {"motor_final.bin", {"motor.bin", "motor_org.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        TempDir dir;
        WriteText(dir / "motor.hex", HexOfSize(3000));
        // The subfolder makes the blocking folder non-empty, so it can't be replaced by a rename
        // or removed by a plain delete.
        std::filesystem::create_directories(dir / c.blocked / "keep");
        BuildSettings s;
        s.xtea = true;
        const BuildResult r = Build(s, dir / "motor.hex");
        EXPECT_EQ(r.outcome, BuildOutcome::WriteFailed);
        EXPECT_EQ(Tail(r.log, 2), Stopped("Plik BIN:", "błąd zapisu"));
        std::vector<std::string> expected = c.written;
        // The blocking folder is listed under the output's name, next to the input and the files
        // written before the failure.
        expected.push_back(c.blocked);
        expected.push_back("motor.hex");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(dir.path()), expected);  // no temporary file left
    }
}

// The three outputs of one conversion wait for the folder's lock until one
// deadline, started after the file dialog, not one each.
TEST_F(ImageBuilderTest, TheOutputsOfAConversionShareOneLockDeadline) {
    WriteText(dir_ / "motor.hex", HexOfSize(3000));
    BuildSettings s;
    s.xtea = true;
    std::vector<std::string> written;
    std::vector<atomic_file::Deadline> deadlines;
    // Notes the name and deadline of each write, then does the real one, so the build runs to its
    // end as usual.
    const auto record = [&](const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            atomic_file::Deadline deadline) {
        written.push_back(path.filename().string());
        deadlines.push_back(deadline);
        return WriteFileAtomic(path, bytes, deadline);
    };
    std::chrono::steady_clock::time_point chosen;
    const BuildResult r = ImageBuilder(clock_, key_, {}, record).Build(s, [&] {
        // The time is taken inside the dialog callback. A deadline counted from the start of
        // Build() could fall before `chosen` + kLockWait and fail the last check.
        chosen = std::chrono::steady_clock::now();
        return std::optional(dir_ / "motor.hex");
    });
    ASSERT_EQ(r.outcome, BuildOutcome::Done);
    EXPECT_EQ(written, (std::vector<std::string>{"motor.bin", "motor_org.bin", "motor_final.bin"}));
    ASSERT_EQ(deadlines.size(), 3u);
    // Equal time points mean that one deadline was passed on. A new one for each file would read
    // the steady clock again and normally differ.
    EXPECT_EQ(deadlines[1], deadlines[0]);
    EXPECT_EQ(deadlines[2], deadlines[0]);
    EXPECT_GE(deadlines[0], chosen + atomic_file::kLockWait);
}

// Two builds run in one folder: a full one with the fixture's key, then one with a key that is too
// short. Both logs are then searched for pieces of key text.
TEST_F(ImageBuilderTest, KeyTextIsNeverLoggedAndAShortOneRefusesEnciphering) {
    WriteText(dir_ / "motor.hex", HexOfSize(3000));
    BuildSettings s;
    s.xtea = true;
    const BuildResult done = Build(s, dir_ / "motor.hex");
    ASSERT_EQ(done.outcome, BuildOutcome::Done);
    EXPECT_EQ(done.log.back(), FormatLogHeader("Zakończono powodzeniem"));
    EXPECT_EQ(Tail(done.log, 3)[0], FormatLogHeader("Kodowanie pliku"));
    EXPECT_EQ(Tail(done.log, 2)[0], FormatLogValue("Plik BIN:", "motor_final.bin"));
    // Without this, the file from the first build would make the later check for a missing
    // motor_final.bin fail.
    std::filesystem::remove(dir_ / "motor_final.bin");

    const FixedKeyText shortKey("0x5D3E0B7A, 0x4");  // 15 characters
    const BuildResult r = Build(s, dir_ / "motor.hex", shortKey);
    EXPECT_EQ(r.outcome, BuildOutcome::KeyTooShort);
    // The length is checked in the enciphering step, after its header is logged, so the refusal
    // ends with three lines rather than the usual two.
    EXPECT_EQ(Tail(r.log, 3),
              (std::vector<std::string>{FormatLogHeader("Kodowanie pliku"), FormatLogValue("Klucz:", "zbyt krótki"),
                                        FormatLogHeader("Zakończono")}));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "motor_org.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "motor_final.bin"));

    // The first search text is the start of `shortKey`, so a refusal that quoted the key would be
    // caught as well.
    for (const auto* log : {&done.log, &r.log}) {
        for (const std::string& line : *log) {
            EXPECT_EQ(line.find("0x5D3E"), std::string::npos) << line;
            EXPECT_EQ(line.find("0x4C1F"), std::string::npos) << line;
        }
    }
}

// Builds once with the fixture's key as a reference, then once for each kind of unreadable
// settings file. The results must be identical byte for byte, so the fallback is shown by the
// output and not only by the log.
TEST_F(ImageBuilderTest, UnreadableSettingsAreLoggedAndTheDefaultKeyEnciphers) {
    WriteText(dir_ / "motor.hex", HexOfSize(3000));
    BuildSettings s;
    s.xtea = true;
    ASSERT_EQ(Build(s, dir_ / "motor.hex").outcome, BuildOutcome::Done);
    const std::vector<uint8_t> withDefault = ReadBytes(dir_ / "motor_final.bin");

    for (hostile::Kind kind : hostile::kAll) {
        SCOPED_TRACE(hostile::Name(kind));
        // Clears what the previous kind left under this name; remove_all also copes with a folder
        // and its content, and with a missing path.
        std::filesystem::remove_all(dir_ / "Fenwoll.ini");
        hostile::Make(kind, dir_ / "Fenwoll.ini", ini::kMaxFileBytes + 1);
        const IniKeyText key(dir_ / "Fenwoll.ini");
        const BuildResult r = Build(s, dir_ / "motor.hex", key);
        ASSERT_EQ(r.outcome, BuildOutcome::Done);
        // The build still succeeds, so these lines are what tells the user that the default key
        // was used. The read error comes before the key line.
        EXPECT_EQ(Tail(r.log, 5),
                  (std::vector<std::string>{
                      FormatLogHeader("Kodowanie pliku"), FormatLogValue("Fenwoll.ini:", "błąd odczytu"),
                      FormatLogValue("Klucz:", "domyślny"), FormatLogValue("Plik BIN:", "motor_final.bin"),
                      FormatLogHeader("Zakończono powodzeniem")}));
        EXPECT_EQ(ReadBytes(dir_ / "motor_final.bin"), withDefault);
    }
}

// One IniKeyText object is kept while the file changes under it. The new values show up without a
// new object, so the setting is read when asked for and not at construction.
TEST(IniKeyText, SettingOrDefault) {
    TempDir dir;
    const IniKeyText key(dir / "Fenwoll.ini");
    EXPECT_EQ(key.KeyText(), kDefaultKeyText);  // no settings file
    // A missing file counts as "no setting", not as an unreadable one, so it brings no error line.
    EXPECT_FALSE(key.SettingsUnreadable());
    WriteText(dir / "Fenwoll.ini", "[Builder]\r\nKeyText=ABCDEFGHIJKLMNOP\r\n");
    EXPECT_EQ(key.KeyText(), "ABCDEFGHIJKLMNOP");
    // A key that is present but empty differs from an absent one: it does not fall back to the
    // default.
    WriteText(dir / "Fenwoll.ini", "[Builder]\r\nKeyText=\r\n");
    EXPECT_EQ(key.KeyText(), "");  // an empty key stays empty and is refused
}

}  // namespace
}  // namespace fenwoll
