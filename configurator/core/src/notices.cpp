// Drive-state notices and confirmations of stored settings (151 to 236):
// the text of status panel 0, a box that does not hold up further replies,
// and what follows once the user has closed it.
#include "tqv/core/configurator.h"

#include "tqv/proto/replies.h"

namespace tqv {

namespace {

using texts::Window;

enum class After { Nothing, ReadSettings, Reconnect };

struct Notice {
    uint8_t code;
    int panel;
    int boxText;  // 0: no box
    int boxCaption;
    After after;
};

constexpr Notice kNotices[] = {
    {151, 68, 0, 0, After::Nothing},        {152, 69, 0, 0, After::Nothing},     {153, 71, 0, 0, After::Nothing},
    {162, 49, 0, 0, After::Nothing},        {214, 72, 72, 55, After::Nothing},   {220, 56, 56, 55, After::Nothing},
    {221, 65, 65, 55, After::ReadSettings}, {222, 53, 54, 55, After::Nothing},   {223, 62, 63, 55, After::Nothing},
    {224, 59, 59, 55, After::Nothing},      {226, 75, 75, 55, After::Nothing},   {234, 78, 0, 0, After::Nothing},
    {235, 79, 80, 81, After::Nothing},      {236, 82, 83, 84, After::Reconnect},
};

}  // namespace

void Configurator::HandleNoticeReply(std::span<const uint8_t> reply) {
    const auto* notice = std::find_if(std::begin(kNotices), std::end(kNotices),
                                      [code = reply[0]](const Notice& n) { return n.code == code; });
    if (notice == std::end(kNotices)) return;
    StatusBar[0] = Ids(Window::Main, notice->panel);
    Changed();
    if (notice->boxText == 0) return;
    std::function<void()> afterwards;
    if (notice->after == After::ReadSettings)
        afterwards = [this] { Send(proto::SettingsRequest()); };
    else if (notice->after == After::Reconnect)
        afterwards = [this] { btn_ReconnectClick(); };
    const QString caption = Ids(Window::Main, notice->boxCaption), text = Ids(Window::Main, notice->boxText);
    if (view_)
        view_->ShowNoticeThen(MessageIcon::Information, caption, text, std::move(afterwards));
    else if (afterwards)
        afterwards();
}

}  // namespace tqv
