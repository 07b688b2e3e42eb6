/*
 * Builds three small fixed-size dialogs in code, placing their widgets at absolute pixel positions
 * under names from the texts tables. SmallForm gives them the shared window set-up and the text
 * lookup by window, number and language. The constructors connect just the closing buttons, which
 * end the dialog through accept(); the one other behaviour is the progress dialog's focus move.
 */
#include "small_forms.h"

#include "build_helpers.h"
#include "captions.h"
#include "pictures.h"
#include "tqv/core/configurator.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include <utility>

namespace tqv {

using namespace build;
using texts::F2;
using texts::F3;
using texts::FP;
using texts::Window;

namespace {

// CustomizeWindowHint switches off the default title bar buttons, so only the listed hints apply
// and there is no minimise or maximise button.
constexpr Qt::WindowFlags kSingleBorder =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

template <typename W>
W* Placed(QWidget* parent, Name name, const QRect& geometry) {
    W* widget = Make<W>(parent, name);
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

// The widgets sit at absolute positions without a layout, so the size is fixed: resizing would not
// move them. Qt applies a modality when the window is shown, so it is set before that.
SmallForm::SmallForm(QWidget* parent, Window which, const char* objectName, QSize client, Qt::WindowFlags flags)
    : QDialog(parent, flags), which_(which) {
    setObjectName(QLatin1String(objectName));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(client);
}

// Only stores the language: Ids() uses it from its next call on, and text already on a widget
// stays as it is.
void SmallForm::SetLanguage(texts::Language language) { language_ = language; }

QString SmallForm::Ids(int number) const { return ToQString(texts::Ids(which_, number, language_)); }

TFormProgress::TFormProgress(QWidget* parent)
    : SmallForm(parent, Window::Progress, "FormProgress", kProgressClientSize, kToolWindow) {
    ProgressBar = Placed<QProgressBar>(this, FP::ProgressBar, QRect(8, 8, 291, 20));
    Message = Placed<QLineEdit>(this, FP::Message, QRect(8, 36, 291, 24));
    Message->setReadOnly(true);
    // Read, not worked in: the focus never lands on it.
    Message->setFocusPolicy(Qt::NoFocus);
    // The font and the palette are changed as copies, so nothing shows until setFont() and
    // setPalette() hand them back.
    QFont bold = Message->font();
    bold.setBold(true);
    Message->setFont(bold);
    QPalette caption = Message->palette();
    caption.setColor(QPalette::Base, QColor(62, 110, 180));
    caption.setColor(QPalette::Text, Qt::white);
    Message->setPalette(caption);
    BtnOK = Placed<QPushButton>(this, FP::BtnOK, QRect(116, 68, 75, 30));
    // The filter lets the dialog see the button's enabled state change, for which QPushButton has
    // no signal.
    BtnOK->installEventFilter(this);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Qt sends EnabledChange after the state has changed, for disabling as well as enabling, hence the
// isEnabled() test. The event is passed on to the base class, so the button still handles it
// itself.
bool TFormProgress::eventFilter(QObject* watched, QEvent* event) {
    // The transfer ended, well or not: OK is what the user does next.
    if (watched == BtnOK && event->type() == QEvent::EnabledChange && BtnOK->isEnabled()) BtnOK->setFocus();
    return SmallForm::eventFilter(watched, event);
}

TForm2::TForm2(QWidget* parent) : SmallForm(parent, Window::About, "Form2", kAboutClientSize, kSingleBorder) {
    setAutoFillBackground(true);
    QPalette white = palette();
    // Widgets in the dialog without a palette of their own inherit this white window colour.
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Info = Placed<QTextEdit>(this, F2::Info, QRect(9, 8, 465, 105));
    Info->setReadOnly(true);
    Info->setFrameShape(QFrame::NoFrame);
    Image2 = Placed<QLabel>(this, F2::Image2, QRect(9, 140, 81, 81));
    Image2->setPixmap(AboutPicture());
    btn_Close = Placed<QPushButton>(this, F2::btn_Close, QRect(200, 166, 83, 30));
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::accept);
}

// The memo and the encoder value are read-only displays. JvXPButton1 closes the dialog, while
// btn_EncoderTest gets no handler here, so its click has to be connected from outside.
TForm3::TForm3(QWidget* parent)
    : SmallForm(parent, Window::EncoderTest, "Form3", kEncoderTestClientSize, kSingleBorder) {
    Memo_Enc = Placed<QPlainTextEdit>(this, F3::Memo_Enc, QRect(8, 8, 385, 88));
    Memo_Enc->setReadOnly(true);
    Label_EncoderVal = Placed<QLabel>(this, F3::Label_EncoderVal, QRect(8, 99, 150, 20));
    Edit_EncoderVal = Placed<QLineEdit>(this, F3::Edit_EncoderVal, QRect(160, 98, 90, 20));
    Edit_EncoderVal->setReadOnly(true);
    btn_EncoderTest = Placed<QPushButton>(this, F3::btn_EncoderTest, QRect(405, 8, 128, 34));
    JvXPButton1 = Placed<QPushButton>(this, F3::JvXPButton1, QRect(405, 50, 128, 34));
    connect(JvXPButton1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tqv
