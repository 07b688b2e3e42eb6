// The language switch: the designed captions of the windows and the
// captions the program writes itself, in Polish or English.
#include "tqv/core/language.h"
#include "qtcore/utf8.h"

#include <string_view>
#include <utility>

namespace tqv {

namespace {

using texts::Language;

using suite::ToQString;

// The English of the unit captions, %1 the unit.
struct UnitCaptionEnglish {
    F1 control;
    const char* pattern;
};
// WriteUnitCaption searches this table by control. A control whose caption contains the unit needs
// a row here, or the call throws.
constexpr UnitCaptionEnglish kUnitCaptionsEnglish[] = {
    {F1::GroupBoxSpeedSets, "Set speed [%1/s]"},     {F1::GroupBox_PosSets, "Target position [%1]"},
    {F1::Label_SpeedMax, "Max. speed [%1/s]"},       {F1::Label_Acc, "Acceleration [%1/s^2]"},
    {F1::Label_HomeSpeed, "Speed [%1/s]"},           {F1::Label_SpeedActual, "Actual speed [%1/s]"},
    {F1::Label_PosActual, "Actual position [%1]"},   {F1::Label_PosDest, "Target position [%1]"},
    {F1::Label_ConfigSpeedMin, "Min. speed [%1/s]"}, {F1::Label_ConfigSpeedMax, "Max. speed [%1/s]"},
    {F1::Label_ConfigAcc, "Acceleration [%1/s^2]"},  {F1::Labe_lAutoFunc1_Speed, "Speed [%1/s]"},
};

}  // namespace

// Entry 1 is English and any other index, including -1, is Polish. The language is exchanged first
// because the steps below read the new one from the form, while ApplyCaptions also needs the old
// one.
void LanguageSwitch::siLangCombo1Change(int index) {
    const Language from = std::exchange(Form1.language, index == 1 ? Language::English : Language::Polish);
    Form1[F1::siLangCombo1].index = index == 1 ? 1 : 0;
    ApplyCaptions(Form1, from);
    // The lists whose entries are words; each keeps its selection.
    for (const texts::ItemsEntry& entry : texts::ItemsTable()) {
        // Lists with no English entries read the same in both languages and are left alone, as are
        // lists of other windows.
        if (entry.english.empty() || entry.window != texts::Window::Main) continue;
        QStringList items;
        for (std::string_view item : entry.Entries(Form1.language)) items << ToQString(item);
        ControlOfEntry(Form1, entry.control).items = items;
    }
    // Runs after ApplyCaptions, so where both hold a text for a control, the caption the program
    // wrote is the one that stays.
    RewriteProgramCaptions();
    Changed();
}

// Without a previous language each designed caption is written. With one, a text is replaced only
// if FollowsSwitch accepts what is shown now, so that a text written at run time can survive the
// switch.
void LanguageSwitch::ApplyCaptions(Form& form, std::optional<Language> from) {
    for (const texts::CaptionEntry& entry : texts::Captions(form.window)) {
        const bool window = entry.kind == texts::Kind::Window;
        QString& shown = window ? form.caption : ControlOfEntry(form, entry.control).text;
        if (from && !entry.FollowsSwitch(shown.toStdString(), *from)) continue;
        shown = ToQString(entry.Text(form.language));
    }
}

// Stores both languages under the control before showing one, so a later switch needs no help from
// the caller. A second call for the same control replaces the pair.
void LanguageSwitch::WriteProgramCaption(F1 control, const QString& polish, const QString& english) {
    const ProgramCaption& caption = programCaptions_[control] = {polish, english};
    Form1[control].text = Form1.language == Language::English ? caption.english : caption.polish;
}

// The Polish caption arrives complete; the English one is built here from pattern and unit word.
// An index outside the word list gives an empty word, so "Speed [%1/s]" becomes "Speed [/s]".
void LanguageSwitch::WriteUnitCaption(F1 control, const QString& polish, int unit) {
    const QString word = unit >= 0 && unit < static_cast<int>(texts::kUnitWordsEnglish.size())
                             ? ToQString(texts::kUnitWordsEnglish[static_cast<size_t>(unit)])
                             : QString();
    for (const UnitCaptionEnglish& english : kUnitCaptionsEnglish)
        if (english.control == control) {
            WriteProgramCaption(control, polish, QString::fromUtf8(english.pattern).arg(word));
            return;
        }
    // Reaching this means a control was passed that has no row in the table, which is a
    // programming error and not a matter of user input.
    throw std::logic_error("no unit caption " + std::string(texts::NameOf(control)));
}

// Relies on Form1.language being switched already.
void LanguageSwitch::RewriteProgramCaptions() {
    for (const auto& [control, caption] : programCaptions_)
        Form1[control].text = Form1.language == Language::English ? caption.english : caption.polish;
}

}  // namespace tqv
