// TQV's main window: menu, the page control with its five tabs, the help
// pane, the connection status, the language list, the STOP button outside
// the tabs and the status bar. The window only builds its controls, placed
// and styled; their captions, entries and states are the model's, drawn by
// the binder (main_view.h). The configurator's logic binds
// to them by the control table's identities (Find<T>(form,
// F1::btn_SendProg)), renders into them and forwards the user's signals
// (activated, clicked, actionTriggered).
#pragma once

#include "tqv/core/configurator.h"
#include "tqv/texts/texts.h"

#include <QMainWindow>
#include <QTimer>

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tqv {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kStatusPanelCount = static_cast<int>(kStatusPanelWidths.size());

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The language the captions are in; SetLanguage (forms.h) changes it.
    texts::Language CurrentLanguage() const { return language_; }
    // The model's captions in `language` are drawn by the binder.
    void ApplyLanguage(texts::Language language);

    // Panel 0 (messages, the program file), 1 (connection), 2.
    QLabel& StatusPanel(int index) const;

    // The 200 ms poll timer, stopped as designed.
    QTimer& DataTimer() { return dataTimer_; }

    // The controls outside the tabs and the register grid, for quick
    // access; every other control is found by its object name.
    QTabWidget* PageControl1;
    QLineEdit* TextStatus;
    QPlainTextEdit* MemoHelp;
    QComboBox* siLangCombo1;
    QPushButton* JvXPButton4;
    QTableWidget* StringGrid1;
    // The buttons "R50" to "R96" of the tab "Program" by their register pair N.
    std::map<int, QPushButton*> UserRegisterButtons;

private:
    void BuildMenu();
    void BuildBottom(QWidget* central);
    void BuildStatusBar();
    QWidget* BuildFunctionsTab();
    QWidget* BuildRs485Tab();
    QWidget* BuildConfigurationTab();
    QWidget* BuildControlTab();
    QWidget* BuildProgramTab();

    QLabel* statusPanels_[kStatusPanelCount] = {};
    QTimer dataTimer_;
    texts::Language language_ = texts::Language::Polish;
};

}  // namespace tqv
