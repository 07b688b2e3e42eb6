/*
 * Drives the editor's main and options windows through key presses, command handlers and scripted
 * dialogs, then compares widgets, document state and bytes on disk with expected values. A test
 * gets its own temporary folder, dialog script and context; Start builds both windows from
 * whatever config.ini lies there, and DestroyForms ends the run with its writes. Dialog answers
 * and file names are queued before the command that asks for them, and longer tests clear the
 * dialog log between steps so that a count covers one command. Messages are compared literally, so
 * rewording one in the program means changing it here too.
 */
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/cp1250.h"
#include "common/ini_file.h"
#include "common/testing/hostile_files.h"
#include "qtcore/path.h"
#include "document.h"
#include "forms.h"
#include "lexer.h"
#include "main.h"
#include "main_test_access.h"
#include "options.h"
#include "widgets/scripted_dialogs.h"

using suite::ScriptedDialogs;

namespace {

// The exact bytes of a settings file after a first start. Top and Left are absent because they are
// added when a run ends. Several tests derive their expected file from this text with replace,
// which does nothing when its pattern is not found, so a changed key or value here has to be
// followed there.
const char* const kNewFile =
    "[Options]\r\nLogParameters=1\r\nLogFunctions=1\r\nAutoSave=1\r\nAutoSaveTime=5\r\nAutoLoad=1\r\n"
    "AutoLoadFile=c:\\\r\nDebugFile=1\r\nSaveComp=1\r\nCommentLine=50\r\n"
    "ProgKq0=0\r\nProgKq1=0\r\nProgKq2=0\r\nProgKq3=0\r\nProgKq4=0\r\nProgKq5=0\r\nProgKq6=0\r\nProgKq7=0\r\n"
    "ProgKq8=0\r\nProgKq9=0\r\nProgKq10=0\r\nProgKq11=0\r\nProgKq12=0\r\nProgKq13=0\r\nProgKq14=0\r\nProgKq15=0\r\n"
    "AutoConnect=0\r\nCommandHelp=0\r\nConUsb=0\r\nConRS=1\r\nConCom=0\r\nConBr=0\r\n";

// Why a settings file is not changed when it is, or would grow, past its limit.
const QString kLimitReason = "Plik ustawień może mieć najwyżej 1 MiB (ograniczenie programu).";

// A file that cannot be opened gives "<missing>" and not empty bytes, so a comparison with an
// empty file cannot pass for one that is not there.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates first, so no tail of a longer old file stays. By default a failed QVERIFY returns only
// from this helper; the test is marked failed, yet the calling slot goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A disk without room, for the scope: a file-size limit of 0 with SIGXFSZ
// ignored, so a write fails (EFBIG) instead of ending the process. Both are
// restored at the end.
class NoRoomOnDisk {
public:
    // Ignores the signal before lowering the limit, so no write in between can end the process.
    // Only the soft limit drops to 0: the hard limit keeps its value, because a process without
    // privileges could not raise it again afterwards.
    NoRoomOnDisk() {
        getrlimit(RLIMIT_FSIZE, &limit_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &action_);
        const rlimit none{0, limit_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undoes the constructor in reverse: the limit goes back up while SIGXFSZ is still ignored,
    // and only then does the old signal action return.
    ~NoRoomOnDisk() {
        setrlimit(RLIMIT_FSIZE, &limit_);
        sigaction(SIGXFSZ, &action_, nullptr);
    }
    // Limit and signal action belong to the whole process. A copy would restore them a second
    // time, perhaps while another scope still needs them lowered.
    NoRoomOnDisk(const NoRoomOnDisk&) = delete;
    NoRoomOnDisk& operator=(const NoRoomOnDisk&) = delete;

private:
    // The limit as it was found; its hard part is also reused for the lowered one.
    rlimit limit_{};
    struct sigaction action_ {};
};

// Counts the files renamed onto one name in a folder (every replace of a
// whole file ends so) from its making on.
class FileReplacements {
public:
    // Watching starts here, so a test makes this object after preparing its files and just before
    // the run it wants to count.
    FileReplacements(const QString& folder, QByteArray name) : name_(std::move(name)) {
        // Non-blocking, so that Count can read until the queue is empty and then gets an error
        // instead of waiting for the next event.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The moves from the temporary names too: the kernel folds an event
        // into an unread one just like it, which two replaces in a row
        // would otherwise be.
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~FileReplacements() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // The replaces so far; -1 when the folder cannot be watched.
    int Count() const {
        if (fd_ < 0) return -1;
        // The kernel writes whole inotify_event records into this buffer, and they are read in
        // place through a cast, hence the alignment.
        alignas(inotify_event) char buffer[4096];
        // One read may return several records, and several reads may be needed; the loop ends when
        // read reports that nothing is left.
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Only arrivals under the wanted name count; moves away and other files in the
                // folder pass by. The length is 0 when an event carries no name, so it is checked
                // before the name is read.
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name) ++count_;
                // Records differ in length: a fixed header, then len bytes of name with its zero
                // padding. Stepping by the header alone would land inside a name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    QByteArray name_;
    int fd_ = -1;
    // Reading takes the events out of the kernel's queue, so the total is kept here between calls;
    // it is mutable because Count is const to its callers.
    mutable int count_ = 0;
};

}  // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. A slot with a
// _data partner runs once for each row, and each row gets its own init and cleanup, so nothing
// carries over from row to row.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // The context is built from this object, so init makes it before the context and cleanup
    // releases it after.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<PardexContext> ctx_;
    PardexForms forms_;
    // References into forms_, not copies: after CreateForms they name the new windows, and once
    // forms_ is cleared they read as null. A test can therefore end one run and start another
    // without fetching the pointers again.
    TFMain*& FMain = forms_.FMain;
    TFOptions*& FOptions = forms_.FOptions;

    QString Path(const QString& name) const { return dir_->filePath(name); }
    QString Config() const { return Path("config.ini"); }
    // Starts Pardex in the temporary folder; a config.ini may be put there first.
    void Start() {
        // Can be called again after DestroyForms with the same folder and context, which is how
        // the tests play the next start of the program.
        CreateForms(*ctx_, forms_);
        // Puts the flag in a known state whatever the start did to it. A test about the start's
        // own effect on the flag has to call CreateForms itself.
        ctx_->Document.ProgramModified = 0;
    }
    // Deletes the windows without the end-of-run writes of DestroyForms.
    void CloseWithoutEndOfRun() {
        // Deleting null does nothing, so cleanup may call this after a test that has already ended
        // its run. The pointers are then cleared so that a second call cannot delete the same
        // windows again.
        delete FOptions;
        delete FMain;
        forms_ = PardexForms();
    }
    // A run that saves a program as prog.txt, ticks modules 3 and 15, moves
    // the window to (20, 30) and ends.
    void RunThatPicksAProgramModulesAndAPlace() {
        // The text is typed and then saved through Save As, so the program has a name and no
        // pending edits, and the close further down has nothing to ask.
        Type("0.End()");
        dialogs_->Files << Path("prog.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        Inner(FMain).m[3]->setChecked(true);
        Inner(FMain).m[15]->setChecked(true);
        // The qualified name picks QWidget's own move. The point is x 20, y 30, so the file later
        // holds Left=20 and Top=30.
        FMain->QWidget::move(20, 30);
        FMain->show();
        QVERIFY(FMain->close());
        DestroyForms(forms_);
    }
    // Sends the text key by key to the editor, so its key handling runs as it does for a user. A
    // line break goes as the Return key, which can also act on an open completion list. The keys
    // go straight to the widget, so the window need not be shown.
    void Type(const QString& text) {
        for (QChar c : text) {
            if (c == '\n')
                QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Return);
            else
                QTest::keyClicks(Inner(FMain).ProgramEdit, QString(c));
        }
    }

private slots:
    // The order matters: the context takes the folder's path and the dialog script, so both must
    // exist first. No window is made yet, which leaves the test free to put files in the folder
    // before it calls Start.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        ctx_ = std::make_unique<PardexContext>(dir_->path(), *dialogs_);
    }
    void cleanup() {
        // Close without writing the end-of-run keys unless a test did.
        CloseWithoutEndOfRun();
        // The windows are gone by now. Context, dialogs and folder follow in the reverse of the
        // order in which init made them.
        ctx_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    // Checks the file and the running widgets against each other: what the first start writes must
    // also be what it starts with.
    void firstStartWritesTheNewFileAndStartsWithItsValues() {
        Start();
        QCOMPARE(ReadAll(Config()), QByteArray(kNewFile));
        QCOMPARE(FMain->windowTitle(), QString("KQ edytor v1.23-  [Nowy]"));
        QCOMPARE(FMain->pos(), QPoint(10, 10));
        for (QCheckBox* box : Inner(FMain).m) QVERIFY(!box->isChecked());
        QVERIFY(Inner(FMain).AutoSaveTimer->isActive());
        // AutoSaveTime=5 in the new file is an index into a list, not a number of minutes; it
        // stands for 1200000 ms, which is twenty minutes.
        QCOMPARE(Inner(FMain).AutoSaveTimer->interval(), 1200000);
        QCOMPARE(Inner(FMain).ProgramEdit->edgeMode(), QsciScintilla::EdgeLine);
        QCOMPARE(Inner(FMain).ProgramEdit->edgeColumn(), 50);
        // The new file says AutoConnect=0. This differs from a file without the key, which reads
        // as on.
        QVERIFY(!FOptions->AutoConnect->isChecked());
        QVERIFY(FOptions->con_rs->isChecked());
        QVERIFY(!FOptions->con_usb->isChecked());
        QCOMPARE(FOptions->con_br->currentText(), QString("9600"));
        QCOMPARE(FOptions->SettingsLoaded, uint8_t(1));
        QVERIFY(FOptions->isHidden());
    }

    void settingsLoadWithoutWritingAndMissingAutoConnectReadsAsOn() {
        // Departs from the form the program writes: section and key in small letters, blanks
        // around values, 7 for a ticked box, and $10, which is hexadecimal and gives column 16.
        // Several keys are left out to show their defaults.
        const QByteArray file =
            "; kept\r\n[options]\r\nlogparameters = 0\r\nAutoSaveTime= 0 \r\nCommentLine=$10\r\nProgKq3=7\r\n"
            "ConUsb=1\r\nConRS=0\r\nConBr=4\r\nTop=33\r\nLeft=44\r\n";
        WriteAll(Config(), file);
        Start();
        // Reading must neither tidy the odd spellings nor add the keys that are not there.
        QCOMPARE(ReadAll(Config()), file);
        QVERIFY(FOptions->AutoConnect->isChecked());
        QVERIFY(!FOptions->LogParam->isChecked());
        QCOMPARE(Inner(FMain).AutoSaveTimer->interval(), 30000);
        QCOMPARE(Inner(FMain).ProgramEdit->edgeColumn(), 16);
        QVERIFY(Inner(FMain).m[3]->isChecked());
        QVERIFY(FOptions->con_usb->isChecked());
        QVERIFY(!FOptions->con_rs->isChecked());
        QCOMPARE(FOptions->con_br->currentIndex(), 4);
        // QPoint takes x first, so Left=44 comes before Top=33, the other way round from the file.
        QCOMPARE(FMain->pos(), QPoint(44, 33));
        QVERIFY(dialogs_->Log.isEmpty());
    }

    void anUnreadableSettingsFileIsReportedAndTheDefaultsApply() {
        // The inner folder is a marker: if it still exists at the end, nothing has removed or
        // replaced what stood in the file's place.
        QVERIFY(QDir().mkpath(Path("config.ini/inside")));  // a folder in the file's place
        Start();
        QCOMPARE(dialogs_->Texts(), QStringList{"Nie można odczytać pliku " + Config()});
        QCOMPARE(dialogs_->Log.first().Caption, QString("RE-Zer"));
        QCOMPARE(FMain->pos(), QPoint(10, 10));
        // These are the defaults of the settings model, not the values of a new file: nothing was
        // written, so AutoConnect is on.
        QVERIFY(FOptions->AutoConnect->isChecked());
        QCOMPARE(Inner(FMain).AutoSaveTimer->interval(), 1200000);
        QCOMPARE(Inner(FMain).ProgramEdit->edgeColumn(), 50);
        QVERIFY(QFileInfo(Path("config.ini/inside")).isDir());
    }

    // A named pipe, a link to an endless device, a huge file or a folder in
    // the settings file's place: a normal start on the defaults after the
    // same box; "Ok" and the end of the run leave the file as it was, and
    // their boxes say why (not what an earlier call left in errno).
    void aSpecialSettingsFileIsReportedAndTheDefaultsApply_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        // Only the oversized file is named as too large; the other kinds share one reason, since
        // none of them is a regular file.
        for (hostile::Kind kind : hostile::kAll)
            QTest::newRow(hostile::Name(kind))
                << static_cast<int>(kind)
                << (kind == hostile::Kind::Oversized ? kLimitReason : QString("To nie jest zwykły plik."));
    }
    void aSpecialSettingsFileIsReportedAndTheDefaultsApply() {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        // One byte past the limit, so the oversized kind is the smallest file that must be
        // refused.
        hostile::Make(static_cast<hostile::Kind>(kind), Config().toStdString(), ini::kMaxFileBytes + 1);
        const QFileInfo before(Config());
        Start();
        QCOMPARE(dialogs_->Texts(), QStringList{"Nie można odczytać pliku " + Config()});
        QCOMPARE(FMain->pos(), QPoint(10, 10));
        QCOMPARE(Inner(FMain).AutoSaveTimer->interval(), 1200000);
        dialogs_->Log.clear();
        const QString box = "Nie można zapisać pliku " + Config() + ".\n" + reason;
        // A stale value planted before the click: a box that took its reason from errno would
        // speak of a file that does not exist and differ from the expected text. It is planted
        // again before the run ends.
        errno = ENOENT;
        FOptions->OkButton->click();
        QCOMPARE(dialogs_->Texts(), QStringList{box});
        dialogs_->Log.clear();
        errno = ENOENT;
        // The end of the run writes to the same file on its own, so it must fail with the same box
        // as the "Ok" button did.
        DestroyForms(forms_);
        QCOMPARE(dialogs_->Texts(), QStringList{box});
        QCOMPARE(QFileInfo(Config()).isSymLink(), before.isSymLink());
        QCOMPARE(QFileInfo(Config()).isFile(), before.isFile());
        QCOMPARE(QFileInfo(Config()).size(), before.size());
    }

    // Saves through a link change the file it names and keep the link: the
    // settings file at the end of the run, a program file on Save.
    void savesWriteThroughLinks() {
        QVERIFY(QDir().mkpath(Path("real")));
        WriteAll(Path("real/config.ini"), kNewFile);
        QVERIFY(QFile::link(Path("real/config.ini"), Config()));
        WriteAll(Path("real/p.txt"), "End(0)\r\n");
        // The settings link holds a full path, this one a relative target, which resolves from the
        // folder the link is in and not from the working folder. Saves have to follow both forms.
        QVERIFY(QFile::link("real/p.txt", Path("p.txt")));
        Start();
        dialogs_->Files << Path("p.txt");
        FMain->Otwrz1Click();
        // After opening, the caret is at the start of the text, so the typed line comes before
        // End(0). It is saved with CR LF, as the opened file has.
        Type("Stop(0)\n");
        QVERIFY(FMain->Zapisz1Click());
        FMain->QWidget::move(70, 80);
        DestroyForms(forms_);
        // The open dialog is the only one logged: neither the program's save nor the settings
        // write asked or reported anything.
        QVERIFY(dialogs_->Log.size() == 1 && dialogs_->Log[0].Kind == "open");
        QVERIFY(QFileInfo(Config()).isSymLink());
        QVERIFY(QFileInfo(Path("p.txt")).isSymLink());
        QCOMPARE(ReadAll(Path("real/p.txt")), QByteArray("Stop(0)\r\nEnd(0)\r\n"));
        QCOMPARE(ini::IniFile(Path("real/config.ini").toStdString()).ReadInteger("Options", "Left", 0), 70);
        // Also shows that no temporary file is left beside the real ones.
        QCOMPARE(QDir(Path("real")).entryList(QDir::Files), (QStringList{"config.ini", "p.txt"}));
    }

    // The indexes 0 to 6 choose an interval and 0 to 100 an edge column. A number outside its
    // range switches that feature off, while a text that is no number, or an empty value, falls
    // back to the default: "abc" gives 1200000 ms and the empty one column 50.
    void outOfRangeSettingsStillOpenTheWindow_data() {
        QTest::addColumn<QByteArray>("saveTime");
        QTest::addColumn<QByteArray>("commentLine");
        QTest::addColumn<int>("interval");  // 0: timer off
        QTest::addColumn<int>("edge");      // -1: no edge line
        QTest::newRow("too large") << QByteArray("7") << QByteArray("101") << 0 << -1;
        QTest::newRow("negative") << QByteArray("-1") << QByteArray("-5") << 0 << -1;
        QTest::newRow("lowest") << QByteArray("0") << QByteArray("0") << 30000 << 0;
        QTest::newRow("highest") << QByteArray("6") << QByteArray("100") << 1800000 << 100;
        QTest::newRow("not numbers") << QByteArray("abc") << QByteArray("") << 1200000 << 50;
    }
    void outOfRangeSettingsStillOpenTheWindow() {
        QFETCH(QByteArray, saveTime);
        QFETCH(QByteArray, commentLine);
        QFETCH(int, interval);
        QFETCH(int, edge);
        WriteAll(Config(), "[Options]\r\nAutoSave=1\r\nAutoSaveTime=" + saveTime + "\r\nCommentLine=" + commentLine +
                               "\r\nAutoConnect=0\r\n");
        Start();
        QCOMPARE(Inner(FMain).AutoSaveTimer->isActive(), interval > 0);
        // With the timer off its interval tells nothing, so it is compared only in the rows where
        // the timer runs.
        if (interval > 0) QCOMPARE(Inner(FMain).AutoSaveTimer->interval(), interval);
        if (edge < 0) {
            QCOMPARE(Inner(FMain).ProgramEdit->edgeMode(), QsciScintilla::EdgeNone);
            // A column outside the list also leaves the combo box without a selection, so both
            // windows agree that there is no edge line.
            QCOMPARE(FOptions->CommentLine->currentIndex(), -1);
        } else {
            QCOMPARE(Inner(FMain).ProgramEdit->edgeMode(), QsciScintilla::EdgeLine);
            QCOMPARE(Inner(FMain).ProgramEdit->edgeColumn(), edge);
        }
    }

    // Uses one context for three starts. The file that does load comes last, because after it the
    // document has a name that would spoil the checks for the two that must not load.
    void autoLoadOpensOnlyARegularFile() {
        WriteAll(Path("prog.txt"), "0.End()\r\n");
        QDir(dir_->path()).mkdir("folder");
        for (const QString& name : {QString("folder"), QString("missing.txt"), QString("prog.txt")}) {
            WriteAll(Config(), "[Options]\r\nAutoConnect=0\r\nAutoLoadFile=" + Path(name).toUtf8() + "\r\n");
            // Calls CreateForms directly after this, since Start would clear the flag and hide the
            // difference: a loaded file sets it to 0, a start without one leaves the 1.
            ctx_->Document.ProgramModified = 1;  // left by an edit before: the loaded text has none
            CreateForms(*ctx_, forms_);
            const bool loaded = name == "prog.txt";
            QCOMPARE(ctx_->Document.FileName, loaded ? Path(name) : QString());
            // The file has CR LF but the editor holds a bare LF.
            QCOMPARE(Inner(FMain).ProgramEdit->text(), loaded ? QString("0.End()\n") : QString());
            QCOMPARE(FMain->windowTitle(), "KQ edytor v1.23-  [" + (loaded ? Path(name) : QString("Nowy")) + "]");
            QCOMPARE(ctx_->Document.ProgramModified, uint8_t(loaded ? 0 : 1));
            // Ends this round without the end-of-run writes, so the next one can build new windows
            // into the same pointers.
            CloseWithoutEndOfRun();
        }
        QVERIFY(dialogs_->Log.isEmpty());
    }

    // The program open at the end of the run comes back at the next start,
    // whatever its name: code page 1250 where that holds the name (the
    // file's bytes as always), else the name's own bytes; a name that
    // reading would trim goes in quotes.
    void theLastProgramComesBackWhateverItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");  // "cp1250", "bytes" or "quoted"
        QTest::newRow("Polish letters") << "żółw.txt"
                                        << "cp1250";
        QTest::newRow("letter cp1250 lacks") << "peña.txt"
                                             << "bytes";
        QTest::newRow("Cyrillic folder") << "Программы/prog.txt"
                                         << "bytes";
        QTest::newRow("trailing blank") << "prog.txt "
                                        << "quoted";
        QTest::newRow("trailing tab") << "prog.txt\t"
                                      << "quoted";
    }
    void theLastProgramComesBackWhateverItsName() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        // Makes the folder in front of the name where a row has one, as in "Программы/prog.txt";
        // for the others it exists already.
        QVERIFY(QDir().mkpath(QFileInfo(Path(name)).path()));
        WriteAll(Path(name), "0.End()\r\n");
        WriteAll(Path("prog.txt"), "1.Stop()\r\n");  // what a trimmed name would open
        Start();
        dialogs_->Files << Path(name);
        FMain->Otwrz1Click();
        QCOMPARE(ctx_->Document.FileName, Path(name));
        dialogs_->Log.clear();
        DestroyForms(forms_);
        QVERIFY(dialogs_->Log.isEmpty());
        // Builds the stored form from the UTF-8 name. For "żółw.txt" the bytes become code page
        // 1250, for "peña.txt" they stay as they are, and for "prog.txt " they get quotes around
        // them so that the blank survives reading.
        QByteArray value = Path(name).toUtf8();
        if (stored == "cp1250") value = QByteArray::fromStdString(cp1250::FromUtf8(value.toStdString()));
        if (stored == "quoted") value = '"' + value + '"';
        // The line breaks on both sides pin the whole line: a value cut short or with something
        // added would not match.
        QVERIFY(ReadAll(Config()).contains("\r\nAutoLoadFile=" + value + "\r\n"));

        Start();
        QCOMPARE(ctx_->Document.FileName, Path(name));
        // The windows are new, so this text comes from reading the file again. Had the name lost
        // its blank or tab, the text would be that of the other file, "1.Stop()".
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("0.End()\n"));
        QCOMPARE(FMain->windowTitle(), "KQ edytor v1.23-  [" + Path(name) + "]");
        QVERIFY(dialogs_->Log.isEmpty());
    }

    // A name with a line break cannot stand in the file: the name stored
    // before stays, and the rest of the end of the run is written.
    void aProgramNameWithALineBreakIsNotStored() {
        Start();
        const QByteArray before = ReadAll(Config());
        WriteAll(Path("a\nb.txt"), "0.End()\r\n");
        dialogs_->Files << Path("a\nb.txt");
        FMain->Otwrz1Click();
        QCOMPARE(ctx_->Document.FileName, Path("a\nb.txt"));
        Inner(FMain).m[3]->setChecked(true);
        FMain->QWidget::move(20, 30);
        // Drops the entry of the open dialog, so that an empty log afterwards means the end of the
        // run showed no box.
        dialogs_->Log.clear();
        DestroyForms(forms_);
        QVERIFY(dialogs_->Log.isEmpty());
        QCOMPARE(ReadAll(Config()), QByteArray(before).replace("\nProgKq3=0", "\nProgKq3=1") + "Top=30\r\nLeft=20\r\n");
    }

    void modifiedFlagFollowsEditsOnly() {
        Start();
        // Filling the editor from code is not an edit and must leave the flag at 0; only the
        // typing below sets it.
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, "0.Stop()");
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
        Inner(FMain).ProgramEdit->setFocus();
        // "0.Stop()" has eight characters, so this is the end of the line.
        Inner(FMain).ProgramEdit->setCursorPosition(0, 8);
        Type("\n1");
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));

        // The flag is cleared by hand before undo, before redo and before the Backspace, so each
        // of them has to set it by itself.
        ctx_->Document.ProgramModified = 0;
        FMain->Cofnij1Click();
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        ctx_->Document.ProgramModified = 0;
        FMain->Ponw1Click();
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        ctx_->Document.ProgramModified = 0;
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Backspace);
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));

        // Loading a file is no edit, and there is nothing to undo after it.
        WriteAll(Path("a.txt"), "0.End()");
        ctx_->Document.ProgramModified = 0;
        dialogs_->Files << Path("a.txt");
        FMain->Otwrz1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("0.End()"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
        // Loading empties the undo history. Otherwise this undo would bring back the text from
        // before the file was opened and mark the document as edited.
        FMain->Cofnij1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("0.End()"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));

        // New clears the text; it has no edits.
        FMain->Nowy1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString());
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
    }

    // What stands before the dot decides: a word or nothing opens the list, a digit makes it a
    // decimal point, and after % the rest of the line is a comment.
    void aDotOpensTheListOnlyWhereACommandMayFollow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("list");
        QTest::newRow("after a word") << "x." << true;
        QTest::newRow("at the line start") << "." << true;
        QTest::newRow("decimal point") << "SetVmax(1, 2." << false;
        QTest::newRow("comment line") << "% koniec programu." << false;
        QTest::newRow("trailing comment") << "End(0) % i to wszystko." << false;
    }
    void aDotOpensTheListOnlyWhereACommandMayFollow() {
        QFETCH(QString, typed);
        QFETCH(bool, list);
        Start();
        Inner(FMain).ProgramEdit->setFocus();
        Type(typed);
        QCOMPARE(Inner(FMain).ProgramEdit->isListActive(), list);
        // Enter without a move in the list ends the line.
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Return);
        // The same text is expected whether the list was open or not: Enter must close an
        // untouched list and still break the line, without inserting a command.
        QCOMPARE(Inner(FMain).ProgramEdit->text(), typed + "\n");
        QVERIFY(!Inner(FMain).ProgramEdit->isListActive());
    }

    void completionListInsertsTheChosenCommand() {
        Start();
        FMain->show();
        Inner(FMain).ProgramEdit->setFocus();
        // After a move in the list Enter takes the item.
        Type("x.");
        // This one move is what turns Enter from a line break into a choice; the test above
        // presses Enter in the same list without it. The "x." already typed stays in front of the
        // command.
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Down);
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Return);
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("x.SetVmin()"));
        // So after typing that narrows it.
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, QString());
        // The small letters "sto" find Stop(), so case is ignored, and the typed letters are
        // replaced by the command's own spelling.
        Type("y.sto");
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Return);
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("y.Stop()"));

        // Ctrl+Space completes the word before the caret.
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, "1 wait");
        // The typing above has set the flag. Cleared here, the 1 checked below can only come from
        // completing the word.
        ctx_->Document.ProgramModified = 0;
        // Column 6 is just after "1 wait". The word before the caret is replaced, and the "1 " in
        // front of it stays.
        Inner(FMain).ProgramEdit->setCursorPosition(0, 6);
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(Inner(FMain).ProgramEdit->isListActive());
        Type("i");
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Return);
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("1 WaitInput()"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        // Pins the length of the list, so adding or removing a command needs a new number here.
        QCOMPARE(CompletionItems().size(), 36);
        // Its list takes Enter at once.
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, QString());
        // With no word before the caret the list opens on its first entry. Unlike the list a dot
        // opens, it gives that entry on Enter without any move.
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyClick(Inner(FMain).ProgramEdit, Qt::Key_Return);
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("CfgDriver()"));
    }

    void undoGoesBackALineOrAPauseAtATime() {
        Start();
        int64_t now = 0;
        // Replaces the editor's clock with a variable, so pauses are exact and the test never has
        // to wait for real time.
        Inner(FMain).EditClock = [&now] { return now; };
        Inner(FMain).ProgramEdit->setFocus();
        Type("abc\ndef");
        now += 500;
        Type("g");  // a short pause: the same step
        // A pause of exactly this length already starts a new step. The steps are then "abc" with
        // its line break, "defg" and "hi", which is why three undos empty the text and one redo
        // brings back the first line.
        now += TFMainTestAccess::kUndoPauseMs;
        Type("hi");
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("abc\ndefghi"));
        FMain->Cofnij1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("abc\ndefg"));
        FMain->Cofnij1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("abc\n"));
        FMain->Cofnij1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString());
        FMain->Ponw1Click();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("abc\n"));
    }

    void keyboardFocusIsInTheEditor() {
        WriteAll(Path("p.txt"), "End(0)");
        Start();
        FMain->show();
        // Without an active window QApplication has no focus widget, so the test has to wait for
        // the window before it asks.
        QVERIFY(QTest::qWaitForWindowActive(FMain));
        QCOMPARE(QApplication::focusWidget(), Inner(FMain).ProgramEdit);
        // A tool button clicked leaves it there.
        QTest::mouseClick(Inner(FMain).SpeedButton12, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Inner(FMain).ProgramEdit);
        // New and Open give it back to the editor.
        Inner(FMain).ErrorEdit->setFocus();
        FMain->Nowy1Click();
        QCOMPARE(QApplication::focusWidget(), Inner(FMain).ProgramEdit);
        Inner(FMain).ErrorEdit->setFocus();
        dialogs_->Files << Path("p.txt");
        FMain->Otwrz1Click();
        QCOMPARE(QApplication::focusWidget(), Inner(FMain).ProgramEdit);
    }

    // The three rows use one kind of line break each. They also cover bytes above 127, a blank
    // line, a last line without a break, a doubled CR and a tab.
    void programFilesRoundTripByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("; \xB9\xE6\xEA\xB3\r\n0.SetVmax(1, 2.5)\r\n\r\n0.End()\r\n");
        QTest::newRow("LF") << QByteArray("#a=1\n0.WaitTime(1, a)\n\x8C\x9F");
        QTest::newRow("CR") << QByteArray("x\r\r\ty\r");
    }
    void programFilesRoundTripByteForByte() {
        QFETCH(QByteArray, bytes);
        Start();
        WriteAll(Path("p.txt"), bytes);
        dialogs_->Files << Path("p.txt");
        FMain->Otwrz1Click();
        QCOMPARE(FMain->PanelText(0), QString("Program został otwarty"));
        // The editor's text holds no CR, so the kind of line break has to be remembered apart from
        // the text for a save to bring it back.
        QVERIFY(!Inner(FMain).ProgramEdit->text().contains('\r'));
        // The bytes B9 E6 EA B3 are read as code page 1250 and become "ąćęł".
        if (bytes.startsWith(";")) QVERIFY(Inner(FMain).ProgramEdit->text().startsWith(QString("; ąćęł")));
        // Puts other bytes in the file, so equality after the save proves a real write and not
        // just an untouched original.
        WriteAll(Path("p.txt"), "changed");
        ctx_->Document.ProgramModified = 1;
        QVERIFY(FMain->Zapisz1Click());
        QCOMPARE(ReadAll(Path("p.txt")), bytes);
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
        // Save reports "zostal" and Save As "został"; both are compared as the program spells
        // them.
        QCOMPARE(FMain->PanelText(0), QString("Program zostal zapisany"));
    }

    // Runs New and Open through the same steps, since both first offer to save and share the
    // question with its caption "Nowy plik".
    void newAndOpenStopWhenTheRequestedSaveDidNotHappen() {
        Start();
        Type("0.End()");
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        for (auto command : {&TFMain::Nowy1Click, &TFMain::Otwrz1Click}) {
            dialogs_->Log.clear();
            // The document has no name, so a save needs the file dialog, and with no file queued
            // that dialog ends as cancelled.
            dialogs_->Buttons << QMessageBox::Yes;  // save first; the dialog is then cancelled
            (FMain->*command)();
            // The question, the save dialog and the warning, in that order. A fourth entry would
            // mean that Open went on to its own dialog although the save did not happen.
            QCOMPARE(dialogs_->Log.size(), 3);
            QCOMPARE(dialogs_->Log[0].Text, QString("Czy chcesz zapisać bieżący program?"));
            QCOMPARE(dialogs_->Log[0].Caption, QString("Nowy plik"));
            QCOMPARE(dialogs_->Log[1].Kind, QString("save"));
            QCOMPARE(dialogs_->Log[2].Text, QString("Nie można zapisać pliku"));
            QCOMPARE(dialogs_->Log[2].Caption, QString("Zapisz plik"));
            QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("0.End()"));
            QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        }
        // No: the command goes on, and the new text has no edits.
        dialogs_->Log.clear();
        dialogs_->Buttons << QMessageBox::No;
        FMain->Nowy1Click();
        QCOMPARE(dialogs_->Log.size(), 1);
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString());
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
        // An edited but empty text asks nothing; a cancelled open warns.
        dialogs_->Log.clear();
        // Line breaks alone do count as an edit, yet such a text has nothing worth saving, so the
        // first entry in the log is the open dialog itself.
        Type("\n\n");
        FMain->Otwrz1Click();
        QCOMPARE(dialogs_->Log.size(), 2);
        QCOMPARE(dialogs_->Log[0].Kind, QString("open"));
        QCOMPARE(dialogs_->Log[1].Text, QString("Nie można otworzyć pliku"));
        QCOMPARE(dialogs_->Log[1].Caption, QString("Otwórz plik"));
        QVERIFY(!dialogs_->Log[1].Owned);

        // A file that cannot be read: the error box, and nothing changes.
        Type("0.End()");
        // The length is given because the text holds a zero byte, at which a plain literal would
        // end: 7 characters, the zero and "tail" make 12.
        WriteAll(Path("zero.txt"), QByteArray("0.End()\0tail", 12));
        for (const QString& bad : {dir_->path(), Path("missing.txt"), Path("zero.txt")}) {
            dialogs_->Log.clear();
            dialogs_->Buttons << QMessageBox::No;
            dialogs_->Files << bad;
            FMain->Otwrz1Click();
            // The save question answered with No, the open dialog and the error box.
            QCOMPARE(dialogs_->Log.size(), 3);
            QCOMPARE(dialogs_->Log[2].Icon, QMessageBox::Critical);
            // The two line breaks typed earlier are still in front: a failed open keeps the whole
            // text.
            QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("\n\n0.End()"));
            QCOMPARE(ctx_->Document.FileName, QString());
        }
    }

    // What is no program file is refused with the read error box before
    // anything is read; the text and its name stay.
    void aSpecialProgramFileIsRefusedAndNothingChanges_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");  // %1: the file
        const QString special = "Nie można otworzyć pliku %1.\nTo nie jest zwykły plik.";
        const QString large = "Nie można odczytać pliku %1.\nPlik jest większy niż 16 MB.";
        // clang-format off
        QTest::newRow("fifo")              << int(hostile::Kind::Fifo)          << special;
        QTest::newRow("link to /dev/zero") << int(hostile::Kind::LinkToDevZero) << special;
        QTest::newRow("folder")            << int(hostile::Kind::Folder)        << special;
        QTest::newRow("oversized")         << int(hostile::Kind::Oversized)     << large;
        // clang-format on
    }
    void aSpecialProgramFileIsRefusedAndNothingChanges() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Start();
        Type("0.End()");
        // The size matters only to the oversized kind: one byte past the limit for a program's
        // text.
        hostile::Make(static_cast<hostile::Kind>(kind), Path("bad.txt").toStdString(), kMaxProgramTextBytes + 1);
        // Answers the save question, which comes first because the typed text is an edit.
        dialogs_->Buttons << QMessageBox::No;
        dialogs_->Files << Path("bad.txt");
        FMain->Otwrz1Click();
        QCOMPARE(dialogs_->Log.size(), 3);
        QCOMPARE(dialogs_->Log[2].Icon, QMessageBox::Critical);
        QCOMPARE(dialogs_->Log[2].Text, text.arg(Path("bad.txt")));
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("0.End()"));
        QCOMPARE(ctx_->Document.FileName, QString());
        // The typed text is still unsaved after the refusal, so the flag must stay for a later
        // close to ask about it.
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
    }

    void saveAsAsksBeforeReplacingAndFailedSavesChangeNothing() {
        Start();
        Type("0.End()");
        WriteAll(Path("old.txt"), "old");
        dialogs_->Files << Path("old.txt");
        dialogs_->Buttons << QMessageBox::No;
        QVERIFY(!FMain->Zapiszjako1Click());
        QCOMPARE(ReadAll(Path("old.txt")), QByteArray("old"));
        // The file dialog and the overwrite question; after No there is neither an error box nor a
        // write.
        QCOMPARE(dialogs_->Log.size(), 2);
        QCOMPARE(dialogs_->Log[1].Text,
                 QString("Plik o podanej nazwie juz istnieje.\nCzy chcesz zastąpić istniejący plik?"));
        QCOMPARE(FMain->windowTitle(), QString("KQ edytor v1.23-  [Nowy]"));

        // A file that cannot be written: an error box; name, flag and caption stay.
        dialogs_->Log.clear();
        // No file of that name exists, so no overwrite question comes: the log holds the file
        // dialog and the error box only.
        dialogs_->Files << Path("no-such-folder/new.txt");
        QVERIFY(!FMain->Zapiszjako1Click());
        QCOMPARE(dialogs_->Log.size(), 2);
        QCOMPARE(dialogs_->Log[1].Icon, QMessageBox::Critical);
        QCOMPARE(ctx_->Document.FileName, QString());
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        QCOMPARE(FMain->windowTitle(), QString("KQ edytor v1.23-  [Nowy]"));

        // A named pipe in the file's place stays and the box says why.
        QCOMPARE(::mkfifo(QFile::encodeName(Path("pipe.txt")).constData(), 0600), 0);
        dialogs_->Log.clear();
        dialogs_->Files << Path("pipe.txt");
        // The pipe exists under that name, so the overwrite question comes first and needs a Yes
        // to get as far as the write.
        dialogs_->Buttons << QMessageBox::Yes;
        QVERIFY(!FMain->Zapiszjako1Click());
        QCOMPARE(dialogs_->Log.last().Text,
                 "Nie można zapisać pliku " + Path("pipe.txt") + ".\nTo nie jest zwykły plik.");
        struct stat pipe {};
        // Looks at the file itself: a save that renamed a new file over the name would leave a
        // regular file here.
        QVERIFY(::stat(QFile::encodeName(Path("pipe.txt")).constData(), &pipe) == 0 && S_ISFIFO(pipe.st_mode));
        QCOMPARE(ctx_->Document.FileName, QString());

        dialogs_->Files << Path("old.txt");
        dialogs_->Buttons << QMessageBox::Yes;
        QVERIFY(FMain->Zapiszjako1Click());
        QCOMPARE(ReadAll(Path("old.txt")), QByteArray("0.End()"));
        QCOMPARE(FMain->windowTitle(), "KQ edytor v1.23-  [" + Path("old.txt") + "]");
        QCOMPARE(FMain->PanelText(0), QString("Program został zapisany"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
    }

    // Tries Save and auto-save on a full disk, then Save once more with room, to show that a
    // failure costs neither the old file nor the edit.
    void aSaveWithoutRoomOnTheDiskKeepsTheOldFile() {
        Start();
        WriteAll(Path("p.txt"), "End(0)\r\n");
        dialogs_->Files << Path("p.txt");
        FMain->Otwrz1Click();
        Type("Stop(0)\n");
        const QString caption = FMain->windowTitle();
        dialogs_->Log.clear();
        {
            // Lives only for the two saves. The limit covers the whole process, so any other file
            // the test wrote meanwhile would fail too.
            NoRoomOnDisk full;
            QVERIFY(!FMain->Zapisz1Click());
            // The first save failed and left the flag set, so this tick tries again and brings the
            // second box.
            FMain->AutoSaveTimerTimer();
        }
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("End(0)\r\n"));
        QCOMPARE(dialogs_->Log.size(), 2);  // one error box for each save
        for (const auto& box : dialogs_->Log) {
            QCOMPARE(box.Icon, QMessageBox::Critical);
            QVERIFY(box.Text.startsWith("Nie można zapisać pliku " + Path("p.txt")));
        }
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        QCOMPARE(FMain->windowTitle(), caption);
        QVERIFY(FMain->PanelText(0) != "Program zostal zapisany");
        // The failed saves must leave no temporary file behind.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), (QStringList{"config.ini", "p.txt"}));
        // With room again the same save goes through.
        QVERIFY(FMain->Zapisz1Click());
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("Stop(0)\r\nEnd(0)\r\n"));
    }

    // A save that fails after one that succeeded: the error box, and the
    // status bar no longer says the program was saved (Save and Save As).
    void aFailedSaveDoesNotLeaveSavedInTheStatusBar() {
        Start();
        Type("0.End()");
        dialogs_->Files << Path("p.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        QVERIFY(QFile::remove(Path("p.txt")));
        // A folder under the program's name makes the next save fail whoever runs the test, which
        // file permissions would not do for a superuser.
        QVERIFY(QDir().mkpath(Path("p.txt/inside")));  // a folder in the file's place
        Type("x");

        dialogs_->Log.clear();
        // Makes sure the status bar really says "saved" at this point; without that the later
        // check would prove little.
        QVERIFY(FMain->PanelText(0) == "Program został zapisany");
        QVERIFY(!FMain->Zapisz1Click());
        QCOMPARE(dialogs_->Log.size(), 1);
        QCOMPARE(dialogs_->Log[0].Icon, QMessageBox::Critical);
        QCOMPARE(FMain->PanelText(0), QString("Program nie został zapisany"));

        dialogs_->Files << Path("q.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        QCOMPARE(FMain->PanelText(0), QString("Program został zapisany"));
        Type("y");
        dialogs_->Log.clear();
        dialogs_->Files << Path("p.txt");
        // The folder counts as an existing file of that name, so the log holds the file dialog,
        // the overwrite question and the error box.
        dialogs_->Buttons << QMessageBox::Yes;  // replace the "file"
        QVERIFY(!FMain->Zapiszjako1Click());
        QCOMPARE(dialogs_->Log.size(), 3);
        QCOMPARE(dialogs_->Log[2].Icon, QMessageBox::Critical);
        QCOMPARE(FMain->PanelText(0), QString("Program nie został zapisany"));
        // The name in the caption is that of the last save that worked, not of the one just tried.
        QCOMPARE(FMain->windowTitle(), "KQ edytor v1.23-  [" + Path("q.txt") + "]");
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        QVERIFY(QFileInfo(Path("p.txt/inside")).isDir());
    }

    // Characters the file cannot hold are written as "?" only when the user
    // agrees: "No" writes nothing and changes nothing; "Yes" writes them as
    // "?" and the editor then shows what the file holds.
    void aSaveAsksBeforeWritingQuestionMarksForCharactersTheFileCannotHold() {
        Start();
        WriteAll(Path("p.txt"), "0.End()\r\n");
        dialogs_->Files << Path("p.txt");
        FMain->Otwrz1Click();
        QsciScintilla* edit = Inner(FMain).ProgramEdit;
        const QString caption = FMain->windowTitle();
        // A pasted comment: a decomposed letter, an arrow, a superscript.
        const QString text = QString("; a\u0328 \u2192 b\n0.End() ; mm/s\u00B2");
        // Replacing the selection is an edit that can be undone and sets the flag, which filling
        // the editor from code would not do.
        edit->selectAll();
        edit->replaceSelectedText(text);
        edit->setCursorPosition(0, 8);  // after "b"
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));

        dialogs_->Log.clear();
        dialogs_->Buttons << QMessageBox::No;
        QVERIFY(!FMain->Zapisz1Click());
        QCOMPARE(dialogs_->Log.size(), 1);
        QCOMPARE(dialogs_->Log[0].Caption, QString("Zapisz plik"));
        QCOMPARE(dialogs_->Log[0].Icon, QMessageBox::Question);
        // The message names the first character that does not fit and its line, counted from 1.
        // The count is 2, for the arrow and the superscript: the "a" with its combining mark is no
        // part of it, because together they form "ą", which the code page has.
        QCOMPARE(dialogs_->Log[0].Text,
                 QString("Znaku „→” (U+2192) w wierszu 1 nie można zapisać w stronie kodowej 1250 pliku programu.\n"
                         "Takich znaków w programie: 2.\n"
                         "Czy zapisać program, wstawiając „?” w miejsce każdego z nich?"));
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End()\r\n"));
        QCOMPARE(edit->text(), text);
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        QCOMPARE(ctx_->Document.FileName, Path("p.txt"));
        QCOMPARE(FMain->windowTitle(), caption);
        QCOMPARE(FMain->PanelText(0), QString("Program nie został zapisany"));

        dialogs_->Log.clear();
        dialogs_->Buttons << QMessageBox::Yes;
        QVERIFY(FMain->Zapisz1Click());
        QCOMPARE(dialogs_->Log.size(), 1);
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("; \xB9 ? b\r\n0.End() ; mm/s?"));
        // The editor now shows what a fresh load of the file would: the composed letter and both
        // question marks.
        QCOMPARE(edit->text(), QString("; ą ? b\n0.End() ; mm/s?"));
        int line = -1, index = -1;
        edit->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        // The "a" and its mark were two characters and are now the single "ą", so the same place
        // in the line moved from 8 to 7.
        QCOMPARE(index, 7);  // still after "b"
        // Rewriting the editor's text as part of the save must not count as an edit.
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
        QCOMPARE(FMain->PanelText(0), QString("Program zostal zapisany"));
        // Undo brings the characters back, as an edit.
        edit->undo();
        QCOMPARE(edit->text(), text);
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));

        // A decomposed letter the code page holds is saved as that letter
        // without a question.
        edit->selectAll();
        // "z" with a dot and "o" with an acute accent compose to "ż" and "ó", so the word "żółw"
        // fits and is written as BF F3 B3 and "w".
        edit->replaceSelectedText(QString("; z\u0307o\u0301\u0142w"));
        dialogs_->Log.clear();
        QVERIFY(FMain->Zapisz1Click());
        QVERIFY(dialogs_->Log.isEmpty());
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("; \xBF\xF3\xB3w"));
    }

    // Save As asks after the file is chosen and after the overwrite question;
    // "No" keeps the old file, the name and the caption.
    void saveAsAsksAboutCharactersTheFileCannotHoldLast() {
        Start();
        Type("0.End()");
        Inner(FMain).ProgramEdit->insert(QString("; \u041A\u0443"));  // Cyrillic
        WriteAll(Path("old.txt"), "old");
        dialogs_->Files << Path("old.txt");
        // Answers are used in the order of the questions: Yes replaces old.txt, No refuses the
        // question marks.
        dialogs_->Buttons << QMessageBox::Yes << QMessageBox::No;
        QVERIFY(!FMain->Zapiszjako1Click());
        QCOMPARE(dialogs_->Log.size(), 3);
        QCOMPARE(dialogs_->Log[0].Kind, QString("save"));
        QVERIFY(dialogs_->Log[1].Text.startsWith("Plik o podanej nazwie juz istnieje."));
        QVERIFY(dialogs_->Log[2].Text.startsWith(QString("Znaku „К” (U+041A) w wierszu 1 ")));
        // Agreeing to replace the file must not touch it yet, as the later question can still stop
        // the save.
        QCOMPARE(ReadAll(Path("old.txt")), QByteArray("old"));
        QCOMPARE(ctx_->Document.FileName, QString());
        QCOMPARE(FMain->windowTitle(), QString("KQ edytor v1.23-  [Nowy]"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));

        dialogs_->Log.clear();
        dialogs_->Files << Path("new.txt");
        // A new name brings no overwrite question, so this single Yes goes to the question about
        // the characters.
        dialogs_->Buttons << QMessageBox::Yes;
        QVERIFY(FMain->Zapiszjako1Click());
        QCOMPARE(dialogs_->Log.size(), 2);
        QCOMPARE(ReadAll(Path("new.txt")), QByteArray("0.End(); ??"));
        // Each of the two Cyrillic letters became one "?", in the editor as in the file.
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("0.End(); ??"));
        QCOMPARE(ctx_->Document.FileName, Path("new.txt"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
    }

    // Auto-save asks nothing: such a text stays unsaved and the status bar
    // says why.
    void autoSaveLeavesATextTheFileCannotHoldAndSaysWhy() {
        Start();
        Type("0.End()");
        dialogs_->Files << Path("p.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        // The break puts the character on the second line, which the status bar has to name.
        Type("\n; ");
        Inner(FMain).ProgramEdit->insert(QString("\u2264"));
        dialogs_->Log.clear();
        FMain->AutoSaveTimerTimer();
        QVERIFY(dialogs_->Log.isEmpty());
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End()"));
        // The edit stays pending, so a later Save can still ask what to do with the character.
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
        QCOMPARE(FMain->PanelText(0), QString("Bez autozapisu: znak spoza CP1250 (wiersz 2)"));
        const auto* panel = FMain->findChild<QLabel*>("StatusPanel0");
        QVERIFY(panel != nullptr);
        // Measured with the panel's own font against the room inside it: a wider text would be cut
        // off in the status bar.
        QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                 qPrintable(QString("%1 px").arg(panel->fontMetrics().horizontalAdvance(panel->text()))));
    }

    // New, Open and closing the window ask to save an edited program; when
    // that save is refused at the question about the characters, they stop.
    void newOpenAndCloseStopWhenTheQuestionMarksAreRefused() {
        Start();
        Type("0.End()");
        dialogs_->Files << Path("p.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        Inner(FMain).ProgramEdit->insert(QString("; \u2192"));
        const QString text = Inner(FMain).ProgramEdit->text();
        // Shown so that the refused close further down can be seen to leave the window visible.
        FMain->show();
        for (auto command : {&TFMain::Nowy1Click, &TFMain::Otwrz1Click}) {
            dialogs_->Log.clear();
            // Yes to saving the program, No to writing the question marks.
            dialogs_->Buttons << QMessageBox::Yes << QMessageBox::No;
            (FMain->*command)();
            // Two questions and nothing more: a refusal is the user's own choice, so no warning
            // follows, and Open does not get to its file dialog.
            QCOMPARE(dialogs_->Log.size(), 2);
            QVERIFY(dialogs_->Log[1].Text.startsWith(QString("Znaku „→” (U+2192)")));
            QCOMPARE(Inner(FMain).ProgramEdit->text(), text);
            QCOMPARE(ctx_->Document.FileName, Path("p.txt"));
            QCOMPARE(ctx_->Document.ProgramModified, uint8_t(1));
            QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End()"));
        }
        dialogs_->Log.clear();
        dialogs_->Buttons << QMessageBox::Yes << QMessageBox::No;
        QVERIFY(!FMain->close());
        QVERIFY(FMain->isVisible());
        QCOMPARE(dialogs_->Log.size(), 2);
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End()"));

        // "Yes" to both: saved with "?", then the new program.
        dialogs_->Log.clear();
        dialogs_->Buttons << QMessageBox::Yes << QMessageBox::Yes;
        FMain->Nowy1Click();
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End(); ?"));
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString());
        QCOMPARE(ctx_->Document.FileName, QString());
        // Open and closing go on likewise once the save is agreed to.
        Inner(FMain).ProgramEdit->insert(QString("\u2192"));
        // Two names for two dialogs: the untitled text is saved as q.txt first, then p.txt is
        // opened.
        dialogs_->Files << Path("q.txt") << Path("p.txt");
        dialogs_->Buttons << QMessageBox::Yes << QMessageBox::Yes;
        FMain->Otwrz1Click();
        QCOMPARE(ReadAll(Path("q.txt")), QByteArray("?"));
        QCOMPARE(ctx_->Document.FileName, Path("p.txt"));
        // After opening, the caret is at the start of the text, so the new character comes first
        // and the file ends up as "?0.End(); ?".
        Inner(FMain).ProgramEdit->insert(QString("\u2192"));
        dialogs_->Buttons << QMessageBox::Yes << QMessageBox::Yes;
        QVERIFY(FMain->close());
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("?0.End(); ?"));
    }

    void anOpenedOrNewProgramIsNotSavedUntilEdited() {
        Start();
        Type("x");
        dialogs_->Buttons << QMessageBox::No;
        FMain->Nowy1Click();
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));

        // A file whose line breaks a save would change.
        const QByteArray mixed("End(0)\r\nStop(1)\nEnd(1)");
        WriteAll(Path("p.txt"), mixed);
        // Sets the flag before the open, so that the 0 afterwards is the work of loading the file.
        Type("y");
        dialogs_->Buttons << QMessageBox::No;
        dialogs_->Files << Path("p.txt");
        FMain->Otwrz1Click();
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));
        FMain->AutoSaveTimerTimer();
        QCOMPARE(ReadAll(Path("p.txt")), mixed);
        // Closing asks nothing about an untouched file.
        dialogs_->Log.clear();
        FMain->show();
        QVERIFY(FMain->close());
        QVERIFY(dialogs_->Log.isEmpty());
    }

    void autoSaveWritesOnlyAnEditedTitledProgramAndNeverReenters() {
        Start();
        Type("0.End()");
        FMain->AutoSaveTimerTimer();  // untitled: no dialog
        QVERIFY(dialogs_->Log.isEmpty());

        dialogs_->Files << Path("p.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        // A marker written behind the program's back: while it stays, auto-save has not touched
        // the file.
        WriteAll(Path("p.txt"), "outside");
        FMain->AutoSaveTimerTimer();  // not edited since: the file stays
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("outside"));

        Type("x");
        FMain->AutoSaveTimerTimer();
        // After an edit auto-save writes the whole text again, so the marker is gone.
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End()x"));
        QCOMPARE(ctx_->Document.ProgramModified, uint8_t(0));

        // A tick while the save dialog is open does nothing.
        Type("y");
        dialogs_->Log.clear();
        // Runs the timer's handler while the dialog is up. The program still bears the old name
        // and has an unsaved "y" then, so a tick that went through would put "0.End()xy" into
        // p.txt.
        dialogs_->OnShow = [this](const ScriptedDialogs::Shown&) { FMain->AutoSaveTimerTimer(); };
        dialogs_->Files << Path("q.txt");
        QVERIFY(FMain->Zapiszjako1Click());
        QCOMPARE(dialogs_->Log.size(), 1);
        QCOMPARE(ReadAll(Path("p.txt")), QByteArray("0.End()x"));
        QCOMPARE(ReadAll(Path("q.txt")), QByteArray("0.End()xy"));
    }

    void compileRunsAfterACancelledSaveAndRefillsThePreviews() {
        Start();
        Type("0.End()");
        // Leftovers planted in the compiled records, two preview pages and the progress bar: all
        // of them must be gone after the compile, although the save before it is cancelled.
        FMain->comp()->Records[3][5][0] = 9;
        Inner(FMain).FillEditor(Inner(FMain).kqedit[3], "old preview");
        Inner(FMain).FillEditor(Inner(FMain).const_val, "old constants");
        FMain->ProgressBar->setValue(50);
        FMain->Kompiluj1Click();
        // The program has no name, so the save before compiling opens a dialog that ends as
        // cancelled. Compiling goes on after the warning.
        QCOMPARE(dialogs_->Texts().last(), QString("Nie można zapisać pliku"));
        QCOMPARE(FMain->PanelText(0), QString("Kompilacja programu..."));
        QCOMPARE(FMain->comp()->Records[3][5][0], uint8_t(0));
        QCOMPARE(Inner(FMain).kqedit[3]->text(), QString());
        QCOMPARE(Inner(FMain).const_val->text(), QString());
        QCOMPARE(FMain->ProgressBar->value(), 0);

        // Without the save option nothing is asked.
        dialogs_->Log.clear();
        FOptions->SaveCompilation->setChecked(false);
        FMain->Kompiluj1Click();
        QVERIFY(dialogs_->Log.isEmpty());
    }

    // Makes one row for each .kqp file in the cases folder, so a new case needs only two files of
    // the same name: the program as .txt and its expected output as .kqp.
    void compileWritesTheCompiledProgramOfEachCase_data() {
        QTest::addColumn<QString>("name");
        const QDir cases(PARDEX_CASES_DIR);
        for (const QString& kqp : cases.entryList({"*.kqp"}, QDir::Files, QDir::Name)) {
            const QString name = QFileInfo(kqp).completeBaseName();
            QTest::newRow(name.toUtf8().constData()) << name;
        }
    }
    void compileWritesTheCompiledProgramOfEachCase() {
        QFETCH(QString, name);
        const QDir cases(PARDEX_CASES_DIR);
        // Works on a copy, because the compile saves the program first and must not write into the
        // cases folder.
        QVERIFY(QFile::copy(cases.filePath(name + ".txt"), Path("case.txt")));
        Start();
        dialogs_->Files << Path("case.txt");
        FMain->Otwrz1Click();
        FMain->Kompiluj1Click();  // saves first (the options' default), unchanged
        // Saving an unedited program must give back its bytes; otherwise the expected output would
        // belong to another text.
        QCOMPARE(ReadAll(Path("case.txt")), ReadAll(cases.filePath(name + ".txt")));
        QCOMPARE(ReadAll(Path("build/program_data.kqp")), ReadAll(cases.filePath(name + ".kqp")));
        QVERIFY(Inner(FMain).ErrorEdit->toPlainText().startsWith("Kompilacja rozpoczęta: "));
        QCOMPARE(FMain->comp()->ErrorCount, 0u);
        QVERIFY(dialogs_->Log.size() == 1);  // the open dialog only
    }

    void compileWithErrorsStillFillsThePreviewsAndLists() {
        Start();
        FOptions->SaveCompilation->setChecked(false);
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, "#A=5\nSetVmax(2, A)\nNoSuchCommand(2)\nEnd(3)\n");
        FMain->Kompiluj1Click();
        QVERIFY(FMain->comp()->ErrorCount > 0);
        QVERIFY(Inner(FMain).ErrorEdit->toPlainText().contains("[Błąd - linia: 3][68]"));
        // The first argument picks the preview page, here 2, and the constant A is shown by its
        // value, 5,000 with a decimal comma. Page 3 gets the End, and page 0, which no line names,
        // stays empty.
        QVERIFY(Inner(FMain).kqedit[2]->text().contains("SetVmax(2; 5,000)"));
        QVERIFY(!Inner(FMain).kqedit[3]->text().isEmpty());
        QVERIFY(Inner(FMain).kqedit[0]->text().isEmpty());
        QVERIFY(Inner(FMain).const_val->text().contains("# A = 5"));
        // The two listing files are written even when the program has errors, while
        // program_data.kqp is not. The file names are compared as the program spells them.
        QVERIFY(QFile::exists(Path("build/paramerets.txt")));
        QVERIFY(QFile::exists(Path("build/functions.txt")));
        QVERIFY(!QFile::exists(Path("build/program_data.kqp")));
        QCOMPARE(FMain->ProgressBar->value(), 0);
        const QString notWritten = "Pliki program_data.kqp i program.txt nie zostały zapisane";
        QVERIFY(Inner(FMain).ErrorEdit->toPlainText().contains(notWritten));
        // Without the debug-file option no such file would have been written.
        FOptions->DebugFile->setChecked(false);
        FMain->Kompiluj1Click();
        QVERIFY(Inner(FMain).ErrorEdit->toPlainText().contains("[Błąd - linia: 3][68]"));
        // The note speaks of both files only when the option had asked for them; the error in the
        // program itself is reported either way.
        QVERIFY(!Inner(FMain).ErrorEdit->toPlainText().contains(notWritten));
    }

    // A build folder that cannot be made is one red line with its own
    // reason, whichever files the options ask for.
    void aBuildFolderThatCannotBeMadeIsReportedOnce() {
        WriteAll(Path("build"), "a file where the folder should be");
        Start();
        FOptions->SaveCompilation->setChecked(false);
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, "#A=5\nEnd(0)\n");
        FMain->Kompiluj1Click();
        QCOMPARE(FMain->comp()->ErrorCount, 0u);
        // Keeps the lines of the log that report a failure. Comparing the whole list means that a
        // second line, one for each file that could not be written, would fail the test.
        const QStringList failures = Inner(FMain).ErrorEdit->toPlainText().split('\n').filter("Nie można");
        // The reason has to be that of a name which is no folder, not EEXIST, which mkdir gives
        // for any name already in use. Its wording is taken from the standard library.
        QCOMPARE(failures, QStringList{"Nie można utworzyć folderu: " + Path("build") + " (" +
                                       QString::fromStdString(std::generic_category().message(ENOTDIR)) + ")"});
        QVERIFY(dialogs_->Log.isEmpty());
    }

    void aFailedCompileShowsItsFirstErrorLine() {
        Start();
        FOptions->SaveCompilation->setChecked(false);
        FMain->show();
        QString program;
        // Forty errors are more than the error pane can show at once, so a pane scrolled to its
        // end would have the first one out of sight.
        for (int i = 0; i < 40; ++i) program += "NoSuchCommand(1)\n";
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, program);
        FMain->Kompiluj1Click();
        QCoreApplication::processEvents();
        const QTextCursor first = Inner(FMain).ErrorEdit->document()->find("[Błąd - linia: 1]");
        QVERIFY(!first.isNull());
        // The rectangle is relative to the visible part of the pane, so a negative top means that
        // the line is scrolled away above.
        const QRect line = Inner(FMain).ErrorEdit->cursorRect(first);
        QVERIFY2(line.top() >= 0 && line.bottom() <= Inner(FMain).ErrorEdit->viewport()->height(),
                 qPrintable(QString::number(line.top())));
    }

    // A stored place where no part of the title bar would be on a screen
    // opens the window where the first start does; any other is kept.
    void aPlaceOffEveryScreenOpensAtTheFirstStartsPlace_data() {
        QTest::addColumn<QPoint>("stored");  // Left, Top
        QTest::addColumn<QPoint>("opened");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint first(10, 10);
        QTest::newRow("far off") << QPoint(99999, -5000) << first;
        // QRect's bottom and right are the last row and column inside the screen, so one more is
        // the first place outside.
        QTest::newRow("below") << QPoint(20, screen.bottom() + 1) << first;
        QTest::newRow("above") << QPoint(20, screen.top() - 1000) << first;
        QTest::newRow("right") << QPoint(screen.right() + 1, 20) << first;
        QTest::newRow("left") << QPoint(screen.left() - 5000, 20) << first;
        // The design width is 816, so a window starting 700 to the left of the screen still shows
        // its last 116 columns. The next row leaves about 20 at the other side.
        QTest::newRow("its right end in sight") << QPoint(screen.left() - 700, 40) << QPoint(screen.left() - 700, 40);
        QTest::newRow("its left end in sight") << QPoint(screen.right() - 20, 40) << QPoint(screen.right() - 20, 40);
        QTest::newRow("at the bottom edge") << QPoint(30, screen.bottom()) << QPoint(30, screen.bottom());
    }
    void aPlaceOffEveryScreenOpensAtTheFirstStartsPlace() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, opened);
        WriteAll(Config(), "[Options]\r\nTop=" + QByteArray::number(stored.y()) + "\r\nLeft=" +
                               QByteArray::number(stored.x()) + "\r\n");
        Start();
        QCOMPARE(FMain->pos(), opened);
        FMain->show();
        QCoreApplication::processEvents();
        // Checked again after showing, since a place that was right before could still be changed
        // when the window appears.
        QCOMPARE(FMain->pos(), opened);
    }

    void startPositionLooksAtEveryScreen() {
        // Two screens side by side, the second one taller; a frame 816
        // wide with a title bar 20 high.
        const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1400)};
        const QPoint first(10, 10);
        // The pairs sit on either side of an edge. With a width of 816, x = -815 leaves one column
        // in sight and -816 none; with a bar of 20, y = -19 leaves one row and -20 none. The
        // second screen ends at column 3199 and row 1399. The extreme integers are there because
        // adding a width or height to the largest one would overflow an int.
        const struct {
            QPoint stored, opened;
        } cases[] = {
            {{2500, 1300}, {2500, 1300}},  // on the second screen only
            {{1000, 1300}, first},         // below the first, left of the second
            {{-815, 10}, {-815, 10}},      // the title bar's last column in sight
            {{-816, 10}, first},
            {{100, -19}, {100, -19}},  // its last row in sight
            {{100, -20}, first},
            {{3199, 1399}, {3199, 1399}},
            {{3200, 100}, first},
            {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}, first},
            {{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}, first},
        };
        for (const auto& c : cases) QCOMPARE(StartPosition(c.stored, 816, 20, screens), c.opened);
        // With no screen at all nothing can be in sight, so the first start's place is used.
        QCOMPARE(StartPosition({20, 30}, 816, 20, {}), first);
    }

    void layoutAtTheMinimumSize() {
        const MainLayout l = ComputeLayout(750, 700, 497);
        // The tabs take the outer height less 129 and 114: 700 gives 457, and 781, written out
        // further down, gives 538. The 129 is the height of the error pane, and the editor inside
        // the tabs is 40 lower than they are, 417.
        QCOMPARE(l.ProgramTabsHeight, 457);
        QCOMPARE(l.ErrorEditTop, 494);
        QCOMPARE(l.ProgramTabsWidth, 734);
        QCOMPARE(l.ProgramEditWidth, 719);
        QCOMPARE(l.ProgramEditHeight, 417);
        QCOMPARE(l.PreviewWidth, 711);

        Start();
        FMain->show();
        QCoreApplication::processEvents();
        QCOMPARE(Inner(FMain).OuterSize(), QSize(816, 781));  // opens at the design size
        QCOMPARE(Inner(FMain).ProgramTabs->height(), 781 - 129 - 114);
        // Asks for far less than is allowed; the window stops at an outer size of 750 by 700, the
        // same numbers as in the calculation above.
        FMain->resize(100, 100);  // held at the minimum
        QCoreApplication::processEvents();
        QCOMPARE(Inner(FMain).OuterSize(), QSize(750, 700));
        QCOMPARE(Inner(FMain).ProgramTabs->height(), 457);
        QCOMPARE(Inner(FMain).ErrorEdit->y(), 494);
        QCOMPARE(Inner(FMain).ErrorEdit->height(), 129);
        // The preview pages settle on the editor's height.
        QCOMPARE(Inner(FMain).Program->height(), 417 - 10);
        QCOMPARE(Inner(FMain).kqedit[15]->height(), 417 - 40);
        QCOMPARE(Inner(FMain).const_val->width(), 711);
    }

    void captionsMenusAndSmallCommands() {
        Start();
        QCOMPARE(Inner(FMain).ProgramTabs->tabText(0), QString("Edytor programu"));
        QCOMPARE(Inner(FMain).ProgramTabs->tabText(1), QString("Podgląd programu"));
        QCOMPARE(Inner(FMain).Program->tabText(0), QString("KQ0"));
        QCOMPARE(Inner(FMain).Program->tabText(16), QString("Zmienne"));
        QCOMPARE(Inner(FMain).Otwrz1->text(), QString("Otwórz"));
        QCOMPARE(Inner(FMain).Kompiluj1->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(Inner(FMain).Ponw1->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
        QCOMPARE(FOptions->windowTitle(), QString("Opcje"));
        QVERIFY(FOptions->ver->text().startsWith("1.23     ["));
        // Columns 0 to 100 make 101 entries, so an entry's index is also its column.
        QCOMPARE(FOptions->CommentLine->count(), 101);
        QCOMPARE(FOptions->CommentLine->itemText(7), QString("7\t"));

        FMain->Oprogramie1Click();
        QCOMPARE(dialogs_->Log.last().Text, QString("KQ edytor \nwersja: 1.23 PL"));
        QCOMPARE(dialogs_->Log.last().Caption, QString("O programie..."));

        FMain->show();
        // Triggers the menu action itself, so the link from menu to window is tested along with
        // the window.
        Inner(FMain).Opcje1->trigger();
        QVERIFY(FOptions->isVisible());
        FOptions->CanelButton->click();
        QVERIFY(FOptions->isHidden());
        Inner(FMain).Ustawieniakomunikacji1->trigger();
        QVERIFY(FOptions->isVisible());

        Type("abc");
        Inner(FMain).Drukuj1->trigger();
        QCOMPARE(Inner(FMain).ProgramEdit->text(), QString("abc"));

        // The timer is already running after the start and has to stop by itself; the next line
        // returns as soon as it has.
        QVERIFY(Inner(FMain).LastClickTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!Inner(FMain).LastClickTimer->isActive(), 10000);  // a guard, not a pace
    }

    void homeButtonIsNoFolderAndEscCancelsTheSettings() {
        Start();
        const QImage home = Inner(FMain).SpeedButton22->icon().pixmap(16).toImage();
        // An empty picture would differ from any folder icon and make the comparison below pass,
        // so it is ruled out first.
        QVERIFY(!home.isNull());
        for (const auto folder :
             {QStyle::SP_DirHomeIcon, QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DirClosedIcon})
            QVERIFY(home != FMain->style()->standardIcon(folder).pixmap(16).toImage());

        FMain->show();
        Inner(FMain).Opcje1->trigger();
        QVERIFY(FOptions->isVisible());
        // Changes a setting first, so that Esc has something it could wrongly write.
        FOptions->LogParam->click();
        QTest::keyClick(FOptions->LogParam, Qt::Key_Escape);
        QVERIFY(FOptions->isHidden());
        QCOMPARE(ReadAll(Config()), QByteArray(kNewFile));  // as Cancel: nothing written
    }

    void settingsWindowWritesOnOkAndConnectionChangesAtOnce() {
        Start();
        // The change made before Cancel is not lost: it stays in the window without being written,
        // and the "Ok" below then puts it into the file.
        FOptions->LogParam->click();
        FOptions->CanelButton->click();
        QCOMPARE(ReadAll(Config()), QByteArray(kNewFile));
        QVERIFY(!FOptions->LogParam->isChecked());  // the running setting keeps the change

        FOptions->OkButton->click();
        QVERIFY(ReadAll(Config()).contains("\r\nLogParameters=0\r\n"));

        // The settings window is not shown in this test, so isVisible would be false throughout;
        // this asks whether the box would show if its window did.
        QVERIFY(FOptions->con_com->isVisibleTo(FOptions));
        FOptions->con_usb->click();
        QByteArray file = ReadAll(Config());
        QVERIFY(file.endsWith("ConUsb=1\r\nConRS=0\r\nConCom=0\r\nConBr=0\r\n"));
        QVERIFY(!FOptions->con_com->isVisibleTo(FOptions));
        FOptions->con_br->setCurrentIndex(3);
        // Choosing an index from code does not emit activated, which is sent for a user's choice,
        // so the test sends it by hand.
        emit FOptions->con_br->activated(3);
        QVERIFY(ReadAll(Config()).endsWith("ConBr=3\r\n"));
    }

    void closeAsksAboutAnEditedProgram() {
        Start();
        FMain->show();
        Type("\n");
        QVERIFY(FMain->close());  // edited but empty: no question
        QVERIFY(dialogs_->Log.isEmpty());

        FMain->show();
        Type("0.End()");
        dialogs_->Buttons << QMessageBox::Cancel;
        QVERIFY(!FMain->close());
        QVERIFY(FMain->isVisible());
        dialogs_->Buttons << QMessageBox::Yes;  // then the Save As dialog is cancelled
        QVERIFY(!FMain->close());
        dialogs_->Buttons << QMessageBox::No;
        QVERIFY(FMain->close());
        // The log was empty before the first question, so the first entry is that question. It has
        // to offer Cancel as well, the answer that keeps the window open above.
        QCOMPARE(dialogs_->Log.first().Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }

    // ... in one replace of the file, so the end of the run waits for the
    // folder's lock once.
    void endOfRunWritesTheProgramNameThenTheModulesThenThePosition() {
        WriteAll(Config(), "");  // present, so the settings window writes no defaults
        Start();
        // Made after the file and the start, so only the run itself is counted. The program saved
        // into the same folder goes by, because its name differs.
        const FileReplacements replaced(dir_->path(), "config.ini");
        RunThatPicksAProgramModulesAndAPlace();
        QVERIFY(FMain == nullptr && FOptions == nullptr);
        // Exactly one: program name, ticks and place go out together. A count of 0 would mean that
        // the file was written in place instead of being replaced.
        QCOMPARE(replaced.Count(), 1);

        QByteArray expected = "[Options]\r\nAutoLoadFile=" + Path("prog.txt").toUtf8() + "\r\n";
        // The file was empty, so here the keys stand in the order in which they are written, all
        // sixteen of them, ticked or not.
        for (int i = 0; i < 16; ++i)
            expected += "ProgKq" + QByteArray::number(i) + (i == 3 || i == 15 ? "=1\r\n" : "=0\r\n");
        expected += "Top=30\r\nLeft=20\r\n";
        QCOMPARE(ReadAll(Config()), expected);
    }

    // The settings file's exact bytes at the first start, after a run that
    // picks a program, modules and a place, and after the next run, which
    // starts from them and changes modules and place.
    void theSettingsFileOverTwoRuns() {
        Start();
        QCOMPARE(ReadAll(Config()), QByteArray(kNewFile));
        RunThatPicksAProgramModulesAndAPlace();
        // Keys already in the file change where they stand, and only Top and Left, which it lacks,
        // are added at the end.
        QByteArray expected = QByteArray(kNewFile)
                                  .replace("\nAutoLoadFile=c:\\\r", "\nAutoLoadFile=" + Path("prog.txt").toUtf8() + "\r")
                                  .replace("\nProgKq3=0", "\nProgKq3=1")
                                  .replace("\nProgKq15=0", "\nProgKq15=1") +
                              "Top=30\r\nLeft=20\r\n";
        QCOMPARE(ReadAll(Config()), expected);

        Start();
        QCOMPARE(ReadAll(Config()), expected);  // a start writes nothing
        // Left=20 and Top=30 come back as x and y, so the two are not exchanged between writing
        // and reading.
        QCOMPARE(FMain->pos(), QPoint(20, 30));
        for (int i = 0; i < 16; ++i) QCOMPARE(Inner(FMain).m[i]->isChecked(), i == 3 || i == 15);
        QCOMPARE(ctx_->Document.FileName, Path("prog.txt"));
        Inner(FMain).m[3]->setChecked(false);
        Inner(FMain).m[0]->setChecked(true);
        FMain->QWidget::move(5, 7);
        FMain->show();
        QVERIFY(FMain->close());
        DestroyForms(forms_);
        expected.replace("\nProgKq0=0", "\nProgKq0=1").replace("\nProgKq3=1", "\nProgKq3=0");
        // The second run finds Top and Left in the file and changes them in place instead of
        // adding another pair.
        expected.replace("Top=30\r\nLeft=20", "Top=7\r\nLeft=5");
        QCOMPARE(ReadAll(Config()), expected);
    }

    // Pardex in a folder whose name is no valid UTF-8: config.ini is written
    // and read there, and the compile's files go into its folder "build".
    void aProgramFolderNamedInBytesHoldsItsFiles() {
        // A UTF-8 character cannot begin with the byte B1, and a QString could not carry such a
        // name unharmed, so this test handles the folder and its files through std::filesystem.
        const std::filesystem::path folder = suite::FsPath(dir_->path()) / "\xB1\xEA";
        QVERIFY(std::filesystem::create_directory(folder));
        // QTemporaryDir cannot remove a name that is no valid UTF-8.
        const auto removeFolder = qScopeGuard([&] { std::filesystem::remove_all(folder); });
        const auto read = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            return QByteArray::fromStdString({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        };
        // Replaces the context that init made. This has to come before Start, since the windows
        // are created from the context.
        ctx_ = std::make_unique<PardexContext>(folder, *dialogs_);
        Start();
        QCOMPARE(read(folder / "config.ini"), QByteArray(kNewFile));
        FOptions->SaveCompilation->setChecked(false);
        Inner(FMain).FillEditor(Inner(FMain).ProgramEdit, "End(0)\n");
        FMain->Kompiluj1Click();
        QCOMPARE(FMain->comp()->ErrorCount, 0u);
        QVERIFY(std::filesystem::is_regular_file(folder / "build" / "program_data.kqp"));
        Inner(FMain).m[3]->setChecked(true);
        FMain->show();
        QVERIFY(FMain->close());
        DestroyForms(forms_);
        QVERIFY(read(folder / "config.ini").contains("\r\nProgKq3=1\r\n"));
        // These windows are still open when the guard removes the folder at the end of the test;
        // cleanup then deletes them without writing.
        Start();
        QVERIFY(Inner(FMain).m[3]->isChecked());
        QVERIFY(dialogs_->Log.isEmpty());
    }

    // A config.ini at the size limit: the end of the run, which would add
    // the window's place, fails, says why, and leaves the file readable.
    void aSettingsFileAtItsLimitIsNotGrownAndTheBoxSaysWhy() {
        QByteArray file = kNewFile;
        const QByteArray comment = "; kept\r\n";
        // The filler leaves two bytes for its "; ", two for its CR LF and room for the last
        // comment, so the file comes to the limit exactly. That is still readable, but Top and
        // Left no longer fit.
        file += "; " + QByteArray(int(ini::kMaxFileBytes) - file.size() - 2 - comment.size() - 2, 'x') + "\r\n";
        file += comment;
        QCOMPARE(file.size(), qsizetype(ini::kMaxFileBytes));
        WriteAll(Config(), file);
        Start();
        QVERIFY(dialogs_->Log.isEmpty());
        DestroyForms(forms_);
        QCOMPARE(dialogs_->Texts(), QStringList{"Nie można zapisać pliku " + Config() + ".\n" + kLimitReason});
        QCOMPARE(ReadAll(Config()), file);
    }

    void anExceptionWhileTheWindowsAreCreatedLeavesNothingHalfMade() {
        // No folder to write the new config.ini into: the failure box throws.
        dialogs_->OnShow = [](const ScriptedDialogs::Shown&) { throw std::runtime_error("box"); };
        // This context lasts only as long as the test, so the window created from it has to be
        // destroyed below and cannot wait for cleanup.
        PardexContext missing(Path("missing-folder"), *dialogs_);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CreateForms(missing, forms_));
        // The exception came after the main window was stored and before the settings window was,
        // so the end of the run has to cope with one of the two.
        QVERIFY(FOptions == nullptr);
        // Takes the throwing hook away first: the folder still does not exist, and a box shown at
        // the end of the run would throw again.
        dialogs_->OnShow = nullptr;
        DestroyForms(forms_);  // the main window's end of run, without the settings window
        QVERIFY(FMain == nullptr);
    }

    void lexerMarksTokens() {
        using S = ProgramLexer::Style;
        struct Case {
            const char* line;
            std::vector<S> styles;
        };
        // One letter for each style, so that a row below can be read against its line character by
        // character.
        const S K = S::Keyword, C = S::Comment, N = S::Number, T = S::String, P = S::Preprocessor, I = S::Identifier,
                D = S::Default, Y = S::Symbol;
        // Each line is paired with one style for each of its characters: "end ;x" has six, three
        // for the keyword, one for the blank and two for the comment. The rows also show that "#"
        // takes in a ";" after it, that $f is a number, that quotes belong to their string and
        // that keywords ignore case.
        const Case cases[] = {
            {"end ;x", {K, K, K, D, C, C}},
            {"end;x", {I, I, I, I, I}},  // ";" inside a word belongs to it
            {"#a;b", {P, P, P, P}},
            {"On(1)", {I, I, I, I, I}},  // identifiers run over brackets
            {"1.5 $f \"a\"", {N, N, N, D, N, N, D, T, T, T}},
            {"(SET", {Y, K, K, K}},
        };
        for (const Case& c : cases) QCOMPARE(ProgramLexer::StyleLine(c.line), c.styles);
        // Pins the number of keywords, so a new one needs a new number here.
        QCOMPARE(ProgramLexer::Keywords().size(), 54);
        QVERIFY(ProgramLexer::IsKeyword("modbus_status"));
    }
};

// Supplies a main function with a QApplication, which the widgets need. The test class is declared
// in a .cpp file, so the code moc generates for it has to be included after it.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
