// The files a compile leaves in the folder "build": the compiled-program file,
// its hexadecimal listing and the constants and command list files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "common/atomic_file.h"
#include "common/cp1250.h"
#include "compiler/formats.h"
#include "compiler/output.h"

namespace compiler {
namespace {

// Every line of the text files ends with CR LF CR, as the files have always
// been written.
constexpr const char* kLineEnd = "\r\n\r";
constexpr int kFileDashes = 53;

class TextFile {
public:
    void Line(const std::string& text = {}) {
        body_ += text;
        body_ += kLineEnd;
    }
    void Dashes() { Line(std::string(kFileDashes, '-')); }
    const std::string& Body() const { return body_; }

private:
    std::string body_;
};

// Creates the build folder when it is missing. False when it cannot be made
// (the failure, with its reason, goes into the result): no file is tried.
bool MakeBuildFolder(const OutputContext& ctx, WriteResult& result) {
    std::error_code ec;
    std::filesystem::create_directories(ctx.BuildDir, ec);
    if (!ec) return true;
    result.Failed.push_back({ctx.BuildDir, ec.value(), true});
    return false;
}

// Writes the whole file through a temporary file beside it and a rename, so a
// reader never sees half a file and a failure leaves the old file as it was.
// Failures go into the result.
void WriteWhole(const std::filesystem::path& file, const std::string& bytes, const OutputContext& ctx,
                WriteResult& result) {
    if (!atomic_file::Write(file, bytes, nullptr, ctx.LockDeadline)) result.Failed.push_back({file, errno});
}

// Lines 1 to 9 shared by the listing and the two list files.
void Header(TextFile& f, const std::string& titleUtf8, const CComp& comp, const OutputContext& ctx) {
    f.Dashes();
    f.Line(cp1250::FromUtf8("Kompilacja:      " + titleUtf8));
    f.Line(cp1250::FromUtf8("Rozpoczęta:      ") + ctx.DateText + " o " + ctx.TimeText);
    f.Line(cp1250::FromUtf8("Plik źródłowy:   ") + ctx.FileName);
    f.Dashes();
    f.Dashes();
    f.Line("Liczba osi: " + std::to_string(comp.ModuleCount));
    f.Dashes();
    f.Dashes();
}

std::string HexRecord(const ProgramRecord& rec) {
    std::string line = "    ";
    char hex[4];
    for (uint8_t b : rec) {
        std::snprintf(hex, sizeof hex, "%02X ", b);
        line += hex;
    }
    return line;
}

// Fixed notation of the list files and previews: precision 7.
std::string Fixed(float value, int digits) { return FormatFixed(value, 7, digits); }

}  // namespace

WriteResult WriteProgramFiles(const CComp& comp, const OutputContext& ctx) {
    WriteResult result;
    // After a failed compile the areas hold records of rejected commands and
    // miss accepted ones; such a file must never reach a controller.
    if (comp.ErrorCount != 0) return result;

    TextFile listing;
    std::string data;
    Header(listing, "Tablica programu", comp, ctx);
    for (int k = 0; k < kModuleCount; ++k) {
        const uint32_t count = std::min<uint32_t>(comp.CommandsPerModule[k], kRecordsPerArea);
        if (count == 0) continue;
        listing.Line(cp1250::FromUtf8("Moduł: ") + std::to_string(k));
        for (uint32_t j = 0; j < count; ++j) {
            const ProgramRecord& rec = comp.Records[k][j];
            listing.Line(HexRecord(rec));
            data.append(reinterpret_cast<const char*>(rec.data()), rec.size());
        }
        listing.Line();
    }
    listing.Dashes();

    if (!MakeBuildFolder(ctx, result)) return result;
    WriteWhole(ctx.BuildDir / "program.txt", listing.Body(), ctx, result);
    WriteWhole(ctx.BuildDir / "program_data.kqp", data, ctx, result);
    return result;
}

WriteResult WriteConstantList(const CComp& comp, const OutputContext& ctx) {
    TextFile f;
    Header(f, "Wykaz parametrów", comp, ctx);
    for (uint32_t i = 0; i < comp.ConstantCount && i < comp.ConstantTable.size(); ++i) {
        const SParam& c = comp.ConstantTable[i];
        f.Line("Parametr[" + std::to_string(i + 1) + "]:");
        f.Line("   Nazwa: " + c.Name);
        switch (c.Type) {
        case 'i':
            f.Line("   Typ:   Integer");
            f.Line("   Int:   " + std::to_string(c.IntValue));
            break;
        case 'f':
            f.Line("   Typ:    Float");
            f.Line("   Float:  " + Fixed(c.FloatValue, 3));
            break;
        case 's':
            f.Line("   Typ:    String");
            f.Line("   String: " + c.TextValue);
            break;
        default:
            break;
        }
        f.Dashes();
    }
    WriteResult result;
    if (MakeBuildFolder(ctx, result)) WriteWhole(ctx.BuildDir / "paramerets.txt", f.Body(), ctx, result);
    return result;
}

WriteResult WriteCommandList(const CComp& comp, const OutputContext& ctx) {
    TextFile f;
    Header(f, "Wykaz funkcji", comp, ctx);
    const std::string count = cp1250::FromUtf8("   Liczba parametrów:   ");
    for (uint32_t i = 0; i < comp.TotalCommands && i < comp.CommandTable.size(); ++i) {
        const SCommadn& cmd = comp.CommandTable[i];
        f.Line("Funkcja[" + std::to_string(i + 1) + "]:");
        f.Line(count + std::to_string(cmd.ParamCount));
        for (int p = 0; p < cmd.ParamCount && p < kMaxCallParams; ++p) {
            const std::string head = "         Parametr[" + std::to_string(p + 1);
            const char type = cmd.ParamType[p];
            const ParamSource source = cmd.ParamSource[p];
            if (type == 'i' && source == ParamSource::Literal) {
                f.Line(head + "] - Integer  : " + std::to_string(cmd.IntValue[p]));
            } else if (type == 'i' && source == ParamSource::Register) {
                f.Line(head + "] - Register : " + std::to_string(cmd.IntValue[p]));
            } else if (type == 'f' && source == ParamSource::Literal) {
                f.Line(head + "] - Float    : " + Fixed(cmd.FloatValue[p], 3));
            } else if (type == 'f' && source == ParamSource::Register) {
                f.Line(head + "] - Register : " + Fixed(cmd.FloatValue[p], 0));
            } else if (type == 's') {
                f.Line(head + "] - String   : " + cmd.TextValue[p]);
            } else if (type == '*') {
                f.Line(head + "] - None     : *");
            }
            // Any other kind (the analog input) gets no line.
        }
        f.Dashes();
    }
    WriteResult result;
    if (MakeBuildFolder(ctx, result)) WriteWhole(ctx.BuildDir / "functions.txt", f.Body(), ctx, result);
    return result;
}

std::string WriteFailureLine(const WriteFailure& failure) {
    // The system's reason is in the language of the user's locale.
    const std::string reason = failure.Error == atomic_file::kNotRegularFile
                                   ? "to nie jest zwykły plik"
                                   : std::generic_category().message(failure.Error);
    const char* what = failure.Folder ? "Nie można utworzyć folderu: " : "Nie można zapisać pliku: ";
    return cp1250::FromUtf8(what + failure.File.string() + " (" + reason + ")");
}

std::string NotWrittenLine() {
    return cp1250::FromUtf8("Pliki program_data.kqp i program.txt nie zostały zapisane z powodu błędów kompilacji");
}

}  // namespace compiler
