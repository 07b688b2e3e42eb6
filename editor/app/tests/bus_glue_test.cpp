// The bus commands of the main window against the simulated bus.
#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "adres.h"
#include "bus/sim.h"
#include "forms.h"
#include "main.h"
#include "main_bus.h"
#include "options.h"
#include "podglad.h"
#include "widgets/line_list_view.h"
#include "widgets/scripted_dialogs.h"

using suite::ScriptedDialogs;

class BusGlueTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    bus::sim::SimBus sim;
    ScriptedDialogs dialogs;
    std::unique_ptr<PardexContext> context;  // one per test, its bus session new
    PardexForms forms;
    TFMain*& FMain = forms.FMain;
    TFOptions*& FOptions = forms.FOptions;
    TFPodglad*& FPodglad = forms.FPodglad;
    TFAdres*& FAdres = forms.FAdres;

    // Lets time pass on the bus session's timers.
    void Wait(int milliseconds) { context->Bus.TestClock().Advance(milliseconds); }

private slots:
    void init() {
        sim = bus::sim::SimBus();
        context = std::make_unique<PardexContext>(dir.path(), dialogs, &sim);
        CreateForms(*context, forms);
        FMain->Pocz1Click();
    }
    void cleanup() {
        DestroyForms(forms);
        context.reset();
        dialogs.Log.clear();
    }

    void ConnectsAndScans() {
        QCOMPARE(FMain->LinkUp, 1);
        QVERIFY(FMain->UsbTimer->isActive());
        QVERIFY(!FOptions->BoxCon->isEnabled());
        sim.bus.SetPresent({0, 3});
        FMain->m[7]->setChecked(true);
        FMain->Skanujmoduy1Click();
        QVERIFY(FMain->TimeoutTimer->isActive());
        Wait(8000);
        QCOMPARE(FMain->PanelText(3), QString("Modułów: 2 [1001000000000000]"));
        for (int i = 0; i < 16; ++i) QCOMPARE(FMain->m[i]->isChecked(), i == 0 || i == 3);
        QCOMPARE(FMain->comp()->ModuleFound[3], 1);
        QVERIFY(!FMain->TimeoutTimer->isActive());
        QCOMPARE(FPodglad->TXlen->text(), QString("Wysłano ramek:  58"));
        QCOMPARE(FPodglad->RXlen->text(), QString("Odebrano ramek: 2"));
    }

    void ProgramWithNothingToSendEndsInError() {
        for (auto* box : FMain->m) box->setChecked(false);
        FMain->Programuj1Click();
        const QStringList lines = FMain->ErrorEdit->toPlainText().split('\n');
        QVERIFY(lines.value(0).startsWith("Programowanie rozpoczęte: "));
        QCOMPARE(lines.mid(1), (QStringList{QString(69, '-'), QString(69, '-'), "Programowanie zakończone - BŁĄD"}));
        QVERIFY(!lines.value(0).contains("UTC"));
    }

    void NoCompileWhileTheBusIsBusy() {
        FMain->ErrorEdit->setPlainText("raport");
        FMain->Skanujmoduy1Click();
        FMain->Programuj1Click();
        QCOMPARE(FMain->ErrorEdit->toPlainText(), QString("raport"));
        QCOMPARE(dialogs.Texts(), QStringList{"Trwa inna operacja na magistrali"});
    }

    void AddressChangeAndModuleMessage() {
        sim.bus.SetPresent({3});
        FMain->NadajAdres1Click();
        QVERIFY(FAdres->isVisible());
        FAdres->old_adr->setCurrentIndex(3);
        FAdres->new_adr->setCurrentIndex(5);
        FAdres->OkButton->click();
        sim.SendMessage(5, "<i>gotowe</i>");
        Wait(20);
        QCOMPARE(sim.bus.At(3).address, 5);
        const auto boxes = FMain->findChildren<QMessageBox*>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0]->text(), QString("Adres modułu 3 został zmieniony na 5"));
        QVERIFY(!boxes[0]->isModal());
        QCOMPARE(FPodglad->RichEditKom->RowsText(0, 1), QString("Wiadomość: <i>gotowe</i>"));
    }

    void ManualControls() {
        sim.bus.SetPresent({2});
        for (int i = 0; i < 16; ++i) FMain->m[i]->setChecked(i == 2);
        FMain->SpeedButton22Click();
        Wait(20);
        QCOMPARE(FMain->Pos->text(), QString("X = ") + QLocale::system().toString(0.0, 'f', 2));
        FMain->move->setEditText("abc");
        FMain->SpeedButton24Click();
        QVERIFY(FMain->move->palette().color(QPalette::Base) == QColor(0xFD, 0x7C, 0x66));
        FMain->move->setEditText("2");
        QVERIFY(FMain->move->palette().color(QPalette::Base) != QColor(0xFD, 0x7C, 0x66));
        FMain->m[5]->click();
        QCOMPARE(FMain->Pos->text(), QString("X = "));
    }

    void ReportWrittenDuringADownloadIsKept() {
        sim.bus.SetPresent({0});
        for (int i = 0; i < 16; ++i) FMain->m[i]->setChecked(i == 0);
        FMain->ProgramEdit->setText("MotorEnable(0)\nMotorEnable(0)\nMotorEnable(0)\nEnd(0)\n");
        FMain->Programuj1Click();
        Wait(2);  // two records out of four
        QVERIFY(FMain->ErrorEdit->toPlainText().contains("[2/4]"));
        FMain->Kompiluj1Click();  // its report replaces the pane while the download runs
        const QString report = FMain->ErrorEdit->toPlainText();
        Wait(50);
        const QString pane = FMain->ErrorEdit->toPlainText();
        QVERIFY2(pane.startsWith(report + "\n"), qPrintable(pane));
        QVERIFY(pane.endsWith("Programowanie osi:  0   [4/4]\n" + QString(69, '-') +
                              "\nProgramowanie zakończone - SUKCES"));
        QCOMPARE(sim.bus.At(0).Program().size(), std::size_t(4));
    }

    void JogNumbersWithoutThousandsSeparators() {
        const QLocale pl(QLocale::Polish, QLocale::Poland);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(PositionCaption(1234.5f, en), QString("X = 1234.50"));
        QCOMPARE(PositionCaption(-12345.678f, pl), QString("X = -12345,68"));
        QCOMPARE(DistanceValue("2,5", pl).value_or(-1), 2.5f);
        QCOMPARE(DistanceValue("1500.25", en).value_or(-1), 1500.25f);
        QVERIFY(!DistanceValue("1,000", en));
        QVERIFY(!DistanceValue(QString("1") + QChar(0x00A0) + "000", pl));
        QVERIFY(!DistanceValue("abc", en));
    }

    void TheSessionOutlivesItsWindow() {
        // A scan runs on while the windows go: its events reach no window.
        sim.bus.SetPresent({4});
        FMain->Skanujmoduy1Click();
        DestroyForms(forms);
        Wait(8000);
        QVERIFY(context->Bus.Link().Connected());
        // A new main window shows the session as it is and its events from now on.
        CreateForms(*context, forms);
        QCOMPARE(FMain->LinkUp, 1);
        FMain->Skanujmoduy1Click();
        Wait(8000);
        QCOMPARE(FMain->PanelText(3), QString("Modułów: 1 [0000100000000000]"));
        QVERIFY(FMain->m[4]->isChecked());
    }

    void DisconnectStopsEverything() {
        FMain->Skanujmoduy1Click();
        FMain->Rozacz1Click();
        QVERIFY(!FMain->UsbTimer->isActive());
        QVERIFY(!FMain->TimeoutTimer->isActive());
        QVERIFY(FOptions->BoxCon->isEnabled());
        QCOMPARE(FMain->LinkUp, 0);
        QCOMPARE(FMain->PanelText(2), QString("Rozłaczony"));
        FMain->Uruchomprogram1Click();
        QCOMPARE(dialogs.Texts(), QStringList{"Brak połączenia"});
    }
};

QTEST_MAIN(BusGlueTest)
#include "bus_glue_test.moc"
