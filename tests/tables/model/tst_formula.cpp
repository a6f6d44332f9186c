// The formula engine: grouping and functions, compile errors, limits and hostile texts.
#include "tables/model/formula.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using Velto::Util::Formula;

namespace {

// The engine with a list hook that accepts nothing, as the default does, and a counter of evaluations.
class PlainFormula : public Formula
{
public:
    // Compiles in the constructor body, when the base part is already built, so a test can read
    // errorCode() right after declaring the object.
    explicit PlainFormula(const QString &text) { setFormula(text); }
};

// Joins count copies of part, with separator between them but not after the last: "1", 400 and "+"
// give 400 ones and 399 plus signs. A count of zero gives an empty text.
QString repeated(const QString &part, int count, const QString &separator)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(part);
    return parts.join(separator);
}

} // namespace

// Qt Test runs each slot ending in _data first and then calls its partner once per row. QFETCH
// finds a column by name and type, so a renamed or retyped column must change in both slots.
class TestFormula : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data();
    void evaluates();
    void givesErrorValues_data();
    void givesErrorValues();
    void reportsCompileErrors_data();
    void reportsCompileErrors();
    void sharesEqualConstantsAndRefusesTheHundredAndFirst();
    void refusedReferenceListCompilesToNothing();
    void boundsHostileTexts_data();
    void boundsHostileTexts();
    void readsParameters();
    void survivesRandomTexts();
};

void TestFormula::evaluates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Expected values were computed with Python in the engine's grouping: "-", "/" and "^" group from
    // the left, "%" binds more loosely than "*", a leading "-" applies to the rest.
    QTest::newRow("precedence") << "2+3*4" << 14.0;
    // (2^3)^2 is 8^2 = 64; grouping from the right would give 2^9 = 512.
    QTest::newRow("power groups left") << "2^3^2" << 64.0;
    QTest::newRow("leading minus") << "-2^2" << -4.0;
    QTest::newRow("sign after times") << "2*-3" << -6.0;
    // 10%(4*2) is 10%8 = 2. With equal precedence from the left it would be (10%4)*2 = 4.
    QTest::newRow("remainder looser than times") << "10%4*2" << 2.0;
    QTest::newRow("minus minus") << "5--3" << 8.0;
    QTest::newRow("double star") << "2**3" << 8.0;
    QTest::newRow("subtraction groups left") << "10-2-3" << 5.0;
    QTest::newRow("division groups left") << "8/2/2" << 2.0;
    QTest::newRow("less or equal written backwards") << "2=<3" << 1.0;
    QTest::newRow("greater or equal written backwards") << "3=>2" << 1.0;
    QTest::newRow("logic") << "1<2&&3>4||!0" << 1.0;
    QTest::newRow("hexadecimal") << "0X1F" << 31.0;
    QTest::newRow("literals are doubles") << "0.1+0.2" << 0.30000000000000004;
    // 16777217 is 2^24+1, the first whole number that single precision cannot hold; a literal
    // stored as float would come back as 16777216.
    QTest::newRow("large literal stays exact") << "16777217" << 16777217.0;
    QTest::newRow("exponent literals") << "1E-5*1E+5" << 1.0;
    QTest::newRow("pi") << "PI" << 3.141592653589793;
    QTest::newRow("square shortcut") << "3^2" << 9.0;
    // The text starts like the square in the row above, so the compiler must look past the "2"
    // before it takes the shortcut; otherwise a stray "3" is left over.
    QTest::newRow("power not square") << "2^23" << 8388608.0;
    QTest::newRow("sign of zero") << "SIGN(0)" << 1.0;
    // Truncation goes towards zero; rounding down would give -3.
    QTest::newRow("int truncates") << "INT(-2.7)" << -2.0;
    // The expected number is e^70, far below e^100, which is about 2.7e43. The capped result is an
    // ordinary number and not an error value.
    QTest::newRow("exp is capped") << "EXP(100)" << 2.515438670919167e+30;
    QTest::newRow("two arguments") << "ATAN2(1,1)+FMOD(7.5,2)" << 0.7853981633974483 + 1.5;
    QTest::newRow("white space and case") << " sq( (1 + 2) ) " << 9.0;
    QTest::newRow("strings compare upper-cased") << "\"ab\"==\"AB\"" << 1.0;
    // "LL" starts at offset 2 in "HELLO", yet the result is 1: the function answers whether the
    // text occurs, not where.
    QTest::newRow("strstr") << "STRSTR(\"HELLO\",\"LL\")" << 1.0;
    QTest::newRow("400 terms") << repeated(QStringLiteral("1"), 400, QStringLiteral("+")) << 400.0;
}

void TestFormula::evaluates()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    PlainFormula formula(text);
    // The compile result is checked first: a failed QCOMPARE leaves the slot, so a text that does
    // not compile is reported by its code and not by a puzzling value. The comparison of doubles
    // below is Qt's approximate one, with a relative tolerance.
    QCOMPARE(formula.errorCode(), 0);
    QCOMPARE(formula.errorMessage(), QString());
    QCOMPARE(formula.evaluate(), expected);
}

void TestFormula::givesErrorValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("division by zero") << "1/0"
                                      << "#DIV/0!";
    QTest::newRow("remainder by zero") << "7%0"
                                       << "#DIV/0!";
    QTest::newRow("fmod by zero") << "FMOD(7,0)"
                                  << "#DIV/0!";
    QTest::newRow("sqrt of negative") << "SQRT(-1)"
                                      << "#NUM!";
    QTest::newRow("log of zero") << "LOG(0)"
                                 << "#NUM!";
    QTest::newRow("acos outside domain") << "ACOS(2)"
                                         << "#NUM!";
    QTest::newRow("atanh outside domain") << "ATANH(1)"
                                          << "#NUM!";
    // The product would be 1E600, past the largest double of about 1.8E308. Plain arithmetic would
    // return infinity here, so the engine has to turn it into an error value.
    QTest::newRow("overflow") << "1E300*1E300"
                              << "#NUM!";
    QTest::newRow("zero to a negative power") << "POW(0,-1)"
                                              << "#NUM!";
    // An error reaches the result through every operation, comparisons and logic included.
    QTest::newRow("through arithmetic") << "2+SQRT(-1)*0"
                                        << "#NUM!";
    QTest::newRow("through a function") << "ABS(1/0)"
                                        << "#DIV/0!";
    // In plain floating point a comparison with NaN is simply false, which would show as 0. The
    // engine must pass the operand's error on instead of comparing it.
    QTest::newRow("through a comparison") << "1/0>1"
                                          << "#DIV/0!";
    // Both operands fail, with different errors; the left one is kept.
    QTest::newRow("first error wins") << "1/0+SQRT(-1)"
                                      << "#DIV/0!";
}

void TestFormula::givesErrorValues()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    PlainFormula formula(text);
    // These formulas compile without fault; the error arises only in evaluate() and travels in the
    // returned double.
    QCOMPARE(formula.errorCode(), 0);
    const double value = formula.evaluate();
    QVERIFY(std::isnan(value));
    // Every error value is a NaN, so isnan() alone cannot tell them apart; valueErrorText()
    // recovers the kind. An ordinary number such as 7.0 gives an empty text.
    QCOMPARE(Formula::valueErrorText(value), shown);
    QCOMPARE(Formula::valueErrorText(7.0), QString());
}

void TestFormula::reportsCompileErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << 4 << "Empty String";
    QTest::newRow("empty parentheses") << "()" << 4 << "Empty String";
    QTest::newRow("missing operand") << "1+" << 5 << "Invalid Syntax \"+\"";
    QTest::newRow("unknown name") << "foo" << 26 << "Unknown name : \"FOO\"";
    // The comma inside the inner call upsets the outer one: POW is reported although it has two
    // arguments. A call with two arguments cannot be nested this way.
    QTest::newRow("nested comma") << "POW(2,ATAN2(1,1))" << 22 << "POW requires two arguments";
    QTest::newRow("one argument") << "ATAN2(1)" << 21 << "ATAN2 requires two arguments";
    QTest::newRow("fmod") << "FMOD(1)" << 23 << "FMOD requires two arguments";
    QTest::newRow("unclosed") << "((1)" << 41 << "')' is expected";
    QTest::newRow("unopened") << "1)" << 40 << "'(' is expected";
    QTest::newRow("unclosed bracket") << "[1" << 43 << "']' is expected";
    QTest::newRow("lone point") << "." << 29 << "Invalid number : \".\"";
    QTest::newRow("two points") << "1.2.3" << 29 << "Invalid number : \"1.2.3\"";
    // The fifteen strings are equal and still exceed the limit, whereas equal numbers share one
    // constant.
    QTest::newRow("too many strings") << repeated(QStringLiteral("\"A\""), 15, QStringLiteral("&")) << 8
                                      << "Too many strings in expression";
}

void TestFormula::reportsCompileErrors()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, message);
    PlainFormula formula(text);
    QCOMPARE(formula.errorCode(), code);
    QCOMPARE(formula.errorMessage(), message);
}

void TestFormula::sharesEqualConstantsAndRefusesTheHundredAndFirst()
{
    // Three hundred equal literals take one constant slot, so the limit counts distinct values and
    // not occurrences: 300 * 7 = 2100.
    PlainFormula repeatedLiteral(repeated(QStringLiteral("7"), 300, QStringLiteral("+")));
    QCOMPARE(repeatedLiteral.errorCode(), 0);
    QCOMPARE(repeatedLiteral.constantCount(), 1);
    QCOMPARE(repeatedLiteral.evaluate(), 2100.0);

    // The numbers 1 to 101 all differ, so sharing cannot bring the count down.
    QStringList literals;
    for (int i = 1; i <= 101; ++i)
        literals.append(QString::number(i));
    PlainFormula tooMany(literals.join(QLatin1Char('+')));
    QCOMPARE(tooMany.errorCode(), 27);
    QCOMPARE(tooMany.errorMessage(), QStringLiteral("Too many constants in expression"));
    // Without 101 the list holds exactly the hundred constants allowed, and 1 to 100 add up to 100
    // * 101 / 2 = 5050.
    literals.removeLast();
    PlainFormula hundred(literals.join(QLatin1Char('+')));
    QCOMPARE(hundred.errorCode(), 0);
    QCOMPARE(hundred.evaluate(), 5050.0);
}

void TestFormula::refusedReferenceListCompilesToNothing()
{
    // The list hook refuses the arguments, which is not a compile error: the formula is left with
    // no operations, and evaluating it gives 0.
    PlainFormula formula(QStringLiteral("SUM(1,2)"));
    QCOMPARE(formula.errorCode(), 0);
    QCOMPARE(formula.operationCount(), 0);
    QCOMPARE(formula.evaluate(), 0.0);
    // An operator that finds no operand on the stack reads 0 instead of memory beyond it.
    PlainFormula missing(QStringLiteral("1+SUM(1,2)"));
    QCOMPARE(missing.errorCode(), 0);
    QCOMPARE(missing.evaluate(), 1.0);
}

void TestFormula::boundsHostileTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("value");
    QTest::newRow("256 nested parentheses")
        << QString(256, QLatin1Char('(')) + QLatin1Char('1') + QString(256, QLatin1Char(')')) << 0 << 1.0;
    QTest::newRow("10000 nested parentheses")
        << QString(10000, QLatin1Char('(')) + QLatin1Char('1') + QString(10000, QLatin1Char(')')) << 7 << 0.0;
    QTest::newRow("10000 nested signs") << repeated(QStringLiteral("-("), 10000, QString()) + QLatin1Char('1')
            + QString(10000, QLatin1Char(')'))
                                        << 7 << 0.0;
    QTest::newRow("10000 nested calls") << repeated(QStringLiteral("ABS("), 10000, QString())
            + QLatin1Char('1') + QString(10000, QLatin1Char(')'))
                                        << 7 << 0.0;
    // The number is refused as invalid, and the size check in the test keeps its message from
    // quoting all 100000 digits.
    QTest::newRow("100000 digits") << QString(100000, QLatin1Char('9')) << 29 << 0.0;
    QTest::newRow("10000 negations") << QString(10000, QLatin1Char('!')) + QLatin1Char('1') << 6 << 0.0;
    QTest::newRow("10000 terms") << repeated(QStringLiteral("1"), 10000, QStringLiteral("+")) << 6 << 0.0;
    // An even run of minus signs cancels out, so the value is 1. The text compiles, while an
    // equally long run of "!" is refused.
    QTest::newRow("10000 signs") << QString(10000, QLatin1Char('-')) + QLatin1Char('1') << 0 << 1.0;
}

void TestFormula::boundsHostileTexts()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(double, value);
    PlainFormula formula(text);
    QCOMPARE(formula.errorCode(), code);
    QVERIFY(formula.errorMessage().size() < 100);
    // This holds for refused texts too: a failed compile must not leave more operations than the
    // limit.
    QVERIFY(formula.operationCount() <= Formula::maxOperations);
    // Refused rows carry 0.0 only to fill the column; their value is not checked.
    if (code == 0)
        QCOMPARE(formula.evaluate(), value);
}

void TestFormula::readsParameters()
{
    // The braces matter: with round ones this line would declare a function taking a function, not
    // an object.
    PlainFormula formula { QString() };
    // The names are set before the text is compiled, so the compiler can find them. They are upper
    // case and the text is lower case, which still matches: 8 * 0.5 + 1 = 5.
    formula.setParameters({ QStringLiteral("RATE"), QStringLiteral("BASE") }, { 0.5, 8 });
    formula.setFormula(QStringLiteral("base*rate+1"));
    QCOMPARE(formula.errorCode(), 0);
    QCOMPARE(formula.evaluate(), 5.0);
}

void TestFormula::survivesRandomTexts()
{
    // Texts from the characters the compiler treats specially, in every order: no crash, no read
    // beyond a stack, and a message for every failure.
    const QString alphabet = QStringLiteral("0123456789.E+-*/^%<>=!&|()[],\"ABXPISUMOG ");
    // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
    QRandomGenerator generator(2026);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The upper bound is exclusive: lengths run from 1 to 39.
        const int length = int(generator.bounded(1, 40));
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(int(generator.bounded(alphabet.size()))));
        PlainFormula formula(text);
        QVERIFY2(formula.errorCode() == 0 || !formula.errorMessage().isEmpty(), qPrintable(text));
        // Called even when compiling failed, since a refused formula must also be harmless to
        // evaluate. The result does not matter here.
        formula.evaluate();
    }
}

QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
