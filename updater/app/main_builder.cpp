// Handlers of the image builder panel (GroupBoxMaster). The panel is hidden
// at start; its build button stays disabled while an upload runs.
#include "main.h"

#include <QCheckBox>
#include <QPushButton>

struct TForm1::BuilderPanel {};

void TForm1::BuilderPanelDeleter::operator()(BuilderPanel* panel) const { delete panel; }

void TForm1::SetupBuilderPanel() {
  connect(Button_OpenAndConvert, &QPushButton::clicked, this, &TForm1::Button_OpenAndConvertClick);
  connect(CheckBox2_InfoPage, &QCheckBox::clicked, this, &TForm1::CheckBox2_InfoPageClick);
}

void TForm1::UpdateBuilderControls() { Button_OpenAndConvert->setEnabled(!TransferRunning()); }

void TForm1::Button_OpenAndConvertClick() {}

void TForm1::CheckBox2_InfoPageClick() {}
