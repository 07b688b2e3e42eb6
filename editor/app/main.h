// TFMain: Pardex's main window.
//
// Hooks for the other windows of Pardex (bus link, module operations,
// transmission preview, address dialog, command hints):
//   - The windows are made with the context (context.h) and wired by
//     CreateForms (forms.h); none of them finds another through a global.
//   - TFMain::Editor(): the program editor (QsciScintilla). Insert text
//     with its own calls (insert(), replaceSelectedText()) so the insertion
//     counts as an edit and sets ProgramModified. The other controls are
//     the window's own; other windows use its methods and signals.
//   - The program document (Document: file name, ProgramModified, caption)
//     and the settings are the context's (context.h), shared by the windows.
//   - TFMain::AddErrorLine(text, colour): appends a line to the message pane
//     ErrorEdit; ClearReport() empties it.
//   - TFMain::SetPanelText(i, text) / PanelText(i): status bar panels 0..3
//     (0 messages, 1 the progress bar, 2 link state, 3 scan result).
//   - The module check boxes m0..m15 (their clicks run m0Click) select the
//     modules of the bus commands (Selection()).
//   - TFMain::comp(): the one CComp; TFMain::Kompiluj1Click() compiles.
//   - The bus commands are TFMain methods defined in main_bus.cpp, the
//     hint panel's in main_hints.cpp. The bus session is the context's
//     (bus::BusSession): the window attaches as its view at start and
//     detaches when it goes; the link is closed when the window closes.
//     UsbTimer (1 ms) and TimeoutTimer (100 ms) are the session's timers.
//   - Message boxes and file dialogs: the context's Dialogs.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/operations.h"
#include "common/atomic_file.h"
#include "compiler/comp.h"
#include "context.h"
#include "program_text.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QsciScintilla;
class MainBusView;
class TFAdres;
class TFPodglad;
class TFProg;
// Where the layout puts the controls for a given outer window size.
struct MainLayout {
    static constexpr int kErrorEditHeight = 129;
    // The layout works on the window's outer size; this is what the frame
    // and the menu add around the client area it places the controls in.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 73;

    int ProgramTabsWidth, ProgramTabsHeight;
    int ProgramEditWidth, ProgramEditHeight;
    int ProgramWidth, ProgramHeight;
    int PreviewWidth, PreviewHeight;
    int ErrorEditWidth, ErrorEditTop;
};
// previousEditHeight: the editor's height before this layout (the preview
// pages take their height from it).
MainLayout ComputeLayout(int width, int height, int previousEditHeight);

// Where the window opens, given the place stored in config.ini (left, top):
// there, unless no part of its title bar (the top titleBarHeight pixels of
// a frame frameWidth wide) would be on any of the screens' areas; then at
// top 10, left 10, as at the first start.
QPoint StartPosition(QPoint stored, int frameWidth, int titleBarHeight, const QList<QRect>& screens);

// The glyph of the tool button that sends the module to its start position.
QIcon HomeGlyph();
// The bytes of the editor's caret line before the caret (UTF-8).
QByteArray TextBeforeCaret(QsciScintilla* editor);
// Whether a "." just typed opens the command list: not inside a "%"
// comment, not as the decimal point right after a digit.
bool CompletionAfterDot(const QByteArray& lineBeforeCaret);

class TFMain : public QMainWindow, public compiler::CompileHost {
    Q_OBJECT
public:
    // The context outlives the window.
    explicit TFMain(PardexContext& context, QWidget* parent = nullptr);
    ~TFMain() override;

    // --- members the other windows and the compiler use ---
    PardexContext& Context;
    ProgramDocument& Document;  // the context's
    QProgressBar* ProgressBar = nullptr;
    uint8_t LinkUp = 0;  // the link state as the window shows it
    uint8_t ModuleCount = 0;
    // The module being programmed (255: none) and its next record: the bus
    // session's.
    uint8_t ProgModule() const { return Bus.Ops().ProgModule(); }
    uint32_t ProgIndex() const { return Bus.Ops().ProgIndex(); }

    compiler::CComp* comp() const { return comp_.get(); }
    // The bus link and module operations: the context's session.
    bus::BusSession& Bus;

    // --- helpers ---
    static void DotToComma(std::string& text);
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    void AddErrorLine(const QString& text, const QColor& colour = QColor(0, 0, 0));

    // What the settings ask for at start, once they are loaded: the last
    // program loaded, auto-save, the editor's comment line, connect.
    void StartFromSettings();
    // Window keys of config.ini: read at start, written at the end, in one
    // replace of the file with the program's name for auto-load when the
    // settings window has one to store (TFOptions::FormDestroy).
    void FormDestroy(bool withProgramName = false);

    // The windows the commands show (CreateForms): the transmission preview
    // and the address dialog (their bus traffic and requests go through the
    // bus session), the hint window.
    void UseBusWindows(TFPodglad* preview, TFAdres* address);
    void UseHintWindow(TFProg* hints) { hints_ = hints; }
    // The program editor, into which the hint windows insert.
    QsciScintilla* Editor() const { return ProgramEdit; }

    // --- CompileHost ---
    void ClearReport() override;
    void AddReportLine(const std::string& cp1250Line) override;
    bool WritesProgramFiles() const override;
    void SetProgressMax(int max) override;
    void SetProgress(int position) override;
    void SetModuleCount(uint8_t count) override;
    std::string DateText() override;
    std::string TimeText() override;

public slots:
    // File commands; Save and Save As return true when the file was written.
    void Nowy1Click();
    void Otwrz1Click();
    bool Zapisz1Click();
    bool Zapiszjako1Click();
    void AutoSaveTimerTimer();
    void ProgramEditChange();
    void Kompiluj1Click();

    void Drukuj1Click() {}
    void Cofnij1Click();
    void Ponw1Click();
    void Wyj1Click();
    void Opcje1Click();
    void Ustawieniakomunikacji1Click();
    void Oprogramie1Click();
    void LastClickTimerTimer();
    void FormResize();
    // The command list; afterDot: opened by a typed "." (Enter then breaks
    // the line unless the user moved in the list).
    void ShowCompletion(bool afterDot = false);

    // Bus commands (main_bus.cpp).
    void Programuj1Click();
    void Uruchomprogram1Click();
    void Zatrzymajprogram1Click();
    void Zakoczprogram1Click();
    void Pocz1Click();
    void Rozacz1Click();
    void Skanujmoduy1Click();
    void NadajAdres1Click();
    void SpeedButton19Click();
    void SpeedButton21Click();
    void SpeedButton24Click();
    void SpeedButton22Click();
    void moveChange();
    void m0Click();
    void Podgldtransmisji1Click();

    // Hint panel (main_hints.cpp).
    void Panelpodpiowiedzikomend1Click();
    void SpeedButton26Click();

signals:
    // The window agreed to close: the program ends (other windows may still be open).
    void Closed();
    // "Opcje" or "Ustawienia komunikacji": the settings window shows itself.
    void OptionsRequested();
    // The link went up or down (the connection settings are editable only
    // while it is down).
    void LinkUpChanged(bool up);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own view of the bus session shows in its controls.
    friend class MainBusView;
    // The tests read and drive the controls through their one access type
    // (tests/main_test_access.h).
    friend class TFMainTestAccess;

    // --- controls ---
    QWidget* ToolBar1 = nullptr;
    QTabWidget* ProgramTabs = nullptr;
    QWidget* TabSheet2 = nullptr;  // editor page
    QWidget* TabSheet3 = nullptr;  // preview page
    QsciScintilla* ProgramEdit = nullptr;
    QTabWidget* Program = nullptr;
    std::array<QWidget*, 16> KQ{};            // preview pages KQ0..KQ15
    QWidget* TabSheet1 = nullptr;             // constants page
    std::array<QsciScintilla*, 16> kqedit{};  // kq0edit..kq15edit
    QsciScintilla* const_val = nullptr;
    QTextEdit* ErrorEdit = nullptr;
    std::array<QLabel*, 4> StatusPanels{};
    std::array<QCheckBox*, kModuleBoxCount> m{};
    std::array<QLabel*, 16> Panels{};  // digit captions above m0..m15
    QTimer* AutoSaveTimer = nullptr;
    QTimer* LastClickTimer = nullptr;
    QTimer* UsbTimer = nullptr;      // the bus session's 1 ms poll
    QTimer* TimeoutTimer = nullptr;  // the bus session's 100 ms retry

    // Tool bar.
    QToolButton *SpeedButton6 = nullptr, *SpeedButton5 = nullptr, *SpeedButton4 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton15 = nullptr, *SpeedButton7 = nullptr, *SpeedButton1 = nullptr, *SpeedButton12 = nullptr,
                *SpeedButton11 = nullptr, *SpeedButton10 = nullptr, *SpeedButton9 = nullptr, *SpeedButton17 = nullptr,
                *SpeedButton16 = nullptr, *SpeedButton18 = nullptr, *SpeedButton25 = nullptr, *SpeedButton19 = nullptr,
                *SpeedButton26 = nullptr, *SpeedButton21 = nullptr, *SpeedButton24 = nullptr, *SpeedButton22 = nullptr;
    QToolButton* Pos = nullptr;  // position read-out of the jog panel
    QComboBox* move = nullptr;   // jog distance

    // Menu items.
    QAction *Nowy1 = nullptr, *Otwrz1 = nullptr, *Zapisz1 = nullptr, *Zapiszjako1 = nullptr, *Drukuj1 = nullptr,
            *Wyj1 = nullptr, *Cofnij1 = nullptr, *Ponw1 = nullptr, *Opcje1 = nullptr, *Kompiluj1 = nullptr,
            *Programuj1 = nullptr, *Uruchomprogram1 = nullptr, *Zatrzymajprogram1 = nullptr, *Zakoczprogram1 = nullptr,
            *Pocz1 = nullptr, *Rozacz1 = nullptr, *Skanujmoduy1 = nullptr, *NadajAdres1 = nullptr,
            *Podgldtransmisji1 = nullptr, *Ustawieniakomunikacji1 = nullptr, *Panelpodpiowiedzikomend1 = nullptr,
            *Oprogramie1 = nullptr;

    void SetCaption();  // the document's caption
    // The window's outer size, on which the layout works.
    QSize OuterSize() const;
    // Height of the menu bar and the status bar together.
    int ChromeHeight() const;

    // Editor lines (UTF-8) and as code page 1250 for the compiler.
    std::vector<std::string> EditorLines() const;
    std::vector<std::string> EditorLinesCp1250() const;
    static int UsedLineCount(const QsciScintilla* editor);
    // Replaces an editor's text from the program; never sets ProgramModified.
    // The program editor's undo history starts anew, unless keepUndo: then
    // the replacement is one step of it.
    void FillEditor(QsciScintilla* editor, const QString& text, bool keepUndo = false);
    void ClearPreviews();  // kq0edit..kq15edit and const_val
    // Loads a program file into ProgramEdit (not counted as an edit; clears
    // ProgramModified; the file name stays). On a read error shows the error
    // box and returns false.
    bool LoadProgramFile(const QString& path);
    void ProgressFlash();
    // The module check boxes m0..m15 as the bus operations take them.
    bus::ModuleSelection Selection() const;
    // Milliseconds on a steady clock; a pause in typing is measured on it
    // (tests replace it).
    std::function<int64_t()> EditClock;
    static constexpr int64_t kUndoPauseMs = 1000;

    void BuildControls();
    void BuildMenu();
    void BuildToolBar();
    void BuildStatusBar();
    void SetUpEditor(QsciScintilla* editor, bool preview);
    // The program editor's signals and keys (main_editor.cpp).
    void WireEditorKeys();
    void FormCreate();
    // The window as the bus session's view, from start until it goes
    // (main_bus.cpp).
    void BusAttach();
    void BusDetach();
    // Unsaved-change question of New and Open; false when the command must stop.
    bool AskToSave();
    // Writes the program to path; a failure shows the error box and says in
    // status panel 0 that the program was not saved. Characters the file
    // cannot hold are written as "?" only when the user agrees to it; the
    // editor then shows the text as saved (ShowAsSaved).
    bool SaveTo(const QString& path);
    // The editor's text (as it was saved) replaced by what the file holds,
    // the caret and the view kept.
    void ShowAsSaved(const QString& text);
    // The folder lock's deadline for a write now.
    atomic_file::Deadline LockDeadline();
    void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) const {
        Context.ShowMessage(owner, icon, caption, text);
    }
    // After a successful save: progress flash, caption, flag, status text.
    void Saved(const QString& status);

    // Ends the editor's current undo step: what is typed next is undone apart.
    void EndUndoStep();
    // The key goes to the editor: undo steps and the list after ".".
    void EditorKey(const QKeyEvent& key);
    // After a compile with errors: the first error line in view.
    void ShowFirstErrorLine();
    // The compile's progress goes to the bar only where the bar draws anew
    // (main_compile.cpp): the position it last drew, and its groove length
    // and chunk width times its steps, by which it judges a move.
    struct ProgressPace {
        bool Every = true;  // every position goes to the bar
        int Drawn = 0;
        int64_t Groove = 0, ChunkSteps = 0;
    } progressPace_;

    std::unique_ptr<compiler::CComp> comp_;
    std::unique_ptr<MainBusView> busView_;
    TFPodglad* preview_ = nullptr;
    TFAdres* address_ = nullptr;
    TFProg* hints_ = nullptr;
    bool filling_ = false;  // programmatic change of ProgramEdit under way
    bool saving_ = false;   // a save (and its dialogs) is under way
    // While a compile runs: the folder lock's deadline its writes share,
    // the program text's save and the build files alike, set by the first.
    std::optional<atomic_file::Deadline> compileLockDeadline_;
    bool compiling_ = false;
    int previousEditHeight_ = 497;
    int64_t lastKeyMs_ = INT64_MIN / 2;  // EditClock at the last key typed into the editor
    bool dotList_ = false;               // the open list came from a typed "."
    bool listMoved_ = false;             // the user moved in it (keys or typing)
};
