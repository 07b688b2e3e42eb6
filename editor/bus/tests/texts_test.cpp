// The bus text table: every text the window shows for the bus, byte for
// byte, in its place.
#include <gtest/gtest.h>

#include "bus/bus_texts.h"

using namespace bus;

namespace {
// Repeats the rule of 69 dashes that bus_texts.cpp keeps to itself, so a change of its length
// there fails the ProgrammingStarted, Succeeded and Failed cases. It has to stand before kCases:
// globals of one file are initialised in the order they are written, and kCases copies this
// string.
const std::string kDashes(69, '-');

// The fields not given here keep their defaults (empty caption, Information icon). They still
// count, because Shown compares every field.
Shown Panel(int panel, std::string text) { return {Place::StatusPanel, std::move(text), panel}; }
Shown Line(std::string text) { return {Place::PaneLine, std::move(text)}; }
// The 0 is the panel number, which a box does not use; it is written out only because the caption
// and the icon come after it in Shown.
Shown Box(std::string caption, std::string text) {
    return {Place::Box, std::move(text), 0, std::move(caption), MessageIcon::Warning};
}

// One row of the table: an event and the exact list it must produce. The name becomes part of the
// test's name, so GoogleTest needs it to be unique and made of letters, digits or underscores.
struct Case {
    const char* name;
    BusEvent event;
    std::vector<Shown> shown;
};

// clang-format off
const Case kCases[] = {
    {"Connecting", event::Connecting{}, {Panel(0, "Próba nawiązania połączenia")}},
    {"LinkUp", event::LinkUp{}, {Panel(0, "Połączenie zostało nawiązane poprawnie"), Panel(2, "Połaczony")}},
    {"NoConverter", event::NoConverter{}, {Panel(0, "Nie znaleziono urządzeń USB"), Panel(2, "Rozłączony")}},
    {"OpenFailed", event::LinkDown{event::DownCause::OpenFailed}, {Panel(0, "Połączenie zostało zakończone"), Panel(2, "Rozłączony")}},
    {"Lost", event::LinkDown{event::DownCause::Lost}, {Panel(0, "Połączenie zostało zakończone"), Panel(2, "Rozłączony")}},
    {"NotConnected", event::LinkDown{event::DownCause::NotConnected}, {Panel(0, "Połączenie zostało zakończone"), Panel(2, "Rozłączony")}},
    // The disconnect command's own spelling, without the "ą".
    {"ClosedByUser", event::LinkDown{event::DownCause::User}, {Panel(0, "Połączenie zostało zakończone"), Panel(2, "Rozłaczony")}},
    {"Disconnecting", event::Disconnecting{}, {Panel(0, "Połączenie zostało zakończone")}},
    {"Resending", event::Resending{2}, {{Place::Note, "Timeout: wysyłanie danych do  - 2"}, Panel(0, "Ponowne wysyłanie danych - 2")}},
    {"NotAnswering", event::NotAnswering{12}, {Panel(0, "Urządzenie 12 nie odpowiada"), Line("Urządzenie 12 nie odpowiada")}},
    {"NoLink", event::NoLink{}, {Box("Połączenie", "Brak połączenia")}},
    {"Busy", event::Busy{}, {Box("Połączenie", "Trwa inna operacja na magistrali")}},
    {"JogNoModule", event::NoSingleTarget{event::Control::Jog, false}, {Box("Sterowanie", "Nie wybrano modułu do sterowania")}},
    {"JogSeveral", event::NoSingleTarget{event::Control::Jog, true}, {Box("Sterowanie", "Wybrano zbyt duzo modułów do sterowania")}},
    {"HomeNoModule", event::NoSingleTarget{event::Control::Home, false}, {Box("Sterowanie", "Nie wybrano modułów")}},
    {"HomeSeveral", event::NoSingleTarget{event::Control::Home, true}, {Box("Sterowanie", "Wybrano zbyt duzo modułów")}},
    {"ScanDone", event::ScanDone{{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, {Panel(0, "Poszukiwanie modulów zostało zakończone"), Panel(3, "Modułów: 3 [1001000000000001]")}},
    {"ScanFoundNone", event::ScanDone{}, {Panel(0, "Poszukiwanie modulów zostało zakończone"), Panel(3, "Modułów: 0 [0000000000000000]")}},
    {"ProgrammingStarted", event::ProgrammingStarted{"12.03.2024 o 10:15:02"}, {{Place::ClearPane, ""}, Line("Programowanie rozpoczęte: 12.03.2024 o 10:15:02"), Line(kDashes)}},
    {"ModuleSkipped", event::ModuleSkipped{1}, {Line("Programowanie osi:  1   [brak rozkazów do zaprogramowania]")}},
    {"ModuleWaiting", event::ModuleWaiting{15}, {Line("Programowanie osi: 15   [oczekuje]")}},
    {"RecordSent", event::RecordSent{3, 7, 250}, {{Place::ReplacePaneLine, "Programowanie osi:  3   [7/250]"}}},
    {"Succeeded", event::ProgrammingFinished{true}, {Line(kDashes), Line("Programowanie zakończone - SUKCES")}},
    {"Failed", event::ProgrammingFinished{false}, {Line(kDashes), Line("Programowanie zakończone - BŁĄD")}},
    {"ModuleMessage", event::ModuleMessage{3, "Błąd <b>osi</b>\r\n\t1"}, {{Place::ModuleMessage, "Wiadomość: Błąd <b>osi</b>␍␊␉1"}}},
    // Caused by a received frame: a box that does not wait.
    {"AddressChanged", event::AddressChanged{3, 5}, {{Place::Notice, "Adres modułu 3 został zmieniony na 5", 0, "Nadawanie adresu", MessageIcon::Information}}},
};
// clang-format on

class TextTable : public ::testing::TestWithParam<Case> {};
}  // namespace

// Comparing the vectors checks the number of entries, their order and every field of each one, so
// a right text in the wrong place fails too.
TEST_P(TextTable, ShowsTheEventsTexts) { EXPECT_EQ(TextsOf(GetParam().event), GetParam().shown); }

// The last argument names each test after its row instead of its index, so a failure shows which
// event is concerned.
INSTANTIATE_TEST_SUITE_P(Events, TextTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the two helpers directly, at the edges that the event table does not reach: a zero byte,
// DEL and the last code below the blank.
TEST(BusTexts, ModuleLineAndVisibleText) {
    // One digit gets two blanks before it and two digits get one, so both lines are 21 bytes long
    // and the texts appended to them start in the same column.
    EXPECT_EQ(ModuleLine(3), "Programowanie osi:  3");
    EXPECT_EQ(ModuleLine(12), "Programowanie osi: 12");
    EXPECT_EQ(ModuleLine(3).size(), ModuleLine(12).size());
    // The length 5 is needed because a plain literal would end at the zero byte. Three of the five
    // bytes become marks of three bytes each, while x and y pass unchanged.
    EXPECT_EQ(VisibleText(std::string("x\0y\x7F\x1F", 5)), "x␀y␡␟");
}
