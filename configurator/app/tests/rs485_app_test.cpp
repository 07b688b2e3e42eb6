// The tab "RS485" and the user registers end to end: the user's clicks reach
// the simulated controller, and its frames, register blocks and encoder
// test results reach the windows.
#include "app_rig.h"
#include "captions.h"
#include "widgets/line_list_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <bit>

using namespace tqv;
using namespace tqv::testing;
using texts::Language;
using texts::Window;

namespace {

QString Ids(int number) { return ToQString(texts::Ids(Window::Main, number, Language::Polish)); }

// A rig with a TQV962 connected and the decimal comma.
struct ConnectedRig : Rig {
    ConnectedRig() {
        model.DecimalSeparator = ",";
        sim.PlugController();
        Drive();
        path = sim.Listed().at(0).path;
        Sent();
    }
    sim::Controller& controller() { return *sim.ControllerAt(path); }
    // The bytes of the last command written, behind the report id.
    std::vector<uint8_t> Last(size_t length) const {
        const auto& report = sim.writes.back().report;
        return {report.begin() + 1, report.begin() + 1 + std::ptrdiff_t(length)};
    }
    template <typename T>
    T& W(std::string_view name) {
        return Find<T>(main(), name);
    }
    std::string path;
};

}  // namespace

// Every value of the register grid has the room its text needs beside the
// grid's line, and the grid stays inside its group.
void ExpectEveryValueWhole(QTableWidget& grid) {
    QApplication::processEvents();
    QStyleOptionViewItem cell;
    cell.initFrom(&grid);
    for (int row = 1; row < grid.rowCount(); ++row)
        for (int column = 1; column < grid.columnCount(); ++column)
            QVERIFY2(grid.columnWidth(column) >=
                         grid.itemDelegate()->sizeHint(cell, grid.model()->index(row, column)).width() +
                             (grid.showGrid() ? 1 : 0),
                     qPrintable(grid.item(row, column)->text()));
    const QWidget& group = *grid.parentWidget();
    QVERIFY(group.rect().contains(grid.geometry()));
    QVERIFY(grid.viewport()->height() >= grid.rowCount() * grid.rowHeight(1));
}

class Rs485AppTest : public QObject {
    Q_OBJECT

private slots:
    // Rate and address chosen in the lists: 222 with both; without a rate a
    // warning and nothing sent.
    void modbusParametersReachTheController() {
        ConnectedRig rig;
        auto& address = rig.W<QComboBox>("ComboBox_ModbusAdr");
        QCOMPARE(address.currentText(), QStringLiteral("1"));  // the controller's, from its settings
        // No rate chosen (as before any settings reply).
        rig.model.Form1[F1::ComboBox_MBusRate].index = -1;
        rig.view->Changed();
        rig.W<QPushButton>("btn_SaveParamModbus").click();
        QVERIFY(rig.Sent().empty());
        QCOMPARE(rig.dialogs.Log.size(), 1);
        QCOMPARE(rig.dialogs.Log[0].Icon, QMessageBox::Warning);

        auto& rate = rig.W<QComboBox>("ComboBox_MBusRate");
        rate.setCurrentIndex(4);  // as the user's pick does, then its signal
        emit rate.activated(4);
        address.setCurrentIndex(31);
        emit address.activated(31);
        rig.W<QPushButton>("btn_SaveParamModbus").click();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{222}));
        QCOMPARE(rig.Last(3), (std::vector<uint8_t>{222, 4, 32}));
        rig.Drive();
        QCOMPARE(int(rig.controller().state.settings.baudRateIndex), 4);
        QCOMPARE(int(rig.controller().state.settings.modbusAddress), 32);
    }

    // Frames the controller reports: one line each, appended (the lines
    // already shown stay the same blocks), counted, the "Rx" mark blue until
    // the next poll tick; "Wyczysc" empties the memo and keeps the count's text.
    void framePreviewAppendsCountsAndClears() {
        ConnectedRig rig;
        rig.W<QPushButton>("btn_DispModbusReg").click();  // hidden, but its click turns the preview on
        QVERIFY(rig.W<QCheckBox>("CheckBox_ModbusPrev").isChecked());
        rig.Drive();
        QCOMPARE(int(rig.controller().state.previewMode), 1);

        auto frame = [&rig](std::vector<uint8_t> bytes) {
            rig.controller().SendReply(rig.sim, rig.path, proto::EncodeReply(proto::ModbusFrame{std::move(bytes)}));
            rig.Drive();
        };
        auto& memo = rig.W<suite::LineListView>("MemoMbusTrans");
        const auto text = [&memo] { return memo.RowsText(0, memo.model()->rowCount() - 1); };
        frame({0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4});
        QCOMPARE(text(), "01  03  00  32  00  02  65  C4  " + Ids(97));
        const QPersistentModelIndex first = memo.model()->index(0, 0);  // gone if the lines were set anew
        for (int i = 0; i < 50; ++i) frame({0x02, 0x06});
        QCOMPARE(memo.model()->rowCount(), 51);
        QVERIFY(first.isValid());
        QCOMPARE(memo.RowsText(50, 50), "02  06  " + Ids(94));
        QCOMPARE(text(), rig.model.Form1[F1::MemoMbusTrans].LinesText());
        auto& count = rig.W<QLineEdit>("EditMbusFrameCnt");
        QCOMPARE(count.text(), QStringLiteral("51"));
        const QColor blue(0x00, 0xA5, 0xFF);  // $00FFA500
        QCOMPARE(Background(rig.W<QLineEdit>("EditRx")), blue);
        rig.model.DataTimerTimer();  // the next poll tick
        rig.Drive();
        QVERIFY(Background(rig.W<QLineEdit>("EditRx")) != blue);

        rig.W<QPushButton>("btn_MbusPrevievClear").click();
        QCOMPARE(text(), QString());
        QCOMPARE(count.text(), QStringLiteral("51"));
        frame({0x01, 0x04});
        QCOMPARE(text(), QStringLiteral("01  04  "));
        QCOMPARE(count.text(), QStringLiteral("1"));
    }

    // Frames coming while the user reads older ones, scrolled up and right:
    // the preview stays where it is; scrolled back to the end, it follows
    // the frames again.
    void framePreviewKeepsTheReadersPlace() {
        ConnectedRig rig;
        rig.main().PageControl1->setCurrentIndex(1);  // "RS485", as the user's click does
        rig.W<QPushButton>("btn_DispModbusReg").click();
        rig.Drive();
        // Writes of 16 registers: lines wider than the preview.
        std::vector<uint8_t> write{0x01, 0x10, 0x00, 0x00, 0x00, 0x10, 0x20};
        write.resize(write.size() + 32 + 2, 0x5A);
        auto frame = [&rig, &write] {
            rig.controller().SendReply(rig.sim, rig.path, proto::EncodeReply(proto::ModbusFrame{write}));
            rig.Drive();
        };
        auto& memo = rig.W<suite::LineListView>("MemoMbusTrans");
        for (int i = 0; i < 100; ++i) frame();
        QTRY_VERIFY(!memo.RefreshPending());
        QScrollBar& across = *memo.horizontalScrollBar();
        QScrollBar& down = *memo.verticalScrollBar();
        QVERIFY(across.maximum() > 0);
        QCOMPARE(down.value(), down.maximum());
        across.setValue(across.maximum());
        down.setValue(down.maximum() / 2);
        const int right = across.value(), place = down.value();
        for (int i = 0; i < 10; ++i) frame();
        QTRY_VERIFY(!memo.RefreshPending());
        QCOMPARE(across.value(), right);
        QCOMPARE(down.value(), place);
        down.setValue(down.maximum());
        frame();
        QTRY_VERIFY(!memo.RefreshPending());
        QCOMPARE(memo.LastVisibleRow(), 110);
        QCOMPARE(across.value(), right);
    }

    // The register view: the switch turns the preview on in mode 2, unticking
    // turns it off and keeps the view; a read fills the grid and the edits;
    // a cell shows its pair and text.
    void registerViewReadsAndSelects() {
        ConnectedRig rig;
        rig.main().PageControl1->setCurrentIndex(1);  // "RS485", as the user's click does
        auto& registers = rig.controller().state.registers;
        registers[0] = std::bit_cast<uint32_t>(1.0f);
        registers[11] = std::bit_cast<uint32_t>(0.125f);      // pair 72
        registers[24] = std::bit_cast<uint32_t>(-3.5f);       // pair 98
        registers[3] = std::bit_cast<uint32_t>(-3.1415927f);  // pair 56
        rig.W<QPushButton>("btn_DispUserRegi").click();
        auto& preview = rig.W<QCheckBox>("CheckBox_ModbusPrev");
        QVERIFY(preview.isChecked());
        QVERIFY(rig.W<QGroupBox>("UserRegisters").isVisible());
        QVERIFY(!rig.W<QPushButton>("btn_DispUserRegi").isVisible());
        QCOMPARE(rig.Last(2), (std::vector<uint8_t>{216, 2}));
        preview.click();
        QCOMPARE(rig.Last(2), (std::vector<uint8_t>{216, 0}));
        QVERIFY(rig.W<QGroupBox>("UserRegisters").isVisible());
        rig.Sent();

        rig.W<QPushButton>("btn_ReadUserRegister").click();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{106}));
        rig.Drive();
        QTableWidget& grid = *rig.main().StringGrid1;
        QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("1"));
        QCOMPARE(grid.item(3, 2)->text(), QStringLiteral("0,125"));
        QCOMPARE(grid.item(5, 5)->text(), QStringLiteral("-3,5"));
        QCOMPARE(rig.W<QLineEdit>("editR72").text(), QStringLiteral("0,125"));
        QCOMPARE(rig.W<QLineEdit>("EditMbusFrameCnt").text(), QStringLiteral("0"));  // asked for: no frame

        // Nothing of the view is cut: a REAL of eight digits fits its
        // cell, each label its text.
        grid.setCurrentCell(1, 4);
        QCOMPARE(rig.W<QLabel>("Label_REGVAL").text(), QStringLiteral("-3,1415927"));
        QApplication::processEvents();
        QStyleOptionViewItem cell;
        cell.initFrom(&grid);
        QVERIFY(grid.columnWidth(4) >= grid.itemDelegate()->sizeHint(cell, grid.model()->index(1, 4)).width());
        for (const QLabel* label : rig.W<QGroupBox>("UserRegisters").findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(label->objectName()));

        grid.setCurrentCell(5, 5);  // as the user's click does
        QCOMPARE(rig.W<QLabel>("LabelSelectUserReg").text(), QStringLiteral("98-99"));
        QCOMPARE(rig.W<QLabel>("Label_REGVAL").text(), QStringLiteral("-3,5"));

        rig.W<QRadioButton>("RadioButton_DWORD").click();
        rig.W<QPushButton>("btn_ReadUserReg").click();  // the same read from the tab "Program"
        rig.Drive();
        QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("1065353216"));
        QCOMPARE(rig.W<QLineEdit>("editR50").text(), QStringLiteral("1"));
        QCOMPARE(grid.item(5, 5)->text(), QStringLiteral("-1067450368"));
        ExpectEveryValueWhole(grid);
        QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);  // ten digits and a sign fit

        // Far too wide for five columns, read while the register view is
        // hidden: once shown the grid scrolls sideways, still cutting
        // nothing.
        rig.W<QPushButton>("btn_DispModbusReg").click();
        QVERIFY(!grid.isVisible());
        rig.W<QRadioButton>("RadioButton_REAL").click();
        for (uint32_t& pattern : registers) pattern = 0x80000001;
        rig.W<QPushButton>("btn_ReadUserReg").click();
        rig.Drive();
        rig.W<QPushButton>("btn_DispUserRegi").click();
        QVERIFY(grid.isVisible());
        QCOMPARE(grid.item(2, 3)->text(), QStringLiteral("-1,4012985E-00000045"));
        ExpectEveryValueWhole(grid);
    }

    // R50 with what the user typed: 234 with the float; a point under the
    // decimal comma is refused with a red edit and a warning.
    void registerButtonsWriteWhatWasTyped() {
        ConnectedRig rig;
        auto& edit = rig.W<QLineEdit>("editR60");
        edit.clear();
        QTest::keyClicks(&edit, "1,1");
        rig.W<QPushButton>("btnR60").click();
        QCOMPARE(rig.Last(6), (std::vector<uint8_t>{234, 0xCC, 0xCD, 0x3F, 0x8C, 20}));
        rig.Drive();
        QCOMPARE(rig.controller().state.registers[5], std::bit_cast<uint32_t>(1.1f));
        rig.Sent();

        edit.clear();
        QTest::keyClicks(&edit, "1.1");
        rig.W<QPushButton>("btnR60").click();
        QVERIFY(rig.Sent().empty());
        QCOMPARE(Background(edit), kRed);
        QCOMPARE(rig.dialogs.Texts(), QStringList{Ids(122)});
        QCOMPARE(rig.dialogs.Log[0].Caption, Ids(110));

        rig.W<QPushButton>("BtnR96").click();  // "0": sent, its own edit untouched by the other
        QCOMPARE(rig.Last(6), (std::vector<uint8_t>{234, 0, 0, 0, 0, 92}));
        rig.W<QPushButton>("btn_saveUserReg").click();
        QCOMPARE(rig.Sent(), (std::vector<uint8_t>{234, 235}));
    }

    // The controller's confirmations of 222, 234 and 235: status panel 0
    // and, for 222 and 235, a box that does not wait.
    void confirmationsShowTheirTexts_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("caption");  // "" when no box
        QTest::addColumn<QString>("text");
        QTest::newRow("222") << "btn_SaveParamModbus"
                             << "Parametry komunikacyjne zapisane"
                             << "Ustawienia"
                             << "Parametry transmisji zapisane";
        QTest::newRow("234") << "btnR60"
                             << "Ustawiono rejestr użytkownika"
                             << ""
                             << "";
        QTest::newRow("235") << "btn_saveUserReg"
                             << "Zapisano rejestry użytkownika"
                             << "Rejestry użytkownika"
                             << "Rejestry użytkownika zostały zapisane do pamięci nieulotnej sterownika.";
    }
    void confirmationsShowTheirTexts() {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        ConnectedRig rig;
        rig.W<QPushButton>(button.toStdString()).click();
        rig.Drive();
        QCOMPARE(rig.forms.form1->StatusPanel(0).text(), panel);
        if (caption.isEmpty()) {
            QVERIFY(rig.dialogs.Log.isEmpty());
            return;
        }
        QCOMPARE(rig.dialogs.OpenBoxes.size(), size_t(1));
        const auto& box = rig.dialogs.OpenBoxes.front().Box;
        QCOMPARE(box.Icon, QMessageBox::Information);
        QCOMPARE(box.Caption, caption);
        QCOMPARE(box.Text, text);
        QVERIFY(rig.dialogs.CloseBox());
        rig.Drive();
        QVERIFY(rig.Sent().size() == 1);  // the command itself; nothing follows the box
    }

    // The encoder test with the absolute encoder of 10 bits chosen on the
    // configuration tab: the running count and the verdict on light green.
    void encoderTestShowsTheVerdict() {
        ConnectedRig rig;
        rig.W<QRadioButton>("RadioButton_EncABS").click();
        rig.W<QAbstractButton>("CheckBox_SSI_10bit").click();
        rig.controller().state.encoderPulses = 1025;
        rig.W<QPushButton>("btn_EncoderTest").click();
        TForm3& test = *rig.forms.form3;
        test.btn_EncoderTest->click();
        rig.Drive();
        QCOMPARE(Find<QLineEdit>(test, F3::Edit_EncoderVal).text(), QStringLiteral("1025"));
        QCOMPARE(test.Memo_Enc->toPlainText(), Ids(85) + "\n" + Ids(86) + "1025 (10 bit)");
        QCOMPARE(test.Memo_Enc->palette().color(QPalette::Base), kLightGreen);

        rig.controller().state.encoderResult = 1;
        test.btn_EncoderTest->click();
        rig.Drive();
        QCOMPARE(test.Memo_Enc->toPlainText(), Ids(90) + "\n" + Ids(91));
        QCOMPARE(test.Memo_Enc->palette().color(QPalette::Base), QColor(0xFF, 0, 0));
    }

    // In English the count stands apart from its text, as in Polish.
    void encoderTestInEnglish() {
        ConnectedRig rig;
        emit rig.main().siLangCombo1->activated(1);
        rig.W<QRadioButton>("RadioButton_EncINKR").click();
        rig.W<QLineEdit>("Edit_EncResol").setText(QStringLiteral("4000"));
        emit rig.W<QLineEdit>("Edit_EncResol").textEdited(QStringLiteral("4000"));
        rig.W<QPushButton>("btn_EncoderTest").click();
        TForm3& test = *rig.forms.form3;
        test.btn_EncoderTest->click();
        rig.Drive();
        QVERIFY2(test.Memo_Enc->toPlainText().endsWith(QStringLiteral("Read encoder resolutions 4000")),
                 qPrintable(test.Memo_Enc->toPlainText()));
    }
};

QTEST_MAIN(Rs485AppTest)
#include "rs485_app_test.moc"
