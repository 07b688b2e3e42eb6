// Drive-state notices and confirmations of stored settings (151 to 236):
// the text of status panel 0, a box that does not hold up further replies,
// and what follows once the user has closed it.
#include "tqv/core/connection.h"

#include "tqv/proto/replies.h"

namespace tqv {

namespace {

using proto::ReplyCode;
using texts::Window;

// What has to follow once the user has closed the box, or at once when there is no view.
enum class After { Nothing, ReadSettings, Reconnect };

// One row per reply code. The numbers are text ids of the main window; panel is always used,
// boxCaption only when boxText is not 0.
struct Notice {
    ReplyCode code;
    int panel;
    int boxText;  // 0: no box
    int boxCaption;
    After after;
};

// clang-format off
constexpr Notice kNotices[] = {
    {ReplyCode::DriveOn, 68, 0, 0, After::Nothing},
    {ReplyCode::DriveOff, 69, 0, 0, After::Nothing},
    {ReplyCode::DriveStopped, 71, 0, 0, After::Nothing},
    {ReplyCode::Homing, 49, 0, 0, After::Nothing},
    {ReplyCode::MotionControlSettingsSaved, 72, 72, 55, After::Nothing},
    {ReplyCode::EncoderSettingsSaved, 56, 56, 55, After::Nothing},
    {ReplyCode::FactorySettingsRestored, 65, 65, 55, After::ReadSettings},
    {ReplyCode::Rs485ParametersSaved, 53, 54, 55, After::Nothing},
    {ReplyCode::DefaultMotionParametersSaved, 62, 63, 55, After::Nothing},
    {ReplyCode::MotionParametersSet, 59, 59, 55, After::Nothing},
    {ReplyCode::DriveParametersSaved, 75, 75, 55, After::Nothing},
    {ReplyCode::UserRegisterSet, 78, 0, 0, After::Nothing},
    {ReplyCode::UserRegistersSaved, 79, 80, 81, After::Nothing},
    {ReplyCode::AllSettingsSaved, 82, 83, 84, After::Reconnect},
};
// clang-format on

}  // namespace

// Looks the code up in the table, so a new notice needs just a new row. The reply must not be
// empty, as byte 0 is read without a check.
void Connection::HandleNoticeReply(std::span<const uint8_t> reply) {
    const auto* notice = std::find_if(std::begin(kNotices), std::end(kNotices), [code = reply[0]](const Notice& n) {
        return static_cast<uint8_t>(n.code) == code;
    });
    // A code without a row changes nothing, not even the status panel.
    if (notice == std::end(kNotices)) return;
    context_.StatusBar[0] = Ids(Window::Main, notice->panel);
    Changed();
    // Rows without a box end here, so an After value in such a row would have no effect.
    if (notice->boxText == 0) return;
    // Stays empty for After::Nothing. It is handed to the view instead of being run here, because
    // the box does not block.
    std::function<void()> afterwards;
    // The restored settings differ from those on screen, so they are read again.
    if (notice->after == After::ReadSettings)
        afterwards = [this] { Send(proto::SettingsRequest()); };
    else if (notice->after == After::Reconnect)
        afterwards = [this] { btn_ReconnectClick(); };
    const QString caption = Ids(Window::Main, notice->boxCaption), text = Ids(Window::Main, notice->boxText);
    // Without a view there is nobody to close a box, so the follow-up runs directly.
    if (View())
        View()->ShowNoticeThen(MessageIcon::Information, caption, text, std::move(afterwards));
    else if (afterwards)
        afterwards();
}

}  // namespace tqv
