// Line parser, constant declarations and the formula evaluator.
//
// Every line of a program is stripped to its printable ASCII bytes and then
// classified: empty, comment, constant declaration or command call. The
// result is one code byte (34..38 for a good line, else an error code).
#include <charconv>
#include <cmath>
#include <optional>

#include "common/numtext.h"
#include "compiler/comp.h"

namespace compiler {
namespace {

// Results of CheckName / CheckParamName.
constexpr uint8_t kNameValid = 1;
constexpr uint8_t kNameBadChar = code::BadNameChar;
constexpr uint8_t kNameLeadingDigit = code::NameLeadingDigit;

// Results of ClassifyParam.
constexpr uint8_t kClassEmpty = code::NoParameter;
constexpr uint8_t kClassBadNumber = code::BadNumberParameter;
constexpr uint8_t kClassBadNameChar = 6;
constexpr uint8_t kClassNameDigit = 7;
constexpr uint8_t kClassFormula = 8;
constexpr uint8_t kClassName = 9;
constexpr uint8_t kClassNumber = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

uint8_t CheckNameChars(const std::string& text, bool allowDollar) {
    for (char c : text) {
        if (!IsLetter(c) && !IsDigit(c) && c != '_' && !(allowDollar && c == '$')) return kNameBadChar;
    }
    if (!text.empty() && IsDigit(text[0])) return kNameLeadingDigit;
    return kNameValid;
}

// Number texts as the user writes them: "." is the decimal point, and the
// conversions themselves take the decimal comma.
std::optional<int32_t> ToInt(std::string text) {
    numtext::DotToComma(text);
    return numtext::ParseDecimalInt(text);
}

std::optional<float> ToFloat(std::string text) {
    numtext::DotToComma(text);
    return numtext::ParseCommaFloat(text);
}

// Whether the text has the form of a decimal number (optional sign, digits
// with at most one separator), whatever its magnitude. The range is checked
// by the conversion that stores the value, so a number too large for its type
// fails there with its own code.
bool HasNumberForm(std::string text) {
    numtext::DotToComma(text);
    std::size_t i = (!text.empty() && IsSign(text[0])) ? 1 : 0;
    int digits = 0;
    bool comma = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            ++digits;
        } else if (text[i] == ',' && !comma) {
            comma = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// A float constant as formula text: the shortest decimal form that reads
// back as exactly the same float32, always with a decimal point so that the
// formula's result stays a float.
std::string FloatFormulaText(float value) {
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, r.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

// One step of the left-to-right evaluation. Division by zero and a result
// outside the float32 range fail.
bool Apply(float& acc, char op, float operand) {
    float result = 0.0f;
    switch (op) {
    case '+':
        result = acc + operand;
        break;
    case '-':
        result = acc - operand;
        break;
    case '*':
        result = acc * operand;
        break;
    case '/':
        if (operand == 0.0f) return false;
        result = acc / operand;
        break;
    default:
        return false;
    }
    if (!std::isfinite(result)) return false;
    acc = result;
    return true;
}

uint8_t ParseConstant(CComp& comp, const std::string& line, SCommadn& cmd);

}  // namespace

std::string CComp::StripLine(const std::string& line) {
    std::string out;
    for (char c : line) {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0x21 && b <= 0x7F) out.push_back(c);
    }
    return out;
}

uint8_t CComp::CheckName(const std::string& text) { return CheckNameChars(text, false); }

uint8_t CComp::CheckParamName(const std::string& text) { return CheckNameChars(text, true); }

bool CComp::IsDuplicateConstant(const std::vector<SParam>& table, const SCommadn& decl, uint32_t count) {
    for (uint32_t i = 0; i < count && i < table.size(); ++i) {
        if (table[i].Name == decl.Name) return true;
    }
    return false;
}

uint8_t CComp::ClassifyParam(const std::string& text) {
    if (text.empty()) return kClassEmpty;
    int operators = 0;
    int letters = 0;
    for (char c : text) {
        if (IsOperator(c)) ++operators;
        if (IsLetter(c)) ++letters;
    }
    const bool leadingSign = IsSign(text[0]);
    if ((operators >= 1 && !leadingSign) || operators >= 2) return kClassFormula;
    if ((operators == 1 && leadingSign) || (operators == 0 && letters == 0)) {
        return HasNumberForm(text) ? kClassNumber : kClassBadNumber;
    }
    switch (CheckName(text)) {
    case kNameValid:
        return kClassName;
    case kNameBadChar:
        return kClassBadNameChar;
    default:
        return kClassNameDigit;
    }
}

uint8_t CComp::ParseLine(const std::string& line, SCommadn& cmd) {
    if (line.empty()) return code::Empty;
    if (line[0] == '%') return code::Comment;
    if (line[0] == '#') return ParseConstant(*this, line, cmd);

    const std::size_t size = line.size();

    // The command name runs up to the first "(".
    std::size_t open = 0;
    while (open < size && line[open] != '(') {
        if (line[open] == '%' && open + 1 < size) return code::CommentInName;
        ++open;
    }
    if (open == size) return code::NoOpenParen;
    if (open == 0) return code::NoCommandName;
    const std::string name = line.substr(0, open);

    // The parameters, from the "(" up to the first ")".
    std::string text;
    uint8_t isNumber = 1;
    uint8_t hasPoint = 0;
    int count = 0;
    auto storeParam = [&]() -> bool {
        ++count;
        if (count > kMaxCallParams) return false;
        STempCommandParam& p = TempParamTable[count - 1];
        p.Text = text;
        p.IsNumber = isNumber;
        p.HasPoint = hasPoint;
        p.Position = static_cast<uint8_t>(count);
        text.clear();
        isNumber = 1;
        hasPoint = 0;
        return true;
    };
    std::size_t pos = open;
    for (; pos < size && line[pos] != ')'; ++pos) {
        const char c = line[pos];
        if (c == '%') return code::CommentInParameters;
        if (c == ',') {
            if (!storeParam()) return code::TooManyParameters;
            continue;
        }
        if (!IsDigit(c) && c != '-' && c != '+' && c != '(' && c != '.' && c != '*' && c != '/') isNumber = 0;
        if (c == '.') hasPoint = 1;
        if (c != '(') text.push_back(c);
    }
    if (pos == size) return code::NoCloseParen;
    const std::size_t close = pos;
    // A "(" right before the ")" closes no parameter: "()" is an empty list,
    // and so is the tail of "Foo(1,()", which keeps its one parameter.
    if (line[close - 1] != '(' && !storeParam()) return code::TooManyParameters;
    if (close + 1 < size && line[close + 1] != '%') return code::JunkAfterCall;

    cmd.ParamType.fill('*');
    switch (CheckName(name)) {
    case kNameBadChar:
        return code::BadCommandNameChar;
    case kNameLeadingDigit:
        return code::CommandNameLeadingDigit;
    default:
        break;
    }
    cmd.Name = name;
    cmd.ParamCount = cmd.IntCount = cmd.FloatCount = cmd.TextCount = 0;

    for (int k = 0; k < count; ++k) {
        const STempCommandParam& p = TempParamTable[k];
        if (p.IsNumber && p.HasPoint) {
            const auto v = ToFloat(p.Text);
            if (!v) return code::BadFloatParameter;
            cmd.FloatValue[k] = *v;
            cmd.ParamType[k] = 'f';
            ++cmd.FloatCount;
        } else if (p.IsNumber) {
            const auto v = ToInt(p.Text);
            if (!v) return code::BadIntParameter;
            cmd.IntValue[k] = *v;
            cmd.ParamType[k] = 'i';
            ++cmd.IntCount;
        } else {
            switch (CheckParamName(p.Text)) {
            case kNameBadChar:
                return code::BadParameterChar;
            case kNameLeadingDigit:
                return code::ParameterLeadingDigit;
            default:
                break;
            }
            cmd.TextValue[k] = p.Text;
            cmd.ParamType[k] = 's';
            ++cmd.TextCount;
        }
        ++cmd.ParamCount;
    }
    return code::Command;
}

namespace {

std::string SubstituteConstants(const CComp& comp, const std::string& formula) {
    std::string out;
    std::string token;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        const bool last = i + 1 == formula.size();
        if (!last && !IsOperator(c)) {
            token.push_back(c);
            continue;
        }
        // The last character belongs to the token, even an operator.
        if (last) token.push_back(c);
        bool matched = false;
        std::string replacement;
        for (uint32_t k = 0; k < comp.ConstantCount && k < comp.ConstantTable.size(); ++k) {
            const SParam& p = comp.ConstantTable[k];
            if (p.Name != token) continue;
            matched = true;
            if (p.Type == 'i') {
                replacement = std::to_string(p.IntValue);
            } else if (p.Type == 'f') {
                replacement = FloatFormulaText(p.FloatValue);
            } else {
                replacement.clear();
            }
        }
        out += matched ? replacement : token;
        if (!last) out.push_back(c);
        token.clear();
    }
    return out;
}

uint8_t ParseConstant(CComp& comp, const std::string& line, SCommadn& cmd) {
    // "#" name [ "=" value ], up to the first "%".
    const std::string body = line.substr(0, line.find('%'));
    const std::size_t eq = body.find('=');
    const std::string nameText = body.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : body.substr(eq);
    const bool hasPoint = value.find('.') != std::string::npos;

    if (nameText.size() < 2) return code::BadConstantName;
    const std::string name = nameText.substr(1);
    switch (CComp::CheckName(name)) {
    case kNameBadChar:
        return code::BadConstantNameChar;
    case kNameLeadingDigit:
        return code::ConstantNameLeadingDigit;
    default:
        break;
    }
    cmd.Name = name;

    if (value.size() >= 2) value.erase(0, 1);

    switch (CComp::ClassifyParam(value)) {
    case kClassEmpty:
        return code::NoConstantValue;
    case kClassBadNumber:
        return code::BadConstantNumber;
    case kClassBadNameChar:
    case kClassNameDigit:
        return code::BadConstantName;
    case kClassName:
        cmd.TextValue[0] = value;
        cmd.ParamType[1] = 's';
        return code::Constant;
    case kClassNumber:
        if (!hasPoint) {
            const auto v = ToInt(value);
            if (!v) return code::BadIntConstant;
            cmd.IntValue[0] = *v;
            cmd.ParamType[1] = 'i';
            return code::Constant;
        } else {
            if (value.back() == '.') return code::ConstantEndsWithPoint;
            const auto v = ToFloat(value);
            if (!v) return code::BadFloatConstant;
            cmd.FloatValue[0] = *v;
            cmd.ParamType[1] = 'f';
            return code::Constant;
        }
    default:
        return comp.EvaluateFormula(SubstituteConstants(comp, value), cmd);
    }
}

}  // namespace

uint8_t CComp::EvaluateFormula(const std::string& formula, SCommadn& cmd) {
    const std::size_t size = formula.size();
    if (size == 0) return code::FormulaBadChar;

    // The form of the text, checked in this order over the whole text.
    for (char c : formula) {
        if (!IsDigit(c) && !IsOperator(c) && c != '.' && c != ',') return code::FormulaBadChar;
    }
    if (formula[0] == '*' || formula[0] == '/') return code::FormulaLeadingMulDiv;
    {
        const char c = formula.back();
        if (IsOperator(c) || c == '.') return code::FormulaTrailingOperator;
    }
    for (std::size_t i = 0; i + 1 < size; ++i) {
        const char a = formula[i];
        const char b = formula[i + 1];
        if (a == '*' && b == '/') return code::FormulaMulThenDiv;
        if (a == '*' && b == '*') return code::FormulaMulThenMul;
        if (a == '/' && b == '/') return code::FormulaDivThenDiv;
        if (a == '/' && b == '*') return code::FormulaDivThenMul;
    }
    {
        bool digitSeen = false;
        for (char c : formula) {
            if (IsDigit(c)) digitSeen = true;
            if ((c == '*' || c == '/') && !digitSeen) return code::FormulaMulDivBeforeDigit;
        }
    }

    // Every run of signs becomes one sign.
    std::string folded;
    for (std::size_t i = 0; i < size;) {
        if (!IsSign(formula[i])) {
            folded.push_back(formula[i++]);
            continue;
        }
        int minus = 0;
        std::size_t j = i;
        for (; j < size && IsSign(formula[j]); ++j) {
            if (formula[j] == '-') ++minus;
        }
        folded.push_back(j - i >= 2 ? (minus % 2 ? '-' : '+') : formula[i]);
        i = j;
    }

    // Strictly left to right on a float32 accumulator. A "," inside a
    // number is a decimal separator like ".".
    float acc = 0.0f;
    char pending = 0;
    std::string number;
    std::size_t i = 0;
    if (IsSign(folded[0])) number.push_back(folded[i++]);
    for (; i < folded.size(); ++i) {
        const char c = folded[i];
        const bool last = i + 1 == folded.size();
        if (IsDigit(c) || c == '.' || c == ',') {
            number.push_back(c);
            if (!last) continue;
            const auto v = ToFloat(number);
            // A text with no operator after its first number (a signed
            // number after sign folding) is that number.
            if (!v || (pending != 0 && !Apply(acc, pending, *v))) return code::FormulaResult;
            if (pending == 0) acc = *v;
            break;
        }
        const bool signFollows = (c == '*' || c == '/') && i + 1 < folded.size() && IsSign(folded[i + 1]);
        const auto v = ToFloat(number);
        if (pending == 0) {
            if (!v) return code::FormulaFirstNumber;
            acc = *v;
        } else if (!v || !Apply(acc, pending, *v)) {
            return signFollows ? code::FormulaSignedOperand : code::FormulaOperand;
        }
        pending = c;
        number.clear();
        if (signFollows) number.push_back(folded[++i]);
    }

    // A float when the text holds a decimal separator, else the value
    // truncated toward zero, which must fit a 32-bit integer.
    if (folded.find_first_of(".,") != std::string::npos) {
        cmd.FloatValue[0] = acc;
        cmd.ParamType[1] = 'f';
    } else {
        const float t = std::trunc(acc);
        if (!(t >= -2147483648.0f && t < 2147483648.0f)) return code::FormulaResult;
        cmd.IntValue[0] = static_cast<int32_t>(t);
        cmd.ParamType[1] = 'i';
    }
    return code::FormulaConstant;
}

}  // namespace compiler
