// TQV's own texts for the link to the controller and the program transfer:
// what the windows' translation tables do not hold (a controller this user
// may not open, a transfer that ended without the controller or on a command
// too long for the device, a transfer still running, a read-back of
// a controller holding no program or more than its memory, a command too
// long for the device).
#pragma once

#include <string_view>

#include "tqv/texts/texts.h"

namespace tqv::texts {

// In TextStatus in place of IDS_17 when the controller that decides may not
// be opened; "%1" stands for its product string. Short enough for the line
// to show the rule's name whole.
inline constexpr OwnText kControllerNoAccess = {"Brak dostępu do %1: zainstaluj udev/70-motion-suite.rules",
                                                "No access to %1: install udev/70-motion-suite.rules"};

// Why a transfer ended without finishing (the progress window's Message).
inline constexpr OwnText kTransferNoController = {"Brak połączenia ze sterownikiem", "No controller connected"};
inline constexpr OwnText kTransferControllerLost = {"Przerwano: sterownik odłączony",
                                                    "Stopped: controller disconnected"};
inline constexpr OwnText kTransferNoReply = {"Przerwano: sterownik nie odpowiada", "Stopped: controller not answering"};
// "%1" stands for the code of the command that does not fit the device's
// output report.
inline constexpr OwnText kTransferCommandTooLong = {"Przerwano: polecenie %1 za długie",
                                                    "Stopped: command %1 too long"};

// Status panel 0 when "Wyslij program", "Programuj" or "Odczytaj program"
// does nothing because an upload or read-back still runs.
inline constexpr OwnText kTransferBusy = {"Trwa przesyłanie programu", "Program transfer in progress"};

// Status panel 0 after an upload that did not finish, or could not start.
// The panel is 320 pixels wide: each text fits it whole.
inline constexpr OwnText kUploadIncomplete = {"Program w sterowniku jest niekompletny",
                                              "The controller's program is incomplete"};
inline constexpr OwnText kUploadNotSent = {"Program nie wysłany: brak sterownika",
                                           "Program not sent: no controller"};

// Status panel 0 after a read-back whose length is below the minimum: the
// held program is then empty. "%1" stands for the reported length with its
// noun (Counted(language, length, kCommands)).
inline constexpr OwnText kReadBackNoProgram = {"Sterownik nie zawiera programu", "The controller holds no program"};
inline constexpr OwnText kReadBackTooShort = {"Sterownik zgłosił %1, nie odczytano żadnej",
                                              "Controller reported %1, none read"};
// Status panel 0 while a read-back of a length above the memory takes only
// its first commands: "%1" as above, "%2" the number taken. Like every note
// of panel 0, short enough to show whole in its 320 pixels.
inline constexpr OwnText kReadBackCut = {"Sterownik zgłosił %1, odczytano %2", "Controller reported %1, %2 read"};

// Status panel 0 when a command does not fit the device's output report;
// "%1" stands for its code.
inline constexpr OwnText kCommandTooLong = {"Polecenie %1 nie mieści się w raporcie urządzenia",
                                            "Command %1 does not fit the device's report"};

}  // namespace tqv::texts
