/*
 * Turns an Intel HEX file into the binary images of the builder, logging each stage as 40-column
 * lines. Build checks the settings, asks for the HEX file, converts it to a plain .bin, reads that
 * back, pads it to whole pages and, if wanted, puts an information page in front. The result is
 * saved as _org.bin, and with XTEA on the same buffer is enciphered in place and saved as
 * _final.bin. A Run object collects log lines for both the sink and the result, and every early
 * exit goes through its Stop. Files already written stay on disk when a later stage stops the
 * build.
 */
#include "builder/image_builder.h"

#include <algorithm>
#include <ctime>

#include "builder/file_io.h"
#include "builder/info_page.h"
#include "builder/log_line.h"
#include "builder/xtea.h"
#include "common/cp1250.h"
#include "common/crc16.h"
#include "common/ini_file.h"

namespace fenwoll {
namespace {

// A HEX text far larger than any 16 MiB image needs is not read.
constexpr uint64_t kMaxHexFileBytes = 128u * 1024u * 1024u;

// Serves as the validity check of the flash size too: the result points into kFlashSizes, and a
// size not in that table gives nullptr, which Build turns into BadSettings.
const FlashSizeItem* FindFlashSize(unsigned kb) {
    for (const auto& item : kFlashSizes) {
        if (item.kb == kb) return &item;
    }
    return nullptr;
}

const char* YesNo(bool on) { return on ? "TAK" : "NIE"; }

// "motor.hex" (any case of ".hex") -> "motor"; nullopt for any other name.
std::optional<std::string> HexStem(const std::filesystem::path& hexPath) {
    const std::string name = hexPath.filename().string();
    // A file called just ".hex" is refused here, so a returned stem has at least one character and
    // the output names never begin with the suffix.
    if (name.size() <= 4) return std::nullopt;
    std::string suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (suffix != ".hex") return std::nullopt;
    return name.substr(0, name.size() - 4);
}

// Appends to the last path component without a separator and without touching dots in it:
// "motor.v2" with "_org.bin" gives "motor.v2_org.bin", where replacing the extension would lose
// ".v2".
std::filesystem::path WithSuffix(const std::filesystem::path& basePath, std::string_view suffix) {
    std::filesystem::path p = basePath;
    p += std::string(suffix);
    return p;
}

// Holds references to the result and the sink, so both must outlive it. In Build, the result is a
// local declared before it.
class Run {
public:
    Run(BuildResult& result, const LogSink& sink) : r_(result), sink_(sink) {}

    void Value(std::string_view label, std::string_view value) { Add(FormatLogValue(label, value)); }
    void Header(std::string_view label) { Add(FormatLogHeader(label)); }

    // Logs the reason first and the closing header second, so after a failure the reason is the
    // second-to-last log line. The golden test relies on that order. The returned reference is to
    // Build's local result, which Build returns by value.
    BuildResult& Stop(BuildOutcome outcome, std::string_view label, std::string_view value) {
        Value(label, value);
        Header("Zakończono");
        r_.outcome = outcome;
        return r_;
    }

private:
    void Add(std::string line) {
        // The sink must see the line before the next statement moves it into the log.
        if (sink_) sink_(line);
        r_.log.push_back(std::move(line));
    }

    BuildResult& r_;
    const LogSink& sink_;
};

}  // namespace

BuildDate SystemBuildClock::Today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string IniKeyText::KeyText() const {
    const ini::IniFile settings(path_);
    std::string text = settings.ReadString("Builder", "KeyText", kDefaultKeyText);
    // Records the read state as a side effect of fetching the text, so Build calls KeyText before
    // it asks whether the settings were unreadable.
    unreadable_ = static_cast<bool>(settings.ReadError());
    return text;
}

uint64_t BinaryLimit(const BuildSettings& s) {
    return uint64_t{s.flashKb} * s.pageSize - (s.infoPage ? kInfoPageSize : 0);
}

// Nothing is written unless the whole HEX text parses. A parse error comes back with its code and
// line, a failed write sets writeFailed, and ok is set only at the very end. An unreadable input
// returns with neither a parse error nor writeFailed filled in here.
HexConversion ConvertHexToBin(
    const std::filesystem::path& hexPath, const std::filesystem::path& binPath,
    const std::function<bool(const std::filesystem::path&, std::span<const uint8_t>)>& write) {
    HexConversion conv;
    const auto text = ReadWholeFile(hexPath, kMaxHexFileBytes);
    if (!text) return conv;
    const HexImage image = ReadIntelHex(*text);
    conv.error = image.error;
    conv.line = image.line;
    if (!image.ok()) return conv;
    if (!write(binPath, image.data)) {
        conv.writeFailed = true;
        return conv;
    }
    conv.ok = true;
    return conv;
}

BuildResult ImageBuilder::Build(const BuildSettings& s, const ChooseHexFile& chooseHexFile) const {
    BuildResult result;
    Run run(result, sink_);

    const FlashSizeItem* flash = FindFlashSize(s.flashKb);
    if (flash == nullptr || (s.pageSize != 1024 && s.pageSize != 2048)) {
        return run.Stop(BuildOutcome::BadSettings, "Pamięć:", "błąd");
    }
    result.processorNumber = ProcessorNumber(s.pageSize, s.flashKb);

    run.Header("Konwersja pliku");
    run.Value("Pamięć:", flash->text);
    run.Value("Kodowanie:", YesNo(s.xtea));
    run.Value("Strona INFO:", YesNo(s.infoPage));
    std::optional<float> version;
    if (s.infoPage) {
        run.Value("Nazwa:", s.name);
        run.Value("Wersja: ", s.versionText);
        // Parsed before the file dialog, so a bad version ends the build without asking for a
        // file. The value is dereferenced later only under the same infoPage condition.
        version = ParseVersionText(s.versionText);
        if (!version) return run.Stop(BuildOutcome::BadVersion, "Wersja: ", "błąd");
    }

    // An empty callback counts as a cancelled dialog.
    const std::optional<std::filesystem::path> hexPath = chooseHexFile ? chooseHexFile() : std::nullopt;
    if (!hexPath) return run.Stop(BuildOutcome::Cancelled, "Plik HEX:", "błąd otwarcia");
    const std::optional<std::string> stem = HexStem(*hexPath);
    if (!stem) return run.Stop(BuildOutcome::BadHexName, "Plik HEX:", "błąd otwarcia");
    run.Value("Plik HEX:", hexPath->filename().string());

    // One wait for the folder's lock for all the outputs, from the first
    // write on (not from the dialog, which may stand open for long).
    std::optional<atomic_file::Deadline> lockDeadline;
    const auto write = [&](const std::filesystem::path& path, std::span<const uint8_t> bytes) {
        if (!lockDeadline) lockDeadline = atomic_file::LockDeadline();
        return write_(path, bytes, *lockDeadline);
    };

    const std::filesystem::path basePath = hexPath->parent_path() / *stem;
    const std::filesystem::path binPath = WithSuffix(basePath, ".bin");
    run.Value("Plik:", "konwersja HEX->BIN");
    const HexConversion conv = ConvertHexToBin(*hexPath, binPath, write);
    result.hexError = conv.error;
    result.hexErrorLine = conv.line;
    if (conv.writeFailed) return run.Stop(BuildOutcome::WriteFailed, "Plik BIN:", "błąd zapisu");
    if (!conv.ok) return run.Stop(BuildOutcome::ConversionFailed, "Plik BIN:", "błąd otwarcia");
    // Each path enters the result only after its file was written, so a failed build names just
    // the outputs it produced.
    result.binPath = binPath;

    // Read back the binary just written; the limit is checked before the
    // bytes are taken in.
    const uint64_t limit = BinaryLimit(s);
    const auto binary = ReadWholeFile(binPath, kMaxHexSpan);
    if (!binary || binary->empty()) {
        return run.Stop(BuildOutcome::ConversionFailed, "Plik BIN:", "błąd otwarcia");
    }
    run.Value("Plik BIN:", FormatKb(binary->size(), s.numberStyle));
    if (binary->size() > limit) return run.Stop(BuildOutcome::TooLarge, "Plik BIN:", "zbyt duży rozmiar");

    const size_t offset = s.infoPage ? kInfoPageSize : 0;
    // Rounds up to whole flash pages: 5,000 bytes with 2,048-byte pages give 7,047 / 2,048 = 3
    // pages, so 6,144 bytes. An exact multiple stays as it is.
    const size_t padded = (binary->size() + s.pageSize - 1) / s.pageSize * s.pageSize;
    // The 0xFF fill provides the padding after the firmware; the copy below leaves it in place.
    std::vector<uint8_t> image(offset + padded, 0xFF);
    std::copy(binary->begin(), binary->end(), image.begin() + static_cast<ptrdiff_t>(offset));
    run.Value("Nowy plik BIN:", FormatKb(padded, s.numberStyle));

    if (s.infoPage) {
        const BuildDate date = clock_.Today();
        InfoPageFields page;
        page.firmwareLength = static_cast<uint32_t>(padded);
        // The CRC covers the firmware with its padding, the same range as firmwareLength, and not
        // the page itself. It is taken before enciphering, so it describes the plain bytes.
        page.crc = crc16::Modbus({image.data() + offset, padded});
        page.version = *version;
        page.name = cp1250::FromUtf8(s.name);
        page.processorNumber = result.processorNumber;
        page.info = cp1250::FromUtf8(s.info);
        page.year = date.year;
        page.month = date.month;
        page.day = date.day;
        WriteInfoPage(image.data(), page);
    }

    const std::filesystem::path orgPath = WithSuffix(basePath, "_org.bin");
    // Must be written before the cipher step, which overwrites this same buffer.
    if (!write(orgPath, image)) return run.Stop(BuildOutcome::WriteFailed, "Plik BIN:", "błąd zapisu");
    result.orgPath = orgPath;

    if (s.xtea) {
        run.Header("Kodowanie pliku");
        const std::string keyText = key_.KeyText();
        // Unreadable settings are only logged; the build goes on with the text KeyText returned.
        if (key_.SettingsUnreadable()) {
            run.Value(std::string(kSettingsFileName) + ":", "błąd odczytu");
            run.Value("Klucz:", "domyślny");
        }
        const std::optional<XteaKey> key = KeyFromText(keyText);
        if (!key) return run.Stop(BuildOutcome::KeyTooShort, "Klucz:", "zbyt krótki");
        // Enciphers the information page along with the firmware. Page sizes are 1,024 or 2,048
        // and the offset is 0 or 1,024, so the image is a multiple of 8 and no tail stays plain.
        for (size_t at = 0; at + 8 <= image.size(); at += 8) XteaEncipher(kXteaCycles, image.data() + at, *key);
        const std::filesystem::path finalPath = WithSuffix(basePath, "_final.bin");
        if (!write(finalPath, image)) return run.Stop(BuildOutcome::WriteFailed, "Plik BIN:", "błąd zapisu");
        result.finalPath = finalPath;
        run.Value("Plik BIN:", finalPath.filename().string());
    } else {
        run.Value("Plik BIN:", orgPath.filename().string());
    }

    run.Header("Zakończono powodzeniem");
    result.outcome = BuildOutcome::Done;
    return result;
}

}  // namespace fenwoll
