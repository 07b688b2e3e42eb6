// A BusView that records what the link and the operations show; a
// TimerDriver made with it runs the timers it is asked for.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "bus/bus_view.h"
#include "bus/frame.h"
#include "bus/timer_driver.h"

struct RecordingView : bus::TimedView {
    std::map<int, std::string> panel;
    std::vector<std::string> panel0History;
    bool linkUp = false;
    std::vector<std::pair<int, bus::Bytes>> frames;
    std::vector<std::string> notes;
    uint32_t txCount = 0, rxCount = 0;
    std::vector<std::string> moduleMessages;
    std::vector<std::string> pane;
    std::vector<std::array<uint8_t, 16>> scans;
    std::vector<float> positions;
    int distanceInvalid = 0;
    struct Box {
        bus::MessageIcon icon;
        std::string caption, text;
    };
    std::vector<Box> boxes;

    void SetStatusPanel(int p, const std::string& t) override
    {
        if (p == 0 && (panel0History.empty() || panel0History.back() != t)) panel0History.push_back(t);
        panel[p] = t;
    }
    void SetLinkUp(bool up) override { linkUp = up; }
    void ShowFrame(int d, std::span<const uint8_t> f) override { frames.emplace_back(d, bus::Bytes(f.begin(), f.end())); }
    void AddNote(const std::string& t) override { notes.push_back(t); }
    void SetTxCount(uint32_t c) override { txCount = c; }
    void SetRxCount(uint32_t c) override { rxCount = c; }
    void AddModuleMessage(const std::string& t) override { moduleMessages.push_back(t); }
    void ClearPane() override { pane.clear(); }
    void AddPaneLine(const std::string& t) override { pane.push_back(t); }
    void ReplaceLastPaneLine(const std::string& t) override
    {
        if (pane.empty()) pane.push_back(t);
        else pane.back() = t;
    }
    void ScanFinished(const std::array<uint8_t, 16>& f) override { scans.push_back(f); }
    void ShowPosition(float v) override { positions.push_back(v); }
    void MarkDistanceInvalid() override { ++distanceInvalid; }
    void ShowMessage(bus::MessageIcon i, const std::string& c, const std::string& t) override
    {
        boxes.push_back({i, c, t});
    }

    // Sent frames (direction 1) only.
    std::vector<bus::Bytes> Sent() const
    {
        std::vector<bus::Bytes> out;
        for (const auto& [d, f] : frames)
            if (d == 1) out.push_back(f);
        return out;
    }
};
