// The built-in reference of the motion language: for each of the 36 commands
// a description, a help on its parameters, the picture and frame colour of
// the hint window and the labels of the parameter dialog; and the rules by
// which a call of a command is put into the program text.
//
// No Qt here: texts are UTF-8, colours are the class library's TColor values
// ($00BBGGRR).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/program_record.h"

namespace hints {

// In both text tables "@" separates lines ("@@" gives an empty line):
// CommandDescriptions: the command's title, padded, "@@", its description.
// CommandParameterHelp: the parameter list such as "(A,B)", padded, "@@" and
// one or more lines per parameter with its meaning and range. The hint window
// shows the command's name directly in front of the parameter help.
extern const std::array<std::string_view, compiler::kFunctionCount> CommandDescriptions;
extern const std::array<std::string_view, compiler::kFunctionCount> CommandParameterHelp;

// Labels that a filled-in insert gives the dialog's fields 2..5; nullptr
// leaves a label as it is (the field stays hidden in those cases anyway).
using DialogLabels = std::array<const char*, 4>;
extern const std::array<DialogLabels, compiler::kFunctionCount> CommandDialogLabels;

// The label of the first field, the module address, for every command.
inline constexpr std::string_view kAddressLabel = "Adres sterownika  [0:15]";

// Number of fields of the parameter dialog.
inline constexpr int kDialogFieldCount = 5;

// The two notes on units shown in the hint window and the parameter dialog.
inline constexpr std::string_view kLinearUnitsNote =
    "Jednostki parametrów dla ruchu liniowego są wrażone odpowiednio w (mm), (mm/s), (mm/s^2)";
inline constexpr std::string_view kRotaryUnitsNote =
    "Jednostki parametrów dla ruchu obrotowego są wrażone odpowiednio w (obr), (obr/s), (obr/s^2)";

// Frame colours of the hint window: motion commands and all others.
inline constexpr uint32_t kFrameColourMotion = 0x0000CCFF;  // 52479
inline constexpr uint32_t kFrameColourOther = 0x00663300;   // 6697728

// Pictures img00..img26: 265 x 100 for the motion commands 0..10 and 25,
// 200 x 100 for the others.
inline constexpr int kPictureCount = 27;
inline constexpr int kPictureHeight = 100;
int PictureWidth(int picture);

// The picture shown for command k (SetXmove shares SetXdest's), or -1 when
// the command has none or k is no command index.
int PictureOfCommand(int k);

// The frame colour ($00BBGGRR) shown for command k.
uint32_t FrameColourOfCommand(int k);

// Splits a text with "@" separators into lines: every "@" ends a line (also
// an empty one); what follows the last "@" is a line only when not empty.
std::vector<std::string> SplitHintLines(std::string_view text);

// Command index of a hint button ("bn07" -> 7, "b18" -> 18): its last two
// characters as a decimal number; -1 when they are not a command index.
int CommandIndexFromButtonName(std::string_view name);

// The insertion styles of the setting "CommandHelp".
enum InsertMode : int {
    InsertEmpty = 0,   // "Name() "
    InsertCommas = 1,  // "Name(,,) ": one comma fewer than parameters
    InsertFilled = 2,  // through the parameter dialog
};

// The text that modes 0 and 1 put in front of the caret line for command k
// (a blank separates it from the old text of the line). No value for mode 2,
// which goes through the dialog, for an unknown mode, or a bad index.
std::optional<std::string> QuickCallText(int mode, int k);

// The call that the parameter dialog builds from the texts of its visible
// fields, in order: name + "(" + texts joined by "," + ")". Nothing typed is
// checked here: the compiler checks the values.
std::string DialogCallText(std::string_view name, const std::vector<std::string>& fields);

}  // namespace hints
