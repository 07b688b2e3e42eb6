#include "bus/serial_link.h"

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace bus {

namespace {
const char* const kProducts[] = {"VodOvEd485", "FT232R USB UART"};

// Asks the driver to deliver received bytes at once instead of after its
// latency timer; drivers that do not allow it are left as they are.
bool RequestLowLatency(int fd) {
    serial_struct ss{};
    if (ioctl(fd, TIOCGSERIAL, &ss) != 0) return false;
    if (ss.flags & ASYNC_LOW_LATENCY) return true;
    ss.flags |= ASYNC_LOW_LATENCY;
    return ioctl(fd, TIOCSSERIAL, &ss) == 0;
}

// The terminal was hung up (the converter is gone) or cannot be asked.
bool HungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}
}  // namespace

bool DescriptionMatches(const std::string& listed, const std::string& wanted) {
    if (listed == wanted) return true;
    std::string underscored = wanted;
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    return listed == underscored;
}

bool IsConverterPort(const PortEntry& port) {
    if (port.hasVendor && port.vendorId == kConverterVendorId) return true;
    return std::any_of(std::begin(kProducts), std::end(kProducts),
                       [&](const char* p) { return DescriptionMatches(port.description, p); });
}

SerialBusLink::SerialBusLink(Enumerator ports) : ports_(std::move(ports)) {}

SerialBusLink::~SerialBusLink() {
    inSignal_ = false;
    Close();
}

std::vector<PortEntry> SerialBusLink::SystemPorts() {
    std::vector<PortEntry> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out.push_back({info.systemLocation().toStdString(), info.description().toStdString(),
                       info.hasVendorIdentifier(), info.vendorIdentifier()});
    return out;
}

int SerialBusLink::DeviceCount() {
    const auto ports = ports_();
    return static_cast<int>(std::count_if(ports.begin(), ports.end(), IsConverterPort));
}

bool SerialBusLink::Open(const std::string& description) {
    Close();
    for (const PortEntry& p : ports_()) {
        if (!DescriptionMatches(p.description, description)) continue;
        port_ = std::make_unique<QSerialPort>();
        port_->setPortName(QString::fromStdString(p.path));
        if (!port_->open(QIODevice::ReadWrite)) {
            port_.reset();
            return false;
        }
        lowLatency_ = RequestLowLatency(static_cast<int>(port_->handle()));
        QObject::connect(port_.get(), &QSerialPort::readyRead, [this] {
            // What runs here may close the link: the port then lives on
            // until its signal has returned.
            const bool outer = !inSignal_;
            inSignal_ = true;
            if (onData_) onData_();
            if (outer) inSignal_ = false;
        });
        return true;
    }
    return false;
}

bool SerialBusLink::SetBaudRate(int baud) { return port_ && port_->setBaudRate(baud); }

bool SerialBusLink::SetDataCharacteristics() {
    return port_ && port_->setDataBits(QSerialPort::Data8) && port_->setStopBits(QSerialPort::OneStop) &&
           port_->setParity(QSerialPort::NoParity);
}

bool SerialBusLink::SetNoFlowControl() { return port_ && port_->setFlowControl(QSerialPort::NoFlowControl); }

bool SerialBusLink::Purge() { return port_ && port_->clear(QSerialPort::AllDirections); }

// False once the port reported an error other than a wait that timed out.
// A read error while the terminal is not hung up is a read that found
// nothing although the port had said it had data (the terminal layer's
// race, seen under load, "try again" or an empty read): the line is up.
bool SerialBusLink::Healthy() {
    if (!port_ || !port_->isOpen()) return false;
    const auto e = port_->error();
    const bool passing =
        e == QSerialPort::TimeoutError || ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) &&
                                           !HungUp(static_cast<int>(port_->handle())));
    if (passing) port_->clearError();
    return e == QSerialPort::NoError || passing;
}

std::size_t SerialBusLink::TakeIn(int ms) {
    if (!Healthy()) return 0;
    port_->waitForReadyRead(ms);
    if (!Healthy()) return 0;
    return static_cast<std::size_t>(port_->bytesAvailable());
}

bool SerialBusLink::Status(std::size_t& rxWaiting) {
    if (!Healthy()) return false;
    // Pick up what the driver holds even when no event loop ran since.
    if (port_->bytesAvailable() == 0) port_->waitForReadyRead(0);
    if (!Healthy()) return false;
    rxWaiting = static_cast<std::size_t>(port_->bytesAvailable());
    return true;
}

bool SerialBusLink::Read(std::span<uint8_t> out, std::size_t& got) {
    got = 0;
    if (!Healthy()) return false;
    const qint64 n = port_->read(reinterpret_cast<char*>(out.data()), static_cast<qint64>(out.size()));
    if (n < 0) return false;
    got = static_cast<std::size_t>(n);
    return true;
}

bool SerialBusLink::Write(std::span<const uint8_t> bytes) {
    if (!Healthy()) return false;
    const qint64 n = port_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (n != static_cast<qint64>(bytes.size())) return false;
    port_->flush();
    if (port_->bytesToWrite() > 0) port_->waitForBytesWritten(100);
    return Healthy() && port_->bytesToWrite() == 0;
}

void SerialBusLink::Close() {
    if (port_) port_->close();
    if (inSignal_ && !closed_) {
        closed_ = std::move(port_);  // the port whose signal runs: deleted later
    } else if (inSignal_) {
        port_.reset();  // opened inside that signal: not the one emitting
    } else {
        closed_.reset();
        port_.reset();
    }
    lowLatency_ = false;
}

}  // namespace bus
