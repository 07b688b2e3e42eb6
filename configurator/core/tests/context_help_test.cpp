// The context help: each binding's hint in MemoHelp, in either language,
// and what leaves the pane alone.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>

#include "config_rig.h"

namespace tqv {
namespace {

using testing::ConfigRig;

QString Help(ConfigRig& rig) { return rig.C(F1::MemoHelp).text; }

// Every binding shows one line per text, each text found, in both languages.
TEST(ContextHelp, EveryBindingShowsItsTexts) {
    ConfigRig rig;
    for (const int language : {0, 1}) {
        rig.tqv.siLangCombo1Change(language);
        for (const texts::HelpBinding& b : texts::HelpBindings()) {
            const QString control = suite::ToQString(b.control);
            SCOPED_TRACE(control.toStdString());
            rig.C(F1::MemoHelp).text.clear();
            if (b.trigger == texts::HelpTrigger::MouseMove)
                rig.tqv.HelpMouseMove(control);
            else
                rig.tqv.HelpListClick(control);
            const QStringList lines = Help(rig).split('\n');
            qsizetype expected = 0;
            for (const texts::HelpText& t : b.Texts())
                expected += t.ids
                                ? QString::fromStdString(texts::Ids(texts::Window::Main, t.ids, rig.tqv.Form1.language))
                                          .count('\n') +
                                      1
                                : 1;
            EXPECT_EQ(lines.size(), expected);
            for (const QString& line : lines) EXPECT_FALSE(line.isEmpty());
        }
    }
}

TEST(ContextHelp, HintsReplaceEachOther) {
    ConfigRig rig;
    rig.tqv.HelpMouseMove("GroupBox_Homing");
    const QStringList homing = Help(rig).split('\n');
    ASSERT_EQ(homing.size(), 4);
    EXPECT_EQ(homing[0], "Konfiguracja trybu bazowania");
    EXPECT_TRUE(homing[3].startsWith("Bazowanie inteligentne - nie jest wymagane"));
    rig.tqv.HelpMouseMove("RadioButtonHome2");
    EXPECT_EQ(Help(rig),
              "Bazowanie inteligentne: nie jest wymagane podłaczanie czujnika krancowego do wejscia "
              "Home1. Bazowanie wykorzystuje sygnal z enkodera. Pozycja jest automatycznie zerowana po "
              "mechanicznym zatrzymaniu silnika");

    // Controls without a mouse binding leave the last hint.
    for (const char* other : {"Edit_Vmin", "ComboBox_MBusRate", "cb_AutoSavePos", ""}) {
        rig.tqv.HelpMouseMove(other);
        EXPECT_TRUE(Help(rig).startsWith("Bazowanie inteligentne:")) << other;
    }
    rig.tqv.HelpListClick("GroupBox_Homing");
    EXPECT_TRUE(Help(rig).startsWith("Bazowanie inteligentne:"));
    rig.tqv.HelpListClick("ComboBox_MBusRate");
    EXPECT_EQ(Help(rig),
              "Zmiana predkosci transmisji interfejsu RS485.\nUWAGA: Dla komunikacji z programem "
              "KQ-PROG należy ustawic prędkosc transmisji 57600.");
}

// English: IDS texts in English (a single blank is a blank line), fixed
// texts in Polish; a change of language sets the pane back.
TEST(ContextHelp, English) {
    ConfigRig rig;
    rig.tqv.siLangCombo1Change(1);
    EXPECT_EQ(Help(rig), "Help");
    rig.tqv.HelpMouseMove("GroupBox2");
    EXPECT_EQ(Help(rig), " ");
    rig.tqv.HelpMouseMove("GroupBox_Homing");
    EXPECT_TRUE(Help(rig).startsWith("Konfiguracja trybu bazowania\n"));
    rig.tqv.HelpListClick("ComboBox_MBusRate");
    EXPECT_EQ(Help(rig),
              "Changing the RS485 baudrate\nNOTE: For communication with the KQ-PROG to set the same "
              "baudrate.");
    rig.tqv.siLangCombo1Change(0);
    EXPECT_EQ(Help(rig), "Pomoc");
}

}  // namespace
}  // namespace tqv
