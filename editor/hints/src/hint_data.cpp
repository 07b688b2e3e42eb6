/*
 * Keeps the text tables of the command reference as constants and turns a command index into the
 * rest of what the hint window and the parameter dialog need: a picture number, a frame colour,
 * text lines and the text of a call. The index is the same number throughout: it selects the entry
 * in all three tables and in kCommandInfo, and it is compared with the opcodes. An entry must
 * therefore keep its place; one left out at the end would still compile and give an empty text or
 * null labels. The functions keep no state.
 */
#include "hints/hint_data.h"

namespace hints {

using compiler::CommandInfo;
using compiler::kCommandInfo;
using compiler::kFunctionCount;
using enum compiler::Opcode;

// The texts are the program's own, shown as they stand ("\t" is a tab).

// Descriptions, shown in the hint window above the parameter help.
const std::array<std::string_view, kFunctionCount> CommandDescriptions = {{
    // 0 CfgDriver
    "Konfiguracja podziału kroku dla sterownika @@Funkcja umożliwia ustawienie podziału krokowego z jakim ma pracować "
    "sterownik.",
    // 1 SetVmin
    "Konfiguracja prędkości minimalnej          @@Funkcja umożliwia ustawienie prędkości z jaką silnik będzie "
    "dojeżdżał do zadanej pozycji.",
    // 2 SetVmax
    "Konfiguracja prędkości maksymalnej         @@Funkcja umożliwia ustawienie największej prędkości jaką uzyskuje "
    "silnik podczas osiągania zadanej pozycji.",
    // 3 SetAmax
    "Konfiguracja przyspieszenia maksymalnego   @@Funkcja umożliwia ustawienie przyspieszenia jakie będzie realizował "
    "silnik podczas rozpędzania oraz hamowania.",
    // 4 MotorEnable
    "Ustawienie sygnału ENABLE\t\t\t\t\t@@Funkcja umożliwia włączenie stopnia mocy wbudowanego w sterownik.",
    // 5 MotorDisable
    "Ustawienie sygnału ENABLE\t\t\t\t\t@@Funkcja umożliwia wyłączenie stopnia mocy wbudowanego w sterownik.",
    // 6 SetVdest
    "Ustawienie prędkości zadanej\t\t\t\t@@Funkcja umożliwia ustawienie prędkości zadanej dla silnika oraz "
    "automatyczne przejście w tryb regulacji prędkości.",
    // 7 SetXdest
    "Ustawienie pozycji zadanej (bezwzględnej)\t@@Funkcja umożliwia ustawienie pozycji bezwzględnej jaką ma osiągnąć "
    "silnik oraz automatyczne przejście w tryb regulacji położenia",
    // 8 GoHome
    "Bazowanie silnika\t\t\t\t\t\t\t@@Funkcja umożliwia bazowanie silnika przy pomocy wejścia bazującego home1. "
    "Bazowanie określa pozycję zerową.",
    // 9 Brake
    "Hamowanie silnika\t\t\t\t\t\t\t@@Funkcja umożliwia zatrzymanie silnika uwzględniając zdefiniowane wcześniej "
    "parametry ruchu (wyhamowanie)",
    // 10 Stop
    "Zatrzymanie silnika \t\t\t\t\t\t@@Funkcja umożliwia natychmiastowe zatrzymanie silnika bez uwzględniania "
    "parametrów ruchu. UWAGA: podczas pracy bez enkodera może spowodować zgubienie kroków silnika.",
    // 11 SetOut
    "Ustaw wyjście\t\t\t\t\t\t\t\t@@Funkcja umożliwia ustawienie wyjścia w określony stan (on/off)",
    // 12 SetVal
    "Ustaw zmienną\t\t\t\t\t\t\t\t@@Funkcja umożliwia przypisanie do określonej zmiennej w pamięci dowolnej, ustalonej "
    "wartości.",
    // 13 IncVal
    "Inkrementuj zmienną\t\t\t\t\t\t@@Funkcja umożliwia inkrementację (zwiększenie o 1) określonej zmiennej w pamięci.",
    // 14 DecVal
    "Dekrementuj zmienną\t\t\t\t\t\t@@Funkcja umożliwia dekrementację (zmniejszenie o 1) określonej zmiennej w "
    "pamięci.",
    // 15 Label
    "Etykieta\t\t\t\t\t\t\t\t\t@@Funkcja umożliwia ustawienie etykiety, czyli miejsca do którego ma zostać wykonany "
    "skok.",
    // 16 Jump
    "Skok\t\t\t\t\t\t\t\t\t\t@@Funkcja umożliwia wykonanie bezwarunkowego skoku do określonej etykiety.",
    // 17 JumpInput
    "Skok jeśli wejście\t\t\t\t\t\t\t@@Funkcja umożliwia wykonanie skoku do określonej etykiety pod warunkiem, że dane "
    "wejście przyjmie ustalony stan.",
    // 18 JumpVal
    "Skok jeśli zmienna w pamięci równa\t\t\t@@Funkcja umożliwia wykonanie skoku do określonej etykiety pod warunkiem, "
    "że dana zmienna w pamięci będzie równa wartości zadanej.",
    // 19 WaitTime
    "Czekaj\t\t\t\t\t\t\t\t\t\t@@Funkcja umożliwia realizacje opóźnienia czasowego.",
    // 20 WaitMsg
    "Czekaj na wiadomość\t\t\t\t\t\t@@Funkcja umożliwia realizację oczekiwania na wiadomość wysłaną przez inny "
    "sterownik za pomocą funkcji SendMsg().",
    // 21 WaitInput
    "Czekaj na wejście\t\t\t\t\t\t\t@@Funkcja umożliwia realizację oczekiwania, aż dane wejście przyjmie określony "
    "stan.",
    // 22 SendMsg
    "Wyślij wiadomość\t\t\t\t\t\t\t@@Funkcja umożliwia wyslanie krótkiej wiadomości przez RS485 do innych sterowników.",
    // 23 JumpNotVal
    "Skok jeśli zmienna w pamięci różna\t\t\t@@Funkcja umożliwia wykonanie skoku do określonej etykiety pod warunkiem, "
    "że dana zmienna w pamięci będzie różna od wartości zadanej.",
    // 24 Interrupt
    "Konfiguruj przerwanie\t\t\t\t\t\t@@Funkcja umożliwia konfgurację skoku do danej etykiety w przypadku, gdy na "
    "określonym wejściu pojawi się ustalony stan. @Skok ten jest wykonywany niezależnie od realizowanego programu. "
    "@Funkcja ta powinna być umieszczona na początku programu.",
    // 25 CfgPower
    "Konfiguracja mocy sterowania\t\t\t\t@@Funkcja umożliwia konfigurację mocy sterownika wyrażoną w procentach mocy "
    "maksymalnej (prądu).",
    // 26 End
    "Koniec programu\t\t\t\t\t\t\t@@Funkcja umożliwia zakończenie programu. Zakończenie programu powoduje automatyczne "
    "wyłączenie wbudowanego stopnia mocy oraz wyjść.",
    // 27 JumpMsg
    "Skok jeśli wiadomość\t\t\t\t\t\t@@Funkcja umożliwia wykonanie skoku do określonej etykiety pod warunkiem, że "
    "sterownik odebrał komunikat, wysyłany przez inny sterownik za pomocą funkcji SendMsg().",
    // 28 SetXmove
    "Ustawienie pozycji zadanej (względnej)\t\t@@Funkcja umożliwia ustawienie pozycji względnej jaką ma osiągnąć "
    "silnik oraz automatyczne przejście w tryb regulacji położenia.",
    // 29 Return
    "Powrót z przerwania\t\t\t\t\t\t@@Funkcja umożliwia powrót do przerwanego przez przerwanie miejsca w programie",
    // 30 IntEnable
    "Odblokuj przerwanie\t\t\t\t\t\t@@Funkcja umożliwia odblokowanie danego przerwania.",
    // 31 IntDisable
    "Zablokuj przerwanie\t                    @@Funkcja umożliwia zablokowanie danego przerwania.",
    // 32 WriteMCoil
    "Ustaw/zeruj bit przez MODBUS\t            @@Funkcja umożliwia ustawienie lub wyzerowanie bitu (funkcja 5 MODBUS) "
    "poprzez MODBUS RTU. W momencie wysyłania komendy sterownik staje się urządzeniem nadrzędnym na magistrali",
    // 33 WriteMReg1
    "Ustaw 1 rejestr przez MODBUS\t    \t\t@@Funkcja umożliwia zapisanie liczby typu WORD do rejestru X (funkcja 6 "
    "Modbus). W momencie wysyłania komendy sterownik staje się urządzeniem nadrzędnym na magistrali",
    // 34 WriteMReg2
    "Ustaw rejestr 32 bitowy poprzez MODBUS\t    @@Funkcja umożliwia zapisanie liczby typu DINT lub REAL do rejestrów "
    "X i X+1 poprzez MODBUS RTU (funkcja 16 Modbus). Liczba wysyłana jest jako REAL,  gdy zawiera przecinek (np. 5.0), "
    "w przeciwnym wypadku wysyłana jest jako liczba całkowita DINT. W momencie wysyłania komendy sterownik staje się "
    "urządzeniem nadrzędnym na magistrali",
    // 35 ResetX
    "Zeruj aktualną pozycję silnika\t            @@Funkcja umożliwia wyzerowanie aktualnej pozycji silnika",
}};

// Parameter lists and ranges; the command name is shown in front of them.
const std::array<std::string_view, kFunctionCount> CommandParameterHelp = {{
    // 0 CfgDriver
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Podział kroku                           @    "
    "[2,8,16,32,64,10,20,40]",
    // 1 SetVmin
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Prędkość mimimalna                      @    [0.002 : 9999.0, "
    "$50-$100 (adres rejestru modbus), ain (wartosc z wejscia 0-10V)]",
    // 2 SetVmax
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Prędkość maksymalna                     @    [0.002 : 9999.0, "
    "$50-$100 (adres rejestru modbus), ain (wartosc z wejscia 0-10V)]",
    // 3 SetAmax
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Przyspieszenie maksymalne               @    [0.002 : 9999.0, "
    "$50-$100 (adres rejestru modbus), ain (wartosc z wejscia 0-10V)]",
    // 4 MotorEnable
    "(A)         @@A - Adres sterownika @    [0:15] ",
    // 5 MotorDisable
    "(A)         @@A - Adres sterownika @    [0:15] ",
    // 6 SetVdest
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Prędkość zadana                         @    [-9999.0 : "
    "9999.0, $50-$100 (adres rejestru modbus), ain (wartosc z wejscia 0-10V)]",
    // 7 SetXdest
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Pozycja zadana (bezwzględna)            @    [-999999.0 : "
    "999999.0, $50-$100 (adres rejestru modbus), ain (wartosc z wejscia 0-10V)]",
    // 8 GoHome
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Prędkość bazowania                      @    [-1000.0 : "
    "1000.0]",
    // 9 Brake
    "(A)         @@A - Adres sterownika @    [0:15] ",
    // 10 Stop
    "(A)         @@A - Adres sterownika @    [0:15] ",
    // 11 SetOut
    "(A,B,C)     @@A - Adres sterownika @    [0:15] @B - Adres wyjść                             @    [1:16]           "
    "          @C - Nowy stan wyjścia      @    [on, off]",
    // 12 SetVal
    "(A,B,C)     @@A - Adres sterownika @    [0:15] @B - Zmienna w pamięci                       @    [mem_0... mem_9] "
    "          @C - Nowa wartość zmiennej  @    [0 : 999999, $50-$100 (adres rejestru modbus)]",
    // 13 IncVal
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Zmienna w pamięci                       @    [mem_0... mem_9, "
    "$50-$100 (adres rejestru modbus)]",
    // 14 DecVal
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Zmienna w pamięci                       @    [mem_0... mem_9, "
    "$50-$100 (adres rejestru modbus)]",
    // 15 Label
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Dowolna etykieta                        @    [max. 4 znaki]",
    // 16 Jump
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Etykieta do której ma by wykanany skok  @    [max. 4 znaki]",
    // 17 JumpInput
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Etykieta do której ma by wykanany skok  @    [max. 4 znaki]   "
    "          @C - Adres wejścia          @    [1:16]                   @D - Stan wejścia           @    [on, off]",
    // 18 JumpVal
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Etykieta do której ma by wykanany skok  @    [max. 4 znaki]   "
    "          @C - Zmienna w pamięci      @    [mem_0... mem_9, $50-$100 (adres rejestru modbus), ain (wartosc "
    "wejscia 0-10V), modbus_status] @D - Wartość do porównania  @    [0 : 999999, $50-$100 (adres rejestru modbus)]",
    // 19 WaitTime
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Wartość opóźnienia (ms)                 @    [0:999999]",
    // 20 WaitMsg
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Dowolna wiadomość                       @    [max. 4 znaki]",
    // 21 WaitInput
    "(A)         @@A - Adres sterownika @    [0:15] @B - Adres wejścia                           @    [1:16]           "
    "          @C - Stan wejścia           @    [on, off]",
    // 22 SendMsg
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Dowolna wiadomość                       @    [max. 4 znaki]",
    // 23 JumpNotVal
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Etykieta do której ma by wykanany skok  @    [max. 4 znaki]   "
    "          @C - Zmienna w pamięci      @    [mem_0... mem_9, $50-$100 (adres rejestru modbus), ain (wartosc "
    "wejscia 0-10V), modbus_status] @D - Wartość do porównania  @    [0 : 999999, $50-$100 (adres rejestru modbus)]",
    // 24 Interrupt
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Etykieta do której ma by wykanany skok  @    [max. 4 znaki]   "
    "          @C - Adres wejścia          @    [1:16]                   @D - Typ zbocza             @    [falling, "
    "rising lub falling_rising]",
    // 25 CfgPower
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Moc napędu                              @    [10 : 100]",
    // 26 End
    "(A)         @@A - Adres sterownika @    [0:15] ",
    // 27 JumpMsg
    "(A,B,C)     @@A - Adres sterownika @    [0:15] @B - Etykieta do której ma by wykanany skok  @    [max. 4 znaki]   "
    "          @C - Dowolna wiadomość                       @    [max. 4 znaki]",
    // 28 SetXmove
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Pozycja zadana (względna)               @    [-999999.0 : "
    "999999.0, $50-$100 (adres rejestru modbus), ain (wartosc z wejscia 0-10V)]",
    // 29 Return
    "(A)         @@A - Adres sterownika @    [0:15] ",
    // 30 IntEnable
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Adres wejścia                           @    [1:16]",
    // 31 IntDisable
    "(A,B)       @@A - Adres sterownika @    [0:15] @B - Adres wejścia                           @    [1:16]",
    // 32 WriteMCoil
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Adres urządzenia SLAVE                  @    [0:247]          "
    "          @C - Adres cewki            @    [0:65535]                @D - Stan cewki             @    [set, reset]",
    // 33 WriteMReg1
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Adres urządzenia SLAVE                  @    [0:247]          "
    "          @C - Adres rejestru         @    [0:65535]                @D - Wartość do zapisania   @    [0:65535]",
    // 34 WriteMReg2
    "(A,B,C,D)   @@A - Adres sterownika @    [0:15] @B - Adres urządzenia SLAVE                  @    [0:247]          "
    "          @C - Adres rejestru         @    [0:65535]                @D - Wartość do zapisania   @    [brak]",
    // 35 ResetX
    "(A)         @@A - Adres sterownika @    [0:15] ",
}};

// Labels of the parameter dialog's fields 2..5 (nullptr: left as it is).
const std::array<DialogLabels, kFunctionCount> CommandDialogLabels = {{
    {{"Podział kroku sterownika", nullptr, nullptr, nullptr}},                             // 0 CfgDriver
    {{"Prędkość mimimalna [0.02 : 1500.0]", nullptr, nullptr, nullptr}},                   // 1 SetVmin
    {{"Prędkość maksymalna [0.02 : 1500.0]", nullptr, nullptr, nullptr}},                  // 2 SetVmax
    {{"Przyspieszenie maksymalne [0.02 : 1500.0]", nullptr, nullptr, nullptr}},            // 3 SetAmax
    {{nullptr, nullptr, nullptr, nullptr}},                                                // 4 MotorEnable
    {{nullptr, nullptr, nullptr, nullptr}},                                                // 5 MotorDisable
    {{"Prędkość zadana [-1500.0 : 1500.0]", nullptr, nullptr, nullptr}},                   // 6 SetVdest
    {{"Pozycja zadana (bezwzględna) [-999999.0 : 999999.0]", nullptr, nullptr, nullptr}},  // 7 SetXdest
    {{"Prędkość bazowania [-1000.0 : 1000.0]", nullptr, nullptr, nullptr}},                // 8 GoHome
    {{nullptr, nullptr, nullptr, nullptr}},                                                // 9 Brake
    {{nullptr, nullptr, nullptr, nullptr}},                                                // 10 Stop
    {{"Adres wyjścia [1, 16]", "Nowy stan wyjścia [on, off]", nullptr, nullptr}},          // 11 SetOut
    {{"Zmienna w pamięci [mem_1, mem_2 ... mem_9]", "Nowa wartość zmiennej [0 : 999999]", nullptr,
      nullptr}},                                                                             // 12 SetVal
    {{"Zmienna w pamięci [mem_1, mem_2 ... mem_9]", nullptr, nullptr, nullptr}},             // 13 IncVal
    {{"Zmienna w pamięci [mem_1, mem_2 ... mem_9]", nullptr, nullptr, nullptr}},             // 14 DecVal
    {{"Dowolna etykieta [max. 4 znaki]", nullptr, nullptr, nullptr}},                        // 15 Label
    {{"Etykieta do której ma by wykanany skok [max. 4 znaki]", nullptr, nullptr, nullptr}},  // 16 Jump
    {{"Etykieta do której ma by wykanany skok [max. 4 znaki]", "Adres wejścia [1, 16]", "Stan wejścia [on, off]",
      nullptr}},  // 17 JumpInput
    {{"Etykieta do której ma by wykanany skok [max. 4 znaki]",
      "Zmienna w pamięci [mem_1, mem_2 ... mem_9, modbus_status]", "Wartość do porównania [0 : 999999]",
      nullptr}},                                                          // 18 JumpVal
    {{"Wartość opóźnienia (ms) [0:999999]", nullptr, nullptr, nullptr}},  // 19 WaitTime
    {{"Dowolna wiadomość [max. 4 znaki]", nullptr, nullptr, nullptr}},    // 20 WaitMsg
    {{"Adres wejścia [1, 16]", "Stan wejścia [on, off]", "", nullptr}},   // 21 WaitInput
    {{"Dowolna wiadomość [max. 4 znaki]", nullptr, nullptr, nullptr}},    // 22 SendMsg
    {{"Etykieta do której ma by wykanany skok [max. 4 znaki]",
      "Zmienna w pamięci [mem_1, mem_2 ... mem_9, modbus_status]", "Wartość do porównania [0 : 999999]",
      nullptr}},  // 23 JumpNotVal
    {{"Etykieta do której ma by wykanany skok [max. 4 znaki]", "Adres wejścia [1, 16]",
      "Typ zbocza [falling, rising lub falling_rising]", nullptr}},  // 24 Interrupt
    {{"Moc napędu [10 : 100]", nullptr, nullptr, nullptr}},          // 25 CfgPower
    {{nullptr, nullptr, nullptr, nullptr}},                          // 26 End
    {{"Etykieta do której ma by wykanany skok [max. 4 znaki]", "Dowolna wiadomość [max. 4 znaki]", nullptr,
      nullptr}},                                                                        // 27 JumpMsg
    {{"Pozycja zadana (względna) [-999999.0 : 999999.0]", nullptr, nullptr, nullptr}},  // 28 SetXmove
    {{nullptr, nullptr, nullptr, nullptr}},                                             // 29 Return
    {{"Adres wejścia [1, 16]", nullptr, nullptr, nullptr}},                             // 30 IntEnable
    {{"Adres wejścia [1, 16]", nullptr, nullptr, nullptr}},                             // 31 IntDisable
    {{"Adres urządzenia Slave [0:247]", "Adres cewki [0:65535]", "Stan cewki [set, reset]",
      "Liczba powtórzeń [0:99]"}},  // 32 WriteMCoil
    {{"Adres urządzenia Slave [0:247]", "Adres rejestru [0:65535]", "Wartość 16 bitowa do zapisu w rejestrze [0:65535]",
      nullptr}},  // 33 WriteMReg1
    {{"Adres urządzenia Slave [0:247]", "Adres rejestru [0:65535]", "Wartość 32 bitowa do zapisu w rejestrze",
      nullptr}},                             // 34 WriteMReg2
    {{nullptr, nullptr, nullptr, nullptr}},  // 35 ResetX
}};

namespace {

// The range check shared by CommandIndexFromButtonName and QuickCallText. With 36 commands it
// accepts 0 to 35, so both -1 and 36 are refused. QuickCallText depends on it before reading
// kCommandInfo, where a wrong index would reach outside the table.
bool IsCommandIndex(int k) { return k >= 0 && k < kFunctionCount; }

// Motion commands (0..10, 25 and SetXmove) have the wide pictures and the
// light frame.
bool IsMotionCommand(int k) { return (k >= 0 && k <= 10) || k == OpCfgPower || k == OpSetXmove; }

}  // namespace

// Works because pictures 0 to 26 carry the numbers of the commands they belong to, so the motion
// test meant for commands also sorts pictures. Picture 7 gives 265, picture 11 gives 200 and
// picture 25 gives 265 again. If pictures were renumbered apart from the commands, this function
// would need a test of its own.
int PictureWidth(int picture) {
    // Without this check an invalid number would still get a width: -1 would come out as 200 and
    // 28, the index of SetXmove, as 265, although there is no picture 28.
    if (picture < 0 || picture >= kPictureCount) return 0;
    return IsMotionCommand(picture) ? 265 : 200;
}

// Commands 0 to 26 use the picture of their own number, SetXmove borrows picture 7, and the others
// from 27 up have none: k = 26 gives 26, k = 27 gives -1, k = 28 gives 7 and k = 29 gives -1. A
// caller must test for -1 before using the result as an array index.
int PictureOfCommand(int k) {
    // Must come before the range test: 28 is not below kPictureCount, so SetXmove would otherwise
    // end at -1 and lose its picture. The opcode of SetXdest serves directly as the picture
    // number.
    if (k == OpSetXmove) return OpSetXdest;
    if (k >= 0 && k < kPictureCount) return k;
    return -1;
}

// An index outside 0..35 is not reported; it is no motion command and so gets kFrameColourOther.
// The result has red in its lowest byte: kFrameColourMotion, 0x0000CCFF, is red FF, green CC, blue
// 00, and code that took it for RRGGBB would swap red and blue. SetXmove passes the same motion
// test, so its frame matches the picture it borrows.
uint32_t FrameColourOfCommand(int k) { return IsMotionCommand(k) ? kFrameColourMotion : kFrameColourOther; }

// One pass collects characters in line and copies them to the result at every separator. The
// parameter help of MotorEnable, "(A)", "@@", the meaning of A, "@" and its range, becomes four
// lines, the second of them empty. Blanks and tabs used as padding stay in the lines, and an empty
// text gives no lines at all.
std::vector<std::string> SplitHintLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    // Going byte by byte suits UTF-8: every byte of a multi-byte character is 0x80 or higher, so
    // no part of a Polish letter can be mistaken for the separator, and its bytes stay together in
    // one line.
    for (char c : text) {
        if (c == '@') {
            // Pushed even when line is empty; that is how the second "@" of "@@" becomes the blank
            // line between a title and its description.
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Only the rest after the last separator is tested: "a@" gives one line, "a@b" gives two, and
    // "a@@" gives "a" and an empty line. Without the test every text ending in "@" would gain an
    // extra empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Only the last two characters count, so the prefix may have any length: "bn07", "ba07" and "07"
// all give 7, and the shorter "b18" works like the rest. Numbers below ten need their leading
// zero, since "bn7" ends in "n7" and gives -1.
int CommandIndexFromButtonName(std::string_view name) {
    // The length must be checked first: size() is unsigned, so size() - 2 for a shorter name would
    // wrap round to a huge index.
    if (name.size() < 2) return -1;
    const char hi = name[name.size() - 2];
    const char lo = name[name.size() - 1];
    // Both characters are tested before any arithmetic, because a letter could still lead to a
    // valid-looking index: in ASCII "1A" would give 10 + 17 = 27, which is a real command.
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return -1;
    // The left digit is the tens: "35" gives 3 * 10 + 5 = 35. Two digits reach at most 99, so this
    // cannot overflow.
    const int k = (hi - '0') * 10 + (lo - '0');
    // The numbers 36 to 99 are well formed but belong to no command; they end as -1 like a
    // malformed name, so a caller needs only one test.
    return IsCommandIndex(k) ? k : -1;
}

// Takes the name and the number of commas from the command's entry in kCommandInfo, so this file
// needs no second list of them. For a command with three parameters the modes 0, 1 and 2 give
// "Name() ", "Name(,,) " and no value. A returned text is never empty, so having a value means
// that there is something to insert.
std::optional<std::string> QuickCallText(int mode, int k) {
    // Tested ahead of the mode, so a bad index gives no value in every mode and the table access
    // below stays in range.
    if (!IsCommandIndex(k)) return std::nullopt;
    const CommandInfo& info = kCommandInfo[static_cast<std::size_t>(k)];
    std::string text(info.Name);
    switch (mode) {
    case InsertEmpty:
        text += "() ";
        return text;
    case InsertCommas:
        text += '(';
        // append takes the count first and the character second. Commas stand between parameters,
        // so three parameters need two and a single one needs none, which gives the same text as
        // InsertEmpty. The test for more than zero matters: 0 - 1 converted to the unsigned count
        // would be huge, and append would throw std::length_error instead of adding nothing.
        text.append(info.ParamCount > 0 ? info.ParamCount - 1 : 0, ',');
        text += ") ";
        return text;
    // InsertFilled ends here together with unknown numbers: its text cannot be built from the
    // index alone, since it needs what the user typed, and DialogCallText builds it from that. The
    // name already copied into text is dropped.
    default:
        return std::nullopt;
    }
}

// TFCommand::OkButtonClick passes its group box title as the name. Each element of fields takes
// one place, even an empty one, so later parameters keep their position: "1", "" and "5" give
// "Name(1,,5)". With no fields, or with a single empty one, the result is "Name()". Unlike
// QuickCallText, it adds no blank after the closing parenthesis.
std::string DialogCallText(std::string_view name, const std::vector<std::string>& fields) {
    std::string text(name);
    text += '(';
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma goes in front of each field but the first, so none follows the last one and an
        // empty list needs no special case.
        if (i > 0) text += ',';
        text += fields[i];
    }
    text += ')';
    return text;
}

}  // namespace hints
