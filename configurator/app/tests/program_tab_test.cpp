// The tab "Program" end to end: Pardex's compiled file uploaded to the
// simulated controller and read back through the windows, saved, the
// program state shown, the editor started.
#include "app_rig.h"
#include "captions.h"
#include "forms.h"
#include "main_view.h"

#include "tqv/core/configurator.h"
#include "tqv/sim/controller.h"
#include "widgets/scripted_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tqv;
using Bytes = std::vector<uint8_t>;

namespace {

const QString kCompiled = QStringLiteral(TQV_COMPILED_CASES_DIR "/jumps_and_modbus.kqp");

Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// TQV started in a folder whose KQ_PROG holds `compiled` as Pardex's output.
struct Rig : testing::WindowRig {
    explicit Rig(const QString& compiled = kCompiled) {
        QDir(dir.path()).mkpath(QStringLiteral("KQ_PROG/build"));
        if (!compiled.isEmpty()) QFile::copy(compiled, dir.filePath(QStringLiteral("KQ_PROG/build/program_data.kqp")));
        view = std::make_unique<MainView>(model, forms, dialogs);
        model.FormCreate(dir.path());
        forms.form1->show();
        model.Start();
        sim.PlugController("TQV962");
        Drive();
        path = sim.Listed().back().path;
        seen = sim.writes.size();
    }

    // The reports written since the last call, without the report id.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> out;
        for (; seen < sim.writes.size(); ++seen)
            out.emplace_back(sim.writes[seen].report.begin() + 1, sim.writes[seen].report.end());
        return out;
    }

    void Click(const char* name) { Find<QPushButton>(*forms.form1, name).click(); }
    template <typename T = QLineEdit>
    T& W(const char* name) {
        return Find<T>(*forms.form1, name);
    }
    sim::Controller& controller() { return *sim.ControllerAt(path); }
    TFormProgress& progress() { return *forms.formProgress; }

    std::string path;
};

// What status panel 0 holds whole: its text, or its tool tip when the text
// is cut.
QString WholeText(const QLabel& panel) { return panel.toolTip().isEmpty() ? panel.text() : panel.toolTip(); }

// Every status panel shows its text whole inside the window: panel 0 within
// its own width (a cut text with "…" and the whole as its tool tip), the
// others as wide as their text needs.
void StatusBarFits(TForm1& main) {
    const QRect bar = main.statusBar()->contentsRect();
    for (int i = 0; i < TForm1::kStatusPanelCount; ++i) {
        const QLabel& panel = main.StatusPanel(i);
        QVERIFY2(panel.fontMetrics().horizontalAdvance(panel.text()) <= panel.contentsRect().width(),
                 qPrintable(panel.text()));
        QVERIFY2(bar.contains(panel.geometry()), qPrintable(panel.text()));
        if (i > 0) QVERIFY(panel.toolTip().isEmpty());
    }
    const QLabel& panel = main.StatusPanel(0);
    if (!panel.toolTip().isEmpty()) QVERIFY2(panel.text().contains(QChar(0x2026)), qPrintable(panel.text()));
}

// Bytes 1..10 of the records of `module`.
std::vector<compiler::ProgramCommand> CommandsOf(const Bytes& file, uint8_t module) {
    std::vector<compiler::ProgramCommand> commands;
    for (size_t at = 0; at + 11 <= file.size(); at += 11) {
        if (file[at] != module) continue;
        compiler::ProgramCommand command;
        std::copy_n(&file[at + 1], 10, command.begin());
        commands.push_back(command);
    }
    return commands;
}

}  // namespace

class ProgramTabTest : public QObject {
    Q_OBJECT

private slots:
    // The compiler's file loaded at start, uploaded byte for byte, another
    // module chosen, the controller's program read back equal and saved as
    // exactly the file's module-0 records.
    void uploadReadBackAndSave() {
        Rig rig;
        const Bytes file = ReadAll(kCompiled);
        const auto module0 = CommandsOf(file, 0);
        QCOMPARE(module0.size(), size_t(16));
        QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("16"));
        QCOMPARE(rig.W("EditProgMemory").text(), QStringLiteral("5%"));
        QCOMPARE(rig.W<QLabel>("LabelFileName").text(), QStringLiteral("program_data.kqp"));
        QVERIFY(rig.W<QPushButton>("btn_SaveProg").isEnabled());
        QVERIFY(!rig.W<QPlainTextEdit>("MemoProgram").isVisibleTo(rig.forms.form1.get()));

        rig.Click("btn_SendProg");
        QVERIFY(rig.progress().isVisible());
        QCOMPARE(rig.progress().windowModality(), Qt::ApplicationModal);
        QVERIFY(!rig.progress().BtnOK->isEnabled());
        QCOMPARE(rig.progress().Message->text(), QStringLiteral("Trwa programowanie sterownika.."));
        rig.Drive();
        std::vector<Bytes> sent = rig.Sent();
        QCOMPARE(sent.size(), size_t(17));
        QCOMPARE(Bytes(sent[0].begin(), sent[0].begin() + 3), (Bytes{229, 0, 16}));
        for (uint16_t i = 0; i < 16; ++i) {
            Bytes expected(sent[i + 1].size(), 0);  // the rest of the report stays 0
            expected[0] = 230;
            expected[2] = uint8_t(i);
            std::copy(module0[i].begin(), module0[i].end(), expected.begin() + 3);
            QCOMPARE(sent[i + 1], expected);
        }
        QCOMPARE(rig.controller().state.program, module0);
        QCOMPARE(rig.progress().Message->text(), QStringLiteral("Program przesłany."));
        QCOMPARE(rig.progress().ProgressBar->value(), 16);
        QVERIFY(rig.progress().BtnOK->isEnabled());
        // The end hands the focus to OK.
        QCOMPARE(rig.progress().focusWidget(), rig.progress().BtnOK);
        rig.progress().BtnOK->click();
        QVERIFY(!rig.progress().isVisible());

        // Module 1 as the user chooses it: its four commands are held.
        QComboBox& modules = rig.W<QComboBox>("ComboBoxModulNumer");
        modules.setCurrentIndex(1);
        emit modules.activated(1);
        QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("4"));

        rig.Click("JvXPButton3");
        rig.Drive();
        QCOMPARE(rig.model.programTab().ProgramCount, 16u);
        QVERIFY(std::equal(module0.begin(), module0.end(), rig.model.programTab().ProgramBuffer.begin()));
        QVERIFY(rig.progress().isVisible());
        QCOMPARE(rig.progress().windowModality(), Qt::NonModal);
        QCOMPARE(rig.progress().Message->text(), QStringLiteral("Odebrano program ze sterownika"));
        QVERIFY(rig.progress().BtnOK->isEnabled());
        QCOMPARE(rig.W<QPlainTextEdit>("MemoProgram").toPlainText().split('\n').size(), 16);

        const QString saved = rig.dir.filePath(QStringLiteral("readback"));
        rig.dialogs.Files << saved;
        rig.Click("btn_SaveProg");
        QCOMPARE(rig.dialogs.Log.last().Text, QStringLiteral("Zapisano program na dysku"));
        QCOMPARE(rig.dialogs.Log.last().Caption, QStringLiteral("Program"));
        QCOMPARE(ReadAll(saved + ".kqp"), Bytes(file.begin(), file.begin() + 16 * 11));
        const QLabel& panel = rig.main().StatusPanel(0);  // a long path whole in the tool tip
        QCOMPARE(panel.toolTip().isEmpty() ? panel.text() : panel.toolTip(), saved + ".kqp");
    }

    // A transfer whose controller is missing, goes or falls silent ends: the
    // progress window says why with the bar where it stopped and OK enabled
    // and focused, the transfer clock stops, and an upload leaves word that
    // the controller's program is incomplete. A read-back shows the held
    // program again; without a controller it opens no window and says so in
    // status panel 0.
    void transfersEndWithoutTheController_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cut");  // "before", "unplug", "silent"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");  // panel 0 afterwards ("": as before)
        const QString none = "Brak połączenia ze sterownikiem", lost = "Przerwano: sterownik odłączony",
                      silent = "Przerwano: sterownik nie odpowiada",
                      incomplete = "Program w sterowniku jest niekompletny",
                      notSent = "Program nie wysłany: brak sterownika";
        for (const QString button : {"btn_SendProg", "btn_MotionFunctionSet"}) {
            QTest::addRow("%s, no controller", qPrintable(button)) << button << "before" << none << notSent;
            QTest::addRow("%s, unplugged", qPrintable(button)) << button << "unplug" << lost << incomplete;
            QTest::addRow("%s, silent", qPrintable(button)) << button << "silent" << silent << incomplete;
        }
        QTest::addRow("read-back, no controller") << "JvXPButton3"
                                                  << "before" << QString() << none;
        QTest::addRow("read-back, unplugged") << "JvXPButton3"
                                              << "unplug" << lost << QString();
        QTest::addRow("read-back, silent") << "JvXPButton3"
                                           << "silent" << silent << QString();
    }
    void transfersEndWithoutTheController() {
        QFETCH(QString, button);
        QFETCH(QString, cut);
        QFETCH(QString, message);
        QFETCH(QString, status);
        Rig rig;
        const QString statusBefore = rig.main().StatusPanel(0).text();
        rig.controller().state.program = CommandsOf(ReadAll(kCompiled), 1);
        rig.controller().state.program.resize(30);
        auto& clock = *rig.view->findChild<QTimer*>(QStringLiteral("transferClock"));
        QVERIFY(!clock.isActive());
        if (cut == "before") {
            rig.sim.Unplug(rig.path);
            rig.Drive();
        }
        rig.dialogs.Buttons << QMessageBox::Ok;  // "Programuj" asks first
        rig.Click(qPrintable(button));
        if (cut != "before") {
            QVERIFY(clock.isActive());
            rig.sim.Pump(5);  // a few commands on the way
            QCoreApplication::processEvents();
            if (cut == "unplug")
                rig.sim.Unplug(rig.path);
            else
                rig.controller().faults_.silent = true;
            rig.Drive();
            QVERIFY(rig.progress().isVisible());
        }
        const int stopped = rig.progress().ProgressBar->value();
        if (cut == "silent") {
            rig.model.TransferTick(0);
            QVERIFY(clock.isActive());
            QVERIFY(!rig.progress().BtnOK->isEnabled());
            QVERIFY(rig.progress().focusWidget() != rig.progress().Message);
            rig.model.TransferTick(ProgramTab::kTransferTimeoutMs);
        }
        QVERIFY(!clock.isActive());
        QCOMPARE(rig.main().StatusPanel(0).text(), status.isEmpty() ? statusBefore : status);
        if (message.isEmpty()) {
            QVERIFY(!rig.progress().isVisible());
        } else {
            QVERIFY(rig.progress().isVisible());
            QCOMPARE(rig.progress().Message->text(), message);
            QVERIFY(rig.progress().BtnOK->isEnabled());
            QCOMPARE(rig.progress().focusWidget(), rig.progress().BtnOK);
            QCOMPARE(rig.progress().ProgressBar->value(), stopped);
        }
        if (button == "JvXPButton3") {
            QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("16"));
            QCOMPARE(rig.W("EditProgMemory").text(), QStringLiteral("5%"));
        }
    }

    // A read-back whose window the user closed mid-way, by its close box or
    // Escape, says on status panel 0 why it ended: the count shown is the
    // earlier program's, not the controller's.
    void readBackFailingAfterItsWindowClosed_data() {
        QTest::addColumn<QString>("close");  // "box", "escape"
        QTest::addColumn<QString>("cut");    // "unplug", "silent"
        QTest::addColumn<QString>("status");
        QTest::newRow("close box, unplugged") << "box"
                                              << "unplug"
                                              << "Przerwano: sterownik odłączony";
        QTest::newRow("Escape, silent") << "escape"
                                        << "silent"
                                        << "Przerwano: sterownik nie odpowiada";
    }
    void readBackFailingAfterItsWindowClosed() {
        QFETCH(QString, close);
        QFETCH(QString, cut);
        QFETCH(QString, status);
        Rig rig;
        rig.controller().state.program = CommandsOf(ReadAll(kCompiled), 1);
        rig.controller().state.program.resize(30);
        rig.Click("JvXPButton3");
        rig.sim.Pump(5);  // a few commands on the way
        QCoreApplication::processEvents();
        QVERIFY(rig.progress().isVisible());
        if (close == "box")
            QVERIFY(rig.progress().close());
        else
            QTest::keyClick(&rig.progress(), Qt::Key_Escape);
        QVERIFY(!rig.progress().isVisible());
        if (cut == "unplug")
            rig.sim.Unplug(rig.path);
        else
            rig.controller().faults_.silent = true;
        rig.Drive();
        rig.model.TransferTick(0);
        rig.model.TransferTick(ProgramTab::kTransferTimeoutMs);
        QVERIFY(!rig.model.TransferRunning());
        QCOMPARE(WholeText(rig.main().StatusPanel(0)), status);
        QVERIFY(!rig.progress().isVisible());
        QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("16"));
    }

    // After an interrupted read-back "Zapisz do pliku" saves what the tab
    // shows: the program held before, not a part of the controller's.
    void interruptedReadBackThenSave() {
        Rig rig;
        const Bytes file = ReadAll(kCompiled);
        rig.controller().state.program = CommandsOf(file, 1);
        rig.controller().state.program.resize(30);
        rig.controller().faults_.readBackStopsAt = 20;
        rig.Click("JvXPButton3");
        rig.Drive();
        rig.model.TransferTick(0);
        rig.model.TransferTick(ProgramTab::kTransferTimeoutMs);
        QCOMPARE(rig.progress().Message->text(), QStringLiteral("Przerwano: sterownik nie odpowiada"));
        rig.progress().BtnOK->click();

        const QString saved = rig.dir.filePath(QStringLiteral("after.kqp"));
        rig.dialogs.Files << saved;
        rig.Click("btn_SaveProg");
        QCOMPARE(rig.dialogs.Log.last().Text, QStringLiteral("Zapisano program na dysku"));
        const Bytes bytes = ReadAll(saved);
        QCOMPARE(QString::number(bytes.size() / 11), rig.W("EditProgSize").text());
        QCOMPARE(bytes, Bytes(file.begin(), file.begin() + 16 * 11));
        QCOMPARE(rig.W<QPlainTextEdit>("MemoProgram").toPlainText().split('\n').size(), 16);
    }

    // A controller holding no program: the held program is empty, the tab
    // says so, and Save writes no command.
    void readBackOfAnEmptyController_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << 0 << "Sterownik nie zawiera programu";
        QTest::newRow("one") << 1 << "Sterownik zgłosił 1 komendę, nie odczytano żadnej";
        QTest::newRow("two") << 2 << "Sterownik zgłosił 2 komendy, nie odczytano żadnej";
    }
    void readBackOfAnEmptyController() {
        QFETCH(int, length);
        QFETCH(QString, status);
        Rig rig;
        rig.controller().state.program.resize(size_t(length));
        rig.Click("JvXPButton3");
        rig.Drive();
        QVERIFY(!rig.progress().isVisible());
        QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("0"));
        QCOMPARE(rig.W("EditProgMemory").text(), QStringLiteral("0%"));
        QCOMPARE(rig.W<QPlainTextEdit>("MemoProgram").toPlainText(), QString());
        QCOMPARE(rig.main().StatusPanel(0).text(), status);
        StatusBarFits(rig.main());
        const QString saved = rig.dir.filePath(QStringLiteral("empty.kqp"));
        rig.dialogs.Files << saved;
        rig.Click("btn_SaveProg");
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(ReadAll(saved).empty());
    }

    // An upload that ends puts the program file back on status panel 0,
    // over the word an earlier upload left that it did not finish.
    void finishedUploadPutsTheFileBack() {
        Rig rig;
        rig.controller().faults_.silent = true;
        rig.Click("btn_SendProg");
        rig.Drive();
        rig.model.TransferTick(0);
        rig.model.TransferTick(ProgramTab::kTransferTimeoutMs);
        QLabel& panel = rig.main().StatusPanel(0);
        QCOMPARE(panel.text(), QStringLiteral("Program w sterowniku jest niekompletny"));
        rig.progress().BtnOK->click();

        rig.controller().faults_.silent = false;
        rig.Click("btn_SendProg");
        rig.Drive();
        QCOMPARE(rig.progress().Message->text(), QStringLiteral("Program przesłany."));
        QCOMPARE(WholeText(panel), rig.model.ProgramPath);
        StatusBarFits(rig.main());
    }

    // The notes of our own (a read-back cut to the memory, a command too
    // long for the device's report) stand whole on panel 0 in either
    // language, not cut, and leave the connection's panel whole; another
    // controller plugged in puts the program file back.
    void ownNotesFitAndGoWithTheirController_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("tooLong");
        QTest::addColumn<QString>("connected");
        QTest::newRow("Polish") << 0 << "Sterownik zgłosił 400 komend, odczytano 300"
                                << "Polecenie 236 nie mieści się w raporcie urządzenia"
                                << "Połączony z TQV952";
        QTest::newRow("English") << 1 << "Controller reported 400 commands, 300 read"
                                 << "Command 236 does not fit the device's report"
                                 << "Connected to TQV952";
    }
    void ownNotesFitAndGoWithTheirController() {
        QFETCH(int, language);
        QFETCH(QString, cut);
        QFETCH(QString, tooLong);
        QFETCH(QString, connected);
        Rig rig;
        emit rig.main().siLangCombo1->activated(language);
        // A controller whose output report is one byte short of the
        // settings block.
        rig.sim.Unplug(rig.path);
        hid::sim::DeviceSpec spec;
        spec.outputLength = 63;
        rig.sim.PlugController("TQV962", {}, spec);
        rig.Drive();
        rig.path = rig.sim.Listed().back().path;
        StatusBarFits(rig.main());

        rig.controller().state.program.resize(400);
        rig.Click("JvXPButton3");
        rig.Drive();
        QCOMPARE(rig.model.programTab().ProgramCount, 300u);
        QLabel& panel = rig.main().StatusPanel(0);
        QCOMPARE(panel.text(), cut);
        StatusBarFits(rig.main());
        rig.progress().BtnOK->click();

        rig.Click("btn_SaveConfigSettings");
        QCOMPARE(panel.text(), tooLong);
        QCOMPARE(rig.main().StatusPanel(2).text(), QString());
        StatusBarFits(rig.main());

        rig.sim.Unplug(rig.path);
        rig.sim.PlugController("TQV952");
        rig.Drive();
        QCOMPARE(rig.main().StatusPanel(1).text(), connected);
        QCOMPARE(WholeText(panel), rig.model.ProgramPath);
        QCOMPARE(rig.main().StatusPanel(2).text(), QString());
        StatusBarFits(rig.main());
    }

    // A slow controller: while one transfer runs, the buttons that would
    // start another do nothing but say so on panel 0; the running one ends
    // as it would have, and its progress window never shows another's end.
    void oneTransferAtATime_data() {
        QTest::addColumn<QString>("running");
        QTest::newRow("read-back") << "JvXPButton3";
        QTest::newRow("upload") << "btn_SendProg";
    }
    void oneTransferAtATime() {
        QFETCH(QString, running);
        Rig rig;
        rig.controller().state.program = CommandsOf(ReadAll(kCompiled), 1);
        rig.controller().state.program.resize(300);
        QLabel& panel = rig.main().StatusPanel(0);
        const QString status = WholeText(panel);
        rig.Click(qPrintable(running));
        for (int turn = 0; turn < 10; ++turn) {  // a few commands on the way
            rig.sim.Pump(1);
            QCoreApplication::processEvents();
        }
        rig.Sent();
        const int logged = rig.dialogs.Log.size();
        const QString message = rig.progress().Message->text();
        const int bar = rig.progress().ProgressBar->value();
        const QString size = rig.W("EditProgSize").text();  // a read-back shows its index
        rig.dialogs.Buttons << QMessageBox::Ok;  // were "Programuj" to ask
        for (const char* button : {"btn_SendProg", "btn_MotionFunctionSet", "JvXPButton3"}) {
            rig.Click(button);
            QVERIFY(rig.Sent().empty());
            QCOMPARE(rig.dialogs.Log.size(), logged);
            QCOMPARE(rig.progress().Message->text(), message);
            QCOMPARE(rig.progress().ProgressBar->value(), bar);
            QCOMPARE(rig.W("EditProgSize").text(), size);
            QCOMPARE(panel.text(), QStringLiteral("Trwa przesyłanie programu"));
            StatusBarFits(rig.main());
        }
        rig.Drive();
        QCOMPARE(rig.progress().Message->text(), running == "JvXPButton3" ? QStringLiteral("Odebrano program ze sterownika")
                                                                        : QStringLiteral("Program przesłany."));
        QCOMPARE(rig.W("EditProgSize").text(), running == "JvXPButton3" ? QStringLiteral("300") : QStringLiteral("16"));
        QCOMPARE(WholeText(panel), status);
        rig.model.TransferTick(0);
        rig.model.TransferTick(ProgramTab::kTransferTimeoutMs);
        QVERIFY(rig.progress().Message->text() != QStringLiteral("Przerwano: sterownik nie odpowiada"));
    }

    // A controller whose output report cannot hold a command of the upload:
    // the upload ends at once, the progress window naming the command
    // whole; the controller's program counts as incomplete only when 229
    // reached it.
    void commandTooLongEndsTheUpload_data() {
        QTest::addColumn<int>("outputLength");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::newRow("230") << 10 << "Przerwano: polecenie 230 za długie" << "Program w sterowniku jest niekompletny";
        QTest::newRow("229") << 3 << "Przerwano: polecenie 229 za długie"
                             << "Polecenie 229 nie mieści się w raporcie urządzenia";
    }
    void commandTooLongEndsTheUpload() {
        QFETCH(int, outputLength);
        QFETCH(QString, message);
        QFETCH(QString, status);
        Rig rig;
        rig.sim.Unplug(rig.path);
        hid::sim::DeviceSpec spec;
        spec.outputLength = size_t(outputLength);
        rig.sim.PlugController("TQV962", {}, spec);
        rig.Drive();
        rig.path = rig.sim.Listed().back().path;
        auto& clock = *rig.view->findChild<QTimer*>(QStringLiteral("transferClock"));
        rig.Click("btn_SendProg");
        rig.Drive();
        QVERIFY(!clock.isActive());
        QLineEdit& shown = *rig.progress().Message;
        QCOMPARE(shown.text(), message);
        QVERIFY(shown.fontMetrics().horizontalAdvance(message) < shown.contentsRect().width());
        QVERIFY(rig.progress().BtnOK->isEnabled());
        QCOMPARE(rig.main().StatusPanel(0).text(), status);
        StatusBarFits(rig.main());
    }

    // "Zapisz do pliku" asks once before it replaces a file, with or
    // without ".kqp" typed; a folder under the name is refused unasked.
    void saveAsksOnceAndRefusesAFolder() {
        Rig rig;
        const QString file = rig.dir.filePath(QStringLiteral("func.kqp"));
        for (const QString& typed : {file, rig.dir.filePath(QStringLiteral("func"))}) {
            for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
                QFile old(file);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write("old");
                old.close();
                rig.dialogs.Log.clear();
                rig.dialogs.Files << typed;
                rig.dialogs.Buttons << answer << QMessageBox::Ok;
                rig.Click("btn_SaveProg");
                QCOMPARE(rig.dialogs.Log.size(), answer == QMessageBox::Yes ? 3 : 2);
                QCOMPARE(rig.dialogs.Log[1].Text, "Plik " + file + " już istnieje.\nCzy go zastąpić?");
                QCOMPARE(ReadAll(file).size(), answer == QMessageBox::Yes ? size_t(16 * 11) : size_t(3));
                rig.dialogs.Buttons.clear();
            }
        }
        const QString folder = rig.dir.filePath(QStringLiteral("folder.kqp"));
        QVERIFY(QDir().mkdir(folder));
        rig.dialogs.Log.clear();
        rig.dialogs.Files << folder;
        rig.dialogs.Buttons << QMessageBox::Yes;
        rig.Click("btn_SaveProg");
        QCOMPARE(rig.dialogs.Log.size(), 2);
        QCOMPARE(rig.dialogs.Log[1].Icon, QMessageBox::Critical);
        QCOMPARE(rig.dialogs.Log[1].Text, "Nie można zapisać pliku " + folder + ".\nTo jest folder.");
        QVERIFY(QFileInfo(folder).isDir());
    }

    // "Otwórz z pliku" on a file too long or unreadable says so; the tab,
    // the file in use and panel 0 stay with the program held.
    void openingABadFileSaysSo() {
        Rig rig;
        const QString tooLong = rig.dir.filePath(QStringLiteral("too_long.kqp"));
        QFile file(tooLong);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(301 * 11, '\0'));  // 301 commands of module 0
        file.close();
        const QString folder = rig.dir.filePath(QStringLiteral("folder.kqp"));
        QVERIFY(QDir().mkdir(folder));
        const QString programPath = rig.model.ProgramPath;
        const QLabel& panel = rig.main().StatusPanel(0);
        for (const auto& [chosen, text] :
             {std::pair{tooLong, QStringLiteral("Program przekracza maksymalną długosc (300 komend)")},
              std::pair{folder, "Nie można odczytać pliku " + folder + ".\nTo nie jest zwykły plik."}}) {
            rig.dialogs.Log.clear();
            rig.dialogs.Files << chosen;
            rig.Click("btn_ProgOpen");
            QCOMPARE(rig.dialogs.Log.size(), 2);
            QCOMPARE(rig.dialogs.Log[1].Text, text);
            QCOMPARE(rig.W<QLabel>("LabelFileName").text(), QStringLiteral("program_data.kqp"));
            QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("16"));
            QCOMPARE(rig.model.ProgramPath, programPath);
            QCOMPARE(WholeText(panel), programPath);
        }
    }

    // A file whose name alone is wider than panel 0 loses the middle of its
    // name, not its end: the extension shows, the tool tip holds the path.
    void longFileNameKeepsItsEnd() {
        Rig rig;
        const QString file =
            rig.dir.filePath(QStringLiteral("a_rather_long_program_file_name_for_the_status_bar_of_the_window.kqp"));
        QVERIFY(QFile::copy(kCompiled, file));
        rig.dialogs.Files << file;
        rig.Click("btn_ProgOpen");
        const QLabel& panel = rig.main().StatusPanel(0);
        QVERIFY(panel.fontMetrics().horizontalAdvance(QFileInfo(file).fileName()) > panel.contentsRect().width());
        QCOMPARE(panel.toolTip(), file);
        QVERIFY2(panel.text().startsWith(QStringLiteral("\u2026/a_rather_")), qPrintable(panel.text()));
        QVERIFY2(panel.text().endsWith(QStringLiteral("_window.kqp")), qPrintable(panel.text()));
        QCOMPARE(panel.text().count(QChar(0x2026)), 2);
        StatusBarFits(rig.main());
    }

    // "Programuj" replaces the held program: the tab shows its count and
    // memory share, and "Zapisz do pliku" saves it; the file's name and
    // the program file in use stay.
    void programmedFunctionShowsOnTheProgramTab() {
        Rig rig;
        QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("16"));
        const QString programPath = rig.model.ProgramPath;
        rig.dialogs.Buttons << QMessageBox::Ok;
        rig.Click("btn_MotionFunctionSet");
        rig.Drive();
        QCOMPARE(rig.progress().Message->text(), QStringLiteral("Program przesłany."));
        rig.progress().BtnOK->click();
        const auto uploaded = rig.controller().state.program;
        QCOMPARE(uploaded.size(), size_t(11));
        QCOMPARE(rig.W("EditProgSize").text(), QStringLiteral("11"));
        QCOMPARE(rig.W("EditProgMemory").text(), QStringLiteral("3%"));
        QCOMPARE(rig.W<QLabel>("LabelFileName").text(), QStringLiteral("program_data.kqp"));
        QCOMPARE(rig.model.ProgramPath, programPath);

        const QString saved = rig.dir.filePath(QStringLiteral("function.kqp"));
        rig.dialogs.Files << saved;
        rig.Click("btn_SaveProg");
        const Bytes bytes = ReadAll(saved);
        QCOMPARE(QString::number(bytes.size() / 11), rig.W("EditProgSize").text());
        QCOMPARE(CommandsOf(bytes, 0), uploaded);
    }

    // The tab's first focus goes to a control the user works with, not to
    // a read-only display.
    void programTabFocusesAControl() {
        Rig rig;
        Find<QPushButton>(rig.main(), F1::btn_Reconnect).setFocus();
        rig.main().PageControl1->setCurrentIndex(4);
        QWidget* focused = rig.main().focusWidget();
        QVERIFY(focused != nullptr);
        QCOMPARE(focused->objectName(), QStringLiteral("ComboBoxModulNumer"));
    }

    // "Otwórz z pliku" starts in KQ_PROG/build proposing Pardex's file.
    void openDialogStartsInPardexsBuildFolder() {
        Rig rig(QString{});
        QCOMPARE(rig.W<QLabel>("LabelFileName").text(), QStringLiteral("Brak pliku"));
        rig.dialogs.Files << kCompiled;
        rig.Click("btn_ProgOpen");
        QCOMPARE(rig.dialogs.Log.last().Kind, QStringLiteral("open"));
        QCOMPARE(rig.dialogs.Log.last().Start, rig.dir.filePath(QStringLiteral("KQ_PROG/build/program_data.kqp")));
        QCOMPARE(rig.W<QLabel>("LabelFileName").text(), QStringLiteral("jumps_and_modbus.kqp"));
        const QLabel& panel = rig.main().StatusPanel(0);  // a long path whole in the tool tip
        QCOMPARE(panel.toolTip().isEmpty() ? panel.text() : panel.toolTip(), kCompiled);
    }

    // The poll on the tab "Program" shows the controller's program state;
    // "Uruchom", "Wstrzymaj" and "STOP" reach it.
    void programStateAndControl() {
        Rig rig;
        rig.main().PageControl1->setCurrentIndex(4);
        const QLineEdit& status = rig.W("Edit_ProgramStatus");
        struct Step {
            const char* button;
            const char* text;
            QColor colour;
        };
        for (const Step& step : {Step{"btn_ProgStart", "Program uruchomiony", QColor(0xA5, 0xFF, 0x00)},
                                 Step{"btn_ProgPause", "Program wstrzymany", QColor(0xFF, 0xA5, 0x00)},
                                 Step{"JvXPButton4", "Program wyłączony", QColor(0xFD, 0x7C, 0x66)}}) {
            rig.Click(step.button);
            rig.model.DataTimerTimer();
            rig.Drive();
            QCOMPARE(status.text(), QString::fromUtf8(step.text));
            QCOMPARE(status.palette().color(QPalette::Base), step.colour);
        }
    }

    // "KQ-PROG" starts the staged editor itself; when it cannot, a box says so.
    void startsTheEditor() {
        Rig rig;
        rig.Click("btn_MlProg");
        QCOMPARE(rig.dialogs.Log.size(), 1);
        QVERIFY(rig.dialogs.Log[0].Text.contains(rig.dir.filePath(QStringLiteral("KQ_PROG/KQ-PROG"))));

        QFile editor(rig.dir.filePath(QStringLiteral("KQ_PROG/KQ-PROG")));
        QVERIFY(editor.open(QIODevice::WriteOnly));
        editor.write("#!/bin/sh\nexit 0\n");
        editor.close();
        editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner);
        rig.Click("btn_MlProg");
        QCOMPARE(rig.dialogs.Log.size(), 1);  // started: no box
    }
};

QTEST_MAIN(ProgramTabTest)
#include "program_tab_test.moc"
