// The converter on Linux: a serial port of the kernel's driver for the
// converter chip, driven through Qt Serial Port.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bus/link.h"

class QSerialPort;

namespace bus {

// A serial port as the system lists it.
struct PortEntry {
    std::string path;         // device node or port name
    std::string description;  // USB product string
    bool hasVendor = false;
    uint16_t vendorId = 0;
};

// The converter chip's USB vendor.
constexpr uint16_t kConverterVendorId = 0x0403;

// True when a listed description names the wanted product; udev may show
// blanks as underscores, so "FT232R_USB_UART" matches "FT232R USB UART".
bool DescriptionMatches(const std::string& listed, const std::string& wanted);
// A port of the converter family: the vendor, or one of the two products.
bool IsConverterPort(const PortEntry& port);

class SerialBusLink : public BusLink {
public:
    using Enumerator = std::function<std::vector<PortEntry>()>;

    // `ports` lists the ports present (tests pass a pseudo-terminal).
    explicit SerialBusLink(Enumerator ports = SystemPorts);
    ~SerialBusLink() override;

    static std::vector<PortEntry> SystemPorts();

    int DeviceCount() override;
    bool Open(const std::string& description) override;
    bool SetBaudRate(int baud) override;
    bool SetDataCharacteristics() override;
    bool SetNoFlowControl() override;
    bool Purge() override;
    bool Status(std::size_t& rxWaiting) override;
    bool Read(std::span<uint8_t> out, std::size_t& got) override;
    bool Write(std::span<const uint8_t> bytes) override;
    void Close() override;

    // Waits up to `ms` for bytes from the driver and takes them in, even
    // when some are waiting already (for loops without an event loop);
    // returns the bytes waiting to be read.
    std::size_t TakeIn(int ms);
    // Called when the port reports received bytes (from the event loop, or
    // from inside this link's own calls that wait on the port).
    void OnData(std::function<void()> onData) { onData_ = std::move(onData); }
    // Whether the driver accepted the low-latency request on open.
    bool LowLatency() const { return lowLatency_; }

private:
    bool Healthy();

    Enumerator ports_;
    std::function<void()> onData_;
    std::unique_ptr<QSerialPort> port_;
    std::unique_ptr<QSerialPort> closed_;  // closed inside its own signal, not deleted yet
    bool inSignal_ = false;                // onData_ runs from the port's signal
    bool lowLatency_ = false;
};

}  // namespace bus
