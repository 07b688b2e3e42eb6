// Finding a window's controls by their object names.
#pragma once

#include "qtcore/utf8.h"
#include "tqv/texts/controls.h"
#include "tqv/texts/texts.h"

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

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


}  // namespace tqv
