// The connection: what the main window shows when the controller comes and
// goes, the identity and settings requests, the adaptation to the model
// found, and the drive-state notices and confirmations of stored settings.
#pragma once

#include <cstdint>
#include <span>

#include "tqv/core/config_tab.h"
#include "tqv/core/language.h"
#include "tqv/core/link.h"
#include "tqv/core/program_tab.h"
#include "tqv/core/tab_context.h"

namespace tqv {

class Connection : TabBase {
public:
    // The model adapts the configuration tab's bars and the captions of
    // the language switch; a lost controller ends the program tab's
    // transfer.
    Connection(TabContext& context, const Link& link, LanguageSwitch& language, ConfigTab& config, ProgramTab& program)
        : TabBase(context), link_(link), language_(language), config_(config), program_(program) {}

    void btn_ReconnectClick();     // 100, then 99
    void btn_ReadSettingsClick();  // 99, then 100
    void SetupForModel();

    // The link's events.
    void LinkDisconnected();
    void LinkConnected();

    // 151..236 (notices.cpp).
    void HandleNoticeReply(std::span<const uint8_t> reply);

private:
    const Link& link_;
    LanguageSwitch& language_;
    ConfigTab& config_;
    ProgramTab& program_;
};

}  // namespace tqv
