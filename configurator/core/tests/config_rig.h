// A connected simulated controller and a view that records the boxes, for
// the tests of the configuration tab and the reply handling. Numbers are
// written with the decimal comma.
#pragma once

#include <functional>
#include <vector>

#include "test_rig.h"
#include "tqv/core/configurator.h"
#include "tqv/proto/bytes.h"
#include "tqv/proto/replies.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tqv::testing {

struct Box {
    MessageIcon icon;
    QString caption, text;
    bool notice;  // opened by a reply, without waiting
};

struct BoxRecorder : ConfiguratorView {
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override {
        boxes.push_back({icon, caption, text, false});
    }
    void ShowNotice(MessageIcon icon, const QString& caption, const QString& text) override {
        boxes.push_back({icon, caption, text, true});
    }
    void ShowNoticeThen(MessageIcon icon, const QString& caption, const QString& text,
                        std::function<void()> afterwards) override {
        ShowNotice(icon, caption, text);
        open.push_back(std::move(afterwards));
    }
    // Closes the oldest open box.
    void Close() {
        auto afterwards = std::move(open.front());
        open.erase(open.begin());
        if (afterwards) afterwards();
    }
    std::vector<Box> boxes;
    std::vector<std::function<void()>> open;
};

struct ConfigRig : SimComputer {
    explicit ConfigRig(const std::string& product = "TQV962", bool connect = true) {
        tqv.DecimalSeparator = ",";
        tqv.ThousandsSeparator = " ";
        tqv.FormCreate(QStringLiteral("/opt/tqv"));
        tqv.Start();
        Drive();
        if (connect) Connect(product);
    }
    // Plugs a controller in; `prepare` sets its state before it answers.
    void Connect(const std::string& product, const std::function<void(sim::ControllerState&)>& prepare = {}) {
        for (const auto& info : sim.Listed()) sim.Unplug(info.path);
        Drive();
        path = sim.AddController(product);
        if (prepare) prepare(Controller().state);
        sim.NotifyChange();
        Drive();
        sim.writes.clear();
    }
    sim::Controller& Controller() { return *sim.ControllerAt(path); }
    Control& C(F1 name) { return tqv.Form1[name]; }
    // A reply handed over as the controller's report.
    void Reply(const proto::Reply& reply) {
        const std::vector<uint8_t> bytes = proto::EncodeReply(reply);
        tqv.HidDataReceived(bytes);
    }
    // The 63 bytes of the last 236 the controller received, empty if none.
    std::vector<uint8_t> LastBlock() {
        for (auto it = Controller().received.rbegin(); it != Controller().received.rend(); ++it)
            if (!it->empty() && (*it)[0] == 236)
                return {it->begin(), it->begin() + std::min<ptrdiff_t>(63, ssize(*it))};
        return {};
    }
    // Clicks "Zapisz" and delivers; the commands it sent.
    std::vector<uint8_t> Save() {
        sim.writes.clear();
        tqv.btn_SaveConfigSettingsClick();
        Drive();
        return sim.Commands();
    }

    BoxRecorder view;
    Configurator tqv{sim, &view};
    std::string path;
};

inline float F32At(const std::vector<uint8_t>& bytes, size_t offset) { return proto::GetF32(&bytes.at(offset)); }
inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) { return proto::GetU32(&bytes.at(offset)); }

}  // namespace tqv::testing
