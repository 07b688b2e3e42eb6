// What a save of the program text writes: composed first, then code page
// 1250, and which characters the file cannot hold.
#include "document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// One text and what FirstUnsavable should report for it. With code 0 no report is expected, and
// line and count are not looked at.
struct Case {
    const char* name;
    QString text;
    char32_t code;  // 0: nothing the file cannot hold
    int line;
    int count;
};

// A file that cannot be opened gives a marker text, so a failed compare tells it from an empty
// file.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(ProgramDocument, FindsTheFirstCharacterTheCodePageCannotHold) {
    const Case cases[] = {
        {"Polish letters", QString("; zażółć gęślą jaźń ŻÓŁĆ\r\n0.End() ?"), 0, 0, 0},
        {"decomposed letters compose", QString("; a\u0328 z\u0307 o\u0301"), 0, 0, 0},
        {"superscript two", QString("0.SetAmax(1, 5) ; mm/s\u00B2"), 0x00B2, 1, 1},
        {"first of several", QString("a\n\nb \u2192 c \u2264 d\n\u2192"), 0x2192, 3, 3},
        {"CR LF and CR each end a line", QString("x\r\ny\rz \u0416"), 0x0416, 3, 1},
        {"outside the basic plane counts once", QString("; \U0001F600"), 0x1F600, 1, 1},
        {"accent without its letter", QString("; x\u0328"), 0x0328, 1, 1},
        {"invisible", QString("0.End()\u200B"), 0x200B, 1, 1},
        {"lone surrogate", QString("; ") + QChar(0xD800), 0xFFFD, 1, 1},
    };
    for (const Case& c : cases) {
        const std::optional<UnsavableCharacter> first = ProgramDocument::FirstUnsavable(c.text);
        if (c.code == 0) {
            EXPECT_FALSE(first) << c.name;
            // For a text that fits the code page, saving changes nothing but composition: the
            // letter a followed by U+0328 becomes the single letter ą, which the code page has.
            EXPECT_EQ(ProgramDocument::AsSaved(c.text), c.text.normalized(QString::NormalizationForm_C)) << c.name;
            continue;
        }
        // ASSERT leaves the test here when nothing was found, since the lines below read the
        // result.
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(first->Code, c.code) << c.name;
        EXPECT_EQ(first->Line, c.line) << c.name;
        // Every occurrence counts, not each different character: two arrows and one ≤ give 3.
        EXPECT_EQ(first->Count, c.count) << c.name;
    }
}

// The bytes written, and what the file gives back when it is read: the text
// the editor shows after such a save.
TEST(ProgramDocument, WritesComposedLettersAndQuestionMarksForTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    ProgramDocument doc;
    QString error;
    ASSERT_TRUE(doc.Write(path, QString("; a\u0328\u0107 \u2192 mm/s\u00B2 \U0001F600\n0.End()"), error));
    // Traced: a with U+0328 becomes B9 and ć becomes E6, while the arrow, the superscript two and
    // the emoji become one question mark each, though the emoji takes two QChars. The line feed is
    // written as CR LF.
    EXPECT_EQ(ReadAll(path), QByteArray("; \xB9\xE6 ? mm/s? ?\r\n0.End()"));
    const std::optional<QString> back = doc.Read(path, error);
    ASSERT_TRUE(back);
    // Reading turns CR LF back into a line feed, so the text equals AsSaved of the original.
    EXPECT_EQ(*back, ProgramDocument::AsSaved(QString("; a\u0328\u0107 \u2192 mm/s\u00B2 \U0001F600\n0.End()")));
    // The same text spelled out, so that AsSaved and Write cannot agree on a shared mistake.
    EXPECT_EQ(*back, QString("; ąć ? mm/s? ?\n0.End()"));
}

TEST(ProgramDocument, TheQuestionNamesTheCharacterItsCodeAndItsLine) {
    // The values are code, line and count. A count of 1 leaves out the sentence with the number
    // and speaks of one character; the count of 4 below adds it and uses the plural.
    EXPECT_EQ(UnsavableQuestion({0x2192, 3, 1}),
              QString("Znaku „→” (U+2192) w wierszu 3 nie można zapisać w stronie kodowej 1250 pliku programu.\n"
                      "Czy zapisać program, wstawiając „?” w miejsce tego znaku?"));
    EXPECT_EQ(UnsavableQuestion({0x1F600, 1, 4}),
              QString("Znaku „\U0001F600” (U+1F600) w wierszu 1 nie można zapisać w stronie kodowej 1250 pliku "
                      "programu.\nTakich znaków w programie: 4.\n"
                      "Czy zapisać program, wstawiając „?” w miejsce każdego z nich?"));
    // An accent on its own stands on a dotted circle; what cannot be seen
    // goes by its code alone.
    EXPECT_TRUE(UnsavableQuestion({0x0328, 2, 1}).startsWith(QString("Znaku „\u25CC\u0328” (U+0328) w wierszu 2 ")));
    // U+200B has no width and U+2028 is a line separator, which could break the message, so
    // neither is put between the quotation marks.
    EXPECT_TRUE(UnsavableQuestion({0x200B, 7, 1}).startsWith(QString("Znaku U+200B w wierszu 7 ")));
    EXPECT_TRUE(UnsavableQuestion({0x2028, 7, 1}).startsWith(QString("Znaku U+2028 w wierszu 7 ")));
    // The note is a short text instead of a question and gives only the line, although the count
    // here is 2.
    EXPECT_EQ(UnsavableAutoSaveNote({0x2192, 3, 2}),
              QString("Bez autozapisu: znak spoza CP1250 (wiersz 3)"));
}
