// What the bus link and the module operations report, with their numbers.
// The core composes no text: the window turns each event into its texts and
// places through the bus text table (bus/bus_texts.h, in editor/bus/texts/).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "compiler/program_record.h"

namespace bus::event {

// The connect command was given (reported after the attempt).
struct Connecting {
    bool operator==(const Connecting&) const = default;
};
// The link is up: after a connect and at every poll that finds it so.
struct LinkUp {
    bool operator==(const LinkUp&) const = default;
};
// A connect found no converter plugged in.
struct NoConverter {
    bool operator==(const NoConverter&) const = default;
};
// Why the link is down.
enum class DownCause {
    OpenFailed,    // the converter would not open or take its settings
    Lost,          // a call of the converter failed while connected
    NotConnected,  // a frame was to go out while the link was down
    User,          // the link was closed on request
};
struct LinkDown {
    DownCause cause;
    bool operator==(const LinkDown&) const = default;
};
// The disconnect command was given (reported after it).
struct Disconnecting {
    bool operator==(const Disconnecting&) const = default;
};
// The request went out again: attempt 1..3.
struct Resending {
    uint8_t attempt;
    bool operator==(const Resending&) const = default;
};
// Module `module` did not answer its request sent four times.
struct NotAnswering {
    uint8_t module;
    bool operator==(const NotAnswering&) const = default;
};
// A command needs the link, which is down.
struct NoLink {
    bool operator==(const NoLink&) const = default;
};
// A command came while another operation runs on the bus.
struct Busy {
    bool operator==(const Busy&) const = default;
};
// A manual control goes to exactly one checked module: none or several were.
enum class Control { Jog, Home };
struct NoSingleTarget {
    Control control;
    bool several;  // else none
    bool operator==(const NoSingleTarget&) const = default;
};
// The scan ended: the modules that answered (1 = present).
struct ScanDone {
    std::array<uint8_t, compiler::kModuleCount> found;
    bool operator==(const ScanDone&) const = default;
};
// A download began; `startedAt` is the caller's date and time text.
struct ProgrammingStarted {
    std::string startedAt;
    bool operator==(const ProgrammingStarted&) const = default;
};
// A checked module has no records to download.
struct ModuleSkipped {
    uint8_t module;
    bool operator==(const ModuleSkipped&) const = default;
};
// The start of programming went to `module`; its reply is awaited.
struct ModuleWaiting {
    uint8_t module;
    bool operator==(const ModuleWaiting&) const = default;
};
// Record `sent` of `count` (counted from 1) went to `module`.
struct RecordSent {
    uint8_t module;
    uint32_t sent;
    uint32_t count;
    bool operator==(const RecordSent&) const = default;
};
// The download ended, every checked module programmed or not.
struct ProgrammingFinished {
    bool ok;
    bool operator==(const ProgrammingFinished&) const = default;
};
// A module sent a message: its text in UTF-8, control characters as sent.
struct ModuleMessage {
    uint8_t module;
    std::string text;
    bool operator==(const ModuleMessage&) const = default;
};
// Module `from` confirmed its new address `to`.
struct AddressChanged {
    uint8_t from;
    uint8_t to;
    bool operator==(const AddressChanged&) const = default;
};

}  // namespace bus::event

namespace bus {

using BusEvent =
    std::variant<event::Connecting, event::LinkUp, event::NoConverter, event::LinkDown, event::Disconnecting,
                 event::Resending, event::NotAnswering, event::NoLink, event::Busy, event::NoSingleTarget,
                 event::ScanDone, event::ProgrammingStarted, event::ModuleSkipped, event::ModuleWaiting,
                 event::RecordSent, event::ProgrammingFinished, event::ModuleMessage, event::AddressChanged>;

}  // namespace bus
