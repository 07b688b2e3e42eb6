// The tab "Program" against the simulated controller: loading a module's
// program from compiled files, upload and read-back as exact reports, Save,
// the program state and control, the start of the editor.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

#include "common/testing/hostile_files.h"
#include "test_rig.h"
#include "tqv/proto/bytes.h"

namespace tqv {
namespace {

using texts::Window;
using Bytes = std::vector<uint8_t>;
using proto::ProgramCommand;

// Folder of the compiled sample programs, set by the build. The tests rely on the contents of
// two_modules.kqp: 5 commands for module 0, 7 for module 1 and none for module 2 or 9.
const QString kCases = QStringLiteral(TQV_COMPILED_CASES_DIR);

struct Box {
    MessageIcon icon;
    QString caption, text;
};

// Stands in for the user and the windows. Calls are recorded in the fields at the end and answered
// from values a test sets beforehand, so no dialog ever blocks a run.
struct FakeView : ConfiguratorView {
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override {
        boxes.push_back({icon, caption, text});
    }
    void ShowModal(Window window) override { modal.push_back(window); }
    void ShowModeless(Window window) override { modeless.push_back(window); }
    QString OpenFileName(const QString& filter, const QString& folder, const QString& proposed) override {
        // Overwritten by each file dialog, so it shows the latest one: three entries after an open
        // dialog, one after a save dialog.
        asked = {filter, folder, proposed};
        // The queued names are used up one per dialog. An empty queue gives a null string, which
        // plays the user pressing Cancel.
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString SaveFileName(const QString& filter) override {
        asked = {filter};
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    bool AskYesNo(const QString&, const QString& text) override {
        questions << text;
        return yes;
    }
    void Beep() override { ++beeps; }
    bool AskOkCancel(const QString&, const QString& text) override {
        questions << text;
        return ok;
    }
    bool StartDetached(const std::filesystem::path& program) override {
        started.push_back(program);
        return startWorks;
    }

    std::vector<Box> boxes;
    std::vector<Window> modal, modeless;
    QStringList files, asked, questions;
    std::vector<std::filesystem::path> started;
    // Questions are refused unless a test says otherwise. The tests that press "Programuj" set ok
    // first, and those that replace a file set yes.
    bool yes = false, startWorks = true, ok = false;
    int beeps = 0;
};

// A file that cannot be opened reads as no bytes, the same as an empty one.
Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

void WriteAll(const QString& path, const Bytes& bytes) {
    // Binary mode keeps bytes such as 10 and 13 as they are. An existing file is cut to nothing
    // first, and the stream's destructor flushes the data before the caller goes on.
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The commands of `module` in a compiled file, in file order.
std::vector<ProgramCommand> CommandsOf(const Bytes& file, uint8_t module) {
    std::vector<ProgramCommand> commands;
    // A record takes 11 bytes with the module in the first. The bound at + 11 <= size leaves out a
    // partial record at the end: 25 bytes give the records at 0 and 11, and the last 3 bytes are
    // skipped.
    for (size_t at = 0; at + 11 <= file.size(); at += 11) {
        if (file[at] != module) continue;
        compiler::ProgramRecord record;
        std::copy_n(&file[at], 11, record.begin());
        commands.push_back(compiler::CommandOf(record));
    }
    return commands;
}

// Records of the given modules, the i-th with opcode i % 36 and tag i.
Bytes Records(const std::vector<uint8_t>& modules) {
    Bytes bytes;
    for (size_t i = 0; i < modules.size(); ++i) {
        // The tag is split over the second and the last field, so that more than 256 commands stay
        // distinct: i = 300 gives 44 there and 1 in the last. The constants 10 and 13 are the
        // line-end bytes, which would suffer if a file were treated as text.
        const auto record = compiler::MakeRecord(
            modules[i], ProgramCommand{uint8_t(i % 36), uint8_t(i), 10, 13, 0, 0, 0, 0, 0, uint8_t(i >> 8)});
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// Copies the first ProgramCount entries. The buffer may keep older commands above the count, and
// these do not belong to the held program.
std::vector<ProgramCommand> Held(const Configurator& t) {
    const ProgramTab& tab = t.programTab();
    return {tab.ProgramBuffer.begin(), tab.ProgramBuffer.begin() + tab.ProgramCount};
}

// A configurator with one connected TQV962 and a temporary folder as its program folder. view is
// declared before tqv because tqv keeps its address; sim comes from the base class and so exists
// before both.
struct Rig : testing::SimComputer {
    explicit Rig(const hid::sim::DeviceSpec& spec = {}) {
        // The form is created while the folder is still empty, so no program is loaded. Then the
        // controller is plugged in, and Drive() lets the connection finish before the path and the
        // number of writes are taken.
        tqv.FormCreate(dir.path());
        sim.PlugController("TQV962", {}, spec);
        Drive();
        path = sim.Listed().back().path;
        // Writes up to here belong to the connection, so the first Sent() returns what the test
        // itself caused.
        seen = sim.writes.size();
    }
    Control& C(F1 name) { return tqv.Form1[name]; }
    Control& P(FP name) { return tqv.FormProgress[name]; }
    // Looked up by path at each call and dereferenced, so it is meant for a controller that is
    // still plugged in.
    sim::Controller& controller() { return *sim.ControllerAt(path); }
    QString File(const QString& name) const { return dir.filePath(name); }

    // Opens `file` for `module` as the user does.
    int Load(const QString& file, int module = 0) {
        // LoadProgram() takes no arguments: it reads the file and the module from the
        // configurator, so both have to be set before the call.
        tqv.SetProgramFile(suite::FsPath(file));
        C(F1::ComboBoxModulNumer).index = module;
        return tqv.LoadProgram();
    }
    // The controller sends a reply on its own.
    void Reply(Bytes reply) { controller().SendReply(sim, path, std::move(reply)); }

    // The commands written since the last call, each as long as its layout.
    std::vector<Bytes> Sent() { return CommandsSince(seen); }

    QTemporaryDir dir;
    FakeView view;
    Configurator tqv{sim, &view};
    std::string path;
    // Index of the first write not yet returned by Sent(). Several tests call Sent() and drop the
    // result, just to move this mark forward.
    size_t seen = 0;
};

// Builds the expected bytes with the same encoder the program uses. A comparison with it therefore
// checks which index and command went out and in which order, not the layout itself.
Bytes UploadReport(uint16_t index, const ProgramCommand& command) {
    const proto::Command c = proto::UploadCommand(index, command);
    return Bytes(c.Bytes().begin(), c.Bytes().end());
}

TEST(ProgramTab, DesignedState) {
    Rig rig;
    // Sixteen modules numbered from 0, so the text of the last entry is "15" and the index equals
    // the module number, which Load() depends on.
    EXPECT_EQ(rig.C(F1::ComboBoxModulNumer).items.size(), 16);
    EXPECT_EQ(rig.C(F1::ComboBoxModulNumer).items.back(), "15");
    EXPECT_EQ(rig.C(F1::ComboBoxModulNumer).index, 0);
    EXPECT_EQ(rig.C(F1::EditProgSize).text, "0");
    EXPECT_EQ(rig.C(F1::EditProgMemory).text, "0");
    EXPECT_EQ(rig.C(F1::LabelFileName).text, "Brak pliku");  // nothing at the start path
    EXPECT_FALSE(rig.C(F1::btn_SaveProg).enabled);
    EXPECT_FALSE(rig.C(F1::MemoProgram).visible);
    EXPECT_EQ(rig.C(F1::OpenDialog2).text, "Plik programu KQ-PROG|*.kqp");
}

// TQV started in a folder whose Pardex compiled file `make` puts in place.
struct StartRig {
    // FormCreate() loads the default program at once, so the folder and whatever make puts there
    // have to exist before it runs.
    explicit StartRig(const std::function<void(const QString&)>& make) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("KQ_PROG/build")));
        make(file);
        tqv.FormCreate(dir.path());
    }
    // Declared first so that the application object exists before the other members are built. In
    // the same way dir has to precede file, whose path is derived from it.
    QCoreApplication& app = testing::App();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KQ_PROG/build/program_data.kqp"));
    sim::TqvSim sim;
    Configurator tqv{sim};
};

// The start loads the default file for module 0.
TEST(ProgramTab, StartLoadsPardexsFile) {
    StartRig rig([](const QString& file) { QFile::copy(kCases + "/two_modules.kqp", file); });
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 5u);
    EXPECT_EQ(rig.tqv.Form1[F1::LabelFileName].text, "program_data.kqp");
    EXPECT_TRUE(rig.tqv.Form1[F1::btn_SaveProg].enabled);
}

// TQV in a folder whose name is no valid UTF-8: the default program file is
// read from there and KQ-PROG started from there, byte for byte; the path
// is shown as well as it can be.
TEST(ProgramTab, OwnFolderNamedInBytes) {
    testing::App();
    QTemporaryDir dir;
    // Two bytes that do not form UTF-8, so the path has to stay a std::filesystem::path to
    // survive; a detour through QString would lose them. The guard below is declared after dir and
    // therefore runs before dir's own destructor.
    const std::filesystem::path folder = suite::FsPath(dir.path()) / "\xB1\xEA";
    // QTemporaryDir cannot remove a name that is no valid UTF-8.
    const auto removeFolder = qScopeGuard([&] { std::filesystem::remove_all(folder); });
    const std::filesystem::path file = folder / "KQ_PROG/build/program_data.kqp";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(suite::FsPath(kCases + "/two_modules.kqp"), file);
    sim::TqvSim sim;
    FakeView view;
    Configurator tqv{sim, &view};
    tqv.FormCreate(folder);
    EXPECT_EQ(tqv.programTab().ProgramCount, 5u);
    // native() compares the raw bytes, which a comparison of display texts could not do, since
    // different invalid bytes all turn into the same replacement character.
    EXPECT_EQ(tqv.ProgramFile.native(), file.native());
    // Each of the two invalid bytes is shown as one U+FFFD, hence two of them in the expected
    // text.
    EXPECT_EQ(tqv.StatusBar[0], dir.path() + QStringLiteral("/\uFFFD\uFFFD/KQ_PROG/build/program_data.kqp"));
    tqv.btn_MlProgClick();
    ASSERT_EQ(view.started.size(), 1u);
    EXPECT_EQ(view.started[0].native(), (folder / "KQ_PROG/KQ-PROG").native());
}

// What is no program file loads nothing, also at the start (where a named
// pipe would have held the program before its window showed).
TEST(ProgramTab, SpecialFilesLoadNothing) {
    // clang-format off
    const struct { hostile::Kind kind; int result; } cases[] = {
        {hostile::Kind::Fifo,          1},
        {hostile::Kind::LinkToDevZero, 1},
        {hostile::Kind::Folder,        1},
        {hostile::Kind::Oversized,     2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(hostile::Name(c.kind));
        // Oversized: a gigabyte, so that reading it would show.
        StartRig rig([&](const QString& file) { hostile::Make(c.kind, file.toStdString(), uint64_t{1} << 30); });
        EXPECT_EQ(rig.tqv.programTab().ProgramCount, 0u);
        EXPECT_EQ(rig.tqv.Form1[F1::LabelFileName].text, "Brak pliku");
        EXPECT_FALSE(rig.tqv.Form1[F1::btn_SaveProg].enabled);
        // The path is shown even though nothing could be loaded from it.
        EXPECT_EQ(rig.tqv.StatusBar[0], rig.file);
        // FormCreate() does not hand out the result, so the same file is loaded once more to see
        // the code: 1 for what is no regular file, 2 for the one that is too big.
        EXPECT_EQ(rig.tqv.LoadProgram(), c.result);
    }
}

TEST(ProgramTab, LoadProgramResults) {
    struct Case {
        const char* name;
        QString file;  // a compiler case, or a file made here
        Bytes made;
        int module;
        // 0 means loaded, 1 that the file could not be read or has no record of the module, 2 that
        // the program or the file is too long, and 3 that no path is set.
        int result;
        uint32_t count;
        // The expected share of 300 commands, rounded down: 5 * 100 / 300 gives 1%, 16 gives 5%
        // and 2 gives 0%. A null pointer marks a load that must leave everything as it was. The
        // result alone does not tell: code 1 empties the program when the file lacks the module,
        // but changes nothing when the file is missing.
        const char* memory;
    };
    // 300 records of module 5, then 700 of module 2. The limit of 300 applies to the chosen
    // module, so module 5 loads in full at 100% while module 2 is refused from the very same file.
    std::vector<uint8_t> module5(300, 5);
    module5.insert(module5.end(), 700, 2);  // 11,000 bytes: more than 300 in all
    // Two whole records and three bytes more. The loader is expected to take the two and ignore
    // the rest.
    Bytes partial = Records({0, 0});
    partial.insert(partial.end(), {0, 1, 2});
    const Case cases[] = {
        {"two modules, 0", kCases + "/two_modules.kqp", {}, 0, 0, 5, "1%"},
        {"two modules, 1", kCases + "/two_modules.kqp", {}, 1, 0, 7, "2%"},
        {"two modules, none of 2", kCases + "/two_modules.kqp", {}, 2, 1, 0, "0%"},
        {"jumps and Modbus", kCases + "/jumps_and_modbus.kqp", {}, 0, 0, 16, "5%"},
        {"1,000 records of one module", kCases + "/limit_1000.kqp", {}, 3, 2, 0, nullptr},
        {"empty compiled file", kCases + "/comments_only.kqp", {}, 0, 1, 0, "0%"},
        {"300 of module 5 among 1,000", {}, Records(module5), 5, 0, 300, "100%"},
        {"700 of module 2", {}, Records(module5), 2, 2, 0, nullptr},
        {"trailing partial record", {}, partial, 0, 0, 2, "0%"},
        {"above Pardex's largest file", {}, Bytes(proto::kMaxProgramFileBytes + 1, 0), 0, 2, 0, nullptr},
        {"missing", QStringLiteral("/nonexistent/program_data.kqp"), {}, 0, 1, 0, nullptr},
        {"no path", QStringLiteral(""), {}, 0, 3, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        QString file = c.file;
        // The assignment inside the call also points file at the written copy, so the load below
        // uses it. Cases without bytes of their own keep the path from the table.
        if (!c.made.empty()) WriteAll(file = rig.File(QStringLiteral("made.kqp")), c.made);
        // Something held before, to see what a failure leaves.
        const QString before = rig.File(QStringLiteral("before.kqp"));
        WriteAll(before, Records({0, 0, 0}));
        ASSERT_EQ(rig.Load(before), 0);

        EXPECT_EQ(rig.Load(file, c.module), c.result);
        if (c.memory == nullptr) {  // nothing changed
            EXPECT_EQ(rig.tqv.programTab().ProgramCount, 3u);
            EXPECT_EQ(rig.C(F1::LabelFileName).text, "before.kqp");
            EXPECT_EQ(rig.C(F1::EditProgSize).text, "3");
            continue;
        }
        EXPECT_EQ(rig.tqv.programTab().ProgramCount, c.count);
        EXPECT_EQ(rig.C(F1::EditProgSize).text, QString::number(c.count));
        EXPECT_EQ(rig.C(F1::EditProgMemory).text, c.memory);
        EXPECT_EQ(rig.C(F1::LabelFileName).text, QFileInfo(file).fileName());
        // Saving is enabled after any load that took the file, even one that found 0 commands.
        EXPECT_TRUE(rig.C(F1::btn_SaveProg).enabled);
        // The expected commands are read from the file by the test's own CommandsOf, independently
        // of the loader under test.
        const std::vector<ProgramCommand> expected = CommandsOf(ReadAll(file), uint8_t(c.module));
        EXPECT_EQ(Held(rig.tqv), expected);
        const QStringList listing = rig.C(F1::MemoProgram).text.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(listing.size(), qsizetype(c.count));
        if (c.count > 0) {
            EXPECT_EQ(listing[0].toStdString(), proto::ListingLine(expected[0]));
        }
        // A load writes the first count slots and leaves those above alone. With 0 or 2 commands
        // loaded, slot 2 must still hold the third command of before.kqp.
        if (c.count < 3) {  // the slots above the count are kept
            EXPECT_EQ(rig.tqv.programTab().ProgramBuffer[2], CommandsOf(Records({0, 0, 0}), 0)[2]);
        }
    }
}

TEST(ProgramTab, ChoosingAModuleOrAFileReloads) {
    Rig rig;
    rig.view.files << kCases + "/two_modules.kqp";
    rig.tqv.btn_ProgOpenClick();
    // The dialog gets the filter, the folder to open in and the proposed name, in the order
    // FakeView stored them.
    EXPECT_EQ(rig.view.asked,
              (QStringList{"Plik programu KQ-PROG|*.kqp", suite::PathText(rig.tqv.AppDir / "KQ_PROG/build"),
                           "program_data.kqp"}));
    EXPECT_EQ(rig.tqv.ProgramPath, kCases + "/two_modules.kqp");
    EXPECT_EQ(rig.tqv.StatusBar[0], rig.tqv.ProgramPath);
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 5u);
    // The index is set first and the handler called afterwards, as a real combo box would do. The
    // same file then yields the 7 commands of module 1 in place of the 5 of module 0.
    rig.C(F1::ComboBoxModulNumer).index = 1;
    rig.tqv.ComboBoxModulNumerChange();
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 7u);

    rig.tqv.btn_ProgOpenClick();  // cancelled
    EXPECT_EQ(rig.tqv.ProgramPath, kCases + "/two_modules.kqp");
}

// A file too long or unreadable is refused when it is opened: a box says
// so, and the tab, the file in use and panel 0 stay with the program held.
// A file without a record of the module is taken (no commands, no box).
TEST(ProgramTab, OpeningAFileThatCannotBeLoadedSaysSo) {
    struct Case {
        const char* name;
        QString file;  // a compiler case, or a file made here
        int module;
        QString text;  // "": taken
    };
    const QString folder = QStringLiteral("a_folder.kqp"), missing = QStringLiteral("missing.kqp");
    const Case cases[] = {
        {"1,000 records of one module", kCases + "/limit_1000.kqp", 3,
         "Program przekracza maksymalną długosc (300 komend)"},
        {"above Pardex's largest file", "huge.kqp", 0, "Program przekracza maksymalną długosc (300 komend)"},
        {"a folder", folder, 0, "Nie można odczytać pliku %1.\nTo nie jest zwykły plik."},
        {"missing", missing, 0, "Nie można odczytać pliku %1.\n" + qt_error_string(ENOENT)},
        {"no record of the module", kCases + "/two_modules.kqp", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // A leading slash marks a path from the table that is used as it is; other names are
        // placed in the rig's own folder.
        const QString file = c.file.startsWith('/') ? c.file : rig.File(c.file);
        // One byte over the largest size allowed, so the size check decides and not the content.
        if (c.file == "huge.kqp") WriteAll(file, Bytes(proto::kMaxProgramFileBytes + 1, 0));
        if (c.file == folder) {
            ASSERT_TRUE(QDir().mkdir(file));
        }
        const QString before = rig.File(QStringLiteral("before.kqp"));
        WriteAll(before, Records({0, 0, 0}));
        // before.kqp has records of module 0 alone. For another module the load gives 1 and holds
        // no commands, and that state is what a refused file then has to leave untouched.
        ASSERT_EQ(rig.Load(before, c.module), c.module == 0 ? 0 : 1);
        // Load() bypasses the open button, so the path is put in panel 0 by hand. The check below
        // that the panel still names before.kqp needs this.
        rig.tqv.ShowProgramPath();
        // A copy, not a reference, so that the control can be compared with its earlier state.
        const Control size = rig.C(F1::EditProgSize);

        rig.view.files << file;
        rig.tqv.btn_ProgOpenClick();
        if (c.text.isEmpty()) {
            EXPECT_TRUE(rig.view.boxes.empty());
            EXPECT_EQ(rig.tqv.ProgramPath, file);
            EXPECT_EQ(rig.tqv.StatusBar[0], file);
            EXPECT_EQ(rig.C(F1::LabelFileName).text, QFileInfo(file).fileName());
            EXPECT_EQ(rig.C(F1::EditProgSize).text, "0");
            continue;
        }
        ASSERT_EQ(rig.view.boxes.size(), 1u);
        EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Warning);
        EXPECT_EQ(rig.view.boxes[0].caption, "Program");
        // Texts with %1 get the path filled in. The one about the length has no placeholder, and
        // arg leaves it as it is.
        EXPECT_EQ(rig.view.boxes[0].text, QString(c.text).arg(file));
        EXPECT_EQ(rig.tqv.ProgramPath, before);
        EXPECT_EQ(rig.tqv.StatusBar[0], before);
        EXPECT_EQ(rig.C(F1::LabelFileName).text, "before.kqp");
        EXPECT_EQ(rig.C(F1::EditProgSize), size);
    }
    // In English.
    Rig rig;
    // 1 switches the texts to English; 0 stands for Polish.
    rig.tqv.siLangCombo1Change(1);
    rig.view.files << rig.File(missing);
    rig.tqv.btn_ProgOpenClick();
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].text,
              "The file " + rig.File(missing) + " could not be read.\n" + qt_error_string(ENOENT));
}

// 229 with the count, each request answered by the index it names (a
// repeated one again), one above 300 ignored, one at the count ends it.
TEST(ProgramTab, UploadAnswersTheControllersRequests) {
    Rig rig;
    ASSERT_EQ(rig.Load(kCases + "/two_modules.kqp", 1), 0);
    const std::vector<ProgramCommand> program = Held(rig.tqv);
    rig.tqv.btn_SendProgClick();
    // The count follows the code as two bytes, the high one first: 7 commands give 0, 7.
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{229, 0, 7}}));
    EXPECT_EQ(rig.view.modal, std::vector{Window::Progress});
    EXPECT_EQ(rig.P(FP::ProgressBar).maximum, 7);
    EXPECT_EQ(rig.P(FP::Message).text, "Trwa programowanie sterownika..");
    EXPECT_FALSE(rig.P(FP::BtnOK).enabled);

    // Another module chosen meanwhile does not reach the controller.
    rig.C(F1::ComboBoxModulNumer).index = 0;
    // This loads the 5 commands of module 0 while the upload of 7 is running. The upload must go
    // on from its own copy, or the reports after it would carry the wrong commands.
    rig.tqv.ComboBoxModulNumerChange();
    rig.Reply({230, 0, 0});   // request 0 twice
    // The index is the high byte times 256 plus the low one, 1 * 256 + 45 = 301, which lies above
    // the limit of 300.
    rig.Reply({230, 1, 45});  // 301: ignored
    rig.Drive();

    std::vector<Bytes> expected;
    // Request 0 comes twice, once from the controller and once from the extra reply, so eight
    // reports are expected for seven commands: 0, 0, 1, 2 and so on up to 6.
    for (uint16_t i = 0; i < 7; ++i) {
        expected.push_back(UploadReport(i, program[i]));
        if (i == 0) expected.push_back(UploadReport(0, program[0]));
    }
    EXPECT_EQ(rig.Sent(), expected);
    EXPECT_EQ(rig.controller().state.program, program);
    EXPECT_EQ(rig.P(FP::Message).text, "Program przesłany.");
    EXPECT_EQ(rig.P(FP::ProgressBar).value, 7);
    EXPECT_TRUE(rig.P(FP::BtnOK).enabled);
    EXPECT_EQ(rig.view.beeps, 1);
    // The upload ended with the request for index 7, which equals the count and so is past the
    // last command.
    EXPECT_EQ(rig.tqv.programTab().TransferIndex, 7u);

    // After the end a request is a stray one: nothing sent, no beep.
    rig.Reply({230, 0, 3});
    rig.Reply({230, 0, 7});
    rig.Drive();
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(rig.view.beeps, 1);
}

TEST(ProgramTab, StrayUploadRequestsAreIgnored) {
    Rig rig;
    ASSERT_EQ(rig.Load(kCases + "/two_modules.kqp"), 0);
    rig.Reply({230, 0, 0});
    // Five commands are held, so this index would end a running upload with a beep. As none is
    // running it must have no effect.
    rig.Reply({230, 0, 5});
    rig.Drive();
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(rig.view.beeps, 0);
    EXPECT_EQ(rig.P(FP::Message).text, "");
}

TEST(ProgramTab, UploadRefusals) {
    struct Case {
        const char* name;
        QString file;
        int module;
        QString caption, text;
    };
    const Case cases[] = {
        {"no record of the module", kCases + "/two_modules.kqp", 9, "Program", "Brak programu do wyslania"},
        {"missing file", "/nonexistent.kqp", 0, "Program", "Brak programu do wyslania"},
        {"more than 300", kCases + "/limit_1000.kqp", 3, "Program",
         "Program przekracza maksymalną długosc (300 komend)"},
        {"no path", "", 0, "Program", "Nie mozna otworzyc pliku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The file is set but not loaded, because the click loads it itself. The refusals then
        // follow the results of LoadProgram(): 1 for nothing to send, 2 for too long, 3 for no
        // path.
        rig.tqv.SetProgramFile(suite::FsPath(c.file));
        rig.C(F1::ComboBoxModulNumer).index = c.module;
        rig.tqv.btn_SendProgClick();
        ASSERT_EQ(rig.view.boxes.size(), 1u);
        EXPECT_EQ(rig.view.boxes[0].caption, c.caption);
        EXPECT_EQ(rig.view.boxes[0].text, c.text);
        EXPECT_TRUE(rig.Sent().empty());
        // A refusal comes before the progress window opens and before 229 is written, so the
        // controller's program is not touched.
        EXPECT_TRUE(rig.view.modal.empty());
    }
}

// Like Records(), but with 0 instead of 13 in the fourth field and 1 instead of 0 in the ninth. A
// program from the controller can therefore never be mistaken for one loaded from a file, even at
// equal length.
std::vector<ProgramCommand> Program(size_t n) {
    std::vector<ProgramCommand> program;
    for (size_t i = 0; i < n; ++i)
        program.push_back({uint8_t(i % 36), uint8_t(i), 10, 0, 0, 0, 0, 0, 1, uint8_t(i >> 8)});
    return program;
}

TEST(ProgramTab, ReadBack) {
    // What the tab holds when the read-back is over: the new program, the one from before, or
    // none.
    enum class After { Read, Old, Empty };
    struct Case {
        const char* name;
        size_t length;                    // commands in the controller
        std::optional<uint16_t> stopsAt;  // the controller stops answering
        After held;                       // the held program afterwards
        size_t taken;                     // its commands when Read
        // Polish changes the noun with the number: 2 and 322 take "komendy", 400 takes "komend".
        // The case of 322 is there to cover that the last digits decide and not the size.
        QString status;                   // status panel 0 afterwards ("" as before)
    };
    // clang-format off
    const Case cases[] = {
        {"normal", 11, {}, After::Read, 11, ""},
        {"no program", 0, {}, After::Empty, 0, "Sterownik nie zawiera programu"},
        {"below three", 2, {}, After::Empty, 0, "Sterownik zgłosił 2 komendy, nie odczytano żadnej"},
        {"above 300: cut", 400, {}, After::Read, 300, "Sterownik zgłosił 400 komend, odczytano 300"},
        {"above 300: cut, few", 322, {}, After::Read, 300, "Sterownik zgłosił 322 komendy, odczytano 300"},
        {"stops early", 11, 5, After::Old, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const QString old = rig.File(QStringLiteral("old.kqp"));
        // Three commands that differ from those in the controller, so the checks can tell whether
        // the held program was replaced.
        WriteAll(old, Records({0, 0, 0}));
        ASSERT_EQ(rig.Load(old), 0);
        const std::vector<ProgramCommand> before = Held(rig.tqv);
        const QString listingBefore = rig.C(F1::MemoProgram).text;
        const QString statusBefore = rig.tqv.StatusBar[0];
        rig.controller().state.program = Program(c.length);
        rig.controller().faults_.readBackStopsAt = c.stopsAt;

        rig.tqv.JvXPButton3Click();
        rig.Drive();
        const std::vector<Bytes> sent = rig.Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], Bytes{103});
        // With fewer than three commands reported, the read-back stops after the first reply: 103
        // stays the only report and no progress window opens.
        if (c.held == After::Empty) {
            EXPECT_EQ(sent.size(), 1u);  // no 104
            EXPECT_TRUE(rig.view.modeless.empty());
        } else {
            EXPECT_EQ(rig.view.modeless, std::vector{Window::Progress});
            EXPECT_EQ(rig.P(FP::ProgressBar).maximum, int(c.taken == 300 ? 300 : c.length));
            // One report is expected beyond the commands: 11 commands give 12 after the 103, and
            // 400 are cut to 300 and give 301. When the controller stops at 5, the indices 0 to 5
            // have been asked for, which makes 6.
            const size_t asked = c.stopsAt ? *c.stopsAt + 1 : std::min<size_t>(c.length, 300) + 1;
            EXPECT_EQ(sent.size(), 1 + asked);
        }
        if (c.stopsAt) {
            // Silent from here: the clock ends it.
            EXPECT_TRUE(rig.tqv.TransferRunning());
            // The first tick only starts the wait, whatever its length; the second one then uses
            // up the whole time-out.
            rig.tqv.TransferTick(0);
            rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
            EXPECT_EQ(rig.P(FP::Message).text, "Przerwano: sterownik nie odpowiada");
        }
        EXPECT_FALSE(rig.tqv.TransferRunning());
        switch (c.held) {
        case After::Read:
            EXPECT_EQ(Held(rig.tqv), Program(c.taken));
            EXPECT_EQ(rig.P(FP::Message).text, "Odebrano program ze sterownika");
            // The lines are joined by newlines with none after the last, so 11 commands contain 10
            // of them.
            EXPECT_EQ(rig.C(F1::MemoProgram).text.count('\n'), qsizetype(c.taken - 1));
            break;
        case After::Old:
            // Commands had already arrived when the controller stopped. They must not show in the
            // held program, which is replaced when the read-back is complete and not before.
            EXPECT_EQ(Held(rig.tqv), before);
            EXPECT_EQ(rig.C(F1::MemoProgram).text, listingBefore);
            break;
        case After::Empty:
            EXPECT_TRUE(Held(rig.tqv).empty());
            EXPECT_EQ(rig.C(F1::MemoProgram).text, "");
            break;
        }
        EXPECT_TRUE(rig.P(FP::BtnOK).enabled || c.held == After::Empty);
        // The count and the memory share show what is held.
        EXPECT_EQ(rig.C(F1::EditProgSize).text, QString::number(rig.tqv.programTab().ProgramCount));
        // The same share as after a load, rounded down: 11 * 100 / 300 gives 3%.
        EXPECT_EQ(rig.C(F1::EditProgMemory).text, QString::number(rig.tqv.programTab().ProgramCount * 100 / 300) + "%");
        EXPECT_EQ(rig.tqv.StatusBar[0], c.status.isEmpty() ? statusBefore : c.status);
        EXPECT_EQ(rig.tqv.StatusBar[2], "");
        // The name still refers to the file loaded before, even though the held program may now
        // come from the controller.
        EXPECT_EQ(rig.C(F1::LabelFileName).text, "old.kqp");
    }
}

// A transfer ends as failed when its controller goes or stays silent for
// the bound: the progress window says why and can be closed, the bar stays
// where it stopped, an upload leaves word that the controller's program is
// incomplete, and a read-back shows the held program again. A request or
// reply after that is stray.
TEST(ProgramTab, TransfersEndWithoutTheController) {
    enum class Kind { Send, Programuj, ReadBack };
    struct Case {
        const char* name;
        Kind kind;
        bool unplug;  // else silent
        QString message;
    };
    const QString lost = "Przerwano: sterownik odłączony", silent = "Przerwano: sterownik nie odpowiada";
    // clang-format off
    const Case cases[] = {
        {"upload, unplugged", Kind::Send, true, lost},
        {"upload, silent", Kind::Send, false, silent},
        {"function program, unplugged", Kind::Programuj, true, lost},
        {"function program, silent", Kind::Programuj, false, silent},
        {"read-back, unplugged", Kind::ReadBack, true, lost},
        {"read-back, silent", Kind::ReadBack, false, silent},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const QString file = rig.File(QStringLiteral("twenty.kqp"));
        WriteAll(file, Records(std::vector<uint8_t>(20, 0)));
        ASSERT_EQ(rig.Load(file), 0);
        const std::vector<ProgramCommand> before = Held(rig.tqv);
        // Copies of both controls, because a failed read-back has to bring back exactly this
        // display.
        const Control size = rig.C(F1::EditProgSize), memory = rig.C(F1::EditProgMemory);
        const QString status = rig.tqv.StatusBar[0];
        // As long as the uploaded file, so that the read-back too has 20 commands to go through.
        rig.controller().state.program = Program(20);
        rig.view.ok = true;
        if (c.kind == Kind::Send) rig.tqv.btn_SendProgClick();
        if (c.kind == Kind::Programuj) rig.tqv.btn_MotionFunctionSetClick();
        if (c.kind == Kind::ReadBack) rig.tqv.JvXPButton3Click();
        // "Programuj" sends a program of its own with 11 commands instead of the 20 from the file.
        const uint32_t count = c.kind == Kind::Programuj ? 11u : 20u;
        // Six steps of the simulation leave the transfer in the middle. The two checks on
        // TransferIndex make sure of that, since a finished or unstarted transfer would prove
        // nothing here.
        rig.sim.Pump(6);  // a few commands on the way
        if (c.unplug)
            rig.sim.Unplug(rig.path);
        else
            rig.controller().faults_.silent = true;
        rig.Drive();
        // Taken before the time-out runs, so the later comparisons show that ending the transfer
        // neither fills nor resets the bar.
        const int stopped = rig.P(FP::ProgressBar).value;
        EXPECT_GT(rig.tqv.programTab().TransferIndex, 0u);
        EXPECT_LT(rig.tqv.programTab().TransferIndex, count);
        if (!c.unplug) {
            // The wait counts from the first tick after the last reply.
            rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
            // The full time-out given first merely started the clock. Now one millisecond is
            // missing, so the transfer still runs and the window cannot be closed; the tick of 1
            // reaches the bound.
            rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs - 1);
            EXPECT_TRUE(rig.tqv.TransferRunning());
            EXPECT_FALSE(rig.P(FP::BtnOK).enabled);
            rig.tqv.TransferTick(1);
        }
        EXPECT_FALSE(rig.tqv.TransferRunning());
        EXPECT_EQ(rig.P(FP::Message).text, c.message);
        EXPECT_TRUE(rig.P(FP::BtnOK).enabled);
        EXPECT_EQ(rig.P(FP::ProgressBar).value, stopped);
        if (c.kind == Kind::ReadBack) {
            EXPECT_EQ(Held(rig.tqv), before);
            EXPECT_EQ(rig.C(F1::EditProgSize), size);
            EXPECT_EQ(rig.C(F1::EditProgMemory), memory);
            EXPECT_EQ(rig.tqv.StatusBar[0], status);
        } else {
            // 229 has gone out and some commands may have followed, so the controller no longer
            // has a whole program. A read-back changes nothing there and gives no such note.
            EXPECT_EQ(rig.tqv.StatusBar[0], "Program w sterowniku jest niekompletny");
        }
        EXPECT_EQ(rig.view.beeps, 0);
        // An unplugged controller has no way to send the late replies below.
        if (c.unplug) continue;
        // Late words from the controller change and send nothing.
        rig.Sent();
        // Shaped like a true answer for index 7, 13 bytes long and filled with 77, so that a tab
        // which took it would show a changed command.
        Bytes late{104, 0, 7};
        late.resize(13, 77);
        rig.Reply({230, 0, 7});
        // Index 20 is the count of the file's program and would complete its upload with a beep if
        // the transfer still counted as running.
        rig.Reply({230, 0, 20});
        rig.Reply(late);
        rig.Drive();
        EXPECT_TRUE(rig.Sent().empty());
        EXPECT_EQ(rig.P(FP::Message).text, c.message);
        EXPECT_EQ(rig.view.beeps, 0);
        EXPECT_EQ(rig.P(FP::ProgressBar).value, stopped);
        if (c.kind == Kind::ReadBack) {
            EXPECT_EQ(Held(rig.tqv), before);
        }
    }
}

// A read-back the controller never answers opens no window: the status
// bar says why it ended.
TEST(ProgramTab, UnansweredReadBackSaysSoInTheStatusBar) {
    Rig rig;
    rig.controller().faults_.silent = true;
    // Nothing has been loaded, so the held program is empty and has to stay so.
    const std::vector<ProgramCommand> before = Held(rig.tqv);
    rig.tqv.JvXPButton3Click();
    rig.Drive();
    rig.tqv.TransferTick(0);
    rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
    EXPECT_FALSE(rig.tqv.TransferRunning());
    EXPECT_EQ(rig.tqv.StatusBar[0], "Przerwano: sterownik nie odpowiada");
    EXPECT_TRUE(rig.view.modeless.empty());
    EXPECT_EQ(Held(rig.tqv), before);

    // A later read-back that the controller answers says what it read: the
    // note of the one before no longer stands.
    rig.controller().faults_.silent = false;
    // Five commands, enough to pass the lower limit of three, so this read-back succeeds.
    rig.controller().state.program = Program(5);
    rig.tqv.JvXPButton3Click();
    rig.Drive();
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 5u);
    // After success panel 0 shows the program path again in place of the reason left by the failed
    // read-back.
    EXPECT_EQ(rig.tqv.StatusBar[0], rig.tqv.ProgramPath);
}

// A read-back whose window the user closed says why it ended on the status
// bar, as one without a window does; the next read-back shows its window
// again and keeps its reason there.
TEST(ProgramTab, ReadBackWithItsWindowClosedSaysSoInTheStatusBar) {
    for (const bool unplug : {true, false}) {
        SCOPED_TRACE(unplug ? "unplugged" : "silent");
        Rig rig;
        const std::vector<ProgramCommand> before = Held(rig.tqv);
        rig.controller().state.program = Program(20);
        rig.tqv.JvXPButton3Click();
        rig.sim.Pump(6);  // the window shown, a few commands on the way
        ASSERT_EQ(rig.view.modeless, std::vector<Window>{Window::Progress});
        // Tells the configurator that the user closed the window while the read-back goes on.
        rig.tqv.FormProgress_FormClose();
        if (unplug)
            rig.sim.Unplug(rig.path);
        else
            rig.controller().faults_.silent = true;
        rig.Drive();
        // In the unplugged case the transfer has already ended and the ticks must not alter the
        // reason; in the silent case they are what ends it.
        rig.tqv.TransferTick(0);
        rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
        EXPECT_FALSE(rig.tqv.TransferRunning());
        EXPECT_EQ(rig.tqv.StatusBar[0],
                  unplug ? "Przerwano: sterownik odłączony" : "Przerwano: sterownik nie odpowiada");
        EXPECT_EQ(Held(rig.tqv), before);
        if (unplug) continue;

        rig.controller().faults_.silent = false;
        // The controller answers at first and stops at index 10, so this read-back opens its
        // window before it fails.
        rig.controller().faults_.readBackStopsAt = 10;
        rig.tqv.JvXPButton3Click();
        rig.Drive();
        rig.tqv.TransferTick(0);
        rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
        EXPECT_FALSE(rig.tqv.TransferRunning());
        // The second entry shows that closing the window held for that one read-back and was not
        // carried over to the next.
        EXPECT_EQ(rig.view.modeless.size(), 2u);
        EXPECT_EQ(rig.P(FP::Message).text, "Przerwano: sterownik nie odpowiada");
        EXPECT_EQ(rig.tqv.StatusBar[0], rig.tqv.ProgramPath);
    }
}

// A controller that keeps answering within the bound, however slowly,
// finishes as before.
TEST(ProgramTab, SlowControllerFinishes) {
    Rig rig;
    ASSERT_EQ(rig.Load(kCases + "/two_modules.kqp", 1), 0);
    rig.tqv.btn_SendProgClick();
    // The bound of 100 turns keeps a transfer that never ends from hanging the test; the check
    // after the loop then fails instead.
    for (int turn = 0; turn < 100 && rig.tqv.TransferRunning(); ++turn) {
        rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs - 1);
        // The two ticks together exceed the time-out, yet the first after a reply only starts the
        // wait. One millisecond is left over, and the next step of the simulation brings the reply
        // that starts it again.
        rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs - 1);
        rig.sim.Pump(1);
    }
    EXPECT_FALSE(rig.tqv.TransferRunning());
    EXPECT_EQ(rig.P(FP::Message).text, "Program przesłany.");
    EXPECT_EQ(rig.controller().state.program, Held(rig.tqv));
}

// While an upload or a read-back runs, "Wyslij program", "Programuj" and
// "Odczytaj program" change nothing: no file read, no question, nothing
// sent, the held program and the progress window stay; panel 0 says why
// until the running transfer ends, which it then does as it would have.
TEST(ProgramTab, OneTransferAtATime) {
    // Unscoped, unlike the enum of the test above, because the values also serve as indices into
    // names.
    enum Kind { Send, Programuj, ReadBack };
    const char* names[] = {"upload", "function program", "read-back"};
    for (Kind running : {Send, Programuj, ReadBack}) {
        for (Kind pressed : {Send, Programuj, ReadBack}) {
            SCOPED_TRACE(std::string(names[running]) + ", then " + names[pressed]);
            Rig rig;
            const QString file = rig.File(QStringLiteral("twenty.kqp"));
            WriteAll(file, Records(std::vector<uint8_t>(20, 0)));
            ASSERT_EQ(rig.Load(file), 0);
            rig.tqv.ShowProgramPath();
            const QString status = rig.tqv.StatusBar[0];
            // 30 commands against 20 in the file, so the lengths alone show which program is held
            // at the end.
            rig.controller().state.program = Program(30);
            rig.view.ok = true;
            auto press = [&rig](Kind kind) {
                if (kind == Send) rig.tqv.btn_SendProgClick();
                if (kind == Programuj) rig.tqv.btn_MotionFunctionSetClick();
                if (kind == ReadBack) rig.tqv.JvXPButton3Click();
            };
            press(running);
            rig.sim.Pump(4);  // a slow controller: a few commands on the way
            ASSERT_TRUE(rig.tqv.TransferRunning());
            // Forgets the reports and questions of the running transfer, so that anything found
            // below was caused by the second press.
            rig.Sent();
            rig.view.questions.clear();
            // Read after the first press, because "Programuj" puts its own program in place of the
            // one loaded from the file.
            const std::vector<ProgramCommand> held = Held(rig.tqv);
            const Control size = rig.C(F1::EditProgSize), message = rig.P(FP::Message), bar = rig.P(FP::ProgressBar);
            const size_t modal = rig.view.modal.size(), modeless = rig.view.modeless.size();
            WriteAll(file, Records(std::vector<uint8_t>(7, 0)));  // a reload would show

            press(pressed);
            EXPECT_TRUE(rig.Sent().empty());
            EXPECT_TRUE(rig.view.questions.isEmpty());
            EXPECT_TRUE(rig.view.boxes.empty());
            EXPECT_EQ(Held(rig.tqv), held);
            EXPECT_EQ(rig.C(F1::EditProgSize), size);
            EXPECT_EQ(rig.P(FP::Message), message);
            EXPECT_EQ(rig.P(FP::ProgressBar), bar);
            EXPECT_EQ(rig.view.modal.size(), modal);
            EXPECT_EQ(rig.view.modeless.size(), modeless);
            // The refusal shows in the panel alone: no box and no window comes up.
            EXPECT_EQ(rig.tqv.StatusBar[0], "Trwa przesyłanie programu");

            rig.Drive();
            EXPECT_FALSE(rig.tqv.TransferRunning());
            EXPECT_EQ(rig.P(FP::Message).text,
                      running == ReadBack ? "Odebrano program ze sterownika" : "Program przesłany.");
            // A read-back that ran to its end has replaced the held program. An upload leaves it
            // as it was, and the controller then holds the same commands.
            EXPECT_EQ(Held(rig.tqv), running == ReadBack ? Program(30) : held);
            if (running != ReadBack) {
                EXPECT_EQ(rig.controller().state.program, held);
            }
            // The note goes away with the transfer it spoke of, and the panel shows the path
            // again.
            EXPECT_EQ(rig.tqv.StatusBar[0], status);
        }
    }

    // A transfer that fails takes the note back too; in English.
    Rig rig;
    rig.tqv.siLangCombo1Change(1);
    rig.tqv.ShowProgramPath();
    rig.controller().state.program = Program(30);
    // The read-back stalls at index 5, so it is still running when the upload button is pressed.
    rig.controller().faults_.readBackStopsAt = 5;
    rig.tqv.JvXPButton3Click();
    rig.Drive();
    rig.tqv.btn_SendProgClick();
    EXPECT_EQ(rig.tqv.StatusBar[0], "Program transfer in progress");
    rig.tqv.TransferTick(0);
    rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
    EXPECT_EQ(rig.P(FP::Message).text, "Stopped: controller not answering");
    EXPECT_EQ(rig.tqv.StatusBar[0], rig.tqv.ProgramPath);
}

// A command the device's report cannot hold ends the upload at once, the
// progress window naming it; the controller's program counts as
// incomplete only when 229 went out. A write the device refuses otherwise
// leaves the upload to the controller's repeated request or the time-out.
TEST(ProgramTab, UploadCommandThatDoesNotFitEndsIt) {
    struct Case {
        const char* name;
        size_t outputLength;  // behind it the report id
        bool writeFails;
        std::vector<uint8_t> sent;  // the codes written
        QString message, status;
    };
    const QString incomplete = "Program w sterowniku jest niekompletny";
    // The id takes one byte of the report. With 10 there is room for 9 bytes, which is enough for
    // the 3 of command 229 but not for a 230; with 3 there is room for 2, and 229 itself fails.
    const Case cases[] = {
        {"230 does not fit", 10, false, {229}, "Przerwano: polecenie 230 za długie", incomplete},
        {"229 does not fit", 3, false, {}, "Przerwano: polecenie 229 za długie",
         "Polecenie 229 nie mieści się w raporcie urządzenia"},
        {"writes refused", 65, true, {229}, "Przerwano: sterownik nie odpowiada", incomplete},
    };
    for (const bool programuj : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (programuj ? ", Programuj" : ", Wyslij program"));
            hid::sim::DeviceSpec spec;
            spec.outputLength = c.outputLength;
            Rig rig(spec);
            ASSERT_EQ(rig.Load(kCases + "/two_modules.kqp"), 0);
            rig.view.ok = true;
            if (programuj)
                rig.tqv.btn_MotionFunctionSetClick();
            else
                rig.tqv.btn_SendProgClick();
            rig.sim.SetWriteFails(rig.path, c.writeFails);  // from the first 230 on
            rig.Drive();
            if (c.writeFails) {
                // A refused write is not taken as the end: the transfer waits on, and the time-out
                // closes it with the usual reason.
                EXPECT_TRUE(rig.tqv.TransferRunning());
                rig.tqv.TransferTick(0);
                rig.tqv.TransferTick(ProgramTab::kTransferTimeoutMs);
            }
            EXPECT_FALSE(rig.tqv.TransferRunning());
            std::vector<uint8_t> codes;
            // Refused writes do not turn up here, which is why the third case lists 229 alone.
            for (const Bytes& command : rig.Sent()) codes.push_back(command[0]);
            EXPECT_EQ(codes, c.sent);
            EXPECT_EQ(rig.P(FP::Message).text, c.message);
            EXPECT_TRUE(rig.P(FP::BtnOK).enabled);
            EXPECT_EQ(rig.tqv.StatusBar[0], c.status);
            EXPECT_EQ(rig.view.beeps, 0);
        }
    }
}

// With no controller connected an upload fails at once and nothing is
// sent; a read-back, which opens no window, says so in status panel 0.
TEST(ProgramTab, WithoutAControllerTransfersFailAtOnce) {
    Rig rig;
    rig.sim.Unplug(rig.path);
    rig.Drive();
    ASSERT_EQ(rig.tqv.Connected(), 0);
    ASSERT_EQ(rig.Load(kCases + "/two_modules.kqp", 1), 0);
    rig.tqv.btn_SendProgClick();
    // The progress window opens even though nothing can be sent. It carries the reason, and its
    // button is enabled at once so that it can be closed.
    EXPECT_EQ(rig.view.modal, std::vector{Window::Progress});
    EXPECT_EQ(rig.P(FP::Message).text, "Brak połączenia ze sterownikiem");
    EXPECT_TRUE(rig.P(FP::BtnOK).enabled);
    EXPECT_EQ(rig.P(FP::ProgressBar).value, 0);
    EXPECT_EQ(rig.tqv.StatusBar[0], "Program nie wysłany: brak sterownika");
    EXPECT_FALSE(rig.tqv.TransferRunning());

    // Emptied so that the next check can be met only by a text the read-back itself writes.
    rig.tqv.StatusBar[0].clear();
    const std::vector<ProgramCommand> before = Held(rig.tqv);
    rig.tqv.JvXPButton3Click();
    EXPECT_EQ(rig.tqv.StatusBar[0], "Brak połączenia ze sterownikiem");
    EXPECT_TRUE(rig.view.modeless.empty());
    EXPECT_FALSE(rig.tqv.TransferRunning());
    EXPECT_EQ(Held(rig.tqv), before);
    EXPECT_TRUE(rig.Sent().empty());

    // In English.
    rig.tqv.siLangCombo1Change(1);
    rig.tqv.JvXPButton3Click();
    EXPECT_EQ(rig.tqv.StatusBar[0], "No controller connected");
}

TEST(ProgramTab, StrayReadBackRepliesAreIgnored) {
    Rig rig;
    ASSERT_EQ(rig.Load(kCases + "/two_modules.kqp"), 0);
    const std::vector<ProgramCommand> before = Held(rig.tqv);
    // A well-formed answer for index 0 whose 77s would overwrite the first command if it were
    // accepted.
    Bytes command{104, 0, 0};
    command.resize(13, 77);
    // During a read-back this would announce 9 commands and bring on the first 104. None was
    // started, so nothing may be sent.
    rig.Reply({103, 0, 9});
    rig.Reply(command);
    rig.Drive();
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(Held(rig.tqv), before);
    EXPECT_EQ(rig.C(F1::EditProgSize).text, "5");
}

// A program read for module 7 is saved as module 0: it reloads for module
// 0 only, exactly 11 bytes a command.
TEST(ProgramTab, SaveRoundTrip) {
    Rig rig;
    rig.controller().state.program = Program(12);  // holds bytes 10 and 13
    // The chosen module must not find its way into the saved records, as the two loads at the end
    // show.
    rig.C(F1::ComboBoxModulNumer).index = 7;
    rig.tqv.JvXPButton3Click();
    rig.Drive();
    ASSERT_EQ(rig.tqv.programTab().ProgramCount, 12u);
    ASSERT_TRUE(rig.C(F1::btn_SaveProg).enabled);

    // Typed without an ending; the save adds ".kqp", and the panel shows the completed name.
    rig.view.files << rig.File(QStringLiteral("saved"));
    rig.tqv.btn_SaveProgClick();
    const QString saved = rig.File(QStringLiteral("saved.kqp"));
    EXPECT_EQ(rig.view.asked, QStringList{"Plik programu KQ-PROG|*.kqp"});
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].caption, "Program");
    EXPECT_EQ(rig.view.boxes[0].text, "Zapisano program na dysku");
    EXPECT_EQ(rig.tqv.StatusBar[0], saved);
    const Bytes file = ReadAll(saved);
    ASSERT_EQ(file.size(), 11u * 12);
    EXPECT_EQ(CommandsOf(file, 0), Program(12));

    // The file is read without trouble but has no record of module 7, so the result is 1 and the
    // tab is emptied. Loading for module 0 then has to bring all 12 commands back from the file.
    EXPECT_EQ(rig.Load(saved, 7), 1);
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 0u);
    EXPECT_EQ(rig.Load(saved, 0), 0);
    EXPECT_EQ(Held(rig.tqv), Program(12));
}

TEST(ProgramTab, SaveNames) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // The ending counts only when it is the last part of the name and in lower case: "c.KQP" and
    // "d.kqp.x" both get another ".kqp".
    for (const Case c :
         {Case{"a.kqp", "a.kqp"}, Case{"b", "b.kqp"}, Case{"c.KQP", "c.KQP.kqp"}, Case{"d.kqp.x", "d.kqp.x.kqp"}}) {
        SCOPED_TRACE(c.chosen);
        Rig rig;
        rig.view.files << rig.File(c.chosen);
        // No program is held here, and the save still creates the file.
        rig.tqv.btn_SaveProgClick();
        EXPECT_TRUE(QFileInfo::exists(rig.File(c.written)));
        EXPECT_EQ(rig.tqv.StatusBar[0], rig.File(c.written));
    }
}

// The dialog asks nothing: the save asks once before it replaces a file,
// whether or not ".kqp" was typed.
TEST(ProgramTab, SaveAsksOnceBeforeReplacingAFile) {
    for (const char* typed : {"prog", "prog.kqp"}) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(typed) + (yes ? ", yes" : ", no"));
            Rig rig;
            const QString file = rig.File("prog.kqp");
            WriteAll(file, {1, 2, 3});
            rig.view.yes = yes;
            rig.view.files << rig.File(typed);
            rig.tqv.btn_SaveProgClick();
            // The question names the file that would be replaced, ending included, even when just
            // "prog" was typed. So the ending is added before the check for an existing file.
            EXPECT_EQ(rig.view.questions, QStringList{"Plik " + file + " już istnieje.\nCzy go zastąpić?"});
            // The held program is empty, so a confirmed save leaves a file of 0 bytes, while a
            // refused one keeps the three bytes.
            EXPECT_EQ(ReadAll(file), yes ? Bytes{} : (Bytes{1, 2, 3}));
            EXPECT_EQ(rig.view.boxes.size(), yes ? 1u : 0u);  // "Zapisano program na dysku"
        }
    }
    // A new file is written without a question.
    Rig rig;
    rig.view.files << rig.File("new.kqp");
    rig.tqv.btn_SaveProgClick();
    EXPECT_TRUE(rig.view.questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(rig.File("new.kqp")));
}

// A folder under the name is refused before any question, and stays.
TEST(ProgramTab, SaveRefusesAFolder) {
    Rig rig;
    const QString folder = rig.File("folder.kqp");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString before = rig.tqv.StatusBar[0];
    for (const auto& [language, typed, text] :
         {std::tuple{0, "folder.kqp", "Nie można zapisać pliku " + folder + ".\nTo jest folder."},
          std::tuple{0, "folder", "Nie można zapisać pliku " + folder + ".\nTo jest folder."},
          std::tuple{1, "folder.kqp", "The file " + folder + " could not be written.\nIt is a folder."}}) {
        SCOPED_TRACE(typed);
        rig.tqv.siLangCombo1Change(language);
        // A question would be answered with yes, so a save that did ask first would go on to the
        // folder and not stop at the refusal.
        rig.view.yes = true;
        rig.view.files << rig.File(typed);
        rig.tqv.btn_SaveProgClick();
        EXPECT_TRUE(rig.view.questions.isEmpty());
        ASSERT_FALSE(rig.view.boxes.empty());
        EXPECT_EQ(rig.view.boxes.back().icon, MessageIcon::Error);
        EXPECT_EQ(rig.view.boxes.back().text, text);
    }
    // One box for each of the three attempts.
    EXPECT_EQ(rig.view.boxes.size(), 3u);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(rig.tqv.StatusBar[0], before);
}

// The box names the file and why; a named pipe in the file's place stays.
TEST(ProgramTab, FailedSaveIsReportedWithItsReason) {
    Rig rig;
    const QString before = rig.tqv.StatusBar[0];
    // The folders in between do not exist and are not created, so the save fails with ENOENT,
    // whose system text the box repeats.
    const QString missing = rig.File("missing/folder/prog.kqp");
    rig.view.files << missing;
    rig.tqv.btn_SaveProgClick();
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.view.boxes[0].text, "Nie można zapisać pliku " + missing + ".\n" + qt_error_string(ENOENT));
    EXPECT_EQ(rig.tqv.StatusBar[0], before);

    const QString pipe = rig.File("pipe.kqp");
    // Opening a pipe for writing normally waits until somebody reads from it, so the save has to
    // recognise the kind of file first; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const auto& [language, text] :
         {std::pair{0, "Nie można zapisać pliku " + pipe + ".\nTo nie jest zwykły plik."},
          std::pair{1, "The file " + pipe + " could not be written.\nIt is not a regular file."}}) {
        rig.tqv.siLangCombo1Change(language);
        rig.view.files << pipe;
        rig.tqv.btn_SaveProgClick();
        EXPECT_EQ(rig.view.boxes.back().text, text);
    }
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    EXPECT_EQ(rig.tqv.StatusBar[0], before);
}

TEST(ProgramTab, ProgramState) {
    struct Case {
        uint8_t state;
        const char* text;
        uint32_t colour;
    };
    // One rig serves all the states, so each reply has to replace both the text and the colour
    // left by the one before.
    Rig rig;
    for (const Case c : {Case{1, "Program uruchomiony", kColourGreen}, Case{3, "Program wstrzymany", kColourOrange},
                         Case{2, "Program wstrzymany", kColourOrange}, Case{0, "Program wyłączony", kColourRed},
                         Case{255, "Program wyłączony", kColourRed}}) {
        // The second byte is the state: 1 is running, 2 and 3 both show as paused, and the other
        // values tried, 0 and 255, show as switched off.
        rig.Reply({31, c.state});
        rig.Drive();
        EXPECT_EQ(rig.C(F1::Edit_ProgramStatus).text, c.text) << int(c.state);
        EXPECT_EQ(rig.C(F1::Edit_ProgramStatus).colour, c.colour) << int(c.state);
    }
}

TEST(ProgramTab, ProgramControl) {
    for (const char* model : {"TQV962", "TQV952", "KQA-TQV"}) {
        SCOPED_TRACE(model);
        Rig rig;
        for (const auto& info : rig.sim.Listed()) rig.sim.Unplug(info.path);
        rig.sim.PlugController(model);
        rig.Drive();
        // Drops the commands the new connection has just written, so that the buttons' codes stand
        // alone below.
        rig.Sent();
        // The condition for the warning on start. With the box ticked, TQV962 brings it up and the
        // other two models do not.
        rig.C(F1::cb_InStartStopMode).checked = true;
        rig.tqv.btn_ProgStartClick();
        rig.tqv.btn_StopProgClick();
        rig.tqv.btn_ProgPauseClick();
        rig.tqv.btn_EmergencyStopClick();
        // The start goes out as 156 even where the warning appears, and the emergency stop writes
        // the same 157 as the ordinary stop.
        EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{156}, {157}, {158}, {157}}));
        ASSERT_EQ(rig.view.boxes.size(), std::string(model) == "TQV962" ? 1u : 0u);
        if (!rig.view.boxes.empty()) {
            EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Warning);
            EXPECT_EQ(rig.view.boxes[0].caption, "Uwaga");
            EXPECT_TRUE(rig.view.boxes[0].text.startsWith("Program może zostac uruchomiony"));
        }
    }
}

TEST(ProgramTab, StartsTheEditor) {
    Rig rig;
    rig.tqv.btn_MlProgClick();
    // The editor is looked for below the program's own folder, not through the search path.
    EXPECT_EQ(rig.view.started, std::vector{rig.tqv.AppDir / "KQ_PROG/KQ-PROG"});
    EXPECT_TRUE(rig.view.boxes.empty());
    // When the start fails, a box has to name the program that could not be started.
    rig.view.startWorks = false;
    rig.tqv.btn_MlProgClick();
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_TRUE(rig.view.boxes[0].text.contains("KQ_PROG/KQ-PROG"));
}

}  // namespace
}  // namespace tqv
