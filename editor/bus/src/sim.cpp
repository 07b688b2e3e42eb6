/*
 * Simulates the modules on the bus and the converter in front of them. Written bytes wait in
 * inbound_ until a Status call finds them due, then go through Bus::Receive, which cuts them into
 * frames and lets Handle change module state and queue replies. Those wait in held_, move to rx_
 * when due and are taken out by Read. So nothing is answered unless Status is called. Fault
 * counters act inside Bus on whole frames, while fate, delays and chunk act on the transport
 * around it.
 */
#include "bus/sim.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "common/byte_order.h"

namespace bus::sim {

std::vector<std::array<uint8_t, 11>> Module::Program() const {
    std::vector<std::array<uint8_t, 11>> out;
    for (const auto& [index, rec] : records) out.push_back(rec);
    return out;
}

Bus::Bus() {
    // Each module starts with its slot number as address; function 7 can change it later, so slot
    // and address may differ.
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].address = static_cast<uint8_t>(i);
}

void Bus::SetPresent(std::initializer_list<int> slots) {
    for (int s : slots) At(s).present = true;
}

// Eight bytes surround the data: three FF, address, total length, function and a 16-bit sum, high
// byte first. The sum includes the preamble: address 3, function 0 and no data give 3 * 255 + 3 +
// 8 + 0 = 776, sent as 03 08.
Bytes Bus::Encode(uint8_t address, uint8_t function, std::span<const uint8_t> data) {
    Bytes out(data.size() + 8);
    out[0] = out[1] = out[2] = 0xFF;
    out[3] = address;
    out[4] = static_cast<uint8_t>(out.size());
    out[5] = function;
    if (!data.empty()) std::memcpy(out.data() + 6, data.data(), data.size());
    const unsigned sum = std::accumulate(out.begin(), out.end() - 2, 0u) & 0xFFFFu;
    byte_order::StoreU16Be(static_cast<uint16_t>(sum), &out[out.size() - 2]);
    return out;
}

// Requests may arrive split or joined: complete frames are handled in order, and an unfinished
// tail stays in pending_ for the next call.
std::vector<Bus::Reply> Bus::Receive(std::span<const uint8_t> bytes) {
    std::vector<Reply> out;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t pos = 0;
    for (;;) {
        // Resynchronise on the preamble.
        while (pos + 3 <= pending_.size() &&
               !(pending_[pos] == 0xFF && pending_[pos + 1] == 0xFF && pending_[pos + 2] == 0xFF))
            ++pos;
        if (pos + 5 > pending_.size()) break;
        const std::size_t len = pending_[pos + 4];
        // A rejected candidate costs one byte, not its declared length, so a real frame starting
        // inside it is still found. With FF FF FF FF 03 08 the first try reads length 3 and fails;
        // the next, one byte on, reads 8.
        if (len < 8 || len > 64) {
            ++pos;
            continue;
        }
        if (pos + len > pending_.size()) break;
        const unsigned sum = std::accumulate(pending_.begin() + static_cast<std::ptrdiff_t>(pos),
                                             pending_.begin() + static_cast<std::ptrdiff_t>(pos + len - 2), 0u) &
                             0xFFFFu;
        if (sum != pending_[pos + len - 2] * 256u + pending_[pos + len - 1]) {
            ++pos;
            continue;
        }
        Bytes frame(pending_.begin() + static_cast<std::ptrdiff_t>(pos),
                    pending_.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
        // Recorded before the drop check, so a request lost through dropRequests still shows up
        // here although no module sees it.
        requests.push_back(frame);
        if (dropRequests > 0) {
            --dropRequests;
            continue;
        }
        Handle(frame, out);
    }
    // When no preamble is found the search stops two bytes before the end, which keeps a preamble
    // that is split between calls.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(std::min(pos, pending_.size())));
    return out;
}

// Uses up one report of the series. The fifth data byte is 255 on the last one and 0 before: with
// reportsLeft at 1 it drops to 0 and 255 is sent.
Bytes Bus::PositionReport(Module& m) {
    uint8_t data[5];
    byte_order::StoreF32Le(m.position, data);
    --m.reportsLeft;
    data[4] = m.reportsLeft <= 0 ? 255 : 0;
    return Encode(m.address, 11, data);
}

// Applies the faults in a fixed order. A dropped reply returns first and so leaves the other
// counters unspent.
void Bus::Answer(uint8_t address, uint8_t function, std::span<const uint8_t> data, std::vector<Reply>& out) {
    Bytes reply = Encode(address, function, data);
    if (dropReplies > 0) {
        --dropReplies;
        return;
    }
    if (corruptReplies > 0) {
        --corruptReplies;
        // Flips bits after the sum was computed, so the sum no longer fits. The target is the
        // first data byte, or the address when the reply has no data: at 8 bytes, 6 < 6 fails and
        // index 3 is used.
        reply[6 < reply.size() - 2 ? 6 : 3] ^= 0x5A;
    }
    const bool delayed = delayReplies > 0;
    if (delayed) --delayReplies;
    // Added after the corruption, which therefore hits the reply itself and not the prefix.
    if (!prefixNextReply.empty()) {
        Bytes withPrefix = prefixNextReply;
        withPrefix.insert(withPrefix.end(), reply.begin(), reply.end());
        reply = std::move(withPrefix);
        prefixNextReply.clear();
    }
    out.push_back({reply, delayed});
    if (duplicateReplies > 0) {
        --duplicateReplies;
        // The copy repeats the prefix, corruption and delay of the first.
        out.push_back({reply, delayed});
    }
}

// Receive has checked length and sum, so f.size() - 8 cannot go below zero. A request that is
// malformed or addressed to no present module gets silence, which the sender sees as a timeout.
void Bus::Handle(const Bytes& f, std::vector<Reply>& out) {
    const uint8_t address = f[3];
    const uint8_t function = f[5];
    const std::span<const uint8_t> data(f.data() + 6, f.size() - 8);

    if (address == 20) {
        // Broadcasts are never answered. Functions 3 to 5 set runState 1 to 3 in the modules whose
        // address bit is set: mask 5 selects addresses 0 and 2.
        if (function < 3 || function > 5 || data.size() != 2) return;
        const unsigned mask = byte_order::LoadU16Le(data.data());
        for (auto& m : modules_)
            if (m.present && m.address < 16 && (mask >> m.address & 1)) m.runState = function - 2;
        return;
    }
    auto it = std::find_if(modules_.begin(), modules_.end(),
                           [&](const Module& m) { return m.present && m.address == address; });
    if (it == modules_.end()) return;
    Module& m = *it;
    switch (function) {
    case 0:
        ++m.frames;
        Answer(m.address, 0, {}, out);
        break;
    case 1:
        if (data.size() != 4) return;
        ++m.frames;
        ++m.startCount;
        m.started = true;
        m.declaredCount = byte_order::LoadU32Le(data.data());
        // A new start discards the records of the previous program.
        m.records.clear();
        Answer(m.address, 1, {}, out);
        break;
    case 2: {
        // Four bytes of index and eleven of record, accepted only after a start.
        if (data.size() != 15 || !m.started) return;
        ++m.frames;
        ++m.recordFrames;
        std::array<uint8_t, 11> rec;
        std::copy(data.begin() + 4, data.end(), rec.begin());
        // Keyed by index, so a resent record replaces itself, while recordFrames counts both
        // arrivals.
        m.records[byte_order::LoadU32Le(data.data())] = rec;
        Answer(m.address, 2, {}, out);
        break;
    }
    case 7: {
        if (data.size() != 1 || data[0] > 15) return;
        ++m.frames;
        // The reply must carry the old address, the one the sender is waiting on; the new one
        // travels as data.
        const uint8_t old = m.address;
        const uint8_t reply[1] = {data[0]};
        m.address = data[0];
        Answer(old, 7, reply, out);
        break;
    }
    case 8:
    case 9: {
        if (data.size() != 4) return;
        ++m.frames;
        const float d = byte_order::LoadF32Le(data.data());
        m.position += function == 8 ? -d : d;
        // The immediate reply is the first report of the series, so function 11 can fetch
        // kReportsPerSeries - 1 more.
        m.reportsLeft = kReportsPerSeries;
        Bytes r = PositionReport(m);
        // Only the five data bytes are taken; Answer frames them again so that the fault counters
        // apply.
        Answer(m.address, 11, std::span<const uint8_t>(r.data() + 6, 5), out);
        break;
    }
    case 10: {
        ++m.frames;
        m.position = 0;
        m.reportsLeft = kReportsPerSeries;
        Bytes r = PositionReport(m);
        Answer(m.address, 11, std::span<const uint8_t>(r.data() + 6, 5), out);
        break;
    }
    case 11: {
        if (m.reportsLeft <= 0) return;
        ++m.frames;
        Bytes r = PositionReport(m);
        Answer(m.address, 11, std::span<const uint8_t>(r.data() + 6, 5), out);
        break;
    }
    default:
        break;
    }
}

// --- SimBus ----------------------------------------------------------------

void SimBus::Inject(std::span<const uint8_t> bytes) { held_.push_back({Bytes(bytes.begin(), bytes.end()), Now() + 1}); }

void SimBus::InjectFrame(uint8_t address, uint8_t function, std::span<const uint8_t> data) {
    const Bytes f = Bus::Encode(address, function, data);
    Inject(f);
}

void SimBus::SendMessage(uint8_t address, const std::string& text) {
    const Bytes data(text.begin(), text.end());
    InjectFrame(address, 6, data);
}

bool SimBus::Open(const std::string& desc) {
    if (failAtStep == 1 || desc != description) return false;
    open = true;
    return true;
}

bool SimBus::SetBaudRate(int rate) {
    if (failAtStep == 2) return false;
    baud = rate;
    return true;
}

// Replies already in held_ survive a purge and still arrive when due; Close clears them as well.
bool SimBus::Purge() {
    if (failAtStep == 5) return false;
    ++purges;
    rx_.clear();
    inbound_.clear();
    return true;
}

bool SimBus::Status(std::size_t& rxWaiting) {
    if (portError || !open) return false;
    if (failStatus > 0) {
        --failStatus;
        return false;
    }
    ++polls_;
    const int64_t now = Now();
    // The modules answer what reached them before this poll.
    for (auto in = inbound_.begin(); in != inbound_.end();) {
        if (in->readyAt > now) {
            ++in;
            continue;
        }
        for (auto& r : bus.Receive(in->bytes)) {
            int64_t delay = r.delayed ? delayPolls : 0;
            if (fate) {
                const Fate f = fate(false);
                if (f.lost) continue;
                delay += f.delay;
            }
            // An undelayed reply is due now, so the loop below makes it readable in this same
            // poll.
            held_.push_back({std::move(r.bytes), now + delay});
        }
        in = inbound_.erase(in);
    }
    // Replies travel in order: a held reply holds back the ones after it
    // only when they are due later.
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->readyAt <= now) {
            rx_.insert(rx_.end(), it->bytes.begin(), it->bytes.end());
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    // A nonzero chunk caps each round: with chunk 3, eight waiting bytes are reported and read as
    // 3, 3 and 2.
    rxWaiting = chunk ? std::min(chunk, rx_.size()) : rx_.size();
    return true;
}

bool SimBus::Read(std::span<uint8_t> out, std::size_t& got) {
    if (portError || !open) return false;
    got = std::min({out.size(), rx_.size(), chunk ? chunk : rx_.size()});
    std::copy_n(rx_.begin(), got, out.begin());
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(got));
    return true;
}

bool SimBus::Write(std::span<const uint8_t> bytes) {
    if (portError || failWrites || !open) return false;
    written.emplace_back(bytes.begin(), bytes.end());
    int64_t delay = 0;
    if (delayRequests > 0) {
        --delayRequests;
        delay = delayPolls;
    }
    if (fate) {
        const Fate f = fate(true);
        // A lost request still counts as written, since the sender cannot notice the loss.
        if (f.lost) return true;
        delay += f.delay;
    }
    inbound_.push_back({written.back(), Now() + delay});
    return true;
}

void SimBus::Close() {
    open = false;
    rx_.clear();
    held_.clear();
    inbound_.clear();
}

}  // namespace bus::sim
