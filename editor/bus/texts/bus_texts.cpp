/*
 * Turns an event of the bus into the list of texts to show for it, each with its place in the
 * window. TextsOf visits the event variant, and overload resolution picks the Texts function for
 * the type it holds. That function builds its entries in the order they are to be applied, with
 * Panel, Line and Warning filling in the fields for the common places. ModuleLine and VisibleText
 * supply the parts that need formatting. Nothing is remembered between calls, so the same event
 * gives the same list.
 */
#include "bus/bus_texts.h"

#include <utility>

namespace bus {

namespace {
// Built at program start, not at compile time, so TextsOf should not be called from the static
// initialisers of another file, where this may still be empty.
const std::string kDashes(69, '-');
const char kCaptionLink[] = "Połączenie";
const char kCaptionControl[] = "Sterowanie";
const char kCaptionAddress[] = "Nadawanie adresu";
const char kTextEnded[] = "Połączenie zostało zakończone";
const char kTextDown[] = "Rozłączony";
const char kTextDownByUser[] = "Rozłaczony";  // the disconnect command's spelling
const char kTextFailed[] = "Programowanie zakończone - BŁĄD";

Shown Panel(int panel, std::string text) { return {Place::StatusPanel, std::move(text), panel}; }
Shown Line(std::string text) { return {Place::PaneLine, std::move(text)}; }
// For boxes that answer a command of the user. The 0 fills the unused panel number so that the
// caption and the icon can follow it.
Shown Warning(const char* caption, std::string text) {
    return {Place::Box, std::move(text), 0, caption, MessageIcon::Warning};
}

std::vector<Shown> Texts(const event::Connecting&) { return {Panel(0, "Próba nawiązania połączenia")}; }
std::vector<Shown> Texts(const event::LinkUp&) {
    return {Panel(0, "Połączenie zostało nawiązane poprawnie"), Panel(2, "Połaczony")};
}
std::vector<Shown> Texts(const event::NoConverter&) {
    return {Panel(0, "Nie znaleziono urządzeń USB"), Panel(2, kTextDown)};
}
// Only a disconnect by the user gets its own spelling in panel 2; every other cause shares
// kTextDown.
std::vector<Shown> Texts(const event::LinkDown& e) {
    return {Panel(0, kTextEnded), Panel(2, e.cause == event::DownCause::User ? kTextDownByUser : kTextDown)};
}
std::vector<Shown> Texts(const event::Disconnecting&) { return {Panel(0, kTextEnded)}; }
std::vector<Shown> Texts(const event::Resending& e) {
    const std::string n = std::to_string(e.attempt);
    return {{Place::Note, "Timeout: wysyłanie danych do  - " + n}, Panel(0, "Ponowne wysyłanie danych - " + n)};
}
// The status panel is rewritten by the next poll: the pane keeps the line.
std::vector<Shown> Texts(const event::NotAnswering& e) {
    const std::string text = "Urządzenie " + std::to_string(e.module) + " nie odpowiada";
    return {Panel(0, text), Line(text)};
}
std::vector<Shown> Texts(const event::NoLink&) { return {Warning(kCaptionLink, "Brak połączenia")}; }
std::vector<Shown> Texts(const event::Busy&) { return {Warning(kCaptionLink, "Trwa inna operacja na magistrali")}; }
// Two choices give four texts: several or no modules selected, and jog or not. Any control other
// than Jog gets the shorter wording.
std::vector<Shown> Texts(const event::NoSingleTarget& e) {
    const bool jog = e.control == event::Control::Jog;
    if (e.several)
        return {
            Warning(kCaptionControl, jog ? "Wybrano zbyt duzo modułów do sterowania" : "Wybrano zbyt duzo modułów")};
    return {Warning(kCaptionControl, jog ? "Nie wybrano modułu do sterowania" : "Nie wybrano modułów")};
}
std::vector<Shown> Texts(const event::ScanDone& e) {
    int count = 0;
    std::string flags;
    // Any value but zero counts as found. With entries 0, 3 and 15 set out of 16, the count is 3
    // and the flags read 1001000000000001, so a character's position is the index in found.
    for (const uint8_t f : e.found) {
        count += f ? 1 : 0;
        flags += f ? '1' : '0';
    }
    return {Panel(0, "Poszukiwanie modulów zostało zakończone"),
            Panel(3, "Modułów: " + std::to_string(count) + " [" + flags + "]")};
}
std::vector<Shown> Texts(const event::ProgrammingStarted& e) {
    // Clearing has to come first, or it would wipe the start line and the dashes that follow it.
    return {{Place::ClearPane, {}}, Line("Programowanie rozpoczęte: " + e.startedAt), Line(kDashes)};
}
std::vector<Shown> Texts(const event::ModuleSkipped& e) {
    return {Line(ModuleLine(e.module) + "   [brak rozkazów do zaprogramowania]")};
}
std::vector<Shown> Texts(const event::ModuleWaiting& e) { return {Line(ModuleLine(e.module) + "   [oczekuje]")}; }
// Rewrites the last line of the pane instead of adding one, so the module's own line must be the
// last when this is applied. Module 3 with 7 of 250 records sent gives "Programowanie osi:  3
// [7/250]".
std::vector<Shown> Texts(const event::RecordSent& e) {
    return {{Place::ReplacePaneLine,
             ModuleLine(e.module) + "   [" + std::to_string(e.sent) + "/" + std::to_string(e.count) + "]"}};
}
std::vector<Shown> Texts(const event::ProgrammingFinished& e) {
    return {Line(kDashes), Line(e.ok ? "Programowanie zakończone - SUKCES" : kTextFailed)};
}
std::vector<Shown> Texts(const event::ModuleMessage& e) {
    // The text comes from a module, so line breaks and tabs in it become visible marks; characters
    // such as < and > are left as they are.
    return {{Place::ModuleMessage, "Wiadomość: " + VisibleText(e.text)}};
}
std::vector<Shown> Texts(const event::AddressChanged& e) {
    return {{Place::Notice, "Adres modułu " + std::to_string(e.from) + " został zmieniony na " + std::to_string(e.to),
             0, kCaptionAddress, MessageIcon::Information}};
}
}  // namespace

// The generic lambda is compiled for every type in the variant, so an event type added without its
// own Texts overload stops the build instead of showing nothing at run time.
std::vector<Shown> TextsOf(const BusEvent& event) {
    return std::visit([](const auto& e) { return Texts(e); }, event);
}

// The extra blank below 10 does the aligning; a number of three digits would make the line one
// column longer. to_string takes the uint8_t as an int, so it prints digits and not a character.
std::string ModuleLine(uint8_t module) {
    return (module < 10 ? "Programowanie osi:  " : "Programowanie osi: ") + std::to_string(module);
}

// Works byte by byte, which is enough for UTF-8: the bytes of a multi-byte character are all 0x80
// or above, so none is mistaken for a control character.
std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC5 would be negative, pass the test for less than
        // 0x20 and break up a Polish letter.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            // The Control Pictures block: U+2400 + code, U+2421 for DEL.
            const unsigned cp = b == 0x7F ? 0x2421 : 0x2400 + b;
            // Writes the code point as three UTF-8 bytes, the form for U+0800 to U+FFFF. CR (0x0D)
            // becomes U+240D and is written as E2 90 8D; DEL becomes U+2421, written as E2 90 A1.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace bus
