// The parameter dialog "Komendy": up to five labelled fields whose texts
// become the parameters of a call put in front of the editor's caret line.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

namespace hints {

// What the hint windows need of the main window.
struct HintHooks {
    QsciScintilla* editor = nullptr;     // the program editor
    std::function<int()> commandHelp;    // the insertion style, 0..2
    std::function<void()> markModified;  // the program text was changed
};

// Puts text in front of the whole caret line of the editor (whatever the
// caret column); the edit goes through the editor's undo list. False when
// there is no editor.
bool PutInFrontOfCaretLine(QsciScintilla* editor, const QString& text);

}  // namespace hints

class TFCommand : public QDialog {
    Q_OBJECT

public:
    // The dialog is centred on its parent (the main window) when shown.
    explicit TFCommand(hints::HintHooks hooks, QWidget* parent = nullptr);

    // Field j (1..5): the edit `paramN` and the label above it; hidden
    // together.
    QLineEdit* Param(int j) const;
    QLabel* ParamLabel(int j) const;
    // Sets the label of field j; a text too long for the label at the
    // dialog's font is drawn smaller so that it is shown whole.
    void SetParamLabel(int j, const QString& text);
    void SetFieldVisible(int j, bool visible);
    bool FieldVisible(int j) const;

    QGroupBox* GroupBox;  // its title is the name of the command
    QPushButton* OkButton;
    QPushButton* CanelButton;

public slots:
    // Builds the call from the visible fields and puts it in front of the
    // caret line as it is at this moment, then hides the dialog.
    void OkButtonClick();
    // Hides the dialog; nothing is inserted.
    void CanelButtonClick();

private:
    hints::HintHooks hooks_;
    std::array<QLineEdit*, 5> params_{};
    std::array<QLabel*, 5> labels_{};
};
