// The tab "Funkcje" end to end: what the user types and clicks builds the
// back-and-forth program, and the simulated controller receives it byte for
// byte through the program upload.
#include "app_rig.h"
#include "captions.h"

#include "tqv/proto/auto_motion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tqv;
using Bytes = std::vector<uint8_t>;

namespace {

struct Rig : tqv::testing::Rig {
    Rig() {
        sim.PlugController("TQV962");
        Drive();
        controller = sim.ControllerAt(sim.Listed().back().path);
        taken = controller->received.size();
    }
    void Type(const char* edit, const char* text) {
        QLineEdit& e = Find<QLineEdit>(main(), edit);
        e.selectAll();
        QTest::keyClicks(&e, QString::fromUtf8(text));
    }
    void Click(const char* button) { Find<QAbstractButton>(main(), button).click(); }
    // The commands received since the last call, the report's zeros behind
    // each left out.
    std::vector<Bytes> Received() {
        std::vector<Bytes> out;
        for (; taken < controller->received.size(); ++taken) {
            const Bytes& report = controller->received[taken];
            out.emplace_back(report.begin(), report.begin() + (report.at(0) == 229 ? 3 : 13));
        }
        return out;
    }
    // "Programuj" answered with OK; the upload runs to its end.
    void Programme(const std::vector<compiler::ProgramCommand>& expected) {
        dialogs.Buttons << QMessageBox::Ok;
        Click("btn_MotionFunctionSet");
        QCOMPARE(dialogs.Log.last().Caption, QStringLiteral("Programowanie"));
        QCOMPARE(dialogs.Log.last().Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        TFormProgress& progress = *forms.formProgress;
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.windowModality(), Qt::ApplicationModal);
        QCOMPARE(progress.ProgressBar->value(), 9);
        QCOMPARE(progress.ProgressBar->maximum(), 10);
        QCOMPARE(progress.Message->text(), QStringLiteral("Trwa programowanie sterownika.."));
        Drive();

        std::vector<Bytes> sent{{229, 0, uint8_t(expected.size())}};
        for (size_t i = 0; i < expected.size(); ++i) {
            Bytes answer{230, 0, uint8_t(i)};
            answer.insert(answer.end(), expected[i].begin(), expected[i].end());
            sent.push_back(answer);
        }
        QCOMPARE(Received(), sent);
        QCOMPARE(controller->state.program, expected);
        QCOMPARE(progress.Message->text(), QStringLiteral("Program przesłany."));
        QCOMPARE(progress.ProgressBar->value(), 10);
        QVERIFY(progress.BtnOK->isEnabled());
        progress.BtnOK->click();
        QVERIFY(!progress.isVisible());
    }

    sim::Controller* controller = nullptr;
    size_t taken = 0;
};

}  // namespace

class FunctionsTabTest : public QObject {
    Q_OBJECT

private slots:
    void typedProgramReachesTheController() {
        Rig rig;
        QLineEdit& speed = Find<QLineEdit>(rig.main(), F1::Edit_AF_Speed);
        QCOMPARE(speed.text(), QStringLiteral("1"));  // as the model sets it
        QCOMPARE(Find<QLineEdit>(rig.main(), F1::Edit_AF_Wait1).text(), QStringLiteral("500"));

        // A wait with a decimal comma: red, the warning, nothing sent.
        rig.Type("Edit_AF_Wait2", "1,5");
        rig.Click("btn_MotionFunctionSet");
        QCOMPARE(rig.dialogs.Log.last().Text, QStringLiteral("Zbyt duża/mała wartosc parametru"));
        QCOMPARE(tqv::testing::Background(Find<QLineEdit>(rig.main(), F1::Edit_AF_Wait2)), tqv::testing::kRed);
        QVERIFY(rig.Received().empty());

        // Fixed speed, typed with a point, clamped waits written back.
        rig.Type("Edit_AF_Speed", "2.5");
        rig.Type("Edit_AF_Wait1", "-5");
        rig.Type("Edit_AF_Wait2", "2000000");
        rig.Programme(proto::AutoMotionProgram({2.5f, 0, 1'000'000, false}));
        QCOMPARE(speed.text(), QStringLiteral("2,5"));
        QCOMPARE(Find<QLineEdit>(rig.main(), F1::Edit_AF_Wait1).text(), QStringLiteral("0"));
        QCOMPARE(Find<QLineEdit>(rig.main(), F1::Edit_AF_Wait2).text(), QStringLiteral("1000000"));
        QCOMPARE(rig.controller->state.program[2],
                 (compiler::ProgramCommand{0x06, 0x00, 0x00, 0x20, 0x40, 0, 0, 0, 0, 0}));

        // The analog input: the speed field disabled, the return leg 253.
        rig.Click("Edit_AF_Ain");
        QVERIFY(Find<QCheckBox>(rig.main(), F1::Edit_AF_Ain).isChecked());
        QVERIFY(!speed.isEnabled());
        rig.Programme(proto::AutoMotionProgram({2.5f, 0, 1'000'000, true}));
        QCOMPARE(rig.controller->state.program[8][9], uint8_t(253));
        rig.Click("Edit_AF_Ain");
        QVERIFY(speed.isEnabled());
    }
};

QTEST_MAIN(FunctionsTabTest)
#include "functions_tab_app_test.moc"
