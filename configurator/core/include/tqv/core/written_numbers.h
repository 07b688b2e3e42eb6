// The exact floats behind number edits the program wrote. An edit shows a
// number rounded to its format; parsed back, that text would stand for
// another float than the one the program had. While the edit still holds
// the text the program wrote, the float behind it counts instead, so a
// button pressed without typing sends what the program had, not its
// rounded text.
#pragma once

#include <QString>

#include <map>
#include <optional>

#include "tqv/core/controls.h"

namespace tqv {

class WrittenNumbers {
public:
    // The program wrote `text` into `edit` for `value`.
    void Wrote(F1 edit, const QString& text, float value) { values_[edit] = {text, value}; }
    // The program wrote a text with no float behind it.
    void Forget(F1 edit) { values_.erase(edit); }
    void Clear() { values_.clear(); }
    // The float behind `text` in `edit`, while that is the text the program
    // last wrote there; nothing once the user changed it.
    std::optional<float> Behind(F1 edit, const QString& text) const {
        const auto known = values_.find(edit);
        if (known == values_.end() || known->second.written != text) return std::nullopt;
        return known->second.value;
    }

private:
    struct Entry {
        QString written;
        float value;
    };
    std::map<F1, Entry> values_;
};

}  // namespace tqv
