#pragma once

// A small expression compiler and value-stack machine. A formula text (arithmetic, comparisons,
// logic, a fixed set of functions, PI, string literals) compiles into at most 999 integer-coded
// operations that evaluate to a double. What a reference such as A1 or a list such as A1:B3 means is
// left to the overridable hooks; their defaults know nothing. Compilation reports failures as an error
// code with an English message that is not translated. Evaluation never fails, but its result may be
// an error value (a division by zero, a number outside a function's domain), which every operation
// that reads it passes on.

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QStringView;

namespace Velto::Util {

class Formula
{
public:
    // Limits of a program and of the evaluation stacks; the stacks are sized so that no program
    // that compiles can overflow them.
    static constexpr int maxOperations = 999;
    static constexpr int maxConstants = 100;
    static constexpr int maxStrings = 14;
    // Deeper nesting fails to compile instead of exhausting the call stack.
    static constexpr int maxNesting = 1000;
    static constexpr int maxParentheses = 256;

    Formula();
    virtual ~Formula();
    Formula(const Formula &) = delete;
    Formula &operator=(const Formula &) = delete;

    // Stores the text upper-cased and without white space, then compiles it.
    void setFormula(const QString &text);
    // Compiles the stored text into a new program; true when the error code is 0.
    bool compile();
    // Runs the program; 0 when it leaves no number.
    double evaluate() const;

    // Error values travel as NaNs that carry their kind, so that a cell holding one passes it to the
    // formulas that read it. Any other NaN or an infinity counts as a number error.
    enum ValueError
    {
        NoValueError = 0,
        DivisionByZero = 1,
        NumberError = 2
    };
    static double errorValue(ValueError error);
    static ValueError valueError(double value);
    // "#DIV/0!" or "#NUM!" as spreadsheets show them; empty for a number.
    static QString valueErrorText(double value);
    QString formulaText() const { return m_text; }
    int errorCode() const { return m_errorCode; }
    QString errorMessage() const { return m_errorMessage; }
    int operationCount() const;
    int constantCount() const;
    // Releases the program until the next compilation.
    void clearProgram();

    // Names and values of the numeric parameters the default hooks know.
    void setParameters(const QStringList &names, const QVector<double> &values);

protected:
    virtual QString stringParameter(int index) const;
    virtual double parameterValue(int index) const;
    // 0..4999 a numeric parameter, 5000..9999 a string parameter, 10000 and above an entry of the
    // parameter values; -1 for no parameter.
    virtual int parameterIndex(const QString &name) const;
    virtual bool isReference(const QString &text) const;
    virtual double referenceValue(const QString &text) const;
    virtual bool isReferenceList(const QString &text) const;
    virtual QList<double> referenceListValues(const QString &text) const;
    // Told about every reference and reference list the compiler accepts, after clearReferences.
    virtual void addReference(const QString &text);
    virtual void clearReferences();

private:
    struct Program;

    bool precheck(QStringView text);
    void parse(QStringView text, int depth);
    bool parseOperator(QStringView text, int depth);
    void parseOperand(QStringView text, int depth);
    bool parseFunction(QStringView text, int depth);
    void parseNumber(QStringView text);
    void append(int code, const QString &text = QString());
    void appendConstant(double value);
    void setError(int code, const QString &detail = QString());
    void checkStringDepth();

    QStringList m_parameterNames;
    QVector<double> m_parameterValues;
    QString m_text;
    int m_errorCode = 0;
    QString m_errorMessage;
    std::unique_ptr<Program> m_program;
};

} // namespace Velto::Util
