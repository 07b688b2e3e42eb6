// Compile codes: one byte per line and per command. 34..38 are the line
// parser's statuses, 55 means that a command was encoded, every other value
// is an error code. Beside the codes stand the texts the compile report
// prints for them (UTF-8; the report is code page 1250).
#pragma once

#include <cstdint>
#include <string_view>

namespace compiler::code {

enum Code : uint8_t {
    // Results of the name and parameter checks, never filed.
    BadNameChar = 2,
    NameLeadingDigit = 3,
    NoParameter = 4,
    BadNumberParameter = 5,

    // Command lines.
    CommentInName = 11,
    NoOpenParen = 12,
    NoCommandName = 13,
    CommentInParameters = 14,
    TooManyParameters = 15,
    NoCloseParen = 16,
    JunkAfterCall = 17,
    BadCommandNameChar = 18,
    CommandNameLeadingDigit = 19,
    BadFloatParameter = 20,
    BadIntParameter = 21,
    BadParameterChar = 22,
    ParameterLeadingDigit = 23,

    // Constant declarations.
    BadConstantNameChar = 25,
    ConstantNameLeadingDigit = 26,
    BadIntConstant = 28,
    ConstantEndsWithPoint = 29,
    BadFloatConstant = 30,
    NoConstantValue = 31,
    BadConstantNumber = 32,
    BadConstantName = 33,

    // Statuses of a good line.
    Comment = 34,
    Command = 35,
    Constant = 36,
    Empty = 37,
    FormulaConstant = 38,

    // Formula checks and evaluation steps, in their order.
    FormulaBadChar = 39,
    FormulaLeadingMulDiv = 40,
    FormulaTrailingOperator = 41,
    FormulaMulThenDiv = 42,
    FormulaMulThenMul = 43,
    FormulaDivThenDiv = 44,
    FormulaDivThenMul = 45,
    FormulaMulDivBeforeDigit = 46,
    FormulaFirstNumber = 47,
    FormulaSignedOperand = 48,
    FormulaOperand = 49,
    FormulaResult = 50,  // the last number, or a result outside its type

    // The compile driver.
    TooManyCommands = 51,
    DuplicateConstant = 52,
    TooManyConstants = 53,
    UnresolvedLabel = 54,

    // The dispatcher and the encoders.
    Encoded = 55,
    BadModule = 56,
    OutOfRange = 57,
    BadDivision = 58,
    BadOutput = 59,
    BadState = 60,
    BadVariable = 61,
    DuplicateLabel = 63,
    BadLabel = 64,  // empty or longer than 4 characters
    BadInput = 65,
    LongMessage = 66,
    BadEdge = 67,
    BadCall = 68,
    BadCoilState = 69,
};

// The report text of a code; empty for statuses and for codes without text.
constexpr std::string_view Utf8Text(uint8_t c) {
    if (c >= FormulaBadChar && c <= FormulaResult) return "Błąd formuły matematycznej";
    switch (c) {
    case BadNameChar:
        return "Niepoprawna nazwa (niedozwolony znak w nazwie)";
    case NameLeadingDigit:
        return "Niepoprawna nazwa (nazwa nie może rozpoczyna sie od cyfry)";
    case NoParameter:
        return "Parametr niejstnieje";
    case BadNumberParameter:
        return "Niepoprawny parametr liczbowy";
    case CommentInName:
        return "Nierozpoznana funkcja (błędne użycie komentarza)";
    case NoOpenParen:
        return "Brak nawiasu \"(\"";
    case NoCommandName:
        return "Brak nazwy funkcji";
    case CommentInParameters:
        return "Błędne użycie komentarza";
    case TooManyParameters:
        return "Błędna deklaracja funkcji";
    case NoCloseParen:
        return "Brak nawiasu \")\"";
    case JunkAfterCall:
        return "Niedozwolony znak za deklaracją funkcji";
    case BadFloatParameter:
        return "Niepoprawny parametr liczbowy (zmiennoprzecinkowy)";
    case BadIntParameter:
        return "Niepoprawny parametr liczbowy (stałoprzecinkowy)";
    case BadParameterChar:
        return "Niedozwolony znak w parametrze";
    case ParameterLeadingDigit:
        return "Błąd parametru";
    case ConstantNameLeadingDigit:
        return "Błąd deklaracji (nazwa nie może rozpoczynać się od cyfry)";
    case NoConstantValue:
        return "Błąd deklaracji stałej";
    case BadConstantNumber:
        return "Błąd parametru (niepoprawny znak)";
    case BadConstantName:
        return "Błąd parametru (niepoprawny znak)";
    case TooManyCommands:
        return "Przekroczona liczba dostępnych funkcji";
    case DuplicateConstant:
        return "Podwójna deklaracja stałej (stała o tej samej nazwie już istnieje)";
    case TooManyConstants:
        return "Przekroczona liczba dostepnych parametrów";
    case UnresolvedLabel:
        return "Nieznana etykieta (brak zdefiniowanej etykiety)";
    case BadModule:
        return "Błędny adres modułu";
    case OutOfRange:
        return "Przekroczony zakres parametru";
    case BadDivision:
        return "Niepoprawna wartość podziału sterownika";
    case BadOutput:
        return "Nierozpoznany adres wyjścia";
    case BadState:
        return "Nierozpoznany stan wejścia / wyjścia";
    case BadVariable:
        return "Nierozpoznana zmienna w pamięci";
    case DuplicateLabel:
        return "Podwójna deklaracja etykiety (etykieta o tej samej nazwie już istnieje)";
    case BadLabel:
        return "Przekroczona dopuszczalna długość etykiety";
    case BadInput:
        return "Nierozpoznany adres wejścia";
    case LongMessage:
        return "Przekroczona dopuszczalna długość komunikatu";
    case BadEdge:
        return "Nierozpoznany tryb wyzwalania";
    case BadCall:
        return "Błąd parametrów funkcji";
    case BadCoilState:
        return "Niepoprawna dafinicja stanu";
    default:
        return {};
    }
}

}  // namespace compiler::code
