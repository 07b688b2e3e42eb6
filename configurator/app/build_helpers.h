// Small factories for the windows' controls: each gets its object name at
// birth; captions come afterwards from the text layer (SetCaptions).
#pragma once

#include "captions.h"
#include "tqv/texts/controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <span>
#include <string_view>

namespace tqv {

// A drop-down list that tells when it opens (the help shown for some lists).
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        emit droppedDown();
        QComboBox::showPopup();
    }
signals:
    void droppedDown();
};

}  // namespace tqv

namespace tqv::build {

// A control's object name and window, taken from its identity only, so that
// a window builds no control the control table lacks.
class Name {
public:
    template <texts::ControlId Id>
    constexpr Name(Id id)  // NOLINT: an identity names its control
        : window_(texts::WindowOf<Id>()), text_(texts::NameOf(id)) {}
    constexpr texts::Window Window() const { return window_; }
    constexpr std::string_view Text() const { return text_; }

private:
    texts::Window window_;
    std::string_view text_;
};

template <typename W>
W* Named(W* widget, Name name) {
    widget->setObjectName(ToQString(name.Text()));
    return widget;
}

template <typename W>
W* Make(QWidget* parent, Name name) {
    return Named(new W(parent), name);
}

// A text the text layer does not hold (a number, a start value).
inline QLabel* Label(QWidget* parent, Name name, const QString& text = {}) {
    auto* label = Make<QLabel>(parent, name);
    label->setText(text);
    return label;
}

inline QLineEdit* Edit(QWidget* parent, Name name, const QString& text = {}) {
    auto* edit = Make<QLineEdit>(parent, name);
    edit->setText(text);
    return edit;
}

inline QLineEdit* ReadOnlyEdit(QWidget* parent, Name name, const QString& text = {}) {
    QLineEdit* edit = Edit(parent, name, text);
    edit->setReadOnly(true);
    // A display: the Tab key passes it by, so a tab's first focus lands on a
    // control the user acts on.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QStringList ToStringList(std::span<const std::string_view> items);
// "first" to "last" in decimal.
QStringList NumberItems(int first, int last);

// A drop-down list with `items` and entry `selected` chosen (-1: none).
QComboBox* List(QWidget* parent, Name name, const QStringList& items, int selected);
// The same with the designed entries of the main window's text layer.
QComboBox* DesignedList(QWidget* parent, Name name, int selected);
// The same as a list that tells when it opens.
DropDownList* DesignedDropDown(QWidget* parent, Name name, int selected);

// A group box with a grid layout of compact margins.
QGroupBox* Group(QWidget* parent, Name name, QGridLayout** grid);

// A grid layout of compact margins on `parent`.
QGridLayout* Grid(QWidget* parent, int margin = 4);

}  // namespace tqv::build
