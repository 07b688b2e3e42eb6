// The forms of a noun after a count.
#include <string>

#include "tqv/texts/texts.h"

namespace tqv::texts {

// In Polish only 1 itself takes the singular: 21 ends in 1 but gets Many.
PluralForm PluralOf(Language language, unsigned long long count) {
    if (count == 1) return PluralForm::One;
    if (language == Language::English) return PluralForm::Many;
    const unsigned long long units = count % 10, tens = count % 100;
    // 22 ends in 2 and gets Few; 112 also ends in 2, but its last two digits are 12, so it gets
    // Many.
    return units >= 2 && units <= 4 && !(tens >= 12 && tens <= 14) ? PluralForm::Few : PluralForm::Many;
}

std::string_view CountedNoun::Form(Language language, unsigned long long count) const {
    const PluralForm form = PluralOf(language, count);
    // English leaves before the Polish forms, as it never gets Few.
    if (language == Language::English) return form == PluralForm::One ? englishOne : englishMany;
    return form == PluralForm::One ? polishOne : form == PluralForm::Few ? polishFew : polishMany;
}

std::string Counted(Language language, unsigned long long count, const CountedNoun& noun) {
    std::string text = std::to_string(count);
    text += ' ';
    text += noun.Form(language, count);
    return text;
}

}  // namespace tqv::texts
