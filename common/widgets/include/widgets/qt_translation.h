// Qt's own texts (standard buttons, file dialogs) in the program's language,
// from Qt's translation folder (Debian: qt6-translations-l10n).
#pragma once

#include <QString>

class QCoreApplication;

namespace suite {

// Installs Qt's translation for `language` ("pl") in place of the one
// installed before; "en", or a language without a translation file, leaves
// Qt's own English texts. True when a translation is in use afterwards.
bool InstallQtTranslator(QCoreApplication& app, const QString& language);

}  // namespace suite
