// What TQV's benchmarks share: a TQV962 on the simulated computer, connected
// either to the model alone (the benchmark delivers each queued reply the
// way the program's link does) or to the shown windows (the event loop
// delivers the replies and the windows render every change), and a main()
// with the offscreen QApplication.
#pragma once

#include "app_rig.h"
#include "bench_main.h"
#include "qtcore/utf8.h"
#include "widgets/line_list_view.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace tqv::bench {

// The model without windows, connected; nothing arrives until Drive().
struct ModelRig {
    ModelRig() {
        sim.autoDeliver = false;
        sim.recordWrites = false;
        model.DecimalSeparator = ",";
        model.ThousandsSeparator = "\u00A0";
        model.FormCreate(dir.path());
        model.Start();
        path = sim.AddController("TQV962");
        sim.NotifyChange();
        Drive();
    }

    // Every queued reply and device change through the link, and the
    // events they post, until nothing is left.
    void Drive() {
        for (int turn = 0; turn < 100000; ++turn) {
            const size_t ran = sim.Pump();
            QCoreApplication::sendPostedEvents();
            if (ran == 0 && sim.Idle()) break;
        }
    }

    sim::Controller& Controller() { return *sim.ControllerAt(path); }

    QTemporaryDir dir;
    sim::TqvSim sim;
    Configurator model{sim};
    std::string path;
};

// The shown windows bound to the model, connected; from here on the event
// loop delivers every reply.
struct WindowBenchRig : testing::Rig {
    WindowBenchRig() {
        sim.recordWrites = false;
        path = sim.AddController("TQV962");
        sim.NotifyChange();
        Drive();
        sim.autoDeliver = true;
    }

    // Runs the event loop until every queued reply was delivered and the
    // windows have rendered and painted what changed.
    void Settle() {
        while (!sim.Idle()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    sim::Controller& Controller() { return *sim.ControllerAt(path); }

    std::string path;
};

// A frame the controller reports in the Modbus preview (reply 87: read two
// holding registers from 50) and the line the preview shows for it.
inline const std::vector<uint8_t> kModbusFrame =
    tqv::proto::EncodeReply(tqv::proto::ModbusFrame{{0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4}});
inline const QString kModbusLine = QStringLiteral("01  03  00  32  00  02  65  C4    ->>  Odczyt n rejestrow");

// The RS485 tab made current; its Modbus preview, nullptr unless shown.
inline suite::LineListView* ShownModbusPreview(WindowBenchRig& rig) {
    rig.model.PageControl1Change(tqv::Tab::TabSheet2);
    rig.Settle();
    auto* memo = rig.main().findChild<suite::LineListView*>(suite::ToQString(texts::NameOf(texts::F1::MemoMbusTrans)));
    return memo != nullptr && memo->isVisible() ? memo : nullptr;
}

// The text a line edit, label or memo of `form` shows; "?" when there is
// no such control.
inline QString Shown(const QWidget& form, texts::ControlId auto control) {
    const QString name = suite::ToQString(texts::NameOf(control));
    if (const auto* edit = form.findChild<QLineEdit*>(name)) return edit->text();
    if (const auto* label = form.findChild<QLabel*>(name)) return label->text();
    if (const auto* memo = form.findChild<QPlainTextEdit*>(name)) return memo->toPlainText();
    if (const auto* list = form.findChild<suite::LineListView*>(name))
        return list->RowsText(0, list->model()->rowCount() - 1);
    return QStringLiteral("?");
}

}  // namespace tqv::bench
