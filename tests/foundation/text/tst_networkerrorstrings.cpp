#include "foundation/text/networkerrorstrings.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QtTest>

using Velto::Util::NetworkErrorStrings;
using Velto::Util::NetworkInterfaceState;

Q_DECLARE_METATYPE(QList<NetworkInterfaceState>)

class TestNetworkErrorStrings : public QObject
{
    Q_OBJECT
private slots:
    void knownTexts();
    void everyToolkitCodeIsCovered();
    void connectivityDecision_data();
    void connectivityDecision();
};

void TestNetworkErrorStrings::knownTexts()
{
    QCOMPARE(NetworkErrorStrings::errorString(0), QString("No error condition."));
    QCOMPARE(NetworkErrorStrings::errorString(QNetworkReply::HostNotFoundError),
        QString("The remote host name was not found (invalid hostname)"));
    QCOMPARE(NetworkErrorStrings::errorString(QNetworkReply::ContentNotFoundError),
        QString("The remote content was not found at the server (similar to HTTP error 404)"));
    QCOMPARE(NetworkErrorStrings::errorString(399),
        QString(
            "A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)"));
    for (int code : { 8, 401, -1, 100000 })
        QCOMPARE(NetworkErrorStrings::errorString(code), QString("Unknown error"));
}

void TestNetworkErrorStrings::everyToolkitCodeIsCovered()
{
    // Exactly the codes of the first toolkit releases have sentences; later additions read as unknown.
    const QSet<int> withText = { 0, 1, 2, 3, 4, 5, 6, 7, 99, 101, 102, 103, 104, 105, 199, 201, 202, 203, 204,
        205, 299, 301, 302, 399 };
    const QMetaEnum codes = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    QSet<QString> texts;
    for (int i = 0; i < codes.keyCount(); ++i) {
        const int code = codes.value(i);
        const QString text = NetworkErrorStrings::errorString(code);
        QVERIFY2(withText.contains(code) == (text != QLatin1String("Unknown error")), codes.key(i));
        if (withText.contains(code))
            texts.insert(text);
    }
    QCOMPARE(texts.size(), withText.size());
}

void TestNetworkErrorStrings::connectivityDecision_data()
{
    QTest::addColumn<QList<NetworkInterfaceState>>("interfaces");
    QTest::addColumn<bool>("connected");
    const NetworkInterfaceState loopback { true, true, 2 };
    const NetworkInterfaceState down { false, false, 1 };
    const NetworkInterfaceState upNoAddress { true, false, 0 };
    const NetworkInterfaceState usable { true, false, 1 };
    QTest::newRow("no interfaces") << QList<NetworkInterfaceState>() << false;
    QTest::newRow("loopback and down only") << QList<NetworkInterfaceState>({ loopback, down }) << false;
    QTest::newRow("up without address") << QList<NetworkInterfaceState>({ loopback, upNoAddress }) << false;
    QTest::newRow("one usable among others")
        << QList<NetworkInterfaceState>({ loopback, down, upNoAddress, usable }) << true;
}

void TestNetworkErrorStrings::connectivityDecision()
{
    QFETCH(QList<NetworkInterfaceState>, interfaces);
    QFETCH(bool, connected);
    QCOMPARE(Velto::Util::isNetworkConnected(interfaces), connected);
}

QTEST_GUILESS_MAIN(TestNetworkErrorStrings)
#include "tst_networkerrorstrings.moc"
