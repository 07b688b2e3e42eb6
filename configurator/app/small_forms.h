// TQV's three small windows, created once at start and shown modally: the
// upload progress, the about window and the encoder test. Each takes the
// language given by SetLanguage; the texts they show when opened are the
// model's (Configurator::Form2_FormShow, Form3_FormShow).
#pragma once

#include "tqv/texts/texts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace tqv {

// What every small window shares: its text-layer window, its fixed
// client area and its language.
class SmallForm : public QDialog {
    Q_OBJECT
public:
    texts::Language CurrentLanguage() const { return language_; }
    // The language the model shows the window in from its next show on.
    void SetLanguage(texts::Language language);

protected:
    SmallForm(QWidget* parent, texts::Window which, const char* objectName, QSize client, Qt::WindowFlags flags);
    texts::Window Which() const { return which_; }
    QString Ids(int number) const;

private:
    texts::Window which_;
    texts::Language language_ = texts::Language::Polish;
};

// The progress of a program upload: a tool window that stays on top. Its
// users move ProgressBar, write Message and enable BtnOK at the end, which
// then takes the focus.
class TFormProgress : public SmallForm {
    Q_OBJECT
public:
    explicit TFormProgress(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;
    QLineEdit* Message;
    QPushButton* BtnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "O programie": five lines and a picture.
class TForm2 : public SmallForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QTextEdit* Info;
    QLabel* Image2;
    QPushButton* btn_Close;
};

// The encoder test: START asks the controller to turn the motor once; the
// verdict lands in Memo_Enc.
class TForm3 : public SmallForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QPlainTextEdit* Memo_Enc;
    QLineEdit* Edit_EncoderVal;
    QLabel* Label_EncoderVal;
    QPushButton* btn_EncoderTest;  // "START"
    QPushButton* JvXPButton1;      // "Zamknij"
};

}  // namespace tqv
