// The hint window "Podpowiedzi": the built-in reference of the motion
// language. For each of the 36 commands a show button (description,
// parameter help, picture and frame) and an insert button (puts a call of
// the command in front of the editor's caret line in the style chosen by the
// setting CommandHelp: empty, with commas, or filled in through TFCommand).
#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <string_view>

#include "hints/command.h"
#include "hints/hint_data.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace hints {

// The coloured frame behind a picture (brush and pen in one colour).
class HintFrame : public QWidget {
    Q_OBJECT

public:
    explicit HintFrame(QWidget* parent = nullptr);
    void SetColour(uint32_t tcolor);  // $00BBGGRR
    QColor Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

}  // namespace hints

class TFProg : public QWidget {
    Q_OBJECT

public:
    // dialog: the parameter dialog used by the filled-in insert (may be null,
    // then that style inserts nothing; it can be given later, since the
    // program creates the dialog after this window).
    TFProg(hints::HintHooks hooks, TFCommand* dialog, QWidget* parent = nullptr);
    void SetCommandDialog(TFCommand* dialog) { dialog_ = dialog; }

    // Appends the lines of a text with "@" separators to a memo.
    void AddTextLines(std::string_view text, QPlainTextEdit* memo);
    void HideAllPictures();
    // Readies the parameter dialog: its title the name, fields 1..count
    // (at most 5) empty, with empty labels and visible, the others hidden.
    void PrepareCommandDialog(int count, std::string_view name);

    // What the show and insert buttons do for command k (0..35).
    void ShowCommand(int k);
    void InsertCommand(int k);

    QPushButton* ShowButton(int k) const;
    QPushButton* InsertButton(int k) const;
    QLabel* Picture(int picture) const;

    QLabel* func_name;
    QPlainTextEdit* func_desc;
    QPlainTextEdit* func_param;
    hints::HintFrame* Shape;

public slots:
    void bn00Click();  // shared by the show buttons bn00..bn35
    void ba00Click();  // shared by the insert buttons ba00..ba35 (b18)

private:
    hints::HintHooks hooks_;
    TFCommand* dialog_;
    std::array<QPushButton*, compiler::kFunctionCount> showButtons_{};
    std::array<QPushButton*, compiler::kFunctionCount> insertButtons_{};
    std::array<QLabel*, hints::kPictureCount> pictures_{};
};
