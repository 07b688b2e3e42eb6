// The kind of a message box, as the programs' logic asks for it without
// knowing Qt (the windows map it to Qt's icons: widgets/dialogs.h).
#pragma once

namespace suite {

enum class MessageIcon { Information, Warning, Error };

}  // namespace suite
