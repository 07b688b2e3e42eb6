/*
 * Colours program text in a QScintilla editor line by line, with no state carried from one line to
 * the next. The editor asks styleText for a range; it widens this to whole lines, has StyleLine
 * give each byte a style, and hands the styles back as runs. The constructor sets the fonts and
 * colours they are drawn with, for a dark preview or a light editor. Keywords and completion items
 * are two separate tables, to be kept in step by hand.
 */
#include "lexer.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <algorithm>
#include <array>

#include "qtcore/utf8.h"
#include "widgets/bgr_colour.h"

using suite::FromBgr;

namespace {

// Must stay in upper case and ascending byte order, or the binary search in IsKeyword misses
// entries. The count must match too: a larger one would leave empty entries at the end, out of
// order.
constexpr std::array<std::string_view, 54> kKeywords = {
    "BRAKE",         "CFGDRIVER",    "CFGPOWER",    "DECVAL",     "END",        "FALLING", "FALLING_RISING",
    "GOHOME",        "INCVAL",       "INTDISABLE",  "INTENABLE",  "INTERRUPT",  "JUMP",    "JUMPINPUT",
    "JUMPMSG",       "JUMPNOTVAL",   "JUMPVAL",     "LABEL",      "MEM_0",      "MEM_1",   "MEM_2",
    "MEM_3",         "MEM_4",        "MEM_5",       "MEM_6",      "MEM_7",      "MEM_8",   "MEM_9",
    "MODBUS_STATUS", "MOTORDISABLE", "MOTORENABLE", "OFF",        "ON",         "RESET",   "RESETX",
    "RETURN",        "RISING",       "SENDMSG",     "SET",        "SETAMAX",    "SETOUT",  "SETVAL",
    "SETVDEST",      "SETVMAX",      "SETVMIN",     "SETXDEST",   "SETXMOVE",   "STOP",    "WAITINPUT",
    "WAITMSG",       "WAITTIME",     "WRITEMCOIL",  "WRITEMREG1", "WRITEMREG2",
};

// Takes punctuation and the bytes of UTF-8 letters as well, so a word runs to the next blank or
// control byte: "Jump 5" starts with the word "Jump", but "Jump(5)" is one word and no keyword.
bool IsIdentChar(unsigned char c) { return c >= 33; }
bool IsIdentStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Tells only where a number ends, not whether it is well formed: "1.5e3" is one number, and so is
// "1.2.3".
bool IsNumberChar(unsigned char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == 'x'; }
bool IsHexDigit(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

ProgramLexer::ProgramLexer(bool preview, QObject* parent) : QsciLexerCustom(parent) {
    QFont font("Courier New", 10);
    font.setStyleHint(QFont::TypeWriter);
    setDefaultFont(font);
    for (int s = 0; s < StyleCount; ++s) setFont(font, s);
    QFont bold = font;
    bold.setBold(true);
    QFont italic = font;
    italic.setItalic(true);
    // The bold and italic fonts must follow the loop above, which would overwrite them.
    setFont(bold, Keyword);
    setFont(italic, Comment);

    setColor(FromBgr(0x808040), Comment);
    if (preview) {
        const QColor white(255, 255, 255);
        setDefaultPaper(Qt::black);
        setDefaultColor(white);
        // Style -1 stands for all styles, so no token keeps another background.
        setPaper(Qt::black, -1);
        for (int s : {Default, Keyword, Identifier, Symbol}) setColor(white, s);
        setColor(FromBgr(0x0080FF), Number);
        setColor(FromBgr(0x0080FF), String);
        setColor(FromBgr(0xFFFF80), Preprocessor);
    } else {
        setDefaultPaper(Qt::white);
        setDefaultColor(Qt::black);
        setPaper(Qt::white, -1);
        setColor(QColor(128, 0, 128), Number);
        setColor(FromBgr(0x400080), String);
        setColor(QColor(0, 0, 255), Preprocessor);
    }
}

QString ProgramLexer::description(int style) const {
    switch (style) {
    case Default:
        return "Default";
    case Comment:
        return "Comment";
    case Number:
        return "Number";
    case String:
        return "String";
    case Keyword:
        return "Keyword";
    case Preprocessor:
        return "Constant declaration";
    case Identifier:
        return "Identifier";
    case Symbol:
        return "Symbol";
    default:
        return QString();
    }
}

bool ProgramLexer::IsKeyword(std::string_view word) {
    std::string upper(word);
    // Only ASCII letters are raised, whatever the locale; "Jump" and "JUMP" both match, other
    // bytes are compared as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return std::binary_search(kKeywords.begin(), kKeywords.end(), std::string_view(upper));
}

const QStringList& ProgramLexer::Keywords() {
    // Built at the first call and shared by later ones, in the table's order.
    static const QStringList list = [] {
        QStringList l;
        for (auto k : kKeywords) l << suite::ToQString(k);
        return l;
    }();
    return list;
}

// Returns one style for each byte, not each character, as Scintilla counts positions in bytes.
// "Jump 12 ;x" gives Keyword for bytes 0 to 3, Number for 5 and 6, Comment for 8 and 9, and
// Default for the blanks between.
std::vector<ProgramLexer::Style> ProgramLexer::StyleLine(std::string_view line) {
    std::vector<Style> out(line.size(), Default);
    auto mark = [&](size_t from, size_t to, Style s) { std::fill(out.begin() + from, out.begin() + to, s); };
    // Only in the first column; a "#" further on that starts a token is a Symbol.
    if (!line.empty() && line[0] == '#') {
        mark(0, line.size(), Preprocessor);
        return out;
    }
    size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        size_t j = i + 1;
        if (c == ';') {
            mark(i, line.size(), Comment);
            break;
        } else if (c == '"') {
            while (j < line.size() && line[j] != '"') ++j;
            // The closing quote belongs to the string; without one, the string runs to the line's
            // end.
            if (j < line.size()) ++j;
            mark(i, j, String);
        } else if (c >= '0' && c <= '9') {
            while (j < line.size() && IsNumberChar(static_cast<unsigned char>(line[j]))) ++j;
            mark(i, j, Number);
        } else if (c == '$') {
            while (j < line.size() && IsHexDigit(static_cast<unsigned char>(line[j]))) ++j;
            // "$1F" is a Number of three bytes; a "$" with no hex digit after it is a Symbol.
            mark(i, j, j > i + 1 ? Number : Symbol);
        } else if (IsIdentStart(c)) {
            while (j < line.size() && IsIdentChar(static_cast<unsigned char>(line[j]))) ++j;
            mark(i, j, IsKeyword(line.substr(i, j - i)) ? Keyword : Identifier);
        } else if (c <= 32) {
            mark(i, j, Default);
        } else {
            // Also takes a byte above 127 that starts a token, one at a time; each pass moves on
            // by at least one byte, so the loop ends.
            mark(i, j, Symbol);
        }
        i = j;
    }
    return out;
}

void ProgramLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    // There is no editor until the lexer is attached to one.
    if (!ed || end <= start) return;
    // Restyle whole lines: every token ends at its line's end.
    const int firstLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    const int from = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
    // Each setStyling call goes on where the last one ended, so the lengths must add up to every
    // byte from here, or all later colours shift.
    startStyling(from);
    for (int line = firstLine; line <= lastLine; ++line) {
        const int ls = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
        const int le = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        // The last line has no successor: its own end stands in, which makes its line break zero
        // bytes long.
        const int next = line + 1 < ed->lines()
                             ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
                             : le;
        // bytes() may add a terminating zero byte: take the line's length only.
        const QByteArray bytes = ed->bytes(ls, le);
        const size_t length = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(le - ls));
        const std::vector<Style> styles = StyleLine(std::string_view(bytes.constData(), length));
        size_t k = 0;
        while (k < styles.size()) {
            size_t m = k;
            while (m < styles.size() && styles[m] == styles[k]) ++m;
            // One call for each run of equal styles: "12 A" takes three, of 2, 1 and 1 bytes.
            setStyling(static_cast<int>(m - k), styles[k]);
            k = m;
        }
        // The line break was not part of the styled text but must be counted: 2 bytes for CR LF.
        if (next > le) setStyling(next - le, Default);
    }
}

// Each name here is also in kKeywords in upper case; words such as ON, RISING and MEM_0 are only
// there. A new command needs an entry in both.
const QStringList& CompletionItems() {
    static const QStringList items = {
        "CfgDriver()", "SetVmin()",    "SetVmax()",    "SetAmax()",    "MotorEnable()", "MotorDisable()",
        "SetVdest()",  "SetXdest()",   "SetXmove()",   "GoHome()",     "Brake()",       "Stop()",
        "SetOut()",    "SetVal()",     "IncVal()",     "DecVal()",     "Label()",       "Jump()",
        "JumpMsg()",   "JumpInput()",  "JumpVal()",    "JumpNotVal()", "WaitTime()",    "WaitMsg()",
        "WaitInput()", "SendMsg()",    "Interrupt()",  "CfgPower()",   "End()",         "Return()",
        "IntEnable()", "IntDisable()", "WriteMCoil()", "WriteMReg1()", "WriteMReg2()",  "ResetX()",
    };
    return items;
}
