// What the tabs share: the windows' forms, their texts, and the numbers the
// user types and the program shows.
#include "tqv/core/tab_context.h"

#include <QLocale>
#include <QtGlobal>

#include <cerrno>

#include <utility>

#include "common/atomic_file.h"
#include "common/file_read.h"
#include "common/ini_file.h"
#include "common/numformat.h"
#include "common/numtext.h"
#include "qtcore/path.h"
#include "qtcore/utf8.h"
#include "tqv/texts/file_texts.h"

namespace tqv {

using texts::Window;

QStringList ListOf(std::span<const std::string_view> items) {
    QStringList list;
    for (std::string_view item : items) list << suite::ToQString(item);
    return list;
}

// Returned as UTF-8 strings, not single characters, because a separator may take several bytes: a
// no-break space between thousands is two.
std::string SystemDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }
std::string SystemThousandsSeparator() { return QLocale::system().groupSeparator().toStdString(); }

// ---- status panel 0 -------------------------------------------------------------

void TabContext::ShowProgramPath() {
    // Writing the path also forgets the note, so a later DropControllerNote has nothing left to
    // replace.
    StatusBar[0] = ProgramPath;
    controllerNote_.clear();
}

// Keeps the file and its display text in step. The status panel is not touched: it shows the new
// path only after ShowProgramPath or a DropControllerNote that removes a note.
void TabContext::SetProgramFile(const std::filesystem::path& file) {
    ProgramFile = file;
    ProgramPath = suite::PathText(file);
}

void TabContext::ShowControllerNote(const QString& note) {
    StatusBar[0] = note;
    // The second copy lets DropControllerNote tell whether the panel still shows this note.
    controllerNote_ = note;
}

void TabContext::DropControllerNote() {
    // Anything written over the note since stays.
    if (!controllerNote_.isEmpty() && StatusBar[0] == controllerNote_) StatusBar[0] = ProgramPath;
    // Cleared even when the panel was left alone; otherwise a later text that happened to equal
    // the old note would be taken for it and replaced by the path.
    controllerNote_.clear();
}

// ---- number texts -------------------------------------------------------------

QString TabContext::Fixed(double value, int precision, int digits) const {
    // The separators are read at each call, so a change applies from the next number formatted;
    // texts already in the controls stay as they are.
    const std::string d = DecimalSeparator, t = ThousandsSeparator;
    return QString::fromStdString(numformat::FormatFixed(value, precision, digits, {d, t}));
}

QString TabContext::Number(double value, int precision, int digits) const {
    const std::string d = DecimalSeparator, t = ThousandsSeparator;
    return QString::fromStdString(numformat::FormatNumber(value, precision, digits, {d, t}));
}

QString TabContext::General(double value, int precision, int digits) const {
    const std::string d = DecimalSeparator, t = ThousandsSeparator;
    return QString::fromStdString(numformat::FormatGeneral(value, precision, digits, {d, t}));
}

// ---- number entry ------------------------------------------------------------

// Both "," and "." are taken as the decimal separator. The parse is strict:
// "nan", "inf" and a value beyond the double range are no numbers (a NaN
// would pass any clamp).
std::optional<double> TabContext::TypedNumber(Control& edit) {
    // Reset before parsing, so a corrected entry loses the red of an earlier failure.
    edit.colour = kColourWindow;
    const std::optional<double> value = numtext::ParseUserFloat(edit.text.toStdString(), numtext::kCommaOrPoint);
    if (value) return value;
    edit.colour = kColourRed;
    Changed();
    if (ConfiguratorView* view = View())
        view->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110), Ids(Window::Main, 109));
    return std::nullopt;
}

// Without a control only the warning appears and no edit turns red. The text is a number in the
// main window's table, where 110 is the caption.
void TabContext::EntryFailed(std::optional<F1> control, int text) {
    if (control) Form1[*control].colour = kColourRed;
    Changed();
    if (ConfiguratorView* view = View())
        view->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110), Ids(Window::Main, text));
}

// An integer edit: the typed integer, or nothing (the edit red, the warning
// with text `failText` shown).
std::optional<int32_t> TabContext::IntegerEntry(F1 name, int failText) {
    Control& edit = Form1[name];
    edit.colour = kColourWindow;
    const std::optional<int32_t> typed = numtext::ParseDecimalInt(edit.text.toStdString());
    // The user has been warned by the time the empty result is returned, so a caller only needs to
    // stop.
    if (!typed) EntryFailed(name, failText);
    return typed;
}

// ---- windows ----------------------------------------------------------------

Form& TabContext::FormOf(Window window) { return const_cast<Form&>(std::as_const(*this).FormOf(window)); }

// The non-const overload casts this result back to a mutable reference, so each branch must return
// a member itself, never a temporary or a truly const object.
const Form& TabContext::FormOf(Window window) const {
    switch (window) {
    case Window::Main:
        return Form1;
    case Window::Progress:
        return FormProgress;
    case Window::About:
        return Form2;
    case Window::EncoderTest:
        return Form3;
    }
    // Reached only by a value outside the four cases. The switch has no default, so a compiler can
    // warn when a new window is not handled.
    return Form1;
}

QString TabContext::Ids(Window window, int number) const {
    // Uses the language of the window asked for, not that of Form1, so a small window must take
    // over the main language before its texts are read.
    return QString::fromStdString(texts::Ids(window, number, FormOf(window).language));
}

QString TabContext::SaveFailureReason(int error) const {
    const texts::Language language = Form1.language;
    // These two codes are picked out first because qt_error_string would give only the system's
    // general wording.
    if (error == atomic_file::kNotRegularFile) return suite::ToQString(texts::kNotRegularFile.Text(language));
    if (error == EWOULDBLOCK) return suite::ToQString(texts::kFileBusy.Text(language));
    return qt_error_string(error);
}

QString TabContext::SaveFailureReason(std::error_code error) const {
    // The message states the limit in words, so changing the 1,048,576 bytes stops the build until
    // the text is looked at too.
    static_assert(ini::kMaxFileBytes == 1024 * 1024, "kSettingsFileTooLarge names the limit");
    const texts::Language language = Form1.language;
    if (error == file_read::Error::NotRegularFile) return suite::ToQString(texts::kNotRegularFile.Text(language));
    if (error == file_read::Error::TooLarge) return suite::ToQString(texts::kSettingsFileTooLarge.Text(language));
    // Only generic category values are errno numbers, which the int overload expects. The same
    // number can mean something else in another category: 5 is EIO here but "access denied" among
    // Windows system errors. Those errors therefore supply their own message.
    if (error.category() == std::generic_category()) return SaveFailureReason(error.value());
    return QString::fromStdString(error.message());
}

}  // namespace tqv
