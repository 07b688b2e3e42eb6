// What the main window keeps to itself and its tests read and drive: its
// controls, its timers and a few inner steps. TFMain names this one type
// as a friend; the tests reach the window's private parts only through it,
// as Inner(FMain).ProgramEdit and the like.
#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "main.h"

class TFMainTestAccess {
    TFMain& w_;

public:
    explicit TFMainTestAccess(TFMain& window) : w_(window) {}

    // Controls (made once with the window).
    QsciScintilla* const ProgramEdit = w_.ProgramEdit;
    QsciScintilla* const const_val = w_.const_val;
    const std::array<QsciScintilla*, 16>& kqedit = w_.kqedit;
    QTabWidget* const ProgramTabs = w_.ProgramTabs;
    QTabWidget* const Program = w_.Program;
    QTextEdit* const ErrorEdit = w_.ErrorEdit;
    const std::array<QCheckBox*, 16>& m = w_.m;
    QComboBox* const move = w_.move;
    QToolButton* const Pos = w_.Pos;
    QToolButton* const SpeedButton12 = w_.SpeedButton12;
    QToolButton* const SpeedButton22 = w_.SpeedButton22;
    QToolButton* const SpeedButton26 = w_.SpeedButton26;
    QTimer* const AutoSaveTimer = w_.AutoSaveTimer;
    QTimer* const LastClickTimer = w_.LastClickTimer;
    QTimer* const UsbTimer = w_.UsbTimer;
    QTimer* const TimeoutTimer = w_.TimeoutTimer;

    // Menu items.
    QAction* const Otwrz1 = w_.Otwrz1;
    QAction* const Drukuj1 = w_.Drukuj1;
    QAction* const Ponw1 = w_.Ponw1;
    QAction* const Opcje1 = w_.Opcje1;
    QAction* const Kompiluj1 = w_.Kompiluj1;
    QAction* const Ustawieniakomunikacji1 = w_.Ustawieniakomunikacji1;
    QAction* const Panelpodpiowiedzikomend1 = w_.Panelpodpiowiedzikomend1;

    // The clock a pause in typing is measured on, and its pause.
    std::function<int64_t()>& EditClock = w_.EditClock;
    static constexpr int64_t kUndoPauseMs = TFMain::kUndoPauseMs;

    void FillEditor(QsciScintilla* editor, const QString& text) { w_.FillEditor(editor, text); }
    QSize OuterSize() const { return w_.OuterSize(); }
};

inline TFMainTestAccess Inner(TFMain* window) { return TFMainTestAccess(*window); }
