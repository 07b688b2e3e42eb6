// The information window: the program's name and the devices it supports.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QPlainTextEdit* MemoInfo;
    QPushButton* Btn_Close;

    void Btn_CloseClick();

private:
    void FormCreate();
};
