// The image builder panel of Fenwoll's main window (shown for the test).
#include "builder/log_line.h"
#include "common/byte_order.h"
#include "fenwoll_sim.h"
#include "main.h"
#include "qtcore/path.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// One Intel HEX record: length, address, type and data, closed by a checksum that brings the sum
// of all bytes to 0 modulo 256. Sixteen 'A' bytes at address 0 give 0x10 + 16 * 0x41 = 0x420, kept
// as 0x20, so the checksum is 0xE0. The length is one byte, so data may hold at most 255.
QString Record(uint8_t type, uint16_t address, const QByteArray& data) {
    QByteArray bytes;
    uint8_t at[2];
    byte_order::StoreU16Be(address, at);
    bytes.append(char(data.size())).append(reinterpret_cast<const char*>(at), 2).append(char(type));
    bytes.append(data);
    uint8_t sum = 0;
    for (char c : bytes) sum = uint8_t(sum + uint8_t(c));
    // A sum of 0 gives 0x100, which the cast turns back into 0.
    bytes.append(char(uint8_t(0x100 - sum)));
    return QLatin1Char(':') + QString::fromLatin1(bytes.toHex().toUpper()) + QStringLiteral("\r\n");
}

// A HEX file of `size` bytes (at most 64 KB) from address 0.
QString WriteHex(const QString& path, int size) {
    QString text;
    // The last record takes what is left: 3000 bytes make 187 full records and one of 8 bytes.
    for (int at = 0; at < size; at += 16) text += Record(0, uint16_t(at), QByteArray(std::min(16, size - at), 'A'));
    text += QStringLiteral(":00000001FF\r\n");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toLatin1());
    return path;
}

QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split(QLatin1Char('\n')); }

// A log shorter than n lines is returned whole, as the start is held at 0.
QStringList LastLines(const QPlainTextEdit* memo, int n) {
    const QStringList lines = MemoLines(memo);
    return lines.mid(std::max(0, int(lines.size()) - n));
}

QString Value(const char* label, const char* value) {
    return QString::fromStdString(fenwoll::FormatLogValue(label, value));
}
QString Header(const char* label) { return QString::fromStdString(fenwoll::FormatLogHeader(label)); }

// Closing line of a build that succeeded; one that stops early ends in the plain "Zakończono"
// header instead.
const QString kDone = Header("Zakończono powodzeniem");

}  // namespace

class BuilderPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. The window keeps using the backend, so the backend is made first.
    // dir_ belongs to the test object and lasts for the whole run, which is why the tests use
    // different file names.
    void init() {
        backend_ = std::make_unique<fenwoll::sim::FenwollSim>();
        form_ = std::make_unique<TForm1>(*backend_);
        backend_->Pump();
        form_->GroupBoxMaster->show();
        QVERIFY(dir_.isValid());
    }
    // The window goes first, while the backend it refers to still exists.
    void cleanup() {
        form_.reset();
        backend_.reset();
    }

    void buildsTheImageFilesNextToTheHexFile() {
        const QString hex = WriteHex(dir_.filePath(QStringLiteral("motor.hex")), 3000);
        form_->OpenDialogHex = [&] { return hex; };
        form_->Edit_InfoPageName->setText(QStringLiteral("Napęd"));
        form_->CheckBox_XTEA->setChecked(true);
        form_->Button_OpenAndConvert->click();

        QCOMPARE(form_->Label_ProcType->text(), QStringLiteral("68"));
        const QStringList lines = MemoLines(form_->MemoGenFile);
        QCOMPARE(lines.first(), Header("Konwersja pliku"));
        QVERIFY(lines.contains(Value("Nazwa:", "Napęd")));
        QCOMPARE(lines.last(), kDone);
        // The 3000 bytes fill two pages of 2,048, which is 4096, and the file has 1,024 bytes
        // more. With 1,024-byte pages below they fill three, which is 3072.
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("motor_org.bin"))).size(), qint64(1024 + 4096));
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("motor_final.bin"))).size(), qint64(1024 + 4096));

        // A second build starts a fresh log; 1,024-byte pages and 64 KB.
        form_->RadioButton_Page1024->click();
        form_->ComboBox_FlashSize->setCurrentIndex(0);
        form_->Button_OpenAndConvert->click();
        QCOMPARE(form_->Label_ProcType->text(), QStringLiteral("33"));
        // A count of one shows that the handler cleared the first build's log.
        QCOMPARE(MemoLines(form_->MemoGenFile).count(Header("Konwersja pliku")), 1);
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("motor_org.bin"))).size(), qint64(1024 + 3072));
    }

    // Fenwoll.ini is read in the program's folder, also in one whose name is
    // no valid UTF-8: a key text too short there stops the enciphering.
    void readsItsSettingsFileInAFolderNamedInBytes() {
        // Byte 0xB1 is a UTF-8 continuation byte and cannot begin a character. The folder is
        // passed as a filesystem path, so its bytes never go through a QString.
        const std::filesystem::path folder = suite::FsPath(dir_.path()) / "\xB1\xEA";
        QVERIFY(std::filesystem::create_directory(folder));
        // QTemporaryDir cannot remove a name that is no valid UTF-8.
        const auto removeFolder = qScopeGuard([&] { std::filesystem::remove_all(folder); });
        // The temporary stream is closed at the end of this statement, so the settings are on disk
        // before the build needs them.
        std::ofstream(folder / "Fenwoll.ini", std::ios::binary) << "[Builder]\r\nKeyText=abc\r\n";
        form_->SetProgramFolder(folder);
        const QString hex = WriteHex(dir_.filePath(QStringLiteral("key.hex")), 3000);
        form_->OpenDialogHex = [&] { return hex; };
        form_->CheckBox_XTEA->setChecked(true);
        form_->Button_OpenAndConvert->click();
        QCOMPARE(LastLines(form_->MemoGenFile, 2), QStringList({Value("Klucz:", "zbyt krótki"), Header("Zakończono")}));
    }

    void cancelledDialogAndBadVersion() {
        // An empty name stands for a cancelled dialog; the builder then logs the same line as for
        // a file that cannot be opened.
        form_->OpenDialogHex = [] { return QString(); };
        form_->Button_OpenAndConvert->click();
        QCOMPARE(LastLines(form_->MemoGenFile, 2),
                 QStringList({Value("Plik HEX:", "błąd otwarcia"), Header("Zakończono")}));

        // The version is checked before the file is asked for, so a bad one must end the build
        // without opening the dialog.
        bool asked = false;
        form_->OpenDialogHex = [&] {
            asked = true;
            return QString();
        };
        form_->Edit_InfoPageVersion->setText(QStringLiteral("jeden"));
        form_->Button_OpenAndConvert->click();
        QVERIFY(!asked);
        QCOMPARE(LastLines(form_->MemoGenFile, 2), QStringList({Value("Wersja: ", "błąd"), Header("Zakończono")}));
    }

    void infoPageBoxEnablesItsFields() {
        QWidget* fields[] = {form_->Label1,         form_->Label4,
                             form_->Label2,         form_->Edit_InfoPageName,
                             form_->Edit_OtherInfo, form_->Edit_InfoPageVersion};
        // click() is used because it emits clicked, which the handler is connected to;
        // setChecked() would leave the fields as they are. The box starts checked, so the first
        // click clears it.
        form_->CheckBox2_InfoPage->click();
        QVERIFY(!form_->CheckBox2_InfoPage->isChecked());
        for (QWidget* w : fields) QVERIFY(!w->isEnabled());
        form_->CheckBox2_InfoPage->click();
        for (QWidget* w : fields) QVERIFY(w->isEnabled());
    }

    // Follows one image through the panel, the reader and an upload, comparing the reader's buffer
    // with a copy taken right after opening.
    void buildLeavesTheOpenedImageAloneAndWaitsForTheTransfer() {
        // The upload further down needs a linked device, so the bootloader is added and its
        // arrival processed first.
        const std::string boot = backend_->AddBootloader();
        backend_->NotifyChange();
        backend_->Pump();
        QCOMPARE(int(form_->Model().state.LinkState), 1);

        // An image built by the panel, opened by the reader.
        const QString hex = WriteHex(dir_.filePath(QStringLiteral("fw.hex")), 5000);
        form_->OpenDialogHex = [&] { return hex; };
        form_->Button_OpenAndConvert->click();
        QCOMPARE(MemoLines(form_->MemoGenFile).last(), kDone);
        form_->Model().OpenFile(dir_.filePath(QStringLiteral("fw_org.bin")));
        QCOMPARE(int(form_->Model().state.FileReady), 1);
        const std::vector<uint8_t> opened = form_->Model().state.ImageBuffer;

        // Building another image does not touch the reader's buffer.
        WriteHex(dir_.filePath(QStringLiteral("fw.hex")), 60000);
        form_->Button_OpenAndConvert->click();
        QCOMPARE(MemoLines(form_->MemoGenFile).last(), kDone);
        QVERIFY(form_->Model().state.ImageBuffer == opened);

        // While the upload runs the build button is disabled and does nothing.
        form_->Btn_StartUpdateClick();
        QVERIFY(form_->TransferRunning());
        QVERIFY(!form_->Button_OpenAndConvert->isEnabled());
        form_->MemoGenFile->clear();
        // Called directly because click() does nothing on a disabled button. A handler that went
        // on would have logged its header, so an empty log proves the early return.
        form_->Button_OpenAndConvertClick();
        QVERIFY(form_->MemoGenFile->toPlainText().isEmpty());

        // Pumping lets the upload run to its end, after which the button must be enabled again.
        backend_->Pump();
        QVERIFY(!form_->TransferRunning());
        QVERIFY(form_->Button_OpenAndConvert->isEnabled());
        QVERIFY(form_->Model().state.ImageBuffer == opened);
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<fenwoll::sim::FenwollSim> backend_;
    // Declared after the backend so that it is also destroyed before it if cleanup() has not run.
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(BuilderPanelTest)
#include "builder_panel_test.moc"
