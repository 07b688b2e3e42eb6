/*
 * Lays out the parameter dialog and turns its contents into a call in the program text. The caller
 * sets the group box title and chooses the visible fields first; Ok then reads both, has
 * DialogCallText join them and PutInFrontOfCaretLine insert the result.
 */
#include "hints/command.h"

#include <Qsci/qsciscintilla.h>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "hint_widgets.h"
#include "hints/hint_data.h"

namespace hints {

bool PutInFrontOfCaretLine(QsciScintilla* editor, const QString& text) {
    if (editor == nullptr) return false;
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    if (line < 0) line = 0;
    // Lines count from 0, so lines() itself is already one past the end.
    if (line >= editor->lines()) {
        // No such line: the call becomes a new last line.
        editor->append((editor->length() > 0 ? QStringLiteral("\n") : QString()) + text);
        return true;
    }
    editor->insertAt(text, line, 0);
    return true;
}

}  // namespace hints

TFCommand::TFCommand(hints::HintHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("FCommand"));
    setWindowTitle(QStringLiteral("Komendy"));
    setModal(false);
    setFixedSize(355, 357);

    GroupBox = new QGroupBox(this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    GroupBox->setGeometry(0, 0, 351, 241);

    // Each label sits 16 pixels above its edit: field 1 ends at 61, the label of field 2 starts at
    // 64 and its edit at 80.
    const int tops[5] = {40, 80, 120, 160, 200};
    for (int j = 0; j < 5; ++j) {
        const int left = j < 4 ? 16 : 14;
        const int width = j < 4 ? 325 : 327;
        params_[j] = new QLineEdit(GroupBox);
        params_[j]->setObjectName(QStringLiteral("param%1").arg(j + 1));
        params_[j]->setGeometry(left, tops[j], width, 21);
        labels_[j] = new QLabel(GroupBox);
        labels_[j]->setObjectName(QStringLiteral("param%1Label").arg(j + 1));
        labels_[j]->setGeometry(left, tops[j] - 16, width, 15);
        labels_[j]->setBuddy(params_[j]);
    }

    OkButton = new QPushButton(QStringLiteral("&Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(270, 247, 75, 25);
    // Enter pressed in a field then acts as Ok.
    OkButton->setDefault(true);
    CanelButton = new QPushButton(QStringLiteral("&Anuluj"), this);
    CanelButton->setObjectName(QStringLiteral("CanelButton"));
    CanelButton->setGeometry(190, 247, 75, 25);
    hints::UnitNote(this, hints::kLinearUnitsNote, 8, 280, 340);
    hints::UnitNote(this, hints::kRotaryUnitsNote, 11, 320, 337);

    connect(OkButton, &QPushButton::clicked, this, &TFCommand::OkButtonClick);
    connect(CanelButton, &QPushButton::clicked, this, &TFCommand::CanelButtonClick);
}

QLineEdit* TFCommand::Param(int j) const { return j >= 1 && j <= 5 ? params_[j - 1] : nullptr; }

QLabel* TFCommand::ParamLabel(int j) const { return j >= 1 && j <= 5 ? labels_[j - 1] : nullptr; }

void TFCommand::SetParamLabel(int j, const QString& text) {
    QLabel* label = ParamLabel(j);
    if (label == nullptr) return;
    QFont labelFont = font();
    // Starts from the dialog's font each time, so a short text after a long one gets its full size
    // back. From 9 points it tries 8.5, 8 and so on, and stops at 6 even if the text is still too
    // wide.
    while (labelFont.pointSizeF() > 6.0 && QFontMetricsF(labelFont).horizontalAdvance(text) > label->width())
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.5);
    label->setFont(labelFont);
    label->setText(text);
}

void TFCommand::SetFieldVisible(int j, bool visible) {
    if (j < 1 || j > 5) return;
    params_[j - 1]->setVisible(visible);
    labels_[j - 1]->setVisible(visible);
}

// isHidden() is the field's own state; isVisible() would also be false while the dialog itself is
// not shown.
bool TFCommand::FieldVisible(int j) const { return j >= 1 && j <= 5 && !params_[j - 1]->isHidden(); }

void TFCommand::OkButtonClick() {
    std::vector<std::string> texts;
    for (int j = 1; j <= 5; ++j) {
        if (FieldVisible(j)) texts.push_back(params_[j - 1]->text().toStdString());
    }
    // The title doubles as the command name: "Jump" with the fields "1" and "ab" gives
    // "Jump(1,ab)".
    const std::string call = hints::DialogCallText(GroupBox->title().toStdString(), texts);
    // Success also means that the editor is not null, so setFocus() may be called on it.
    if (hints::PutInFrontOfCaretLine(hooks_.editor, QString::fromStdString(call))) {
        if (hooks_.markModified) hooks_.markModified();
        hooks_.editor->setFocus();
    }
    hide();
}

void TFCommand::CanelButtonClick() { hide(); }
