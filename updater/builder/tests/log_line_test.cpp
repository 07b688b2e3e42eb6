// The 40-column log lines and their number texts.
#include <gtest/gtest.h>

#include "builder/log_line.h"

namespace fenwoll {
namespace {

TEST(LogLine, HeaderAndLabelValueForms) {
    struct Case {
        const char* label;
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        {"Konwersja pliku", "0", "--Konwersja pliku" + std::string(23, '-')},
        {"Pamięć:", "256 KB", "--Pamięć:" + std::string(11, ' ') + "256 KB" + std::string(14, '-')},
        // value cut at 19 characters, column 40 stays a hyphen
        {"Plik HEX:", "a_very_long_firmware_name.hex", "--Plik HEX:" + std::string(9, ' ') + "a_very_long_firmwar-"},
        // Polish value characters count as one column each
        {"Nazwa:", "Napęd łóżka źdźbło ąę", "--Nazwa:" + std::string(12, ' ') + "Napęd łóżka źdźbło -"},
        // label longer than 18 characters is cut to 18
        {"Etykieta bardzo długa", "x",
         "--Etykieta bardzo dł"
         "x" +
             std::string(19, '-')},
        {"Nazwa:", "", "--Nazwa:" + std::string(12, ' ') + std::string(20, '-')},
    };
    for (const Case& c : cases) {
        const std::string line = FormatLogLine(c.label, c.value);
        EXPECT_EQ(line, c.expected) << c.label;
    }
    // A header label longer than 38 characters stops at column 40.
    EXPECT_EQ(FormatLogHeader(std::string(45, 'H')), "--" + std::string(38, 'H'));
    // The explicit form shows a value of "0" as a value.
    EXPECT_EQ(FormatLogValue("Nazwa:", "0"), "--Nazwa:" + std::string(12, ' ') + "0" + std::string(19, '-'));
}

TEST(LogLine, SizesInKb) {
    EXPECT_EQ(FormatKb(100000), "97,7 kB");
    EXPECT_EQ(FormatKb(100352), "98,0 kB");
    EXPECT_EQ(FormatKb(1), "0,0 kB");
    EXPECT_EQ(FormatKb(52), "0,1 kB");  // 0.0508 rounds up
    EXPECT_EQ(FormatKb(2 * 1024 * 1024 + 1024), "2 049,0 kB");
    const NumberStyle english{".", ","};
    EXPECT_EQ(FormatKb(2 * 1024 * 1024 + 1024, english), "2,049.0 kB");
}

}  // namespace
}  // namespace fenwoll
