// What the replies of the encoder test, the Modbus preview and the user
// registers show, without widgets or texts: texts are named by their IDS
// number (the main window's table), colours by their meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tqv::proto {

// ---- user registers ---------------------------------------------------------

// The register grid: column 1..5, row 1..5 hold the pairs 50-51 to 98-99;
// row 0 and column 0 are the headers.
struct GridCell {
    int column;
    int row;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The first register of the pair a grid cell holds: 10 r + 2 c + 38.
inline constexpr int RegisterOfCell(GridCell cell) { return 10 * cell.row + 2 * cell.column + 38; }
// The cell of the pair N, N + 1 (N even, 50 to 98); nothing for another N.
std::optional<GridCell> CellOfRegister(int registerNumber);
// "A-B" for the pair of the cell: "72-73" for column 2, row 3.
std::string PairText(GridCell cell);

// ---- Modbus preview ---------------------------------------------------------

// The frame's bytes, each as two upper-case hexadecimal digits and two blanks.
std::string ModbusFrameHex(std::span<const uint8_t> frame);

// The note behind a frame seen on the bus: IDS_94 when its slave address is
// not `ownAddress`, else by its function code IDS_95 (1), IDS_96 (2),
// IDS_97 (3), IDS_98 (5), IDS_99 (6), IDS_100 (16); nothing for other
// functions. The address and the function are compared only when the frame
// holds them.
std::optional<int> ModbusFrameNote(std::span<const uint8_t> frame, int ownAddress);

// ---- encoder test -----------------------------------------------------------

enum class EncoderKind { None, Incremental, Absolute };
enum class VerdictColour { PureRed, LightGreen, Orange };

// One line of the verdict: IDS text, then the pulses in decimal when given,
// then the suffix.
struct VerdictLine {
    int ids;
    std::optional<int32_t> pulses;
    std::string_view suffix;
    friend bool operator==(const VerdictLine&, const VerdictLine&) = default;
};

struct EncoderVerdict {
    std::vector<VerdictLine> lines;  // the first replaces the memo's text, the others are added
    VerdictColour colour;
    friend bool operator==(const EncoderVerdict&, const EncoderVerdict&) = default;
};

// The SSI resolution's suffix for the pulses measured: " (8 bit)" for 255 to
// 257, " (10 bit)" for 1020 to 1028, " 12 bit)" for 4080 to 4102, else empty.
std::string_view SsiSuffix(int32_t pulses);

// The verdict of reply 91 for the pulses m measured per revolution, the
// result byte r and the encoder chosen with its expected pulses per
// revolution; nothing for a result byte other than 0, 1 or 2. The
// difference is taken in 64 bits.
std::optional<EncoderVerdict> EncoderTestVerdict(int32_t pulses, uint8_t result, EncoderKind kind, int64_t expected);

}  // namespace tqv::proto
