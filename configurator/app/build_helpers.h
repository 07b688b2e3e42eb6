// Small factories for the windows' controls: each gets its object name at
// birth; its captions, entries and states come from the model alone.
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

inline QLineEdit* Edit(QWidget* parent, Name name) { return Make<QLineEdit>(parent, name); }

inline QLineEdit* ReadOnlyEdit(QWidget* parent, Name name) {
    QLineEdit* edit = Edit(parent, name);
    edit->setReadOnly(true);
    // A display: the Tab key passes it by, so a tab's first focus lands on a
    // control the user acts on.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

// A group box with a grid layout of compact margins.
QGroupBox* Group(QWidget* parent, Name name, QGridLayout** grid);

// A grid layout of compact margins on `parent`.
QGridLayout* Grid(QWidget* parent, int margin = 4);

}  // namespace tqv::build
