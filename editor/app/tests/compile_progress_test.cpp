// The compile command's progress bar, driven as the user does (F9 on the
// shown main window): it draws at the same positions as a bar handed every
// line of the program.
#include <Qsci/qsciscintilla.h>

#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include "forms.h"
#include "main.h"
#include "widgets/scripted_dialogs.h"

namespace {

// The positions a widget showed each time it was drawn.
class DrawnValues : public QObject {
public:
    explicit DrawnValues(QProgressBar* bar) : bar_(bar) { bar->installEventFilter(this); }
    QList<int> Values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ && event->type() == QEvent::Paint) Values << bar_->value();
        return false;
    }

private:
    QProgressBar* bar_;
};

}  // namespace

class CompileProgressTest : public QObject {
    Q_OBJECT

private slots:
    void theBarDrawsWhereItWouldForEveryLine_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("width");
        QTest::newRow("short program") << 40 << 120;
        QTest::newRow("long program, narrow bar") << 5000 << 60;
        QTest::newRow("long program, wide bar") << 5000 << 600;
    }
    void theBarDrawsWhereItWouldForEveryLine() {
        QFETCH(int, lines);
        QFETCH(int, width);
        QTemporaryDir dir;
        suite::ScriptedDialogs dialogs;
        PardexContext context(dir.path(), dialogs);
        PardexForms forms;
        CreateForms(context, forms);
        TFMain& main = *forms.FMain;
        context.Settings.SaveComp = false;
        QString program;
        for (int i = 0; i < lines; ++i) program += "MotorEnable(" + QString::number(i % 16) + ")\n";
        main.Editor()->setText(program);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QProgressBar* bar = main.ProgressBar;
        bar->setFixedWidth(width);
        QCoreApplication::processEvents();
        const int steps = lines + 1;  // the editor's last line is empty
        DrawnValues drawn(bar);

        // What the bar draws when every line's position is handed to it.
        bar->setMaximum(steps);
        for (int i = 0; i < steps; ++i) bar->setValue(i);
        bar->setValue(0);
        const QList<int> everyLine = drawn.Values;
        QVERIFY2(everyLine.size() > 2, "the bar drew nothing between its ends");
        bar->setMaximum(100);
        QCoreApplication::processEvents();

        drawn.Values.clear();
        QTest::keyClick(main.Editor(), Qt::Key_F9);
        QCOMPARE(main.comp()->TotalCommands, uint32_t(lines));
        QCOMPARE(drawn.Values, everyLine);
        QCOMPARE(bar->value(), 0);

        context.Document.ProgramModified = 0;
        DestroyForms(forms);
    }
};

QTEST_MAIN(CompileProgressTest)
#include "compile_progress_test.moc"
