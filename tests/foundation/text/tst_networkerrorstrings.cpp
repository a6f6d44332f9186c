/*
 * Pins the exact English sentence returned for a network error code, and the rule that decides
 * whether a list of network interfaces counts as connected. Qt Test runs a slot once per row built
 * by its _data partner, so the tables hold the cases and the slots just fetch and compare. A
 * further check walks Qt's own enum of reply errors, so the table and the toolkit's codes can't
 * drift apart unnoticed. No connection is opened: codes and interface states are plain values
 * passed in.
 */
#include "foundation/text/networkerrorstrings.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QtTest>

using Velto::Util::NetworkErrorStrings;
using Velto::Util::NetworkInterfaceState;

// Needed because addColumn() and QFETCH carry a cell through Qt's meta-type system, which has to
// be told about this struct's list. The macro specialises a Qt template, so it must stand at
// global scope, ahead of the first column that uses the type.
Q_DECLARE_METATYPE(QList<NetworkInterfaceState>)

class TestNetworkErrorStrings : public QObject
{
    Q_OBJECT
private slots:
    void knownTexts_data();
    void knownTexts();
    void everyToolkitCodeIsCovered();
    void connectivityDecision_data();
    void connectivityDecision();
};

// Rows are named after their code, so a failing run shows at once which sentence changed. Texts
// are compared whole, punctuation included: code 0 ends with a full stop, code 4 does not.
void TestNetworkErrorStrings::knownTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral("No error condition.");
    QTest::newRow("1")
        << 1
        << QStringLiteral("The remote server refused the connection (the server is not accepting requests)");
    QTest::newRow("2") << 2
                       << QStringLiteral("The remote server closed the connection prematurely, before the "
                                         "entire reply was received and processed");
    QTest::newRow("3") << 3 << QStringLiteral("The remote host name was not found (invalid hostname)");
    QTest::newRow("4") << 4 << QStringLiteral("The connection to the remote server timed out");
    QTest::newRow("5")
        << 5
        << QStringLiteral(
               "The operation was canceled via calls to abort() or close() before it was finished.");
    QTest::newRow("6") << 6
                       << QStringLiteral("The SSL/TLS handshake failed and the encrypted channel could not "
                                         "be established. The sslErrors() signal should have been emitted.");
    QTest::newRow("7")
        << 7
        << QStringLiteral("The connection was broken due to disconnection from the network, however the "
                          "system has initiated roaming to another access point. The request should be "
                          "resubmitted and will be processed as soon as the connection is re-established.");
    QTest::newRow("99") << 99 << QStringLiteral("An unknown network-related error was detected");
    QTest::newRow("101")
        << 101
        << QStringLiteral(
               "The connection to the proxy server was refused (the proxy server is not accepting requests)");
    QTest::newRow("102") << 102
                         << QStringLiteral("The proxy server closed the connection prematurely, before the "
                                           "entire reply was received and processed");
    QTest::newRow("103") << 103
                         << QStringLiteral("The proxy host name was not found (invalid proxy hostname)");
    QTest::newRow("104") << 104
                         << QStringLiteral("The connection to the proxy timed out or the proxy did not reply "
                                           "in time to the request sent");
    QTest::newRow("105") << 105
                         << QStringLiteral("The proxy requires authentication in order to honour the request "
                                           "but did not accept any credentials offered (if any)");
    QTest::newRow("199") << 199 << QStringLiteral("An unknown proxy-related error was detected");
    QTest::newRow("201") << 201
                         << QStringLiteral(
                                "The access to the remote content was denied (similar to HTTP error 401)");
    QTest::newRow("202") << 202
                         << QStringLiteral("The operation requested on the remote content is not permitted");
    QTest::newRow("203") << 203
                         << QStringLiteral(
                                "The remote content was not found at the server (similar to HTTP error 404)");
    QTest::newRow("204") << 204
                         << QStringLiteral("The remote server requires authentication to serve the content "
                                           "but the credentials provided were not accepted (if any)");
    QTest::newRow("205") << 205
                         << QStringLiteral("The request needed to be sent again, but this failed for example "
                                           "because the upload data could not be read a second time.");
    QTest::newRow("299") << 299
                         << QStringLiteral("An unknown error related to the remote content was detected");
    QTest::newRow("301")
        << 301
        << QStringLiteral(
               "The Network Access API cannot honor the request because the protocol is not known");
    QTest::newRow("302") << 302 << QStringLiteral("The requested operation is invalid for this protocol");
    QTest::newRow("399")
        << 399
        << QStringLiteral(
               "A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)");
    // Codes without a sentence of their own: 8 and 401 are values of Qt's enum, -1 and 100000 lie
    // outside it, and all four must give the same fallback. addRow() formats the name, so 401
    // shows up as "unknown 401".
    for (int code : { 8, 401, -1, 100000 })
        QTest::addRow("unknown %d", code) << code << QStringLiteral("Unknown error");
}

void TestNetworkErrorStrings::knownTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(NetworkErrorStrings::errorString(code), text);
}

void TestNetworkErrorStrings::everyToolkitCodeIsCovered()
{
    // Exactly the codes of the first toolkit releases have sentences; later additions read as unknown.
    const QSet<int> withText = { 0, 1, 2, 3, 4, 5, 6, 7, 99, 101, 102, 103, 104, 105, 199, 201, 202, 203, 204,
        205, 299, 301, 302, 399 };
    // Reading the enum through its meta-object means that codes added by a newer Qt are visited
    // without a change here.
    const QMetaEnum codes = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    QSet<QString> texts;
    for (int i = 0; i < codes.keyCount(); ++i) {
        const int code = codes.value(i);
        const QString text = NetworkErrorStrings::errorString(code);
        // The two sides must agree in both directions: 99 is in the set and has to differ from the
        // fallback, 401 is not and has to equal it. Giving a further code a sentence fails here
        // until the set is extended too; the enum key in the message tells which code it was.
        QVERIFY2(withText.contains(code) == (text != QLatin1String("Unknown error")), codes.key(i));
        if (withText.contains(code))
            texts.insert(text);
    }
    // Two codes sharing one sentence would leave 23 texts against 24 codes. A listed code that the
    // enum doesn't contain would lower the count in the same way.
    QCOMPARE(texts.size(), withText.size());
}

void TestNetworkErrorStrings::connectivityDecision_data()
{
    QTest::addColumn<QList<NetworkInterfaceState>>("interfaces");
    QTest::addColumn<bool>("connected");
    // The fields stand for up, loopback and number of addresses. Each of the first three states
    // fails on one condition alone, so dropping any single condition from the decision turns a row
    // below red.
    const NetworkInterfaceState loopback { true, true, 2 };
    const NetworkInterfaceState down { false, false, 1 };
    const NetworkInterfaceState upNoAddress { true, false, 0 };
    const NetworkInterfaceState usable { true, false, 1 };
    QTest::newRow("no interfaces") << QList<NetworkInterfaceState>() << false;
    QTest::newRow("loopback and down only") << QList<NetworkInterfaceState>({ loopback, down }) << false;
    QTest::newRow("up without address") << QList<NetworkInterfaceState>({ loopback, upNoAddress }) << false;
    // One usable interface is enough, even as the last of four.
    QTest::newRow("one usable among others")
        << QList<NetworkInterfaceState>({ loopback, down, upNoAddress, usable }) << true;
}

void TestNetworkErrorStrings::connectivityDecision()
{
    QFETCH(QList<NetworkInterfaceState>, interfaces);
    QFETCH(bool, connected);
    QCOMPARE(Velto::Util::isNetworkConnected(interfaces), connected);
}

// Strings and plain values need no GUI application. The moc output is included at the end because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestNetworkErrorStrings)
#include "tst_networkerrorstrings.moc"
