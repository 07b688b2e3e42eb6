// A BusView that records what the link and the operations report and what
// the window would show for it (through the bus text table); a
// TimerDriver made with it runs the timers it is asked for.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "bus/bus_texts.h"
#include "bus/bus_view.h"
#include "bus/frame.h"
#include "bus/timer_driver.h"

struct RecordingView : bus::TimedView {
    // What happened, as the core reported it.
    std::vector<bus::BusEvent> events;
    // What the window would show: the events' texts through the text table.
    std::map<int, std::string> panel;
    std::vector<std::string> panel0History;
    bool linkUp = false;
    std::vector<std::pair<int, bus::Bytes>> frames;
    std::vector<std::string> notes;
    uint32_t txCount = 0, rxCount = 0;
    std::vector<std::string> moduleMessages;
    std::vector<std::string> pane;
    std::vector<float> positions;
    int distanceInvalid = 0;
    struct Box {
        bus::MessageIcon icon;
        std::string caption, text;
    };
    std::vector<Box> boxes;

    void Report(const bus::BusEvent& e) override {
        events.push_back(e);
        for (const auto& s : bus::TextsOf(e)) Show(s);
    }
    void SetLinkUp(bool up) override { linkUp = up; }
    void ShowFrame(int d, std::span<const uint8_t> f) override {
        frames.emplace_back(d, bus::Bytes(f.begin(), f.end()));
    }
    void SetTxCount(uint32_t c) override { txCount = c; }
    void SetRxCount(uint32_t c) override { rxCount = c; }
    void ShowPosition(float v) override { positions.push_back(v); }
    void MarkDistanceInvalid() override { ++distanceInvalid; }

    // The events of one kind, in order.
    template <class E>
    std::vector<E> Events() const {
        std::vector<E> out;
        for (const auto& e : events)
            if (const auto* x = std::get_if<E>(&e)) out.push_back(*x);
        return out;
    }
    // Whether `e` was reported.
    bool Reported(const bus::BusEvent& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

    // Sent frames (direction 1) only.
    std::vector<bus::Bytes> Sent() const {
        std::vector<bus::Bytes> out;
        for (const auto& [d, f] : frames)
            if (d == 1) out.push_back(f);
        return out;
    }

private:
    void Show(const bus::Shown& s) {
        switch (s.place) {
        case bus::Place::StatusPanel:
            if (s.panel == 0 && (panel0History.empty() || panel0History.back() != s.text))
                panel0History.push_back(s.text);
            panel[s.panel] = s.text;
            return;
        case bus::Place::Note:
            notes.push_back(s.text);
            return;
        case bus::Place::ModuleMessage:
            moduleMessages.push_back(s.text);
            return;
        case bus::Place::ClearPane:
            pane.clear();
            return;
        case bus::Place::PaneLine:
            pane.push_back(s.text);
            return;
        case bus::Place::ReplacePaneLine:
            if (pane.empty())
                pane.push_back(s.text);
            else
                pane.back() = s.text;
            return;
        case bus::Place::Box:
        case bus::Place::Notice:
            boxes.push_back({s.icon, s.caption, s.text});
            return;
        }
    }
};
