// Bus commands of the main window: thin glue between the menu and tool bar,
// the module operations (editor/bus) and the windows that show them.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QGroupBox>
#include <algorithm>

#include "adres.h"
#include "bus/link_timers.h"
#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/timer_driver.h"
#include "bus_texts.h"
#include "main.h"
#include "main_bus.h"
#include "podglad.h"
#include "widgets/dialogs.h"


namespace {

QMessageBox::Icon BoxIcon(bus::MessageIcon icon)
{
    switch (icon) {
    case bus::MessageIcon::Information: return QMessageBox::Information;
    case bus::MessageIcon::Warning: return QMessageBox::Warning;
    case bus::MessageIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

QLocale WithoutGroups(QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
}  // namespace

QString PositionCaption(float value, const QLocale& locale)
{
    return "X = " + WithoutGroups(locale).toString(value, 'f', 2);
}

std::optional<float> DistanceValue(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const float v = WithoutGroups(locale).toFloat(text, &ok);
    return ok ? std::optional<float>(v) : std::nullopt;
}

// What the link and the operations show, mapped onto the main window.
class BusGlue : public QObject, public bus::BusView {
public:
    explicit BusGlue(TFMain& w)
        : QObject(&w), w_(w), link_(w.Context.Link ? *w.Context.Link : serial_), ftdi_(link_, *this), ops_(ftdi_, *this)
    {
        // A reply from the converter is handled when it comes, not at the next poll.
        if (!w.Context.Link) timers_.PollOnData(serial_);
    }

    TFPodglad* Preview = nullptr;  // the transmission preview, once it exists

    bus::CFtdi& Link() { return ftdi_; }
    bus::BusOperations& Ops() { return ops_; }
    bus::TimerDriver& TestClock() { return testClock_; }

    bus::ModuleSelection Selection() const
    {
        bus::ModuleSelection sel{};
        for (int i = 0; i < 16; ++i) sel[static_cast<std::size_t>(i)] = w_.m[static_cast<std::size_t>(i)]->isChecked();
        return sel;
    }

    void Report(const bus::BusEvent& event) override
    {
        for (const bus::Shown& s : bus::TextsOf(event)) Show(s);
        if (const auto* scan = std::get_if<bus::event::ScanDone>(&event)) {
            // The check boxes follow the modules found.
            w_.comp()->ModuleFound = scan->found;
            for (std::size_t i = 0; i < 16; ++i) w_.m[i]->setChecked(scan->found[i] != 0);
            w_.m0Click();
        }
    }
    void SetLinkUp(bool up) override
    {
        w_.LinkUp = up ? 1 : 0;
        emit w_.LinkUpChanged(up);
    }
    void SetPollTimer(bool on) override
    {
        timers_.SetPollTimer(on);
        testClock_.SetPollTimer(on);
    }
    void SetRetryTimer(bool on) override
    {
        timers_.SetRetryTimer(on);
        testClock_.SetRetryTimer(on);
    }
    void ShowFrame(int direction, std::span<const uint8_t> frame) override
    {
        if (Preview) Preview->FrameIfEnabled(direction, frame);
    }
    void SetTxCount(uint32_t count) override
    {
        if (Preview) Preview->SetTxCount(count);
    }
    void SetRxCount(uint32_t count) override
    {
        if (Preview) Preview->SetRxCount(count);
    }
    void ShowPosition(float value) override
    {
        w_.Pos->setText(PositionCaption(value, QLocale::system()));
    }
    void MarkDistanceInvalid() override
    {
        QPalette p = w_.move->palette();
        p.setColor(QPalette::Base, QColor(0xFD, 0x7C, 0x66));
        w_.move->setPalette(p);
        if (w_.move->lineEdit()) w_.move->lineEdit()->setPalette(p);
    }

private:
    // One text of the bus text table, in its place.
    void Show(const bus::Shown& s)
    {
        const QString text = Q(s.text);
        switch (s.place) {
        case bus::Place::StatusPanel:
            if (w_.PanelText(s.panel) != text) w_.SetPanelText(s.panel, text);
            return;
        case bus::Place::Note:
            if (Preview) Preview->AddNote(text);
            return;
        case bus::Place::ModuleMessage:
            if (Preview) Preview->AddModuleMessage(text);
            return;
        case bus::Place::ClearPane:
            w_.ErrorEdit->clear();
            lastPaneLine_.clear();
            return;
        case bus::Place::PaneLine:
            AddPaneLine(text);
            return;
        case bus::Place::ReplacePaneLine:
            ReplaceLastPaneLine(text);
            return;
        case bus::Place::Box:
            w_.Context.Dialogs.Message(&w_, BoxIcon(s.icon), Q(s.caption), text, QMessageBox::Ok);
            return;
        case bus::Place::Notice:
            ShowNotice(s.icon, Q(s.caption), text);
            return;
        }
    }
    void AddPaneLine(const QString& text)
    {
        lastPaneLine_ = text;
        w_.AddErrorLine(lastPaneLine_);
    }
    // Rewrites the progress line. When something else wrote into the pane
    // since (a compile report, a cleared pane), its last line is not ours:
    // the progress goes on a new line rather than over that text.
    void ReplaceLastPaneLine(const QString& text)
    {
        const QTextBlock last = w_.ErrorEdit->document()->lastBlock();
        if (last.text() != lastPaneLine_) {
            AddPaneLine(text);
            return;
        }
        lastPaneLine_ = text;
        QTextCursor c(last);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(lastPaneLine_);
    }
    // A box caused by a received frame must not block the frame path: it
    // does not wait.
    void ShowNotice(bus::MessageIcon icon, const QString& caption, const QString& text)
    {
        auto* box = new QMessageBox(BoxIcon(icon), caption, text, QMessageBox::Ok, &w_);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }

    TFMain& w_;
    bus::SerialBusLink serial_;
    bus::BusLink& link_;
    bus::CFtdi ftdi_;
    bus::BusOperations ops_;
    bus::LinkTimers timers_{ftdi_, *w_.UsbTimer, *w_.TimeoutTimer};
    bus::TimerDriver testClock_{ftdi_};  // the same timers on the tests' clock
    QString lastPaneLine_;  // the line the bus operations wrote last
};

void TFMain::UseBusWindows(TFPodglad* preview, TFAdres* address)
{
    preview_ = preview;
    address_ = address;
    if (Bus) Bus->Preview = preview;
    if (address)
        connect(address, &TFAdres::changeRequested, this, [this](int oldAddress, int newAddress) {
            if (Bus) Bus->Ops().ChangeAddress(static_cast<uint8_t>(oldAddress), static_cast<uint8_t>(newAddress));
        });
}

void TFMain::BusCreate()
{
    Bus = new BusGlue(*this);
}

void TFMain::BusClose()
{
    if (!Bus) return;
    Bus->Link().Disconnect();
    delete Bus;
    Bus = nullptr;
}

void TFMain::Programuj1Click()
{
    if (!Bus) return;
    auto& ops = Bus->Ops();
    // A compile now would rewrite the pane the running download reports into.
    if (ops.RefuseWhenBusy()) return;
    Kompiluj1Click();
    if (comp_->ErrorCount != 0) return;
    if (!ops.RequireLink()) return;
    bus::ProgramImage image;
    for (std::size_t m = 0; m < 16; ++m) {
        const std::size_t n = std::min<std::size_t>(comp_->RecordsPerModule[m], compiler::kRecordsPerArea);
        image.modules[m].assign(comp_->Records[m].begin(), comp_->Records[m].begin() + static_cast<std::ptrdiff_t>(n));
    }
    const QLocale loc = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // The system's long time format, without the time zone Qt adds to it.
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression("\\s*t+"));
    const QString started = loc.toString(now.date(), QLocale::ShortFormat) + " o " + loc.toString(now.time(), timeFormat);
    ops.Program(image, Bus->Selection(), started.toStdString());
}

void TFMain::Uruchomprogram1Click() { if (Bus) Bus->Ops().Run(Bus->Selection()); }
void TFMain::Zatrzymajprogram1Click() { if (Bus) Bus->Ops().Pause(Bus->Selection()); }
void TFMain::Zakoczprogram1Click() { if (Bus) Bus->Ops().End(Bus->Selection()); }

void TFMain::Pocz1Click()
{
    if (!Bus) return;
    bus::ConnectionSettings s;
    s.makerConverter = Context.Settings.ConUsb;
    s.baudIndex = Context.Settings.ConBr;
    Bus->Ops().ConnectCommand(s);
}

void TFMain::Rozacz1Click() { if (Bus) Bus->Ops().DisconnectCommand(); }
void TFMain::Skanujmoduy1Click()
{
    if (!Bus) return;
    Bus->Ops().Scan();
    // A scan that started forgets the last result at once.
    if (Bus->Ops().GetState() == bus::BusOperations::State::Scanning) comp_->ModuleFound.fill(0);
}

void TFMain::NadajAdres1Click()
{
    if (Bus && Bus->Ops().RequireLink() && address_) address_->ShowCentred();
}
void TFMain::SpeedButton19Click() { NadajAdres1Click(); }

namespace {
std::optional<float> DistanceOf(const QComboBox* move)
{
    return DistanceValue(move->currentText(), QLocale::system());
}
}  // namespace

void TFMain::SpeedButton21Click()
{
    if (Bus) Bus->Ops().Jog(bus::FnJogLeft, DistanceOf(move), Bus->Selection());
}
void TFMain::SpeedButton24Click()
{
    if (Bus) Bus->Ops().Jog(bus::FnJogRight, DistanceOf(move), Bus->Selection());
}
void TFMain::SpeedButton22Click() { if (Bus) Bus->Ops().Home(Bus->Selection()); }

void TFMain::moveChange()
{
    move->setPalette(QPalette());
    if (move->lineEdit()) move->lineEdit()->setPalette(QPalette());
}

void TFMain::m0Click() { Pos->setText("X = "); }

void TFMain::Podgldtransmisji1Click()
{
    if (preview_) preview_->ShowCentred();
}

void TFMain::DriveBusTimers(int milliseconds)
{
    if (Bus) Bus->TestClock().Advance(milliseconds);
}
