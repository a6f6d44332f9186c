/*
 * Compiles a formula text into a postfix list of integer operations and runs that list on a small
 * stack machine. Setting a formula normalises the text, folds sign pairs, refuses oversized input
 * in one pass and then splits the text recursively at its loosest operator, appending operands
 * before the operation that uses them. The first compile error stops further output and is kept as
 * code and message. Evaluation reads the finished program without changing it; its own failures
 * travel as specially marked NaN values. Parameter names are resolved while compiling but their
 * values are read while evaluating, so names must be set before the formula.
 */
#include "tables/model/formula.h"

#include "foundation/kernel/randomsource.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Velto::Util {

namespace {

// Operation codes.
enum : int
{
    // Its operand is a text that evaluate() converts; the compiler emits it just for the -1 of a
    // leading minus.
    OpNumber = 0,
    OpAdd = 1,
    OpSubtract = 2,
    OpMultiply = 3,
    OpDivide = 4,
    OpRemainder = 5,
    OpCos = 10,
    OpSin = 11,
    OpTan = 12,
    OpAcos = 13,
    OpAsin = 14,
    OpAtan = 15,
    OpAtan2 = 16,
    OpFmod = 17,
    OpPow = 20,
    OpSquare = 21,
    OpSqrt = 22,
    OpStrstr = 23,
    OpLog = 30,
    OpExp = 31,
    OpLog10 = 32,
    OpPi = 40,
    OpAbs = 41,
    OpSign = 42,
    OpInt = 43,
    OpRandom = 50,
    OpStep = 51,
    OpAnd = 60,
    OpOr = 61,
    OpEqual = 62,
    OpDifferent = 63,
    OpLess = 64,
    OpGreater = 65,
    OpLessEqual = 66,
    OpGreaterEqual = 67,
    OpNot = 68,
    OpCosh = 70,
    OpSinh = 71,
    OpTanh = 72,
    OpAcosh = 73,
    OpAsinh = 74,
    OpAtanh = 75,
    OpStringsEqual = 76,
    OpStringsDifferent = 77,
    OpBitAnd = 78,
    OpBitOr = 79,
    OpSum = 81,
    OpAverage = 82,
    OpReference = 83,
    // From here on a code carries an index as its distance from the base: 50003 reads
    // constants[3]. The bases must stay far enough apart that one band cannot run into the next,
    // because evaluate() tells them apart by range.
    OpConstant = 50000,
    OpString = 80000,
    OpParameter = 100000,
    OpStringParameter = 105000,
    // Indexes the values given to setParameters() directly: 110002 reads the third one.
    OpParameterEntry = 110000
};

// Error codes; 7, 8, 23 and 29 are this engine's own additions to the classic set.
enum : int
{
    ErrorEmpty = 4,
    ErrorSyntax = 5,
    ErrorTooManyOperations = 6,
    ErrorTooDeep = 7,
    ErrorTooManyStrings = 8,
    ErrorAtan2Arguments = 21,
    ErrorPowArguments = 22,
    ErrorFmodArguments = 23,
    ErrorUnknownName = 26,
    ErrorTooManyConstants = 27,
    ErrorStrstrArguments = 28,
    ErrorInvalidNumber = 29,
    ErrorOpenParenthesis = 40,
    ErrorCloseParenthesis = 41,
    ErrorOpenBracket = 42,
    ErrorCloseBracket = 43
};

QString errorText(int code, const QString &detail)
{
    // Operands can be long (hostile input); the message keeps its head.
    QString shown = detail;
    // 61 characters and three dots make 64 again, so a 65-character operand is shortened while one
    // of 64 is shown whole.
    if (shown.size() > 64)
        shown = shown.left(61) + QStringLiteral("...");
    switch (code) {
    case ErrorEmpty:
        return QStringLiteral("Empty String");
    case ErrorSyntax:
        return QStringLiteral("Invalid Syntax \"%1\"").arg(shown);
    case ErrorTooManyOperations:
        return QStringLiteral("Too many operators !");
    case ErrorTooDeep:
        return QStringLiteral("Expression nested too deeply");
    case ErrorTooManyStrings:
        return QStringLiteral("Too many strings in expression");
    case ErrorAtan2Arguments:
        return QStringLiteral("ATAN2 requires two arguments");
    case ErrorPowArguments:
        return QStringLiteral("POW requires two arguments");
    case ErrorFmodArguments:
        return QStringLiteral("FMOD requires two arguments");
    case ErrorUnknownName:
        return QStringLiteral("Unknown name : \"%1\"").arg(shown);
    case ErrorTooManyConstants:
        return QStringLiteral("Too many constants in expression");
    case ErrorStrstrArguments:
        return QStringLiteral("strstr requires tow arguments");
    case ErrorInvalidNumber:
        return QStringLiteral("Invalid number : \"%1\"").arg(shown);
    case ErrorOpenParenthesis:
        return QStringLiteral("'(' is expected");
    case ErrorCloseParenthesis:
        return QStringLiteral("')' is expected");
    case ErrorOpenBracket:
        return QStringLiteral("'[' is expected");
    case ErrorCloseBracket:
        return QStringLiteral("']' is expected");
    default:
        return QString();
    }
}

struct Function
{
    // The parenthesis in the name keeps "LOG(" from matching "LOG10(" and "COS(" from matching
    // "COSH(", so their order does not matter. RNDM takes no argument and has none.
    const char *name;
    int code;
    // 0 none, 1 one argument, 2 two arguments, 3 a reference list.
    int arguments;
    // Raised when a two-argument function does not get exactly one comma; 0 for the other kinds.
    int error;
};

// In the order they are tried; each name includes its opening parenthesis.
constexpr Function functions[] = {
    { "COS(", OpCos, 1, 0 },
    { "SIN(", OpSin, 1, 0 },
    { "TAN(", OpTan, 1, 0 },
    { "ACOS(", OpAcos, 1, 0 },
    { "ASIN(", OpAsin, 1, 0 },
    { "ATAN(", OpAtan, 1, 0 },
    { "COSH(", OpCosh, 1, 0 },
    { "SINH(", OpSinh, 1, 0 },
    { "TANH(", OpTanh, 1, 0 },
    { "ACOSH(", OpAcosh, 1, 0 },
    { "ASINH(", OpAsinh, 1, 0 },
    { "ATANH(", OpAtanh, 1, 0 },
    { "SQ(", OpSquare, 1, 0 },
    { "LOG(", OpLog, 1, 0 },
    { "LOG10(", OpLog10, 1, 0 },
    { "EXP(", OpExp, 1, 0 },
    { "ABS(", OpAbs, 1, 0 },
    { "SIGN(", OpSign, 1, 0 },
    { "INT(", OpInt, 1, 0 },
    { "RNDM", OpRandom, 0, 0 },
    { "STEP(", OpStep, 1, 0 },
    { "SQRT(", OpSqrt, 1, 0 },
    { "SUM(", OpSum, 3, 0 },
    { "AVERAGE(", OpAverage, 3, 0 },
    { "POW(", OpPow, 2, ErrorPowArguments },
    { "STRSTR(", OpStrstr, 2, ErrorStrstrArguments },
    { "ATAN2(", OpAtan2, 2, ErrorAtan2Arguments },
    { "FMOD(", OpFmod, 2, ErrorFmodArguments },
};

// Binary operators, lowest priority first: the split takes the first one found.
enum Operator
{
    // These values index both operators[] and the found[] array of parseOperator(), so a new entry
    // needs its table row at the same place. An earlier entry binds more loosely: 7%2*3 splits at
    // "%" first and is 7%(2*3) = 1.
    OperatorOr,
    OperatorAnd,
    OperatorBitOr,
    OperatorBitAnd,
    OperatorLess,
    OperatorGreater,
    OperatorLessEqual,
    OperatorGreaterEqual,
    OperatorEqual,
    OperatorDifferent,
    OperatorAdd,
    OperatorSubtract,
    OperatorRemainder,
    OperatorMultiply,
    OperatorDivide,
    OperatorPower,
    OperatorCount
};

struct OperatorInfo
{
    // The operation appended after both operands.
    int code;
    // Length in the rewritten text, which can differ from the message text: a power is named "**"
    // but has length 1, because rewritten() has already turned it into "^".
    int length;
    // The text an error message names.
    const char *text;
    // Whether the scan keeps the rightmost occurrence (left grouping) instead of the leftmost.
    bool rightmost;
};

constexpr OperatorInfo operators[OperatorCount] = {
    { OpOr, 2, "||", false },
    { OpAnd, 2, "&&", false },
    { OpBitOr, 1, "|", false },
    { OpBitAnd, 1, "&", false },
    { OpLess, 1, "<", false },
    { OpGreater, 1, ">", false },
    { OpLessEqual, 2, "<=", false },
    { OpGreaterEqual, 2, "=>", false },
    { OpEqual, 2, "==", false },
    { OpDifferent, 2, "!=", false },
    { OpAdd, 1, "+", false },
    { OpSubtract, 1, "-", true },
    { OpRemainder, 1, "%", false },
    { OpMultiply, 1, "*", false },
    { OpDivide, 1, "/", true },
    { OpPow, 1, "**", true },
};

// Accepts ASCII digits only, unlike QChar::isDigit(), which also takes the digits of other
// scripts.
bool isNumberDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isNumberDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

bool startsWith(QStringView text, const char *prefix)
{
    const int length = int(qstrlen(prefix));
    if (text.size() < length)
        return false;
    for (int i = 0; i < length; ++i) {
        if (text.at(i) != QLatin1Char(prefix[i]))
            return false;
    }
    return true;
}

// A "+" or "-" right after the "E" of a number's exponent.
bool isExponentSign(QStringView text, int at)
{
    // In "1E+5" the sign at 2 follows an E that follows a digit, so it belongs to the number; the
    // second test covers "1.E+5". Without this the number would be split at its sign.
    if (at >= 2 && text.at(at - 1) == QLatin1Char('E') && isNumberDigit(text.at(at - 2)))
        return true;
    return at >= 3 && text.at(at - 1) == QLatin1Char('E') && text.at(at - 2) == QLatin1Char('.')
        && isNumberDigit(text.at(at - 3));
}

// Saturating conversion for the integer operations: no undefined behaviour for huge values or NaN.
qint64 toInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits lie just inside the 64-bit range of about 9.22e18, so the cast below gets only
    // values that fit.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Folds the sign pairs and "**" from the left, as a rescan from the start after every replacement
// would, in one pass.
QString rewritten(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        QChar next = c;
        // A replacement is compared with the new last character before it is stored. For "1---2"
        // the first two minus signs become "+", the third turns that into "-", and the result is
        // "1-2".
        for (;;) {
            if (out.isEmpty()) {
                out.append(next);
                break;
            }
            const QChar last = out.at(out.size() - 1);
            const auto is = [](QChar ch, char expected) { return ch == QLatin1Char(expected); };
            QChar replacement;
            if (is(last, '*') && is(next, '*'))
                replacement = QLatin1Char('^');
            else if (is(last, '+') && is(next, '+'))
                replacement = QLatin1Char('+');
            else if ((is(last, '+') && is(next, '-')) || (is(last, '-') && is(next, '+')))
                replacement = QLatin1Char('-');
            else if (is(last, '-') && is(next, '-'))
                replacement = QLatin1Char('+');
            if (replacement.isNull()) {
                out.append(next);
                break;
            }
            out.chop(1);
            next = replacement;
        }
    }
    return out;
}

} // namespace

// The compiled form. codes and texts run in parallel, so texts[i] is the operand of codes[i] and
// is empty where none is needed; constants is a pool that OpConstant codes index. Whatever inserts
// or removes a code must do the same to its text.
struct Formula::Program
{
    std::vector<int> codes;
    std::vector<QString> texts;
    std::vector<double> constants;
};

Formula::Formula() = default;

// Defined here, where Program is a complete type and the owned program can be destroyed.
Formula::~Formula() = default;

// Upper-cases the whole text and removes its white space, quoted strings included, so "a b" is
// compiled as "AB". The compiler therefore matches upper-case names, and a parameter name has to
// be upper-case and free of blanks to be found.
void Formula::setFormula(const QString &text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    m_text = text.simplified().toUpper();
    m_text.remove(whiteSpace);
    compile();
}

int Formula::operationCount() const
{
    return m_program ? int(m_program->codes.size()) : 0;
}

int Formula::constantCount() const
{
    return m_program ? int(m_program->constants.size()) : 0;
}

void Formula::clearProgram()
{
    m_program.reset();
}

// Stores the lists without compiling. A compiled formula holds positions, not names, so new values
// in the same order take effect at the next evaluation, while a changed order of names calls for
// compiling again.
void Formula::setParameters(const QStringList &names, const QVector<double> &values)
{
    m_parameterNames = names;
    m_parameterValues = values;
}

QString Formula::stringParameter(int) const
{
    return QString();
}

// Takes an index as parameterIndex() returns it: 10002 reads entry 2. An index below 10000 or past
// the values gives 0.
double Formula::parameterValue(int index) const
{
    const int entry = index - 10000;
    return entry >= 0 && entry < m_parameterValues.size() ? m_parameterValues.at(entry) : 0.0;
}

// The offset of 10000 places named entries in the third index band that parseOperand()
// distinguishes, above plain and string parameters. With duplicate names the first one wins.
int Formula::parameterIndex(const QString &name) const
{
    const int position = m_parameterNames.indexOf(name);
    return position < 0 ? -1 : position + 10000;
}

// Asked first for each operand; false lets parseOperand() go on to parameters, functions and
// numbers.
bool Formula::isReference(const QString &) const
{
    return false;
}

double Formula::referenceValue(const QString &) const
{
    return 0.0;
}

bool Formula::isReferenceList(const QString &) const
{
    return false;
}

QList<double> Formula::referenceListValues(const QString &) const
{
    return {};
}

void Formula::addReference(const QString &)
{ }

void Formula::clearReferences()
{ }

// Also serves as the stop signal of the compiler: once a code is set, parse() and append() return
// at once, so the recursion unwinds without adding operations.
void Formula::setError(int code, const QString &detail)
{
    // The first error stands, except that running out of operations replaces it.
    if (m_errorCode != 0 && code != ErrorTooManyOperations)
        return;
    m_errorCode = code;
    m_errorMessage = errorText(code, detail);
}

void Formula::append(int code, const QString &text)
{
    // After an error the program is dropped anyway.
    if (m_errorCode != 0)
        return;
    // This limit is what lets evaluate() use a number stack of fixed size.
    if (int(m_program->codes.size()) >= maxOperations) {
        setError(ErrorTooManyOperations);
        return;
    }
    m_program->codes.push_back(code);
    // Pushed even when empty, to keep texts in step with codes.
    m_program->texts.push_back(text);
}

// Reuses an equal constant, so "2*2+2" stores one value and refers to it three times. The
// comparison relies on parseNumber() refusing NaN, which would never equal itself and so would
// take a new slot each time.
void Formula::appendConstant(double value)
{
    std::vector<double> &constants = m_program->constants;
    for (size_t i = 0; i < constants.size(); ++i) {
        if (constants[i] == value) {
            append(OpConstant + int(i));
            return;
        }
    }
    if (int(constants.size()) >= maxConstants) {
        setError(ErrorTooManyConstants);
        return;
    }
    constants.push_back(value);
    append(OpConstant + int(constants.size() - 1));
}

// Starts from a clean state on every call: error, references and program are reset before parsing,
// because parsing adds to all three. Returns whether no error was set.
bool Formula::compile()
{
    m_errorCode = 0;
    m_errorMessage.clear();
    clearReferences();
    m_program = std::make_unique<Program>();
    m_program->codes.reserve(16);
    m_program->texts.reserve(16);
    const QString text = rewritten(m_text);
    if (precheck(QStringView(text)))
        parse(QStringView(text), 0);
    if (m_errorCode == 0) {
        // A comparison right after a string push compares strings.
        std::vector<int> &codes = m_program->codes;
        // In postfix order the second operand stands directly before the comparison: "A"=="B"
        // compiles to two string pushes and OpEqual, which becomes OpStringsEqual. Starting at 1
        // keeps codes[i - 1] in range.
        for (size_t i = 1; i < codes.size(); ++i) {
            const int previous = codes[i - 1];
            const bool stringPush
                = previous == OpString || (previous >= OpStringParameter && previous < OpParameterEntry);
            if (stringPush && codes[i] == OpEqual)
                codes[i] = OpStringsEqual;
            else if (stringPush && codes[i] == OpDifferent)
                codes[i] = OpStringsDifferent;
        }
        // Has to follow the loop above, since it counts the string comparisons that the loop
        // creates as taking two strings off the stack.
        checkStringDepth();
    }
    return m_errorCode == 0;
}

bool Formula::precheck(QStringView text)
{
    // Every level of the recursive compiler scans its whole text: refuse in one pass what would
    // nest too deeply or need too many operations, before the scans add up.
    int nesting = 0;
    int deepest = 0;
    // Starts at 1 for the first operand. "1+2*3" counts 1 + 2 + 2 = 5, which matches its three
    // numbers and two operators.
    int lowerBound = 1;
    // Null before the first character, so a leading sign does not count as an operator after an
    // operand.
    QChar previous;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            deepest = qMax(deepest, ++nesting);
            // A function call is one operation.
            if (previous.isLetter())
                ++lowerBound;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            --nesting;
        } else if (c == QLatin1Char('!') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('='))) {
            ++lowerBound;
        } else if (QStringView(u"+-*/^%<>|&").contains(c)) {
            // An operator after an operand joins two operands: at least two more operations.
            const bool afterOperand
                = previous.isLetterOrNumber() || previous == QLatin1Char(')') || previous == QLatin1Char('"');
            if (afterOperand && !isExponentSign(text, i))
                lowerBound += 2;
        }
        previous = c;
    }
    // Parentheses have a limit of their own here; parse() checks the depth of its recursion
    // separately.
    if (deepest > maxParentheses) {
        setError(ErrorTooDeep);
        return false;
    }
    if (lowerBound > maxOperations) {
        setError(ErrorTooManyOperations);
        return false;
    }
    return true;
}

// Replays the program's effect on the string stack without running it, so that evaluate() can use
// a fixed array. For "A"=="B" the depth goes 1, 2, 0. It is held at 0 from below because popping
// an empty string stack takes nothing off.
void Formula::checkStringDepth()
{
    int depth = 0;
    for (const int code : m_program->codes) {
        if (code == OpString || (code >= OpStringParameter && code < OpParameterEntry))
            ++depth;
        else if (code == OpStrstr || code == OpStringsEqual || code == OpStringsDifferent)
            depth = qMax(0, depth - 2);
        if (depth > maxStrings) {
            setError(ErrorTooManyStrings);
            return;
        }
    }
}

// Compiles one piece of text: checks its balance, strips parentheses that enclose all of it, then
// splits it at an operator or, failing that, reads it as a single operand. The operations of the
// piece end up in the program as one unit that leaves its value on a stack.
void Formula::parse(QStringView text, int depth)
{
    if (m_errorCode != 0)
        return;
    // Operators deepen the recursion too, not just parentheses: "1+2+3+4" splits at its first plus
    // and handles the rest one level deeper each time.
    if (depth > maxNesting) {
        setError(ErrorTooDeep);
        return;
    }
    // Balance of parentheses and brackets, and the partners of the leading parentheses.
    int leading = 0;
    while (leading < text.size() && text.at(leading) == QLatin1Char('('))
        ++leading;
    // Filled for the leading parentheses during the scan and read only once the balance check has
    // passed, when each of them has met its partner.
    QVarLengthArray<int, 32> partner(leading);
    QVarLengthArray<int, 32> open;
    int parentheses = 0;
    int brackets = 0;
    int error = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(')) {
            ++parentheses;
            open.append(i);
        } else if (c == QLatin1Char(')')) {
            if (--parentheses < 0)
                error = ErrorOpenParenthesis;
            // A surplus ")" finds no open partner; it has already set the error and must not pop
            // an empty array.
            if (!open.isEmpty()) {
                const int from = open.last();
                open.removeLast();
                if (from < leading)
                    partner[from] = i;
            }
        } else if (c == QLatin1Char('[')) {
            ++brackets;
        } else if (c == QLatin1Char(']') && --brackets < 0) {
            error = ErrorOpenBracket;
        }
    }
    if (parentheses > 0)
        error = ErrorCloseParenthesis;
    // The last check wins, so a text that leaves both kinds open reports the bracket.
    if (brackets > 0)
        error = ErrorCloseBracket;
    if (error != 0) {
        setError(error);
        return;
    }
    int strip = 0;
    // Strips pairs only while the partner is the matching last character. "((1+2))" loses both
    // pairs, but in "(1+2)*(3+4)" the first parenthesis closes at 4, not at 10, and stays. Doing
    // this in a loop keeps redundant parentheses from using up recursion depth.
    while (strip < leading && text.size() - 2 * strip > 1 && partner[strip] == text.size() - 1 - strip)
        ++strip;
    text = text.mid(strip, text.size() - 2 * strip);
    // Reached by an empty formula, by "()" and by an empty function argument.
    if (text.isEmpty()) {
        setError(ErrorEmpty);
        return;
    }
    // True also means that an error was set, so the operand reader does not look at a text already
    // refused.
    if (!parseOperator(text, depth))
        parseOperand(text, depth);
}

// Scans once for operators outside parentheses and brackets, remembering one position per
// operator, then splits at the loosest one present. Returns false when there is none, which leaves
// the text to parseOperand().
bool Formula::parseOperator(QStringView text, int depth)
{
    int found[OperatorCount];
    std::fill(std::begin(found), std::end(found), -1);
    // Keeps the first position, or the latest for operators marked rightmost. "8-3-2" thus splits
    // at its second minus and gives (8-3)-2 = 3.
    const auto record = [&found](Operator op, int at) {
        if (operators[op].rightmost || found[op] < 0)
            found[op] = at;
    };
    int nesting = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++nesting;
            continue;
        }
        if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            --nesting;
            continue;
        }
        if (nesting != 0)
            continue;
        const QChar next = i + 1 < size ? text.at(i + 1) : QChar();
        const auto pair = [c, next](char a, char b) { return c == QLatin1Char(a) && next == QLatin1Char(b); };
        // Two-character operators are tested before single ones, or "||" would be read as two "|".
        // record() gets the position of the first character, and i++ then skips the second.
        if (pair('|', '|')) {
            record(OperatorOr, i++);
        } else if (pair('&', '&')) {
            record(OperatorAnd, i++);
        } else if (pair('<', '=') || pair('=', '<')) {
            record(OperatorLessEqual, i++);
            // Drops a "<" found earlier, which would otherwise split first: "1<2<=1" is split at
            // "<=" and becomes (1<2)<=1, which is 1.
            found[OperatorLess] = -1;
        } else if (pair('>', '=') || pair('=', '>')) {
            record(OperatorGreaterEqual, i++);
            found[OperatorGreater] = -1;
        } else if (pair('=', '=')) {
            record(OperatorEqual, i++);
        } else if (pair('!', '=')) {
            record(OperatorDifferent, i++);
        } else if (c == QLatin1Char('|')) {
            record(OperatorBitOr, i);
        } else if (c == QLatin1Char('&')) {
            record(OperatorBitAnd, i);
        } else if (c == QLatin1Char('<')) {
            record(OperatorLess, i);
        } else if (c == QLatin1Char('>')) {
            record(OperatorGreater, i);
        } else if (c == QLatin1Char('+')) {
            // A plus at the very start is no operator; parseNumber() accepts it as a sign.
            if (i > 0 && !isExponentSign(text, i))
                record(OperatorAdd, i);
        } else if (c == QLatin1Char('-')) {
            // After "*", "/", "^" or "%" a minus is the sign of what follows.
            const QChar before = i > 0 ? text.at(i - 1) : QChar();
            const bool sign = before == QLatin1Char('*') || before == QLatin1Char('/')
                || before == QLatin1Char('^') || before == QLatin1Char('%');
            // In "2*-3" the minus is skipped here, so the split falls on "*", and the right part
            // "-3" meets the leading-minus case below.
            if (!sign && !isExponentSign(text, i))
                record(OperatorSubtract, i);
        } else if (c == QLatin1Char('%')) {
            record(OperatorRemainder, i);
        } else if (c == QLatin1Char('*')) {
            record(OperatorMultiply, i);
        } else if (c == QLatin1Char('/')) {
            record(OperatorDivide, i);
        } else if (c == QLatin1Char('^')) {
            record(OperatorPower, i);
        }
    }
    // The enum order decides: for "1+2*3" both positions are set, but the plus comes first, so the
    // parts are "1" and "2*3".
    for (int op = 0; op < OperatorCount; ++op) {
        const int at = found[op];
        if (at < 0)
            continue;
        const OperatorInfo &info = operators[op];
        // A leading minus compiles its operand and multiplies by -1. It is reached before the
        // tighter operators, so "-2^2" becomes -(2^2) = -4. In "-5-3" the later minus was recorded
        // instead, which makes the parts "-5" and "3".
        if (op == OperatorSubtract && at == 0) {
            parse(text.mid(1), depth + 1);
            append(OpNumber, QStringLiteral("-1"));
            append(OpMultiply);
            return true;
        }
        // An operator with nothing on its left or right, as in "3+" or "*3", cannot be split.
        if (at == 0 || at + info.length >= size) {
            setError(ErrorSyntax, QLatin1String(info.text));
            return true;
        }
        // A square gets an operation of its own that multiplies the value by itself. The test
        // needs the "2" to be the whole exponent, so "3^12" does not match. "2^3^2" splits at its
        // last "^" and gives 8 squared, 64.
        if (op == OperatorPower && at == size - 2 && text.at(size - 1) == QLatin1Char('2')) {
            parse(text.left(at), depth + 1);
            append(OpSquare);
            return true;
        }
        // Left before right: evaluate() pops the right operand first and depends on this order for
        // subtraction, division and the like.
        parse(text.left(at), depth + 1);
        parse(text.mid(at + info.length), depth + 1);
        append(info.code);
        return true;
    }
    return false;
}

// Reads a text without top-level operators. The order of the tests is the order of precedence
// between names: a reference or parameter called PI hides the constant, and whatever matches
// nothing before goes to parseNumber(), which also reports unknown names.
void Formula::parseOperand(QStringView text, int depth)
{
    const QString operand = text.toString();
    if (isReference(operand)) {
        append(OpReference, operand);
        addReference(operand);
        return;
    }
    const int parameter = parameterIndex(operand);
    // The index falls into one of three bands. Below 5000 it is a number parameter; 5003 is string
    // parameter 3 and becomes code 105003; 10002 is entry 2 and becomes 110002. The last test
    // before the error keeps the sum with the base within int.
    if (parameter >= 0) {
        if (parameter < 5000)
            append(OpParameter + parameter);
        else if (parameter < 10000)
            append(OpStringParameter + parameter - 5000);
        else if (parameter - 10000 < std::numeric_limits<int>::max() - OpParameterEntry)
            append(OpParameterEntry + parameter - 10000);
        else
            setError(ErrorUnknownName, operand);
        return;
    }
    // Binary operators were split off earlier, so "!" covers just its own operand: "!1+1" is
    // (!1)+1 = 1.
    if (text.startsWith(QLatin1Char('!'))) {
        parse(text.mid(1), depth + 1);
        append(OpNot);
        return;
    }
    if (parseFunction(text, depth))
        return;
    if (operand == QLatin1String("PI")) {
        append(OpPi);
        return;
    }
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        append(OpString, text.mid(1, text.size() - 2).toString());
        return;
    }
    parseNumber(text);
}

// Tries the table from the top and handles the first name that starts the text. True means the
// name was recognised, even if its arguments then set an error, so the caller stops there.
bool Formula::parseFunction(QStringView text, int depth)
{
    for (const Function &function : functions) {
        if (!startsWith(text, function.name))
            continue;
        const int nameLength = int(qstrlen(function.name));
        switch (function.arguments) {
        case 0:
            append(function.code);
            break;
        case 1:
            // Begins at the parenthesis of the name, so "COS(1+2)" passes "(1+2)" to parse(),
            // which checks and strips it like any other.
            parse(text.mid(nameLength - 1), depth + 1);
            append(function.code);
            break;
        // The list is not compiled: "SUM(A1:B2)" hands the text "A1:B2" to isReferenceList() and
        // stores it as the operand, which evaluate() later passes to referenceListValues().
        case 3: {
            QStringView list = text.mid(nameLength);
            const int close = list.indexOf(QLatin1Char(')'));
            if (close >= 0)
                list = list.left(close);
            const QString listText = list.toString();
            if (isReferenceList(listText)) {
                append(function.code, listText);
                addReference(listText);
            }
            break;
        }
        default: {
            const QStringView arguments = text.mid(nameLength);
            const int comma = arguments.indexOf(QLatin1Char(','));
            // Exactly one comma is accepted in the whole argument text, commas inside nested calls
            // included.
            if (comma < 0 || arguments.indexOf(QLatin1Char(','), comma + 1) >= 0) {
                setError(function.error);
                break;
            }
            parse(arguments.left(comma), depth + 1);
            // For "POW(2,3)" the text after the comma is "3)"; dropping its last character leaves
            // "3".
            parse(arguments.mid(comma + 1).chopped(1), depth + 1);
            append(function.code);
            break;
        }
        }
        return true;
    }
    return false;
}

// Converts a literal and tells two errors apart: a character that no number holds makes the text
// an unknown name, while "1.2.3" has only number characters and is reported as an invalid number
// when the conversion fails.
void Formula::parseNumber(QStringView text)
{
    const QString operand = text.toString();
    double value = 0;
    if (startsWith(text, "0X")) {
        const QStringView digits = text.mid(2);
        for (const QChar c : digits) {
            if (!isHexDigit(c)) {
                setError(ErrorUnknownName, operand);
                return;
            }
        }
        if (digits.isEmpty()) {
            setError(ErrorInvalidNumber, operand);
            return;
        }
        // The text is upper-case by now, so "0xFF" arrives as "0XFF" and gives 15 * 16 + 15 = 255.
        // Summing in a double rounds a long literal where an integer would overflow.
        for (const QChar c : digits)
            value = value * 16 + QString(c).toInt(nullptr, 16);
    } else {
        bool exponent = false;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('E')) {
                // A second E cannot belong to a number. After the first, one sign is skipped along
                // with it, which is how "1E-5" passes the character test.
                if (exponent) {
                    setError(ErrorUnknownName, operand);
                    return;
                }
                exponent = true;
                if (i + 1 < text.size()
                    && (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-')))
                    ++i;
            } else if (!isNumberDigit(c) && c != QLatin1Char('.') && !(c == QLatin1Char('+') && i == 0)) {
                setError(ErrorUnknownName, operand);
                return;
            }
        }
        // Literals are doubles in the C locale, whatever the user's locale.
        bool ok = false;
        value = QLocale::c().toDouble(text, &ok);
        if (!ok) {
            setError(ErrorInvalidNumber, operand);
            return;
        }
    }
    // Catches a hexadecimal literal long enough to reach infinity, and keeps such values out of
    // the constant pool.
    if (!std::isfinite(value)) {
        setError(ErrorInvalidNumber, operand);
        return;
    }
    appendConstant(value);
}

// Packs the error into a NaN so that it can travel through the ordinary number stack and out of
// evaluate(); valueError() reads it back. Such a value does not equal itself, so it has to be
// tested with valueError() rather than ==.
double Formula::errorValue(ValueError error)
{
    // A quiet NaN whose lowest bits name the error.
    const quint64 bits = Q_UINT64_C(0x7ff8000000000000) | quint64(error);
    double value;
    // Copying the bytes moves the bit pattern without converting it.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Infinity counts as a number error, and so does a NaN whose low byte is not DivisionByZero, such
// as one that a math function returned.
Formula::ValueError Formula::valueError(double value)
{
    if (std::isinf(value))
        return NumberError;
    if (!std::isnan(value))
        return NoValueError;
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0xff) == DivisionByZero ? DivisionByZero : NumberError;
}

QString Formula::valueErrorText(double value)
{
    switch (valueError(value)) {
    case DivisionByZero:
        return QStringLiteral("#DIV/0!");
    case NumberError:
        return QStringLiteral("#NUM!");
    default:
        return QString();
    }
}

// Runs the program from front to back: operand codes push, the others pop what they need and push
// one result. Numbers and strings have separate stacks. Without a program the value is 0.
double Formula::evaluate() const
{
    if (!m_program)
        return 0.0;
    // Every operation pushes at most one number, so the stack cannot overflow; the string stack is
    // bounded at compilation.
    std::array<double, maxOperations + 1> numbers;
    std::array<QString, maxStrings + 2> strings;
    int top = 0;
    int stringTop = 0;
    const auto push = [&](double value) {
        if (top < int(numbers.size()))
            numbers[size_t(top++)] = value;
    };
    // An empty stack yields 0 instead of reading below the array; popString() likewise yields an
    // empty string.
    const auto pop = [&]() { return top > 0 ? numbers[size_t(--top)] : 0.0; };
    const auto pushString = [&](const QString &value) {
        if (stringTop < int(strings.size()))
            strings[size_t(stringTop++)] = value;
    };
    const auto popString = [&]() { return stringTop > 0 ? strings[size_t(--stringTop)] : QString(); };
    const double divisionByZero = errorValue(DivisionByZero);
    const double numberError = errorValue(NumberError);
    // A result beyond the range of double (an overflow, 0 to a negative power) is a number error.
    const auto finite = [](double value) {
        const ValueError error = valueError(value);
        return error == NoValueError ? value : errorValue(error);
    };

    const std::vector<int> &codes = m_program->codes;
    for (size_t index = 0; index < codes.size(); ++index) {
        const int code = codes[index];
        if (code >= OpConstant && code < OpString) {
            const size_t constant = size_t(code - OpConstant);
            push(constant < m_program->constants.size() ? m_program->constants[constant] : 0.0);
            continue;
        }
        // Tested after the constants and before the switch, which is left with the plain codes and
        // OpString.
        if (code >= OpParameter) {
            if (code < OpStringParameter)
                push(parameterValue(code - OpParameter));
            else if (code < OpParameterEntry)
                pushString(stringParameter(code - OpStringParameter));
            else {
                const int entry = code - OpParameterEntry;
                // A name without a value, when fewer values than names were set, counts as 0.
                push(entry < m_parameterValues.size() ? m_parameterValues.at(entry) : 0.0);
            }
            continue;
        }
        switch (code) {
        case OpNumber:
            push(QLocale::c().toDouble(m_program->texts[index]));
            break;
        case OpString:
            pushString(m_program->texts[index]);
            break;
        case OpPi:
            push(std::acos(-1.0));
            break;
        case OpRandom:
            // Drawn during evaluation, not compilation, so the same formula asks for a new number
            // on each run.
            push(RandomSource::real());
            break;
        case OpSum:
        // The first error in the list becomes the result and ends the sum; the flag keeps a second
        // value from being pushed. An empty list gives 0 for both functions, which also avoids
        // dividing by its size. For 2, 4 and 6 the average is 12 / 3 = 4.
        case OpAverage: {
            const QList<double> values = referenceListValues(m_program->texts[index]);
            double sum = 0;
            bool failed = false;
            for (const double value : values) {
                if (valueError(value) != NoValueError) {
                    push(value);
                    failed = true;
                    break;
                }
                sum += value;
            }
            if (!failed)
                push(finite(code == OpSum || values.isEmpty() ? sum : sum / values.size()));
            break;
        }
        case OpReference:
            push(referenceValue(m_program->texts[index]));
            break;
        case OpStrstr:
        case OpStringsEqual:
        case OpStringsDifferent: {
            // The string pushed last is the second argument, so STRSTR looks for its second
            // argument inside its first.
            const QString second = popString();
            const QString first = popString();
            if (code == OpStrstr)
                push(first.contains(second) ? 1 : 0);
            else
                push((first == second) == (code == OpStringsEqual) ? 1 : 0);
            break;
        }
        case OpAdd:
        case OpSubtract:
        case OpMultiply:
        case OpDivide:
        case OpRemainder:
        case OpAtan2:
        case OpFmod:
        case OpPow:
        case OpAnd:
        case OpOr:
        case OpEqual:
        case OpDifferent:
        case OpLess:
        case OpGreater:
        case OpLessEqual:
        case OpGreaterEqual:
        case OpBitAnd:
        case OpBitOr: {
            const double b = pop();
            const double a = pop();
            // An error read from either side is the result, as in a spreadsheet.
            if (valueError(a) != NoValueError || valueError(b) != NoValueError) {
                push(valueError(a) != NoValueError ? a : b);
                break;
            }
            double result = 0;
            switch (code) {
            case OpAdd:
                result = a + b;
                break;
            case OpSubtract:
                result = a - b;
                break;
            case OpMultiply:
                result = a * b;
                break;
            case OpDivide:
                // Checked explicitly, because the infinity from a plain division would be reported
                // as a number error instead.
                result = b == 0 ? divisionByZero : a / b;
                break;
            case OpRemainder: {
                // The remainder of the whole parts, with the sign of a.
                const double divisor = std::trunc(b);
                // -7.9 % 3.5 uses -7 and 3 and gives -1. A divisor such as 0.5 truncates to 0 and
                // counts as a division by zero.
                result = divisor == 0 ? divisionByZero : std::fmod(std::trunc(a), divisor);
                break;
            }
            case OpAtan2:
                result = std::atan2(a, b);
                break;
            case OpFmod:
                // Unlike "%", this keeps the fractions: FMOD(7.5,2) is 1.5, while 7.5%2 is 1.
                result = b == 0 ? divisionByZero : std::fmod(a, b);
                break;
            case OpPow:
                // A negative base with a fractional exponent gives NaN, which finite() turns into
                // a number error.
                result = std::pow(a, b);
                break;
            case OpAnd:
                // Both operands have been computed by now, so an error on the right side is not
                // hidden by a 0 on the left.
                result = a != 0 && b != 0 ? 1 : 0;
                break;
            case OpOr:
                result = a != 0 || b != 0 ? 1 : 0;
                break;
            case OpEqual:
                result = a == b ? 1 : 0;
                break;
            case OpDifferent:
                result = a != b ? 1 : 0;
                break;
            case OpLess:
                result = a < b ? 1 : 0;
                break;
            case OpGreater:
                result = a > b ? 1 : 0;
                break;
            case OpLessEqual:
                result = a <= b ? 1 : 0;
                break;
            case OpGreaterEqual:
                result = a >= b ? 1 : 0;
                break;
            case OpBitAnd:
                // Fractions are cut off first: 6.9 & 3 becomes 6 & 3 = 2.
                result = double(toInteger(a) & toInteger(b));
                break;
            case OpBitOr:
                result = double(toInteger(a) | toInteger(b));
                break;
            }
            push(finite(result));
            break;
        }
        // Operations with one operand. As above, an error passes through unchanged instead of
        // being fed to the function.
        default: {
            const double x = pop();
            if (valueError(x) != NoValueError) {
                push(x);
                break;
            }
            double result = 0;
            switch (code) {
            case OpCos:
                result = std::cos(x);
                break;
            case OpSin:
                result = std::sin(x);
                break;
            case OpTan:
                result = std::cos(x) == 0 ? 0 : std::tan(x);
                break;
            case OpAcos:
                result = std::fabs(x) > 1 ? numberError : std::acos(x);
                break;
            case OpAsin:
                result = std::fabs(x) > 1 ? numberError : std::asin(x);
                break;
            case OpAtan:
                result = std::atan(x);
                break;
            case OpSquare:
                result = x * x;
                break;
            case OpSqrt:
                result = x < 0 ? numberError : std::sqrt(x);
                break;
            case OpLog:
                result = x <= 0 ? numberError : std::log(x);
                break;
            case OpLog10:
                result = x <= 0 ? numberError : std::log10(x);
                break;
            case OpExp:
                // The argument is limited to 70, so EXP(100) equals EXP(70), and anything below
                // -70 gives exactly 0.
                result = x < -70 ? 0 : std::exp(qMin(x, 70.0));
                break;
            case OpAbs:
                result = std::fabs(x);
                break;
            case OpSign:
                // Zero counts as positive here and gives 1.
                result = x < 0 ? -1 : 1;
                break;
            case OpInt:
                // Cuts toward zero: -2.7 gives -2, not -3.
                result = std::trunc(x);
                break;
            case OpStep:
                result = x < 0 ? 0 : 1;
                break;
            case OpNot:
                result = x == 0 ? 1 : 0;
                break;
            case OpCosh:
                result = std::cosh(x);
                break;
            case OpSinh:
                result = std::sinh(x);
                break;
            case OpTanh:
                result = std::cosh(x) == 0 ? 0 : std::tanh(x);
                break;
            case OpAcosh:
                result = x < 1 ? numberError : std::acosh(x);
                break;
            case OpAsinh:
                result = std::asinh(x);
                break;
            case OpAtanh:
                // The ends are excluded as well, since the function is infinite at 1 and -1.
                result = std::fabs(x) >= 1 ? numberError : std::atanh(x);
                break;
            default:
                // Unknown codes cannot come from the compiler; keep the operand.
                result = x;
                break;
            }
            push(finite(result));
            break;
        }
        }
    }
    // The result is the bottom of the stack; a program that pushed no number gives 0.
    return top > 0 ? numbers[0] : 0.0;
}

} // namespace Velto::Util
