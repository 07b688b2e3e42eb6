// What Pardex's windows share, made once at start and handed to each
// window's constructor: the program folder, the settings (shown by the
// settings window TFOptions), the program document (shown by the main
// window's editor and caption), the bus session (shown by the main window,
// which attaches as its view, and the transmission preview), and the dialogs
// every window asks. Tests make one of their own with scripted dialogs and
// a simulated bus.
#pragma once

#include <QMessageBox>
#include <QString>

#include <filesystem>

#include "bus/session.h"
#include "document.h"
#include "settings.h"

namespace suite {
class Dialogs;
}

struct PardexContext {
    // programDir: the folder of Pardex's program file, as the system's
    // bytes; config.ini and the folder "build" are there. link: the
    // converter the bus session connects through (not owned); nullptr for
    // the serial ports of the system.
    PardexContext(const std::filesystem::path& programDir, suite::Dialogs& dialogs, bus::BusLink* link = nullptr);
    // The same for a folder given as text (valid UTF-8).
    PardexContext(const QString& programDir, suite::Dialogs& dialogs, bus::BusLink* link = nullptr);
    PardexContext(const PardexContext&) = delete;
    PardexContext& operator=(const PardexContext&) = delete;

    std::filesystem::path ProgramDir;
    std::filesystem::path ConfigPath;  // program folder + "config.ini"
    PardexSettings Settings;
    ProgramDocument Document;
    suite::Dialogs& Dialogs;
    bus::BusSession Bus;

    // The usual boxes, through Dialogs.
    void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) const;
    QMessageBox::StandardButton AskYesNo(QWidget* owner, const QString& caption, const QString& text) const;
};
