// The binding between TQV's logic (tqv::Configurator) and its windows: each
// Changed() of the model renders the controls it holds onto the widgets of
// the same object name (the first time every control's whole state, then
// only what changed since the last rendering, under QSignalBlocker so
// nothing echoes back), and the user's own actions go to
// the model's handlers. The poll timer follows the model, and so does the
// transfer clock (`transferClock`), which runs only while a program
// transfer waits for the controller.
#pragma once

#include "forms.h"
#include "tqv/core/configurator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QTimer>

#include <map>

namespace suite {
class Dialogs;
}

namespace tqv {

class CutToFit;

class MainView : public QObject, public ConfiguratorView {
    Q_OBJECT
public:
    // Connects the windows' user signals to `model`'s handlers and becomes
    // its view; boxes and file dialogs are asked of `dialogs`. All three
    // must outlive this object.
    MainView(Configurator& model, Forms& forms, suite::Dialogs& dialogs);
    ~MainView() override;

    // ConfiguratorView
    void Changed() override;
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override;
    void ShowNotice(MessageIcon icon, const QString& caption, const QString& text) override;
    void ShowNoticeThen(MessageIcon icon, const QString& caption, const QString& text,
                        std::function<void()> afterwards) override;
    void ShowModal(texts::Window window) override;
    void CloseWindow(texts::Window window) override;
    bool AskOkCancel(const QString& caption, const QString& text) override;
    void ShowModeless(texts::Window window) override;
    QString OpenFileName(const QString& filter, const QString& folder, const QString& proposed) override;
    QString SaveFileName(const QString& filter) override;
    bool AskYesNo(const QString& caption, const QString& text) override;
    void Beep() override;
    bool AskWarningOkCancel(const QString& caption, const QString& text) override;
    bool StartDetached(const std::filesystem::path& program) override;

    QWidget& WindowOf(texts::Window window) const;

private:
    // What a window was last rendered with, by the control's index in its
    // window's table. The first rendering draws every control's whole state;
    // until then these hold the model's defaults, and the background, text
    // colour and picture of those defaults stand for "as the window was
    // built" (its palette, its artwork).
    struct Rendered {
        std::vector<Control> controls;
        std::vector<QObject*> widgets;  // nullptr: a control without a widget
        std::vector<size_t> order;      // the table's indices by object name
        bool shownOnce = false;         // every control rendered once
    };

    void ConnectUserEdits();
    void ConnectUserSignals();
    // Finds every control of the window's table; throws std::logic_error
    // for one without its widget.
    void BindWindow(texts::Window window);
    // The user changed control `index` of `window`: the model takes the change and
    // what was last rendered takes what the widget shows now, so nothing is
    // rendered back and a later change of the model's own shows.
    template <typename Model, typename Shown>
    void UserChanged(texts::Window window, size_t index, Model model, Shown shown);
    void RenderForm(Form& form, bool allTexts);
    void RenderControl(Rendered& rendered, size_t index, const Control& now, bool first, bool allTexts);
    void SetColour(QWidget& widget, uint32_t colour);
    void SetTextColour(QWidget& widget, uint32_t colour);
    void Show(texts::Window window, Qt::WindowModality modality);

    Configurator& model_;
    Forms& forms_;
    suite::Dialogs& dialogs_;
    std::map<texts::Window, Rendered> rendered_;
    QHash<QWidget*, QPalette> designedPalettes_;
    QHash<QWidget*, bool> designedAutoFill_;
    CutToFit* panelCut_ = nullptr;          // status panel 0
    QHash<QObject*, CutToFit*> cutLabels_;  // labels that show their text cut to fit
    QTimer transferClock_{this};
    QElapsedTimer sinceTick_;
};

}  // namespace tqv
