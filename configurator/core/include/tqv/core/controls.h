// The logical state of a window's controls, keyed by the control's object
// name: what a thin window shows after each change, without any widget.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tqv/core/memo_lines.h"
#include "tqv/texts/texts.h"

namespace tqv {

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

// One window: its caption, language and controls.
struct Form {
    texts::Window window = texts::Window::Main;
    QString caption;
    texts::Language language = texts::Language::Polish;
    std::map<QString, Control> controls;

    // The control of that name, made with defaults when the window had none.
    Control& operator[](const QString& name) { return controls[name]; }
    // nullptr when there is none.
    const Control* Find(const QString& name) const {
        const auto it = controls.find(name);
        return it == controls.end() ? nullptr : &it->second;
    }
};

}  // namespace tqv
