// The logical state of a window's controls, reached by the controls'
// identities of the control table (tqv/texts/controls.h): what a thin window
// shows after each change, without any widget.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "tqv/core/memo_lines.h"
#include "tqv/texts/controls.h"
#include "tqv/texts/texts.h"

namespace tqv {

using texts::F1;
using texts::F2;
using texts::F3;
using texts::FP;

// Colour values of the class library, $00BBGGRR.
inline constexpr uint32_t kColourRed = 6716669;         // $00667CFD: off, missing, wrong
inline constexpr uint32_t kColourGreen = 65445;         // $0000FFA5
inline constexpr uint32_t kColourLightGreen = 8902831;  // $0087D8AF: connected
inline constexpr uint32_t kColourOrange = 42495;        // $0000A5FF
inline constexpr uint32_t kColourLightBlue = 15128749;  // $00E6D8AD
inline constexpr uint32_t kColourBlue = 16753920;       // $00FFA500: Modbus frame seen
inline constexpr uint32_t kColourPureRed = 255;         // $000000FF
inline constexpr uint32_t kColourBlack = 0;
// The system colour clWindow (a system colour, not $00BBGGRR): the
// control's normal background.
inline constexpr uint32_t kColourWindow = 0xFF000005;

// One control. A window uses the fields that fit its widget.
struct Control {
    QString text;                        // caption, edit text, memo text (lines joined by '\n')
    uint32_t colour = kColourWindow;     // background
    uint32_t textColour = kColourBlack;  // font of a label
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QStringList items;                             // list entries
    int index = -1;                                // selected entry, -1 none
    int minimum = 0, maximum = 100;                // scroll bar, progress bar
    int value = 0;                                 // position
    int picture = -1;                              // picture of an image list, -1 none
    std::map<std::pair<int, int>, QString> cells;  // grid text by (column, row)
    // A memo that only grows, line by line, for hours (the Modbus preview):
    // its lines are shared by every copy of the control and a copy shows
    // the first `lineCount` of them, so adding a line, copying the control
    // and telling what a window has not shown yet cost the same however
    // many lines there are. Such a memo shows these lines, not `text`.
    std::shared_ptr<MemoLines> lines;
    size_t lineCount = 0;

    void AppendLine(const QString& line) {
        if (!lines)
            lines = std::make_shared<MemoLines>();
        else if (lines->size() != lineCount)  // another copy went on: part from it
            lines = std::make_shared<MemoLines>(*lines, lineCount);
        lines->push_back(line);
        ++lineCount;
    }
    void ClearLines() {
        lines.reset();
        lineCount = 0;
    }
    // The lines shown, joined by '\n'.
    QString LinesText() const {
        QStringList shown;
        for (size_t i = 0; i < lineCount; ++i) shown << (*lines)[i];
        return shown.join(QLatin1Char('\n'));
    }

    friend bool operator==(const Control&, const Control&) = default;
};

// One window: its caption, language and controls. The model reaches every
// control when it is made, so each holds the whole state its widget shows;
// the window builds none of its own.
struct Form {
    texts::Window window = texts::Window::Main;
    QString caption;
    texts::Language language = texts::Language::Polish;
    // By the control's index in its window's table; empty until reached.
    std::vector<std::optional<Control>> controls;
    // The controls reached through At() since the window last showed the
    // form (reached to be read counts too): only these can have changed,
    // so the window compares only these. The window clears it.
    std::vector<bool> reached;

    // By the index in the window's table.
    Control& At(size_t index) {
        if (controls.size() <= index) controls.resize(texts::Controls(window).size());
        if (reached.size() != controls.size()) reached.resize(controls.size());
        std::optional<Control>& control = controls.at(index);
        if (!control) control.emplace();
        reached[index] = true;
        return *control;
    }
    // nullptr while the model has not reached the control.
    const Control* Find(size_t index) const {
        return index < controls.size() && controls[index] ? &*controls[index] : nullptr;
    }
};

// The form of the window whose identities are `Id`: a control of another
// window does not compile.
template <texts::ControlId Id>
struct WindowForm : Form {
    WindowForm() { window = texts::WindowOf<Id>(); }

    Control& operator[](Id id) { return At(static_cast<size_t>(id)); }
    using Form::Find;
    const Control* Find(Id id) const { return Find(static_cast<size_t>(id)); }
};

using MainForm = WindowForm<F1>;         // TForm1
using ProgressForm = WindowForm<FP>;     // TFormProgress
using AboutForm = WindowForm<F2>;        // TForm2
using EncoderTestForm = WindowForm<F3>;  // TForm3

// The control that an entry of the captions or list tables names (those
// names are checked against the control table when the texts compile).
inline Control& ControlOfEntry(Form& form, std::string_view control) {
    return form.At(texts::IndexOf(form.window, control).value());
}

}  // namespace tqv
