// The tab "Program": the held program loaded from a compiled file, saved,
// uploaded to the controller and read back from it; the program state and
// its start, pause and stop; the start of the program editor.
#include "tqv/core/program_tab.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/atomic_file.h"
#include "common/file_read.h"
#include "qtcore/path.h"
#include "qtcore/utf8.h"
#include "tqv/proto/replies.h"
#include "tqv/texts/file_texts.h"
#include "tqv/texts/transfer_texts.h"

namespace tqv {

namespace {

using texts::Language;
using texts::Window;

// For texts that have no id in the text table. The literals must be UTF-8, as the Polish one has
// letters outside ASCII.
QString Both(Language language, const char* polish, const char* english) {
    return QString::fromUtf8(language == Language::English ? english : polish);
}

// One line per command with no line break after the last; an empty program gives an empty text.
QString Listing(std::span<const proto::ProgramCommand> commands) {
    QStringList lines;
    for (const proto::ProgramCommand& command : commands) lines << QString::fromStdString(proto::ListingLine(command));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Sets the state before any file is chosen: saving stays disabled until a load or a read-back has
// delivered a program.
void ProgramTab::InitProgramTab() {
    MainForm& m = Form1;
    Control& modules = m[F1::ComboBoxModulNumer];
    modules.items.clear();
    // The entry's position equals the module number, which is why Load can use the list index as
    // the module.
    for (int k = 0; k < compiler::kModuleCount; ++k) modules.items << QString::number(k);
    modules.index = 0;
    m[F1::EditProgSize].text = QStringLiteral("0");
    m[F1::EditProgMemory].text = QStringLiteral("0");
    m[F1::btn_SaveProg].enabled = false;
    m[F1::MemoProgram].visible = false;
    // Written only into an empty field, so a state already shown there is kept.
    if (m[F1::Edit_ProgramStatus].text.isEmpty()) m[F1::Edit_ProgramStatus].text = QStringLiteral("Program wyłaczony");
}

// Shows a count of commands and the share of the memory it takes.
void ProgramTab::ShowCount(uint32_t shownCount) {
    Form1[F1::EditProgSize].text = QString::number(shownCount);
    Form1[F1::EditProgMemory].text = QString::number(proto::MemoryPercent(shownCount)) + QLatin1Char('%');
}

// Remembers the text it put on panel 0, so that the next read-back can recognise its own note
// there and remove it without touching anyone else's.
void ProgramTab::NoteReadBack(const QString& note) {
    context_.ShowControllerNote(note);
    readBackNote_ = note;
}

// Shows the first ProgramCount slots of the buffer. Callers must set the buffer and the count
// first; slots above the count may hold remains of a longer program.
void ProgramTab::ShowHeldProgram() {
    ShowCount(ProgramCount);
    Form1[F1::MemoProgram].text = Listing({ProgramBuffer.data(), ProgramCount});
}

// For callers that need only the verdict and not the reason a read failed.
int ProgramTab::LoadProgram() {
    file_read::Result read;
    return Load(read);
}

// Reads the file in use and takes the selected module from it. Up to the copy into the buffer
// nothing visible changes, so a failed read or a program that is too long leaves the held one
// intact. kNoProgram stands for two cases, a failed read and a module without commands; the caller
// tells them apart by read.
int ProgramTab::Load(file_read::Result& read) {
    // Cleared first, so that the return for a missing path does not hand back an earlier error.
    read = {};
    if (context_.ProgramFile.empty()) return kNoPath;
    // Pardex writes at most kMaxProgramFileBytes; a longer file is not read.
    // A named pipe or a device is no program file.
    std::string bytes;
    read = file_read::Read(context_.ProgramFile, proto::kMaxProgramFileBytes, bytes);
    if (read.Kind == file_read::Error::TooLarge) return kTooLong;
    if (!read) return kNoProgram;
    // With no module selected (index -1) module 0 is taken, as a negative number would turn into a
    // large one in the cast.
    const int module = std::max(Form1[F1::ComboBoxModulNumer].index, 0);
    const proto::ModuleProgram taken =
        proto::TakeModule({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, static_cast<uint8_t>(module));
    if (taken.verdict == proto::ModuleProgram::Verdict::TooLong) return kTooLong;

    // Slots above the count keep what they held.
    std::copy_n(taken.commands.begin(), taken.count, ProgramBuffer.begin());
    // A module without commands is taken as well: the count becomes 0 and the listing empty,
    // although the result below is kNoProgram.
    ProgramCount = static_cast<uint32_t>(taken.count);
    Form1[F1::LabelFileName].text = QFileInfo(context_.ProgramPath).fileName();
    ShowHeldProgram();
    Form1[F1::btn_SaveProg].enabled = true;
    Changed();
    return ProgramCount > 0 ? kLoaded : kNoProgram;
}

// Another module of the same file replaces the held program. The verdict is dropped, so a failure
// here shows no message.
void ProgramTab::ComboBoxModulNumerChange() { LoadProgram(); }

void ProgramTab::btn_ProgOpenClick() {
    if (!View()) return;
    const QString chosen =
        View()->OpenFileName(Form1[F1::OpenDialog2].text, OpenDialog2Folder, QStringLiteral("program_data.kqp"));
    if (chosen.isEmpty()) return;
    // Load reads the path from the context, so the new file has to be set before it can be tried.
    // The old one is kept here for the way back.
    const std::filesystem::path before = context_.ProgramFile;
    context_.SetProgramFile(suite::FsPath(chosen));
    file_read::Result read;
    const int result = Load(read);
    // A file too long or unreadable is refused at once: the tab, the file
    // in use and panel 0 stay with the program held. A file without a
    // record of the module is taken (no commands).
    if (result == kTooLong || (result == kNoProgram && !read)) {
        // Puts the old file back, so that a later "Wyslij program" does not read the refused one.
        context_.SetProgramFile(before);
        const Language language = Form1.language;
        QString text = Ids(Window::Main, 119);
        if (result != kTooLong) {
            // An object that is no regular file has no system error to report, so it gets a text
            // of its own.
            const QString reason = read.Kind == file_read::Error::NotRegularFile
                                       ? suite::ToQString(texts::kNotRegularFile.Text(language))
                                       : qt_error_string(read.SystemError);
            text = suite::ToQString(texts::kFileNotRead.Text(language)).arg(chosen, reason);
        }
        View()->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 120), text);
        return;
    }
    // Panel 0 names the file only once it has been accepted.
    context_.ShowProgramPath();
    Changed();
}

void ProgramTab::btn_SaveProgClick() {
    if (!View()) return;
    const QString chosen = View()->SaveFileName(Form1[F1::SaveDialog1].text);
    if (chosen.isEmpty()) return;
    const Language language = Form1.language;
    QString path = chosen;
    // The ending is compared with case: "a.kqp" stays, while "a.KQP" becomes "a.KQP.kqp". The
    // checks below use the completed path, since that is the file to be written.
    if (!QFileInfo(chosen).fileName().endsWith(QLatin1String(".kqp"), Qt::CaseSensitive)) path += QLatin1String(".kqp");
    // Captures path by reference, and by the time it is called the ending has been added, so the
    // message names the real target.
    auto refuse = [&](const QString& reason) {
        View()->ShowMessage(MessageIcon::Error, Ids(Window::Main, 120),
                            suite::ToQString(texts::kFileNotWritten.Text(language)).arg(path, reason));
    };
    // The dialog asks nothing: a folder, a device or a named pipe under the
    // name is refused at once, an existing file replaced only when the user
    // agrees.
    const QFileInfo target(path);
    if (target.isDir()) return refuse(suite::ToQString(texts::kIsFolder.Text(language)));
    if (target.exists() && !target.isFile()) return refuse(suite::ToQString(texts::kNotRegularFile.Text(language)));
    if (target.exists() &&
        !View()->AskYesNo(Ids(Window::Main, 120), suite::ToQString(texts::kFileExists.Text(language)).arg(path)))
        return;
    // Saves the held program, which may come from a file, the controller or the tab "Funkcje".
    const std::string bytes = proto::SaveBytes({ProgramBuffer.data(), ProgramCount});
    if (!atomic_file::Write(suite::FsPath(path), bytes)) {
        // errno is read straight after the failed write; a call in between could overwrite the
        // reason.
        return refuse(context_.SaveFailureReason(errno));
    }
    View()->ShowMessage(MessageIcon::Information, Ids(Window::Main, 120), Ids(Window::Main, 136));
    context_.StatusBar[0] = path;
    Changed();
}

// The common guard for whatever starts a transfer. It returns true when the caller must stop, and
// says why on panel 0.
bool ProgramTab::RefuseWhileTransferRunning() {
    if (!TransferRunning()) return false;
    const QString note = suite::ToQString(texts::kTransferBusy.Text(Form1.language));
    // On a second click the note is already there and nothing is saved again. Otherwise the note
    // itself would be stored as the earlier text and could never be removed.
    if (context_.StatusBar[0] != note) {
        // The earlier text is saved for the first note only. If something else wrote to the panel
        // meanwhile, the note returns but the text first saved is kept.
        if (busyNote_.isEmpty()) beforeBusy_ = context_.StatusBar[0];
        context_.StatusBar[0] = busyNote_ = note;
    }
    Changed();
    return true;
}

// Restores the earlier text only while the panel still shows the busy note; a newer text stays.
// The memory is cleared either way, so a second call does nothing.
void ProgramTab::DropBusyNote() {
    if (!busyNote_.isEmpty() && context_.StatusBar[0] == busyNote_) context_.StatusBar[0] = beforeBusy_;
    busyNote_.clear();
    beforeBusy_.clear();
}

// Loads the file again before sending, so changes made on disk since it was opened are included,
// and a program held from elsewhere is replaced.
void ProgramTab::btn_SendProgClick() {
    if (RefuseWhileTransferRunning()) return;
    switch (LoadProgram()) {
    case kLoaded:
        UploadHeldProgram();
        return;
    case kNoProgram:
        if (View()) View()->ShowMessage(MessageIcon::Information, Ids(Window::Main, 120), Ids(Window::Main, 139));
        return;
    case kTooLong:
        if (View()) View()->ShowMessage(MessageIcon::Information, Ids(Window::Main, 120), Ids(Window::Main, 119));
        return;
    default:  // the same Polish text in both languages
        if (View())
            View()->ShowMessage(MessageIcon::Information, QStringLiteral("Program"),
                                QStringLiteral("Nie mozna otworzyc pliku"));
        return;
    }
}

// Starts the upload of the held program and opens the progress window. The commands are not pushed
// from here: the controller asks for them one by one, and HandleProgramReply answers. A negative
// barMaximum means the number of commands.
void ProgramTab::UploadHeldProgram(int barPosition, int barMaximum) {
    TransferIndex = 0;
    const proto::Command start = upload_.Start({ProgramBuffer.data(), ProgramCount});
    // Counts the start as activity, so the next tick begins a fresh wait instead of adding to that
    // of an earlier transfer.
    transferActivity_ = true;
    const bool connected = Connected() != 0;
    // The result is only noted here. Reporting it waits until the progress window is set up,
    // because the message written below would overwrite the reason.
    const bool tooLong = connected && Send(start) == SendResult::TooLong;
    Control& bar = FormProgress[FP::ProgressBar];
    bar.minimum = 0;
    bar.maximum = barMaximum < 0 ? upload_.Count() : barMaximum;
    bar.value = barPosition;
    FormProgress[FP::Message].text = Ids(Window::Main, 138);
    windows_.ShowForm(Window::Progress);
    // Without a controller nobody would ever ask: it fails at once.
    if (!connected) FailTransfer(TransferFailure::NoController);
    // Cannot follow the failure above, as tooLong requires a connection.
    if (tooLong) UploadCommandTooLong(start);
}

// Asks the controller for the length of its program. The progress window is not opened yet,
// because the reply may report no program; until then errors go to panel 0.
void ProgramTab::JvXPButton3Click() {
    if (RefuseWhileTransferRunning()) return;
    if (Connected() == 0) {
        context_.ShowControllerNote(suite::ToQString(texts::kTransferNoController.Text(Form1.language)));
        Changed();
        return;
    }
    // Must be cleared for each read-back, as EndTransfer uses it to choose where the reason is
    // shown.
    readBackShown_ = false;
    transferActivity_ = true;
    Send(readBack_.Start());
    Changed();  // the transfer clock starts
}

// The timeout watches the pause between replies, not the whole transfer. The first tick after some
// activity only resets the sum; with ticks of 100 ms, the third tick after a reply brings it to
// 200.
void ProgramTab::TransferTick(int64_t elapsedMs) {
    if (!TransferRunning()) return;
    // Reads and clears the flag in one step, so one reply excuses one tick.
    if (std::exchange(transferActivity_, false)) {
        transferWaitedMs_ = 0;
        return;
    }
    transferWaitedMs_ += elapsedMs;
    if (transferWaitedMs_ >= kTransferTimeoutMs) FailTransfer(TransferFailure::NoReply);
}

// Turns the cause into the user's text and ends the transfer. Without a controller nothing was
// sent, so the note says so; in the other cases an upload may have been left half done.
void ProgramTab::FailTransfer(TransferFailure why) {
    const QString reason =
        suite::ToQString((why == TransferFailure::NoController     ? texts::kTransferNoController
                          : why == TransferFailure::ControllerLost ? texts::kTransferControllerLost
                                                                   : texts::kTransferNoReply)
                             .Text(Form1.language));
    EndTransfer(reason, why == TransferFailure::NoController ? &texts::kUploadNotSent : &texts::kUploadIncomplete);
}

void ProgramTab::UploadCommandTooLong(const proto::Command& command) {
    // Panel 0 already names the command. Only once 229 went out does the
    // controller hold part of a program.
    const bool started = command.Code() != static_cast<uint8_t>(proto::Cmd::UploadStart);
    // The null note keeps panel 0 as it is when the start command itself did not fit.
    EndTransfer(suite::ToQString(texts::kTransferCommandTooLong.Text(Form1.language)).arg(command.Code()),
                started ? &texts::kUploadIncomplete : nullptr);
}

// The common end of a transfer that did not finish, for uploads and read-backs alike. Cancelling
// makes TransferRunning() false again, so the buttons work and the tick stops counting. The reason
// must already be in the user's language.
void ProgramTab::EndTransfer(const QString& reason, const texts::OwnText* uploadNote) {
    DropBusyNote();
    // The bar stays where the transfer stopped.
    auto showInProgress = [this, &reason] {
        FormProgress[FP::Message].text = reason;
        // OK is enabled here so that the user can close the window after a failure.
        FormProgress[FP::BtnOK].enabled = true;
    };
    if (upload_.Open()) {
        upload_.Cancel();
        showInProgress();
        if (uploadNote) context_.ShowControllerNote(suite::ToQString(uploadNote->Text(Form1.language)));
    }
    if (readBack_.Running()) {
        readBack_.Cancel();
        // The held program did not change: show it again.
        ShowHeldProgram();
        // The reason goes to the progress window if this read-back got as far as opening it, and
        // otherwise to panel 0.
        if (readBackShown_)
            showInProgress();
        else
            NoteReadBack(reason);
    }
    transferWaitedMs_ = 0;
    Changed();
}

// The warning for this model in start/stop mode is information only: the start command is sent in
// any case.
void ProgramTab::btn_ProgStartClick() {
    if (Form1[F1::cb_InStartStopMode].checked && ModelName() == "TQV962" && View())
        View()->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 27), Ids(Window::Main, 143));
    Send(proto::ProgramStart());
}

void ProgramTab::btn_StopProgClick() { Send(proto::Stop()); }

void ProgramTab::btn_ProgPauseClick() { Send(proto::ProgramPause()); }

void ProgramTab::btn_EmergencyStopClick() { Send(proto::Stop()); }

// The editor is expected in KQ_PROG beside the application and runs on its own. A message appears
// only when it could not be started.
void ProgramTab::btn_MlProgClick() {
    const std::filesystem::path program = context_.AppDir / "KQ_PROG" / "KQ-PROG";
    if (!View() || View()->StartDetached(program)) return;
    View()->ShowMessage(
        MessageIcon::Warning, QStringLiteral("KQ-PROG"),
        Both(Form1.language, "Nie można uruchomić programu KQ-PROG:\n%1", "KQ-PROG could not be started:\n%1")
            .arg(suite::PathText(program)));
}

// ---- replies ----------------------------------------------------------------

void ProgramTab::HandleProgramReply(std::span<const uint8_t> reply) {
    // Handles the four kinds of reply this tab knows, and the transfer objects decide whether an
    // index or a length fits the running transfer. A reply that is ignored returns early, so it
    // neither counts as activity nor redraws the window.
    const std::optional<proto::Reply> decoded = proto::DecodeReply(reply);
    if (!decoded) return;
    Control& bar = FormProgress[FP::ProgressBar];
    // The bar ends at its maximum even when the last index lies beyond it.
    auto moveBar = [&bar](uint32_t index) { bar.value = static_cast<int>(std::min<uint32_t>(index, bar.maximum)); };

    if (const auto* state = std::get_if<proto::ProgramState>(&*decoded)) {
        Control& status = Form1[F1::Edit_ProgramStatus];
        switch (state->state) {
        case 0:
            status.text = Ids(Window::Main, 101), status.colour = kColourRed;
            break;
        case 1:
            status.text = Ids(Window::Main, 102), status.colour = kColourGreen;
            break;
        case 3:
            status.text = Ids(Window::Main, 103), status.colour = kColourOrange;
            break;
        // An unknown state keeps the last text and colour. State 2 also lands here.
        default:
            return;
        }
    } else if (const auto* request = std::get_if<proto::UploadRequest>(&*decoded)) {
        // The controller sets the pace: it names the index it wants, and asking for the same one
        // again is how a lost command is repeated.
        const proto::Upload::Step step = upload_.Request(request->index);
        if (step.kind == proto::Upload::Step::Kind::Ignored) return;
        transferActivity_ = true;
        TransferIndex = step.index;
        moveBar(step.index);
        if (step.kind == proto::Upload::Step::Kind::Answer) {
            // A write the device refused otherwise is asked for again.
            if (Send(step.answer) == SendResult::TooLong) UploadCommandTooLong(step.answer);
        } else {
            // The upload is complete. The message and the OK button change only now, so the window
            // stays open until the user closes it.
            FormProgress[FP::Message].text = Ids(Window::Main, 104);
            FormProgress[FP::BtnOK].enabled = true;
            // A note of an earlier upload that did not finish is no longer true.
            DropBusyNote();
            context_.ShowProgramPath();
            if (View()) View()->Beep();
        }
    } else if (const auto* length = std::get_if<proto::ProgramLength>(&*decoded)) {
        // The length decides how the read-back goes on: too short ends it, too long cuts it, and
        // otherwise the commands are fetched.
        const proto::ReadBack::Step step = readBack_.Length(length->count);
        if (step.kind == proto::ReadBack::Step::Kind::Ignored) return;
        transferActivity_ = true;
        // Whatever an earlier read-back left on panel 0 no longer stands.
        if (!readBackNote_.isEmpty() && context_.StatusBar[0] == readBackNote_) context_.ShowProgramPath();
        readBackNote_.clear();
        const Language language = Form1.language;
        const QString reported = QString::fromStdString(texts::Counted(language, length->count, texts::kCommands));
        if (step.kind == proto::ReadBack::Step::Kind::TooShort) {
            DropBusyNote();
            // Nothing is fetched, and what the controller holds is no
            // program: the held one is empty, so Save cannot pass another
            // program off as the controller's.
            ProgramCount = 0;
            ShowHeldProgram();
            NoteReadBack(length->count == 0 ? suite::ToQString(texts::kReadBackNoProgram.Text(language))
                                                           : suite::ToQString(texts::kReadBackTooShort.Text(language))
                                                                 .arg(reported));
            Changed();
            return;
        }
        // Too many commands do not stop the read-back. The note gives the reported number and the
        // limit, so the user knows the program on screen is incomplete.
        if (step.cut)
            NoteReadBack(
                suite::ToQString(texts::kReadBackCut.Text(language)).arg(reported).arg(proto::kMaxProgramCommands));
        bar.minimum = 0;
        bar.value = 0;
        bar.maximum = readBack_.Count();
        FormProgress[FP::Message].text = Ids(Window::Main, 105);
        windows_.FormProgress_FormShow();
        // From here on a failure is shown in the progress window and no longer on panel 0.
        readBackShown_ = true;
        if (View()) View()->ShowModeless(Window::Progress);
        // Asks for the first command. Each one accepted below asks for the next, so a single
        // request is open at a time and a missing reply is caught by TransferTick.
        Send(proto::ReadBackNext());
    } else if (const auto* received = std::get_if<proto::ReadBackCommand>(&*decoded)) {
        const proto::ReadBack::Step step = readBack_.Received(received->index, received->command);
        if (step.kind == proto::ReadBack::Step::Kind::Ignored) return;
        transferActivity_ = true;
        TransferIndex = step.index;
        // Shows the progress in the size fields as well. This is the count received so far, while
        // ProgramCount still belongs to the held program.
        ShowCount(step.index);
        moveBar(step.index);
        if (step.kind == proto::ReadBack::Step::Kind::Next) {
            Send(proto::ReadBackNext());
        } else {
            const std::span<const proto::ProgramCommand> program = readBack_.Program();
            // The held program is replaced in one go once the last command has arrived, which is
            // why a read-back that breaks off midway leaves it unchanged.
            std::copy(program.begin(), program.end(), ProgramBuffer.begin());
            ProgramCount = static_cast<uint32_t>(program.size());
            DropBusyNote();
            FormProgress[FP::Message].text = Ids(Window::Main, 106);
            FormProgress[FP::BtnOK].enabled = true;
            // Saving may still be disabled if no file was opened before; now there is a program to
            // save.
            Form1[F1::btn_SaveProg].enabled = true;
            // The last index the controller named may lie past what is held.
            ShowHeldProgram();
        }
    } else {
        // Replies of other kinds belong to other tabs and cause no redraw here.
        return;
    }
    Changed();
}

}  // namespace tqv
