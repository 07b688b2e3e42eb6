// The tab "Program": the held program loaded from a compiled file, saved,
// uploaded to the controller and read back from it; the program state and
// its start, pause and stop; the start of the program editor.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

#include "common/file_read.h"
#include "tqv/core/small_windows.h"
#include "tqv/core/tab_context.h"
#include "tqv/proto/program_transfer.h"

namespace tqv {

class ProgramTab : TabBase {
public:
    // The transfers show their progress in the small window of their own.
    ProgramTab(TabContext& context, SmallWindows& windows) : TabBase(context), windows_(windows) {}

    // The designed state of the tab (once, at construction of the model).
    void InitProgramTab();

    QString OpenDialog2Folder;  // initial folder of the program-open dialog
    // The held program: what Save writes and the listing shows.
    proto::ProgramMemory ProgramBuffer{};
    uint32_t ProgramCount = 0;
    // The index last asked for (upload) or last received (read-back).
    uint32_t TransferIndex = 0;

    // Reads the context's ProgramPath for the module chosen in ComboBoxModulNumer.
    enum LoadResult { kLoaded = 0, kNoProgram = 1, kTooLong = 2, kNoPath = 3 };
    int LoadProgram();
    void ComboBoxModulNumerChange();  // the user chose a module: reload
    void btn_ProgOpenClick();         // "Otwórz z pliku"
    void btn_SaveProgClick();         // "Zapisz do pliku"
    void btn_SendProgClick();         // "Wyslij program": upload
    void JvXPButton3Click();          // "Odczytaj program": read-back
    void btn_ProgStartClick();        // "Uruchom"
    void btn_StopProgClick();         // "Zatrzymaj"
    void btn_ProgPauseClick();        // "Wstrzymaj"
    void btn_EmergencyStopClick();    // "STOP" outside the tabs
    void btn_MlProgClick();           // "KQ-PROG": starts Pardex
    // The upload in progress, if any (also used by the automatic motion).
    const proto::Upload& ProgramUpload() const { return upload_; }
    // An upload or read-back waits for the controller.
    bool TransferRunning() const { return upload_.Open() || readBack_.Running(); }
    // One transfer at a time: while one runs, a button that would start
    // another (or load the program it sends) does nothing but say so on
    // status panel 0, and this returns true. The note goes when the
    // transfer ends.
    bool RefuseWhileTransferRunning();
    // The transfer clock while TransferRunning(): `elapsedMs` passed since the
    // previous tick. The wait counts from the first tick after the last
    // command, request or reply of the transfer, so it is never cut short;
    // kTransferTimeoutMs without one ends the transfer as failed.
    void TransferTick(int64_t elapsedMs);
    static constexpr int kTransferTimeoutMs = 3000;

    // Starts the upload of the held program and shows its progress, the
    // bar at `barPosition` of `barMaximum` (-1: the count).
    void UploadHeldProgram(int barPosition = 0, int barMaximum = -1);

    enum class TransferFailure { NoController, ControllerLost, NoReply };
    // Ends the running upload or read-back as failed and says why.
    void FailTransfer(TransferFailure why);

    // 31, 103, 104, 230.
    void HandleProgramReply(std::span<const uint8_t> reply);

    // The user closed the progress window: a read-back that fails from now
    // on says why on status panel 0, as one without the window does.
    void ProgressWindowClosed() { readBackShown_ = false; }

    // The tab's count, memory share and listing show the held program;
    // whatever replaces it calls this.
    void ShowHeldProgram();

private:
    // LoadProgram, and how the file was read when it was.
    int Load(file_read::Result& read);
    void ShowCount(uint32_t shownCount);
    // Ends the running transfer: the progress window (if the transfer shows
    // one) says `reason`; an upload leaves `uploadNote` on panel 0, if any.
    void EndTransfer(const QString& reason, const texts::OwnText* uploadNote);
    // An upload command that does not fit the device's report ends the
    // upload at once.
    void UploadCommandTooLong(const proto::Command& command);
    // Panel 0 shows again what it showed before the note of a refused
    // button, if that note still stands.
    void DropBusyNote();
    // Status panel 0 says how a read-back went; the next read-back the
    // controller answers takes the note back.
    void NoteReadBack(const QString& note);

    SmallWindows& windows_;
    proto::Upload upload_;
    proto::ReadBack readBack_;
    bool readBackShown_ = false;     // the read-back's progress window is shown
    QString readBackNote_;           // what panel 0 was last told of a read-back
    QString busyNote_;               // the note of a refused button, while shown
    QString beforeBusy_;             // what panel 0 showed before it
    bool transferActivity_ = false;  // a command, request or reply since the last tick
    int64_t transferWaitedMs_ = 0;
};

}  // namespace tqv
