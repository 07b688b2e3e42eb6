// The converter behind the bus link: what CFtdi needs from a serial device.
// Real backend: SerialBusLink (Qt Serial Port). Simulated: SimBus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace bus {

class BusLink {
public:
    virtual ~BusLink() = default;

    // Number of converters of the supported family present now.
    virtual int DeviceCount() = 0;
    // Opens the converter whose USB product description is `description`.
    virtual bool Open(const std::string& description) = 0;
    virtual bool SetBaudRate(int baud) = 0;
    // 8 data bits, 1 stop bit, no parity.
    virtual bool SetDataCharacteristics() = 0;
    virtual bool SetNoFlowControl() = 0;
    // Empties the receive and transmit queues.
    virtual bool Purge() = 0;
    // Bytes waiting to be read; false when the converter is not reachable.
    virtual bool Status(std::size_t& rxWaiting) = 0;
    // Reads up to out.size() bytes; false on a device error.
    virtual bool Read(std::span<uint8_t> out, std::size_t& got) = 0;
    // Writes all bytes; false on a device error.
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    virtual void Close() = 0;
};

}  // namespace bus
