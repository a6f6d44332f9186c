/*
 * Checks that reports made through the ProgressHandler interface come out of a LogClient as Qt
 * signals, and that a cancel request travels the other way. The reports are table-driven: a row
 * pairs a callable with the signature and arguments of the signal it must cause, and one test body
 * runs the row against a fresh client with signal spies attached. A new report therefore needs
 * only a new row.
 */
#include "foundation/kernel/logclient.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Velto::UIUtil::LogClient;
using Velto::Util::ProgressHandler;

using Report = std::function<void(ProgressHandler &)>;
// Lets a std::function travel in a test column; addColumn and QFETCH need its type known to the
// meta-type system.
Q_DECLARE_METATYPE(Report)

class TestLogClient : public QObject
{
    Q_OBJECT

private slots:
    void eachReportEmitsItsSignal_data();
    void eachReportEmitsItsSignal();
    void cancelClickedIsWhatTheOperationSees();
};

void TestLogClient::eachReportEmitsItsSignal_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    // Captured by value below, because the callables run after this function has returned.
    const QString text = QStringLiteral("Reading ideas");
    // The lambda is wrapped in Report explicitly, since a cell must have exactly the column's
    // type. SIGNAL() keeps the signature as text, so signals with different parameters fit one
    // column.
    QTest::newRow("allow cancel") << Report([](ProgressHandler &p) { p.setAllowCancel(true); })
                                  << QByteArray(SIGNAL(logAllowCancel(bool))) << QVariantList { true };
    QTest::newRow("total steps") << Report([](ProgressHandler &p) { p.setTotalSteps(7); })
                                 << QByteArray(SIGNAL(logTotalSteps(int))) << QVariantList { 7 };
    QTest::newRow("progress") << Report([](ProgressHandler &p) { p.setProgress(3); })
                              << QByteArray(SIGNAL(logProgress(int))) << QVariantList { 3 };
    QTest::newRow("inc progress") << Report([](ProgressHandler &p) { p.incProgress(); })
                                  << QByteArray(SIGNAL(logIncProgress())) << QVariantList {};
    QTest::newRow("hide progress") << Report([](ProgressHandler &p) { p.hideProgress(); })
                                   << QByteArray(SIGNAL(logHideProgress())) << QVariantList {};
    QTest::newRow("label") << Report([text](ProgressHandler &p) { p.setLabelText(text); })
                           << QByteArray(SIGNAL(logSetLabelText(QString))) << QVariantList { text };
    QTest::newRow("step title") << Report([text](ProgressHandler &p) { p.setStepTitle(text); })
                                << QByteArray(SIGNAL(logStepTitle(QString))) << QVariantList { text };
    // logMessage is overloaded; the argument types in the signature tell this row's signal from
    // the plain one below.
    QTest::newRow("levelled message")
        << Report([text](ProgressHandler &p) { p.message(2, text); })
        << QByteArray(SIGNAL(logMessage(int, QString))) << QVariantList { 2, text };
    QTest::newRow("plain message") << Report([text](ProgressHandler &p) { p.message(text); })
                                   << QByteArray(SIGNAL(logMessage(QString))) << QVariantList { text };
    QTest::newRow("start") << Report([](ProgressHandler &p) { p.start(); }) << QByteArray(SIGNAL(logStart()))
                           << QVariantList {};
    QTest::newRow("done") << Report([](ProgressHandler &p) { p.done(); }) << QByteArray(SIGNAL(logDone()))
                          << QVariantList {};
}

void TestLogClient::eachReportEmitsItsSignal()
{
    QFETCH(Report, report);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    LogClient client;
    QSignalSpy expected(&client, signal.constData());
    // Neither levelled nor plain reports reach the status-bar signal.
    QSignalSpy status(&client, SIGNAL(message(QString, int)));
    // The spies record synchronously, so no event loop is needed, but they must exist before the
    // report is made.
    report(client);
    QCOMPARE(expected.count(), 1);
    QCOMPARE(expected.first(), arguments);
    QCOMPARE(status.count(), 0);
}

void TestLogClient::cancelClickedIsWhatTheOperationSees()
{
    LogClient client;
    // Both names refer to one object: the click arrives at the client, and the operation polls it
    // through the interface.
    ProgressHandler &operation = client;
    QVERIFY(!operation.isCancelled());
    client.cancelClicked();
    QVERIFY(operation.isCancelled());
}

QTEST_GUILESS_MAIN(TestLogClient)
#include "tst_logclient.moc"
