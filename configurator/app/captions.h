// Putting the text layer's designed captions into the widgets of a window,
// and finding a window's controls by their object names.
#pragma once

#include "qtcore/utf8.h"
#include "tqv/texts/controls.h"
#include "tqv/texts/texts.h"

#include <QObject>
#include <QString>

#include <optional>

#include <stdexcept>
#include <string>
#include <string_view>

class QWidget;

namespace tqv {

using suite::ToQString;

// The control of `window` named `name`, of type T; throws std::logic_error
// naming the control when there is none of that type.
template <typename T>
T& Find(const QObject& window, std::string_view name) {
    T* found = window.findChild<T*>(ToQString(name));
    if (found == nullptr)
        throw std::logic_error("no control " + std::string(name) + " of the expected kind in " +
                               window.objectName().toStdString());
    return *found;
}

// The control of that identity, of type T.
template <typename T, texts::ControlId Id>
T& Find(const QObject& window, Id id) {
    return Find<T>(window, texts::NameOf(id));
}

// Writes the window's captions from the text layer in `language`: the
// window's own title (Kind::Window), menus and their items, tab texts,
// group titles, labels, buttons, check and radio boxes, edits and memos.
// Without `from` (building the window) every caption; on a switch from
// `from` those still showing their designed text in `from`, so what the
// program wrote into a caption stays. File-dialog filters have no widget
// and are left to their users. Throws std::logic_error when a caption's
// control is missing or of another kind.
void SetCaptions(QWidget& window, texts::Window which, texts::Language language, std::optional<texts::Language> from);

}  // namespace tqv
