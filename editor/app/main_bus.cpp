// Bus commands of the main window: thin glue between the menu and tool bar,
// the context's bus session (editor/bus) and the windows that show it; the
// main window as the session's view.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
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
#include <algorithm>

#include "adres.h"
#include "bus/bus_texts.h"
#include "bus/link_timers.h"
#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/timer_driver.h"
#include "main.h"
#include "main_bus.h"
#include "podglad.h"
#include "widgets/dialogs.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Takes the locale by value, so the caller's copy keeps its options. One flag drops separators
// when writing, the other refuses them when reading: in an English locale 1234.5 is written as
// "1234.50", and "1,234" is rejected instead of being read as 1234.
QLocale WithoutGroups(QLocale locale) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
}  // namespace

// With 12.5 this gives "X = 12.50" in an English locale and "X = 12,50" in a Polish one.
QString PositionCaption(float value, const QLocale& locale) {
    return "X = " + WithoutGroups(locale).toString(value, 'f', 2);
}

// Empty text and text that is not a number give no value, which keeps them distinct from a typed
// 0.
std::optional<float> DistanceValue(const QString& text, const QLocale& locale) {
    bool ok = false;
    const float v = WithoutGroups(locale).toFloat(text, &ok);
    return ok ? std::optional<float>(v) : std::nullopt;
}

// Reads the boxes at the moment of the call, with entry i standing for module i. With nothing
// ticked, every entry is false.
bus::ModuleSelection TFMain::Selection() const {
    bus::ModuleSelection sel{};
    for (std::size_t i = 0; i < m.size(); ++i) sel[i] = m[i]->isChecked();
    return sel;
}

// Shows the event's texts first, in table order, and then handles the one event that also changes
// controls.
void MainBusView::Report(const bus::BusEvent& event) {
    for (const bus::Shown& s : bus::TextsOf(event)) Show(s);
    if (const auto* scan = std::get_if<bus::event::ScanDone>(&event)) {
        // The check boxes follow the modules found.
        w_.comp()->ModuleFound = scan->found;
        for (std::size_t i = 0; i < 16; ++i) w_.m[i]->setChecked(scan->found[i] != 0);
        // setChecked() does not emit clicked, so the handler that clears the old position is
        // called by hand.
        w_.m0Click();
    }
}

void MainBusView::SetLinkUp(bool up) {
    // Stored before the signal goes out, so that slots reading LinkUp already see the new state.
    w_.LinkUp = up ? 1 : 0;
    emit w_.LinkUpChanged(up);
}

void MainBusView::ShowFrame(int direction, std::span<const uint8_t> frame) {
    // Preview stays null until UseBusWindows() sets it. Frames, counts and notes arriving before
    // that are dropped.
    if (Preview) Preview->FrameIfEnabled(direction, frame);
}

void MainBusView::SetTxCount(uint32_t count) {
    if (Preview) Preview->SetTxCount(count);
}

void MainBusView::SetRxCount(uint32_t count) {
    if (Preview) Preview->SetRxCount(count);
}

void MainBusView::ShowPosition(float value) { w_.Pos->setText(PositionCaption(value, QLocale::system())); }

void MainBusView::MarkDistanceInvalid() {
    QPalette p = w_.move->palette();
    p.setColor(QPalette::Base, QColor(0xFD, 0x7C, 0x66));
    w_.move->setPalette(p);
    // The inner line edit is coloured along with the combo box. moveChange() resets both as soon
    // as the text is edited.
    if (w_.move->lineEdit()) w_.move->lineEdit()->setPalette(p);
}

void MainBusView::Show(const bus::Shown& s) {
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
        // The emptied pane ends in one empty block. Clearing the remembered line as well makes the
        // two match, so the next progress text fills that block instead of starting a second line.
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

void MainBusView::AddPaneLine(const QString& text) {
    lastPaneLine_ = text;
    w_.AddErrorLine(lastPaneLine_);
}

void MainBusView::ReplaceLastPaneLine(const QString& text) {
    const QTextBlock last = w_.ErrorEdit->document()->lastBlock();
    if (last.text() != lastPaneLine_) {
        AddPaneLine(text);
        return;
    }
    // The comparison above looks at a single text block, so the progress text must be one line.
    // Text with a line break would not match next time and would be added again.
    lastPaneLine_ = text;
    // Inside an edit block the cursor does not lay the line out to find its
    // own x position after each move; the document lays the line out once.
    // The line is rewritten for every record of a download.
    QTextCursor c(last);
    c.beginEditBlock();
    // Selects the text of the block without its line break, so the insert replaces the line and
    // adds none.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(lastPaneLine_);
    c.endEditBlock();
}

void MainBusView::ShowNotice(bus::MessageIcon icon, const QString& caption, const QString& text) {
    auto* box = new QMessageBox(BoxIcon(icon), caption, text, QMessageBox::Ok, &w_);
    // Plain text keeps characters such as "<" in a message from being taken for markup.
    box->setTextFormat(Qt::PlainText);
    // The box outlives this call, so it deletes itself when the user closes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Call this after BusAttach(), since busView_ is used without a check, and once per address
// window, since a second call would connect the lambda again and send each change twice. Either
// pointer may be null.
void TFMain::UseBusWindows(TFPodglad* preview, TFAdres* address) {
    preview_ = preview;
    address_ = address;
    busView_->Preview = preview;
    if (address)
        connect(address, &TFAdres::changeRequested, this, [this](int oldAddress, int newAddress) {
            Bus.Ops().ChangeAddress(static_cast<uint8_t>(oldAddress), static_cast<uint8_t>(newAddress));
        });
}

void TFMain::BusAttach() {
    busView_ = std::make_unique<MainBusView>(*this);
    // The link may already be up when the window attaches, so the state is read directly. No
    // LinkUpChanged signal is sent for it.
    LinkUp = Bus.Link().Connected() ? 1 : 0;
    Bus.Attach(*busView_);
}

void TFMain::BusDetach() {
    // The view is detached but not destroyed, so busView_ stays usable afterwards.
    if (busView_) Bus.Detach(*busView_);
}

// Compiles the current text, then copies the records into an image and hands it to the bus
// session. A busy session, a compile error or a missing link each end the command early.
void TFMain::Programuj1Click() {
    auto& ops = Bus.Ops();
    // A compile now would rewrite the pane the running download reports into.
    if (ops.RefuseWhenBusy()) return;
    Kompiluj1Click();
    if (comp_->ErrorCount != 0) return;
    if (!ops.RequireLink()) return;
    bus::ProgramImage image;
    for (std::size_t m = 0; m < 16; ++m) {
        // Limits the copy to one area. A count above kRecordsPerArea copies just that many
        // records.
        const std::size_t n = std::min<std::size_t>(comp_->RecordsPerModule[m], compiler::kRecordsPerArea);
        // The image holds copies, so a later compile that clears comp_->Records does not alter it.
        // The loop's m hides the check box array of the same name.
        image.modules[m].assign(comp_->Records[m].begin(), comp_->Records[m].begin() + static_cast<std::ptrdiff_t>(n));
    }
    const QLocale loc = QLocale::system();
    // The time is taken once so that date and time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The system's long time format, without the time zone Qt adds to it.
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    // Removes the zone letters and the spaces before them: "H:mm:ss t" becomes "H:mm:ss".
    timeFormat.remove(QRegularExpression("\\s*t+"));
    const QString started =
        loc.toString(now.date(), QLocale::ShortFormat) + " o " + loc.toString(now.time(), timeFormat);
    ops.Program(image, Selection(), started.toStdString());
}

void TFMain::Uruchomprogram1Click() { Bus.Ops().Run(Selection()); }
void TFMain::Zatrzymajprogram1Click() { Bus.Ops().Pause(Selection()); }
void TFMain::Zakoczprogram1Click() { Bus.Ops().End(Selection()); }

void TFMain::Pocz1Click() {
    bus::ConnectionSettings s;
    s.makerConverter = Context.Settings.ConUsb;
    s.baudIndex = Context.Settings.ConBr;
    Bus.Ops().ConnectCommand(s);
}

void TFMain::Rozacz1Click() { Bus.Ops().DisconnectCommand(); }
// Old results are cleared only when the scan really began, so a refused one keeps them. Report()
// fills in the new ones when the scan is done.
void TFMain::Skanujmoduy1Click() {
    Bus.Ops().Scan();
    // A scan that started forgets the last result at once.
    if (Bus.Ops().GetState() == bus::BusOperations::State::Scanning) comp_->ModuleFound.fill(0);
}

void TFMain::NadajAdres1Click() {
    // The link is checked first, so RequireLink() runs even when there is no address window.
    if (Bus.Ops().RequireLink() && address_) address_->ShowCentred();
}
void TFMain::SpeedButton19Click() { NadajAdres1Click(); }

namespace {
// Uses the text rather than the list index, so a typed distance counts like a chosen one.
std::optional<float> DistanceOf(const QComboBox* move) { return DistanceValue(move->currentText(), QLocale::system()); }
}  // namespace

void TFMain::SpeedButton21Click() { Bus.Ops().Jog(bus::FnJogLeft, DistanceOf(move), Selection()); }
void TFMain::SpeedButton24Click() { Bus.Ops().Jog(bus::FnJogRight, DistanceOf(move), Selection()); }
void TFMain::SpeedButton22Click() { Bus.Ops().Home(Selection()); }

void TFMain::moveChange() {
    // An empty palette drops the colour set by MarkDistanceInvalid() and lets the inherited one
    // show again.
    move->setPalette(QPalette());
    if (move->lineEdit()) move->lineEdit()->setPalette(QPalette());
}

// A change of selection makes the shown position stale, so the number is removed until
// ShowPosition() brings a new one.
void TFMain::m0Click() { Pos->setText("X = "); }

void TFMain::Podgldtransmisji1Click() {
    if (preview_) preview_->ShowCentred();
}
