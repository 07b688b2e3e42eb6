// What the controller reports about the encoder test (90, 91), the Modbus
// frames it sees (87) and its user registers (106).
#include "tqv/core/rs485_tab.h"

#include <bit>

#include "common/numformat.h"
#include "common/numtext.h"
#include "qtcore/utf8.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"

namespace tqv {

namespace {

using texts::Window;

// A value outside the three cases ends in the window colour, so a verdict colour added to the enum
// without a case here would show as a neutral memo.
uint32_t ColourOf(proto::VerdictColour colour) {
    switch (colour) {
    case proto::VerdictColour::PureRed:
        return kColourPureRed;
    case proto::VerdictColour::LightGreen:
        return kColourLightGreen;
    case proto::VerdictColour::Orange:
        return kColourOrange;
    }
    return kColourWindow;
}

}  // namespace

// The span must hold at least one byte, because reply[0] is read without a length check here. A
// decoder that cannot read the reply yields an empty optional, and then no control changes. The
// encoder count is written in place and so needs its own Changed call; the three Show methods make
// that call themselves after writing.
void Rs485Tab::HandleTestReply(std::span<const uint8_t> reply) {
    using proto::ReplyCode;
    switch (static_cast<ReplyCode>(reply[0])) {
    case ReplyCode::ModbusFrame:
        if (const auto frame = proto::DecodeModbusFrame(reply)) ShowModbusFrame(frame->frame);
        break;
    case ReplyCode::EncoderCount:
        if (const auto count = proto::DecodeEncoderCount(reply)) {
            Form3[F3::Edit_EncoderVal].text = QString::number(count->pulses);
            Changed();
        }
        break;
    case ReplyCode::EncoderTestResult:
        if (const auto result = proto::DecodeEncoderTestResult(reply))
            ShowEncoderVerdict(result->pulsesPerRevolution, result->result);
        break;
    case ReplyCode::UserRegisters:
        if (const auto block = proto::DecodeUserRegisters(reply)) ShowUserRegisters(*block);
        break;
    default:
        break;
    }
}

// Leaves the call of Changed to ShowModbusFrame and ShowUserRegisters, which both make it once at
// their end.
void Rs485Tab::CountModbusFrame() {
    Form1[F1::EditRx].colour = kColourBlue;  // until the next poll tick
    ++ModbusFrameCount;
    Form1[F1::EditMbusFrameCnt].text = QString::number(ModbusFrameCount);
}

void Rs485Tab::ShowModbusFrame(std::span<const uint8_t> frame) {
    QString line = QString::fromStdString(proto::ModbusFrameHex(frame));
    CountModbusFrame();
    // The address list counts from 0 and Modbus addresses from 1, so entry 0 is compared as
    // address 1.
    if (const auto note = proto::ModbusFrameNote(frame, Form1[F1::ComboBox_ModbusAdr].index + 1))
        line += Ids(Window::Main, *note);
    Form1[F1::MemoMbusTrans].AppendLine(line);
    Changed();
}

void Rs485Tab::ShowUserRegisters(const proto::UserRegisters& block) {
    const numformat::Separators separators{context_.DecimalSeparator, {}};
    const bool real = Form1[F1::RadioButton_REAL].checked;
    Control& grid = Form1[F1::StringGrid1];
    for (size_t i = 0; i < block.count; ++i) {
        const int n = block.RegisterOf(i);
        // A register arrives as 32 raw bits, and the REAL option decides only how the grid reads
        // them: 0x3F800000 appears as 1 or as 1065353216. The register's own edit gets the float
        // text either way.
        const uint32_t pattern = block.values[i];
        const QString asFloat =
            QString::fromStdString(numformat::FormatGeneral(std::bit_cast<float>(pattern), 8, 8, separators));
        if (const auto cell = proto::CellOfRegister(n))
            grid.cells[{cell->column, cell->row}] = real ? asFloat : QString::number(static_cast<int32_t>(pattern));
        if (const auto edit = UserRegisterEdit(n)) Form1[*edit].text = asFloat;
    }
    if (block.secondBlock) {
        // A block the user did not ask for is a frame of the preview.
        if (!UserRegReadRequested) CountModbusFrame();
        // One request covers one second block. Clearing the flag here makes the next block that
        // nobody asked for count as a preview frame again.
        UserRegReadRequested = false;
    }
    Changed();
}

// The pulses per revolution the main window's encoder settings expect now.
int64_t Rs485Tab::ExpectedEncoderPulses(proto::EncoderKind* kind) const {
    auto checked = [this](F1 name) {
        const Control* control = Form1.Find(name);
        return control != nullptr && control->checked;
    };
    if (checked(F1::RadioButton_EncABS)) {
        *kind = proto::EncoderKind::Absolute;
        // The narrowest width wins if several boxes are ticked. The values are 2^8, 2^10 and 2^12
        // positions per turn.
        if (checked(F1::CheckBox_SSI_8bit)) return 256;
        if (checked(F1::CheckBox_SSI_10bit)) return 1024;
        if (checked(F1::CheckBox_SSI_12bit)) return 4096;
        return 0;
    }
    if (checked(F1::RadioButton_EncINKR)) {
        *kind = proto::EncoderKind::Incremental;
        // No whole number written: nothing is expected.
        const Control* resolution = Form1.Find(F1::Edit_EncResol);
        const auto typed = resolution ? numtext::ParseDecimalInt(resolution->text.toStdString()) : std::nullopt;
        return typed.value_or(0);
    }
    *kind = proto::EncoderKind::None;
    return 0;
}

void Rs485Tab::ShowEncoderVerdict(int32_t pulses, uint8_t result) {
    // Left without a value because ExpectedEncoderPulses writes it on each of its return paths; a
    // path added there has to do the same.
    proto::EncoderKind kind;
    const int64_t expected = ExpectedEncoderPulses(&kind);
    const auto verdict = proto::EncoderTestVerdict(pulses, result, kind, expected);
    // Without a verdict the memo keeps its earlier text and colour, and Changed is not called.
    if (!verdict) return;
    QStringList lines;
    for (const proto::VerdictLine& line : verdict->lines) {
        QString text = Ids(Window::Main, line.ids);
        if (line.pulses) text += QString::number(*line.pulses);
        text += suite::ToQString(line.suffix);
        lines << text;
    }
    Control& memo = Form3[F3::Memo_Enc];
    memo.text = lines.join(QLatin1Char('\n'));
    memo.colour = ColourOf(verdict->colour);
    Changed();
}

}  // namespace tqv
