// Keyword highlighting of motion programs, for the program editor and the
// read-only previews.
//
// Tokens: ";" starts a comment to the end of the line; a line whose first
// character is "#" (a constant declaration) is marked as a whole; a double
// quote starts a string up to the next double quote; a digit starts a number
// (digits, ".", "e", "E", "x"), "$" a hexadecimal number; a letter or "_"
// starts an identifier that runs over every character from 33 to 255, and
// an identifier whose upper-case form is one of the 54 keywords is a keyword.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <QStringList>
#include <string_view>

class ProgramLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Default = 0, Comment, Number, String, Keyword, Preprocessor, Identifier, Symbol, StyleCount };

    // preview: the previews' colours (white on black) instead of the editor's.
    explicit ProgramLexer(bool preview, QObject* parent = nullptr);

    const char* language() const override { return "KQ"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Style of every byte of one line (UTF-8), as styleText applies it.
    static std::vector<Style> StyleLine(std::string_view line);
    static bool IsKeyword(std::string_view word);

    // The 54 keywords, upper case, sorted.
    static const QStringList& Keywords();
};

// The 36 completion items of the program editor, in their menu order.
const QStringList& CompletionItems();
