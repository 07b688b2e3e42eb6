// What the tabs and windows of TQV's model share: the four windows' forms,
// the status bar, the format of numbers, the program file in use and the
// connected model, and the ways out to the controller and the windows. The
// Configurator provides it; each tab reaches the rest of the model only
// through it and through the tabs handed to its constructor.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "tqv/core/controls.h"
#include "tqv/core/link.h"
#include "tqv/core/view.h"
#include "tqv/proto/commands.h"
#include "tqv/texts/texts.h"

namespace tqv {

// The system's decimal and thousands separators (UTF-8), for the numbers
// the user types and the numbers shown.
std::string SystemDecimalSeparator();
std::string SystemThousandsSeparator();

// The entries of a list as shown.
QStringList ListOf(std::span<const std::string_view> items);

class TabContext {
public:
    MainForm Form1;                    // main window (TForm1)
    ProgressForm FormProgress;         // progress of a program upload (TFormProgress)
    AboutForm Form2;                   // about (TForm2)
    EncoderTestForm Form3;             // encoder test (TForm3)
    std::array<QString, 3> StatusBar;  // the three panels' texts
    Tab ActivePage = Tab::TabSheet3;   // PageControl1

    uint8_t DecimalPlaces = 3;
    std::filesystem::path AppDir;       // the program's folder, as the system's bytes
    std::filesystem::path ProgramFile;  // the compiled-program file in use, as opened
    QString ProgramPath;                // ProgramFile as shown
    // Amperes that 100 % of the current bars means; nothing while unknown
    // (before any TQV962/TQV952 and after a KQA-TQV).
    std::optional<float> CurrentScale;
    // The separators of typed and shown numbers; the system's unless set.
    std::string DecimalSeparator = SystemDecimalSeparator();
    std::string ThousandsSeparator = SystemThousandsSeparator();

    // Status panel 0 shows ProgramPath, as it does unless something else
    // has to be said.
    void ShowProgramPath();
    // The compiled-program file becomes `file`; it is not read here.
    void SetProgramFile(const std::filesystem::path& file);
    // Status panel 0 shows a note of this program's own about the connected
    // controller (a transfer that did not finish, a read-back cut short, a
    // command too long for its report). Another controller makes the note
    // stale: DropControllerNote() then puts ProgramPath back.
    void ShowControllerNote(const QString& note);
    void DropControllerNote();

    Form& FormOf(texts::Window window);
    const Form& FormOf(texts::Window window) const;
    // Text `number` of `window` in that window's language.
    QString Ids(texts::Window window, int number) const;
    // Why a save failed with `error` (errno), in the main window's language.
    QString SaveFailureReason(int error) const;
    // Why a write of a settings file failed (ini::IniFile::WriteError).
    QString SaveFailureReason(std::error_code error) const;

    // Every command goes out here; a command that does not fit the device's
    // report is not sent and noted in the status bar.
    virtual SendResult Send(const proto::Command& command) = 0;
    virtual uint8_t Connected() const = 0;
    virtual const std::string& ModelName() const = 0;
    // The windows, or nullptr while there are none.
    virtual ConfiguratorView* View() const = 0;
    // The model changed: the windows render the forms again.
    void Changed() {
        if (ConfiguratorView* view = View()) view->Changed();
    }

    // Number texts with DecimalSeparator and ThousandsSeparator.
    QString Fixed(double value, int precision, int digits) const;
    QString Number(double value, int precision, int digits) const;
    QString General(double value, int precision, int digits) const;
    // The typed number of an edit (normal colour first; red and IDS_109 when
    // it is none).
    std::optional<double> TypedNumber(Control& edit);
    // An integer edit of the main window: the typed integer, or nothing (the
    // edit red, the warning with text `failText` shown).
    std::optional<int32_t> IntegerEntry(F1 name, int failText);
    // A main-window control turns red (none: nothing turns red) and the
    // warning with text `text` is shown.
    void EntryFailed(std::optional<F1> control, int text);

protected:
    TabContext() = default;
    ~TabContext() = default;

private:
    QString controllerNote_;  // the note panel 0 was last given, if any
};

// What every tab starts from: the context, with the windows under the names
// its handlers use.
class TabBase {
protected:
    explicit TabBase(TabContext& context)
        : context_(context),
          Form1(context.Form1),
          FormProgress(context.FormProgress),
          Form2(context.Form2),
          Form3(context.Form3) {}

    SendResult Send(const proto::Command& command) { return context_.Send(command); }
    uint8_t Connected() const { return context_.Connected(); }
    const std::string& ModelName() const { return context_.ModelName(); }
    ConfiguratorView* View() const { return context_.View(); }
    void Changed() { context_.Changed(); }
    QString Ids(texts::Window window, int number) const { return context_.Ids(window, number); }
    QString Fixed(double value, int precision, int digits) const { return context_.Fixed(value, precision, digits); }
    QString Number(double value, int precision, int digits) const { return context_.Number(value, precision, digits); }
    QString General(double value, int precision, int digits) const {
        return context_.General(value, precision, digits);
    }
    std::optional<double> TypedNumber(Control& edit) { return context_.TypedNumber(edit); }
    std::optional<int32_t> IntegerEntry(F1 name, int failText) { return context_.IntegerEntry(name, failText); }
    void EntryFailed(std::optional<F1> control, int text) { context_.EntryFailed(control, text); }

    TabContext& context_;
    MainForm& Form1;
    ProgressForm& FormProgress;
    AboutForm& Form2;
    EncoderTestForm& Form3;
};

}  // namespace tqv
