// The controller settings file (menu "Konfiguracja"): the settings of the
// tabs "Konfiguracja" and "RS485" into a file, and back into the controls.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "tqv/core/config_tab.h"
#include "tqv/core/tab_context.h"

namespace ini {
class IniFile;
}

namespace tqv {

class SettingsFile : TabBase {
public:
    // Reading a file runs the configuration tab's handlers as the user's change would.
    SettingsFile(TabContext& context, ConfigTab& config) : TabBase(context), config_(config) {}

    void Zapiszdopliku1Click();   // "Zapisz ustawienia do pliku"
    void Odczytajzpliku1Click();  // "Odczytaj ustawienia z pliku"
    // The work of the two without their dialogs: the path written (".tqv"
    // added by the rule), or nothing when the file could not be written
    // (the error shown, the file as before), or when a folder has the name.
    std::optional<QString> SaveSettingsFile(const QString& chosen);
    // False, with the error shown and nothing changed, for a file that
    // cannot be read or holds none of the settings' sections. A text that
    // is no number, for a number edit the user cannot change at the time,
    // is left out and named in the message after loading: "Zapisz" would
    // stop at it.
    bool LoadSettingsFile(const QString& path);

private:
    // The lines of the keys left out, for the message after loading.
    QStringList ReadSettingsFile(const ini::IniFile& file);

    ConfigTab& config_;
};

}  // namespace tqv
