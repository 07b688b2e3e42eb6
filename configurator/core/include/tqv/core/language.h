// The language switch: the designed captions of the windows and the
// captions the program writes itself, in Polish or English.
#pragma once

#include <QString>

#include <map>
#include <optional>

#include "tqv/core/tab_context.h"

namespace tqv {

class LanguageSwitch : TabBase {
public:
    explicit LanguageSwitch(TabContext& context) : TabBase(context) {}

    void siLangCombo1Change(int index);  // 0 Polski, 1 English

    // The designed captions in the form's language: all of them at start
    // (no `from`), on a switch from `from` those still showing their
    // designed text (texts::CaptionEntry::FollowsSwitch).
    void ApplyCaptions(Form& form, std::optional<texts::Language> from);
    // A main-window caption the program owns (the unit captions, the
    // encoder option the model renames): written in the current language,
    // and again in the other one when the language is switched.
    void WriteProgramCaption(F1 control, const QString& polish, const QString& english);
    // A unit caption: `polish` as the caller composed it; the English of
    // ours names the unit of index `unit` of ComboBox_Units.
    void WriteUnitCaption(F1 control, const QString& polish, int unit);

private:
    void RewriteProgramCaptions();
    struct ProgramCaption {
        QString polish, english;
    };
    std::map<F1, ProgramCaption> programCaptions_;
};

}  // namespace tqv
