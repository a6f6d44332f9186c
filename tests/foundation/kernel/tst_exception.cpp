/*
 * Checks that an exception keeps its code and message when copied, and that adding context yields
 * a new exception with the text in front and the code unchanged.
 */
#include "foundation/kernel/exception.h"

#include <QtTest>

using Velto::Util::Exception;

class TestException : public QObject
{
    Q_OBJECT
private slots:
    void constructionAndCopy();
    void withContextNests();
    void emptyContextStartsWithLineBreak();
};

void TestException::constructionAndCopy()
{
    Exception e(QStringLiteral("boom"), Exception::NotImplemented);
    const Exception copy(e);
    QCOMPARE(copy.code(), uint32_t(Exception::NotImplemented));
    QCOMPARE(copy.message(), QStringLiteral("boom"));
    // Without an explicit code the exception counts as a general failure.
    QCOMPARE(Exception(QStringLiteral("x")).code(), uint32_t(Exception::GeneralFailure));

    try {
        throw Exception::withContext(e, QStringLiteral("outer"));
    } catch (const Exception &caught) {
        QCOMPARE(caught.code(), uint32_t(Exception::NotImplemented));
    }
}

void TestException::withContextNests()
{
    // Context is put in front, so the outermost wrap comes first: "B" is added to "M", then "A" to
    // that.
    const Exception inner(QStringLiteral("M"));
    const Exception nested = Exception::withContext(Exception::withContext(inner, QStringLiteral("B")),
                                                    QStringLiteral("A"));
    QCOMPARE(nested.message().split(QLatin1Char('\n')), QStringList({ "A", "B", "M" }));
    QCOMPARE(nested.code(), inner.code());
}

void TestException::emptyContextStartsWithLineBreak()
{
    // The line break is added even when the context is empty.
    const Exception e = Exception::withContext(Exception(QStringLiteral("M")), QString());
    QCOMPARE(e.message(), QStringLiteral("\nM"));
}

QTEST_GUILESS_MAIN(TestException)
#include "tst_exception.moc"
