/*
 * Tests reading a firmware file into a buffer, together with the number and log line formatting
 * used for its messages. Most reader tests build an image with MakeImage, change a few bytes and
 * pass it through the fixture's Read, which writes a real file first. They then compare the
 * result, the log lines and the block counts. A read that stops short is simulated with a QBuffer
 * that overstates its size.
 */
#include "firmware_file.h"
#include "image_fixture.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>

#include "common/testing/hostile_files.h"

namespace fenwoll {
namespace {

using testing::MakeImage;
using testing::PageFields;

// Closing lines of an accepted file when the device is linked.
const QStringList kReadyLinked = {" ", "Plik ok. Gotowy do aktualizacji", " ",
                                  "Wcisnij przycisk Aktualizuj by rozpocząc aktualizację."};
const QStringList kReadyNotLinked = {" ",
                                     "Plik ok. Gotowy do aktualizacji",
                                     " ",
                                     "-----------------",
                                     "Info: Urządzenie nie jest w trybie aktualizacji (Boot) ",
                                     "Przełącz urządzenie w tryb Boot by rozpocząc aktualizację.",
                                     "-----------------"};
// Starts the log of a file that could be opened; a failed open logs no rule.
const QString kRule(35, QLatin1Char('='));

// GoogleTest makes a new fixture for each test, so folder and buffer start fresh there, but the
// loops inside a test reuse both.
class FirmwareFile : public ::testing::Test {
protected:
    // Rewrites the same fw.bin on each call. The locale is fixed to Polish by default, so the
    // expected decimal commas do not depend on the machine.
    ReadOutcome Read(const std::vector<uint8_t>& bytes, bool linked = true,
                     const QLocale& locale = QLocale(QLocale::Polish, QLocale::Poland)) {
        const QString path = dir.filePath("fw.bin");
        testing::WriteFile(path, bytes);
        return ReadFirmwareFile(path, buffer, linked, locale);
    }
    QTemporaryDir dir;
    // 2 MiB, twice the read limit. It starts as zeros so that 0xFF bytes after a read must come
    // from the reader.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(2097152, 0);
};

TEST_F(FirmwareFile, AcceptedFileShowsItsPage) {
    // MakeImage puts a 1,024-byte page before the data, so the file has 2048 bytes: 2,0 kB and
    // 2048 / 32 = 64 blocks.
    const auto image = MakeImage(1024);
    const ReadOutcome out = Read(image);
    EXPECT_EQ(out.result, ReadResult::Ok);
    EXPECT_FALSE(out.red);
    EXPECT_EQ(out.lines, QStringList({kRule, "File size: 2,0 kB", "Name:    MOTOR", "Version: 1,5",
                                      "Date:    21/6/2013", "Info:    rev B"}) +
                             kReadyLinked);
    EXPECT_EQ(out.fileSize, 2048u);
    EXPECT_EQ(out.fileBlockCount, 64u);
    EXPECT_EQ(out.sendBlockCount, 64u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), buffer.begin()));
    // The first byte past the file is filled with 0xFF.
    EXPECT_EQ(buffer[2048], 0xFF);
}

TEST_F(FirmwareFile, PageFieldVariants) {
    struct Case {
        const char* name;
        PageFields page;
        QStringList lines;  // between the size line and the ready lines
    };
    PageFields longInfo;
    // With this length both the date and the info line are left out, while name and version stay.
    longInfo.infoLength = 33;
    PageFields name32;
    name32.name = std::string(32, 'N');
    PageFields polish;
    // These bytes are "ąć" in code page 1250; read as Latin-1 they would give other characters.
    polish.name = "\xB9\xE6";  // code page 1250
    // Versions show three significant digits: 12.345 becomes 12,3, and 1234.5 below becomes
    // 1,23E3.
    polish.version = 12.345f;
    PageFields big;
    big.version = 1234.5f;
    PageFields control;
    // The length is given because the text holds a zero byte, where a plain C string would end.
    // Each control byte is expected as a space.
    control.name = std::string("MO\nT\rO\0R", 8);
    control.info = "a\tb\x7F";
    const Case cases[] = {
        {"info length 33", longInfo, {"Name:    MOTOR", "Version: 1,5"}},
        {"name of 32",
         name32,
         {"Name:    " + QString(32, 'N'), "Version: 1,5", "Date:    21/6/2013", "Info:    rev B"}},
        {"code page text", polish, {"Name:    ąć", "Version: 12,3", "Date:    21/6/2013", "Info:    rev B"}},
        {"general format", big, {"Name:    MOTOR", "Version: 1,23E3", "Date:    21/6/2013", "Info:    rev B"}},
        {"control bytes", control, {"Name:    MO T O R", "Version: 1,5", "Date:    21/6/2013", "Info:    a b "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome out = Read(MakeImage(1024, c.page));
        EXPECT_EQ(out.lines, QStringList({kRule, "File size: 2,0 kB"}) + c.lines + kReadyLinked);
    }
}

TEST_F(FirmwareFile, OnlyTheFirstMagicByteIsChecked) {
    auto image = MakeImage(1024);
    image[1] = image[2] = image[3] = 0x00;  // the device checks the rest
    image[8] ^= 0xFF;                       // and the CRC
    EXPECT_EQ(Read(image).result, ReadResult::Ok);
}

TEST_F(FirmwareFile, NotLinkedAddsHintLines) {
    // 100 bytes after the page make 1124: 1124 / 1024 rounds to 1.1 kB, and 1124 / 32 rounds up to
    // 36 blocks. The count to send is larger, 64 blocks or 2048 bytes.
    const ReadOutcome out = Read(MakeImage(100), false, QLocale::c());
    EXPECT_EQ(out.result, ReadResult::Ok);
    EXPECT_EQ(out.lines.mid(1, 2), QStringList({"File size: 1.1 kB", "Name:    MOTOR"}));
    EXPECT_EQ(out.lines.mid(out.lines.size() - kReadyNotLinked.size()), kReadyNotLinked);
    EXPECT_EQ(out.fileBlockCount, 36u);
    EXPECT_EQ(out.sendBlockCount, 64u);
}

TEST_F(FirmwareFile, RejectedFiles) {
    const QString noName = LogLine("Nazwa:", "");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ReadResult result;
        QStringList lines;
    };
    auto enciphered = MakeImage(1024);
    // Only the first byte differs, so version and name can still be read and are logged before the
    // refusal.
    enciphered[0] = 0x3C;
    PageFields lineBreaks;
    // The line breaks must come out as two spaces, or the log entry would split into several
    // lines.
    lineBreaks.name = "#include \"a.h\"\r\n";
    auto textFile = MakeImage(1024, lineBreaks);
    textFile[0] = '#';
    auto shortPage = MakeImage(1024);
    // Shorter than the 1,024-byte page, yet the name and version are still expected in the log.
    shortPage.resize(1000);
    // The page adds 1024 bytes, so this file is exactly at the limit and the next one a single
    // byte over.
    auto exact = MakeImage(kReadLimit - 1024);
    auto tooBig = MakeImage(kReadLimit - 1024 + 1);
    // The empty file shows what unread bytes look like: 0xFF in code page 1250 is U+02D9, which
    // fills the name, and four 0xFF bytes read as a float are not a number. The file one byte over
    // the limit still shows 1024,0 kB, as the extra byte is lost in rounding.
    const Case cases[] = {
        {"empty",
         {},
         ReadResult::WrongFile,
         {kRule, LogLine("Wersja:", "NAN"), LogLine("Nazwa:", QString(32, QChar(0x02D9))), "Wrong file"}},
        {"first byte not D1",
         enciphered,
         ReadResult::WrongFile,
         {kRule, LogLine("Wersja:", "1,50"), LogLine("Nazwa:", "MOTOR"), "Wrong file"}},
        {"name with line breaks",
         textFile,
         ReadResult::WrongFile,
         {kRule, LogLine("Wersja:", "1,50"), LogLine("Nazwa:", "#include \"a.h\"  "), "Wrong file"}},
        {"shorter than the page",
         shortPage,
         ReadResult::WrongFile,
         {kRule, LogLine("Wersja:", "1,50"), LogLine("Nazwa:", "MOTOR"), "Wrong file"}},
        {"one byte over 1 MiB",
         tooBig,
         ReadResult::TooLarge,
         {kRule, QString::fromUtf8("File size: 1\u00A0024,0 kB"), "Bład. Przekroczony rozmiar pliku"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome out = Read(c.bytes);
        EXPECT_EQ(out.result, c.result);
        EXPECT_TRUE(out.red);
        EXPECT_EQ(out.lines, c.lines);
    }
    // Exactly 1 MiB is taken; the size follows the locale's separators.
    const ReadOutcome ok = Read(exact, true, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ok.result, ReadResult::Ok);
    EXPECT_EQ(ok.lines[1], "File size: 1,024.0 kB");
    // 1,048,576 bytes / 32 = 32768 blocks.
    EXPECT_EQ(ok.sendBlockCount, 32768u);
}

TEST_F(FirmwareFile, MissingOrSpecialFileFailsToOpen) {
    // A named pipe would hold the open; the others have no size to read.
    const hostile::Kind special[] = {hostile::Kind::Fifo, hostile::Kind::LinkToDevZero, hostile::Kind::Folder};
    // A missing file and the special ones must fail alike, with a single line.
    QStringList paths = {dir.filePath("none.bin")};
    for (hostile::Kind kind : special) {
        paths << dir.filePath(hostile::Name(kind));
        hostile::Make(kind, paths.back().toStdString(), 0);
    }
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const ReadOutcome out = ReadFirmwareFile(path, buffer, true, QLocale::c());
        EXPECT_EQ(out.result, ReadResult::OpenFailed);
        EXPECT_TRUE(out.red);
        EXPECT_EQ(out.lines, QStringList{"Failed to open file"});
    }
}

// A file that gives fewer bytes than its size says.
class ShortReadFile : public QBuffer {
public:
    // `missing` is the number of bytes that size() reports beyond those that can be read.
    explicit ShortReadFile(const std::vector<uint8_t>& bytes, qint64 missing) : missing_(missing) {
        setData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return QBuffer::size() + missing_; }

private:
    qint64 missing_;
};

TEST_F(FirmwareFile, ShortReadFailsToOpen) {
    // 2048 bytes can be read, but size() says 2049.
    ShortReadFile file(MakeImage(1024), 1);
    const ReadOutcome out = ReadFirmwareFile(file, buffer, true, QLocale::c());
    EXPECT_EQ(out.result, ReadResult::OpenFailed);
    EXPECT_TRUE(out.red);
    // The file did open, so the rule is already logged when the read fails.
    EXPECT_EQ(out.lines, QStringList({kRule, "Failed to open file"}));
}

TEST(FormatNumber, EveryThreeDigitsAreSeparated) {
    const QLocale pl(QLocale::Polish, QLocale::Poland), en(QLocale::English, QLocale::UnitedStates);
    struct Case {
        double value;
        int decimals;
        // A reference, so the locale must outlive the table. Brace initialization keeps the
        // QLocale::c() temporary alive as long as the array; a constructor in Case would end that.
        const QLocale& locale;
        const char* text;
    };
    // 999.96 shows that grouping follows rounding: it becomes 1000,0 and so gains a separator. The
    // minus sign is not counted as a digit, and the C locale has no separator.
    const Case cases[] = {
        {1024.0, 1, pl, "1\u00A0024,0"},
        {1234567.75, 2, pl, "1\u00A0234\u00A0567,75"},
        {999.96, 1, pl, "1\u00A0000,0"},
        {-1500.25, 2, pl, "-1\u00A0500,25"},
        {1.5, 2, pl, "1,50"},
        {1234567.8, 1, en, "1,234,567.8"},
        {1024.0, 1, QLocale::c(), "1024.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals, c.locale), QString::fromUtf8(c.text)) << c.text;
}

TEST(LogLine, LabelAndValueColumns) {
    // Label and value take 20 columns each: 2 dashes, 7 letters and 11 spaces, then 6 characters
    // and 14 dashes.
    EXPECT_EQ(LogLine("Pamięć:", "256 KB"), "--Pamięć:" + QString(11, ' ') + "256 KB" + QString(14, '-'));
    // The value is cut to 19 characters so that at least one closing dash remains.
    EXPECT_EQ(LogLine("Nazwa:", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              "--Nazwa:" + QString(12, ' ') + "ABCDEFGHIJKLMNOPQRS" + "-");
    // An empty value keeps the full width of 40.
    EXPECT_EQ(LogLine("Nazwa:", "").size(), 40);
}

}  // namespace
}  // namespace fenwoll
