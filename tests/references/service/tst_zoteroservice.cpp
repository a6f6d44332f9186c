/*
 * Drives a Zotero connection through linking, reading, failing, stopping and removal against a
 * local fake service, and compares both the requests that reached the service and the state left
 * in the connection. A typical case tells the fake how the browser step shall go, builds an
 * Account and calls its refresh(), which runs the event loop until refreshEnded has come. The
 * token file outlives an Account, so init() deletes it to start a test unlinked. Cases that have
 * to act in the middle of a refresh call the connection directly instead.
 */
#include "references/service/o1zotero.h"
#include "references/service/zoteroconnection.h"
#include "references/service/zoterotreeitem.h"

#include "foundation/settingssandbox.h"
#include "references/service/fakezotero.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

using Velto::ZoteroMan::ZoteroConnection;
using Velto::ZoteroMan::ZoteroTokenStore;
using Velto::ZoteroMan::ZoteroTreeItem;

namespace {

// main() passes its address to the runner, and init() exports its value as TMPDIR.
QByteArray sandboxTmp;

// Ends in start=0, so an expected request built from it matches only the first page of a list; the
// third page of a long list ends in start=200 instead.
const QString apiQuery = QStringLiteral("?format=json&v=3&key=apikey0001&limit=100&start=0");
// A complete link in its order: get a request token, let the user consent, exchange the consent
// for the access token. Together with the three user lists this makes six requests, which is why
// later checks skip them with mid(6).
const QStringList linkRequests = { QStringLiteral("POST /oauth/request"),
    QStringLiteral("GET /oauth/authorize?oauth_token=reqtok0001"), QStringLiteral("POST /oauth/access") };

// userList("items") gives "GET /users/4711/items" followed by apiQuery. The user id in it is the
// one the connection reports after linking.
QString userList(const char *what)
{
    return QStringLiteral("GET /users/4711/") + QLatin1String(what) + apiQuery;
}

// A root item with one connection, and the order of the connection's signals.
struct Account
{
    // The id picks the place of the stored tokens: two Accounts with the default id 1 share one
    // stored link under the same program version, and the tests of stored and removed links rely
    // on that.
    explicit Account(int id = 1)
        : root(ZoteroTreeItem::RootKind, QStringLiteral("root"), &owner)
        , connection(new ZoteroConnection(&root, id, QString()))
        , ended(connection, &ZoteroConnection::refreshEnded)
    {
        // The three handlers append to one list, because separate spies would count the signals
        // but not show their order relative to each other. Using owner as context ends the
        // connections when owner is destroyed.
        QObject::connect(connection, &ZoteroConnection::readDataEnded, &owner,
            [this] { order.append(QStringLiteral("readDataEnded")); });
        QObject::connect(connection, &ZoteroTreeItem::endTreeChange, &owner,
            [this] { order.append(QStringLiteral("endTreeChange")); });
        QObject::connect(connection, &ZoteroConnection::refreshEnded, &owner,
            [this] { order.append(QStringLiteral("refreshEnded")); });
    }
    // Refreshes and waits for its end; the outcome.
    bool refresh()
    {
        // The refresh may end inside this call or later from the event loop. The spy is therefore
        // looked at first: wait() reacts only to a new signal and would sit out its 30 seconds for
        // one that has already come.
        connection->refresh(nullptr);
        if (ended.isEmpty() && !ended.wait(30000))
            return false;
        // The second argument of refreshEnded tells success. On a repeated call the spy still
        // holds the earlier end and nothing is waited for, so last() is the new outcome only if
        // that refresh ended inside the call; a caller can confirm this by the count, as
        // storedLinkReadsWithoutBrowser() does.
        return ended.last().at(1).toBool();
    }

    // The order of these members matters, since they are constructed as declared: root needs
    // owner, connection needs root, and the spy needs the finished connection.
    QObject owner;
    ZoteroTreeItem root;
    ZoteroConnection *connection;
    QSignalSpy ended;
    QStringList order;
};

} // namespace

class TestZoteroService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstLinkReadsTheLibrary();
    void storedLinkReadsWithoutBrowser();
    void failuresEndTheRefresh_data();
    void failuresEndTheRefresh();
    void groupsAreReadAfterTheUserLists();
    void failedGroupStopsTheGroupReading();
    void listsArePaged();
    void linkingGivesUpAfterItsTimeOut();
    void stopEndsALinking();
    void stopEndsARead();
    void callbackServerRefusesStrangeRequests();
    void removalForgetsTheStoredLink();
    void withoutAccountNothingIsRead();
};

void TestZoteroService::init()
{
    qputenv("TMPDIR", sandboxTmp);
    // Without this, id 1 could still be linked from the test before, and a case that expects a
    // browser page or a POST request would see neither.
    QFile::remove(ZoteroTokenStore::filePath());
}

void TestZoteroService::firstLinkReadsTheLibrary()
{
    FakeZotero service;
    QVERIFY(service.isRunning());
    // The browser's behaviour is chosen before the refresh, because refresh() does not return
    // until linking and reading are over.
    service.consentInBrowser();
    Account account;
    QVERIFY(account.refresh());
    QCOMPARE(account.ended.count(), 1);
    const QStringList userLists = { userList("collections"), userList("items"), userList("groups") };
    // Three link requests, then three lists. The groups list is only fetched here: reading what is
    // in group 901 takes setGroupIds() and readGroupData().
    QCOMPARE(service.requests(), linkRequests + userLists);
    QCOMPARE(service.openedPages().size(), 1);
    QCOMPARE(account.connection->name(), QStringLiteral("ana"));
    QCOMPARE(account.connection->title(), QStringLiteral("ana"));
    QCOMPARE(account.connection->userId(), QStringLiteral("4711"));
    QCOMPARE(account.connection->collectionsDocument().array().size(), 4);
    QCOMPARE(account.connection->itemsDocument().array().size(), 6);
    QCOMPARE(account.connection->groupsDocument().array().size(), 1);
    // refreshEnded comes last, so whoever waits for it finds the documents read and the tree
    // change closed.
    QCOMPARE(account.order,
        QStringList({ QStringLiteral("readDataEnded"), QStringLiteral("endTreeChange"),
            QStringLiteral("refreshEnded") }));
    // The tokens are the user's alone and are kept under the version's group.
    const QFileInfo store(ZoteroTokenStore::filePath());
    QVERIFY(store.exists());
    // The owner's own rights are left out of the mask; a single right for group or others makes
    // the intersection non-zero and fails the check.
    const QFile::Permissions others
        = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(!(store.permissions() & others));
    QCOMPARE(account.connection->storeGroup(), QStringLiteral("5.8/ZoteroOAuthKeys/1"));
    // The stored secret is the same text that goes out as the key in apiQuery.
    QCOMPARE(ZoteroTokenStore::read(account.connection->storeGroup()).value(QStringLiteral("tokenSecret")),
        QVariant(QStringLiteral("apikey0001")));
}

void TestZoteroService::storedLinkReadsWithoutBrowser()
{
    FakeZotero service;
    service.consentInBrowser();
    {
        // The block destroys this Account before the next one is made, so the link can reach the
        // second only through the token file.
        Account first;
        QVERIFY(first.refresh());
    }
    // A later start of the program: a new connection object with the same id.
    service.ignoreBrowser();
    // Same id, hence the same stored group. With the browser ignored, this refresh could not
    // succeed if it needed consent.
    Account again;
    QVERIFY(again.refresh());
    QVERIFY(service.openedPages().isEmpty());
    const QStringList userLists = { userList("collections"), userList("items"), userList("groups") };
    // The first Account made requests 0 to 5. What follows are the three lists alone, without a
    // new POST.
    QCOMPARE(service.requests().mid(6), userLists);
    QCOMPARE(again.connection->name(), QStringLiteral("ana"));
    // Refreshing a linked account reads again at once.
    QVERIFY(again.ended.count() == 1);
    QVERIFY(again.refresh());
    QCOMPARE(again.ended.count(), 2);
    // 6 from the first Account, then 3 for each of the two refreshes here, makes 12.
    QCOMPARE(service.requests().size(), 12);
    // Another minor version keeps links of its own.
    QCoreApplication::setApplicationVersion(QStringLiteral("5.9.0001"));
    service.consentInBrowser();
    Account newer;
    QVERIFY(newer.refresh());
    QCOMPARE(service.openedPages().size(), 1);
    // The version belongs to the whole process. It is set back because a group name starting with
    // 5.8 is expected elsewhere.
    QCoreApplication::setApplicationVersion(QStringLiteral("5.8.0002"));
}

void TestZoteroService::failuresEndTheRefresh_data()
{
    // "failing" goes to the service as its --fail value, "error" is only the start of the expected
    // text, and "sent" is the full list of requests up to the failure.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("request token") << "request"
                                   << "The Zotero token request failed."
                                   << QStringList { QStringLiteral("POST /oauth/request") };
    // The access exchange is answered here, so the three link requests are made, but without a
    // user id no list can be addressed and none is asked for.
    QTest::newRow("no userID") << "userid"
                               << "Zotero link succeeded, but no UserID found." << linkRequests;
    // arg() fills both places of %1 and leaves %2 standing, since the service's address is known
    // only once it runs; failuresEndTheRefresh() puts it in. The key appears as an ellipsis.
    const QString failed = QStringLiteral("Failed to read %1 data (error Failed to download URL "
                                          "'%2/users/4711/%1?format=json&v=3&key=\u2026&limit=100&start=0'.");
    // From here each row gets one list further than the one before: collections alone, then items,
    // then groups. A failed list ends the reading, so nothing after it is sent.
    QTest::newRow("collections") << "user-collections" << failed.arg(QStringLiteral("collections"))
                                 << linkRequests + QStringList(userList("collections"));
    QTest::newRow("items") << "user-items" << failed.arg(QStringLiteral("items"))
                           << linkRequests + QStringList({ userList("collections"), userList("items") });
    QTest::newRow("groups") << "user-groups" << failed.arg(QStringLiteral("groups"))
                            << linkRequests
            + QStringList({ userList("collections"), userList("items"), userList("groups") });
    // The download works but its content does not parse. The effect is the same as for a failed
    // download: items and groups are not asked for.
    QTest::newRow("bad JSON") << "badjson-user-collections"
                              << "Zotero JSON data could not be parsed, because"
                              << linkRequests + QStringList(userList("collections"));
}

void TestZoteroService::failuresEndTheRefresh()
{
    QFETCH(QString, failing);
    QFETCH(QString, error);
    QFETCH(QStringList, sent);
    FakeZotero service({ QStringLiteral("--fail"), failing });
    service.consentInBrowser();
    Account account;
    QVERIFY(!account.refresh());
    // A failed refresh also ends exactly once, whichever step broke.
    QCOMPARE(account.ended.count(), 1);
    QCOMPARE(account.connection->status(), int(ZoteroConnection::Failed));
    QString expected = error;
    // Rows without %2 pass through unchanged.
    expected.replace(QStringLiteral("%2"), service.base());
    QVERIFY2(
        account.connection->errorText().startsWith(expected), qPrintable(account.connection->errorText()));
    // The key never shows in what the user may see.
    QVERIFY(!account.connection->errorText().contains(QStringLiteral("apikey0001")));
    QCOMPARE(service.requests(), sent);
}

void TestZoteroService::groupsAreReadAfterTheUserLists()
{
    FakeZotero service;
    service.consentInBrowser();
    Account account;
    QVERIFY(account.refresh());
    account.connection->setGroupIds({ QStringLiteral("901") });
    // This call returns only when the group lists are read, so the results can be checked at once.
    // The ids have to be set before it.
    QVERIFY(account.connection->readGroupData());
    QCOMPARE(service.requests().mid(6),
        QStringList({ QStringLiteral("GET /groups/901/collections") + apiQuery,
            QStringLiteral("GET /groups/901/items") + apiQuery }));
    // Results are kept by group id, separate from the user's own documents.
    QCOMPARE(account.connection->groupCollections().value(QStringLiteral("901")).array().size(), 1);
    QCOMPARE(account.connection->groupItems().value(QStringLiteral("901")).array().size(), 1);
}

void TestZoteroService::failedGroupStopsTheGroupReading()
{
    FakeZotero service({ QStringLiteral("--fail"), QStringLiteral("group-901-collections") });
    service.consentInBrowser();
    Account account;
    QVERIFY(account.refresh());
    account.connection->setGroupIds({ QStringLiteral("901"), QStringLiteral("902") });
    // The first request for 901 fails, so neither the items of 901 nor anything of 902 is asked
    // for, and no entry is left for the failed group.
    QVERIFY(!account.connection->readGroupData());
    QCOMPARE(
        service.requests().mid(6), QStringList({ QStringLiteral("GET /groups/901/collections") + apiQuery }));
    QVERIFY(account.connection->groupCollections().isEmpty());
    QVERIFY(account.connection->errorText().startsWith(QStringLiteral("Failed to read collections data")));
}

void TestZoteroService::listsArePaged()
{
    FakeZotero service({ QStringLiteral("--many-items"), QStringLiteral("250") });
    service.consentInBrowser();
    Account account;
    QVERIFY(account.refresh());
    // 250 items at 100 a page take requests with start=0, 100 and 200, the last bringing 50. The
    // pages are joined into one document.
    QCOMPARE(account.connection->itemsDocument().array().size(), 250);
    const QStringList items = service.requests().filter(QStringLiteral("/users/4711/items"));
    QCOMPARE(items.size(), 3);
    QVERIFY(items.at(2).endsWith(QStringLiteral("&limit=100&start=200")));
}

void TestZoteroService::linkingGivesUpAfterItsTimeOut()
{
    FakeZotero service;
    service.ignoreBrowser();
    Account account;
    // Long enough for the fake service to hand out its request token on a loaded machine: the wait
    // for the user's consent starts with that request.
    account.connection->setLinkTimeout(3000);
    // The 30 seconds that Account::refresh() waits are far above the 3 seconds set here, so the
    // end seen is the connection's own time-out.
    QVERIFY(!account.refresh());
    QCOMPARE(account.connection->errorText(), QStringLiteral("Zotero linking timed out."));
    QCOMPARE(service.openedPages().size(), 1);
    // The callback address lasts only as long as the linking; it is empty again once that has been
    // given up.
    QVERIFY(account.connection->account()->callbackUrl().isEmpty());
    QCOMPARE(service.requests(), QStringList({ QStringLiteral("POST /oauth/request") }));
}

void TestZoteroService::stopEndsALinking()
{
    FakeZotero service;
    service.ignoreBrowser();
    Account account;
    QSignalSpy opened(account.connection, &ZoteroConnection::connectStarted);
    // Called on the connection, because Account::refresh() would block until the end that this
    // test has to cause itself.
    account.connection->refresh(nullptr);
    // Once the page is open the request token is there and only the consent is missing, so stop()
    // meets the linking at that point.
    QTRY_COMPARE_WITH_TIMEOUT(service.openedPages().size(), 1, 20000);
    account.connection->stop();
    // stop() reports the end before it returns; no waiting is needed here.
    QCOMPARE(account.ended.count(), 1);
    QCOMPARE(account.ended.last().at(1).toBool(), false);
    QCOMPARE(account.connection->errorText(), QStringLiteral("Refresh stopped."));
    QVERIFY(!account.connection->isBusy());
}

void TestZoteroService::stopEndsARead()
{
    FakeZotero service({ QStringLiteral("--fail"), QStringLiteral("slow-user-items") });
    service.consentInBrowser();
    Account account;
    // The read blocks its caller but keeps serving events: the user stops it once items are asked for.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The check repeats every 20 ms and holds stop() back until the items request is logged.
        // The timer runs on until refresh() returns, and still a single end is reported.
        if (!service.requests().filter(QStringLiteral("/items")).isEmpty())
            account.connection->stop();
    });
    watcher.start(20);
    QVERIFY(!account.refresh());
    watcher.stop();
    QCOMPARE(account.connection->errorText(), QStringLiteral("Refresh stopped."));
    QCOMPARE(account.ended.count(), 1);
    // Three link requests, collections and items make 5; the groups request is not sent after the
    // stop.
    QCOMPARE(service.requests().size(), 5);
    QVERIFY(!account.connection->isBusy());
}

void TestZoteroService::callbackServerRefusesStrangeRequests()
{
    FakeZotero service;
    service.ignoreBrowser();
    Account account;
    account.connection->refresh(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(service.openedPages().size(), 1, 20000);
    // Taken while the linking is open, as the address exists only then. Its port is where the
    // sockets below connect.
    const QUrl callback(account.connection->account()->callbackUrl());
    QVERIFY(callback.isValid());
    // The server lives in this thread: the socket is driven by the event loop.
    const auto ask = [&callback](const QByteArray &request) {
        QTcpSocket socket;
        QByteArray reply;
        QObject::connect(&socket, &QTcpSocket::connected, [&socket, &request] { socket.write(request); });
        QObject::connect(&socket, &QTcpSocket::readyRead, [&socket, &reply] { reply += socket.readAll(); });
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(callback.port()));
        const QDeadlineTimer deadline(20000);
        // The reply counts as complete when the server closes the connection. A blocking
        // waitForReadyRead() would stop this thread and with it the server that should answer.
        // After 20 seconds whatever has arrived is returned.
        while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return reply;
    };
    // Three ways to be refused: a token other than reqtok0001, a method other than GET, and a
    // request line of more than 9000 bytes. None of them ends the linking or triggers the access
    // request.
    QVERIFY(ask("GET /?oauth_token=forged&oauth_verifier=x HTTP/1.1\r\n\r\n").startsWith("HTTP/1.0 400"));
    QVERIFY(ask("DELETE / HTTP/1.1\r\n\r\n").startsWith("HTTP/1.0 400"));
    QVERIFY(ask("GET /?" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n").startsWith("HTTP/1.0 400"));
    QVERIFY(account.ended.isEmpty());
    QCOMPARE(service.requests(), QStringList({ QStringLiteral("POST /oauth/request") }));
    // The real consent still goes through.
    QVERIFY(ask("GET /?oauth_token=reqtok0001&oauth_verifier=verif0001 HTTP/1.1\r\n\r\n")
                .startsWith("HTTP/1.0 200"));
    // The refresh may already have ended while the reply was read.
    QVERIFY(!account.ended.isEmpty() || account.ended.wait(20000));
    QVERIFY(account.ended.last().at(1).toBool());
}

void TestZoteroService::removalForgetsTheStoredLink()
{
    FakeZotero service;
    service.consentInBrowser();
    {
        Account first;
        QVERIFY(first.refresh());
        // Besides the tree items this drops the stored tokens. The store is read inside the block
        // because the group name comes from the connection.
        first.connection->removeChildren();
        QVERIFY(ZoteroTokenStore::read(first.connection->storeGroup()).isEmpty());
    }
    Account later;
    QVERIFY(later.refresh());
    // One page and one token request for each Account: the second has the same id but finds no
    // tokens, so it links from the start.
    QCOMPARE(service.openedPages().size(), 2);
    QCOMPARE(service.requests().filter(QStringLiteral("POST /oauth/request")).size(), 2);
}

void TestZoteroService::withoutAccountNothingIsRead()
{
    Account account;
    QSignalSpy read(account.connection, &ZoteroConnection::readDataEnded);
    // readZoteroData() is called without a refresh before it, so no linking happens. It fails at
    // once, yet still sends readDataEnded, and a listener is not left waiting.
    QVERIFY(!account.connection->readZoteroData());
    QCOMPARE(account.connection->errorText(), QStringLiteral("Not Connected"));
    QCOMPARE(read.count(), 1);
    QCOMPARE(account.order.first(), QStringLiteral("readDataEnded"));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestZoteroService>(argc, argv, &sandboxTmp);
}

#include "tst_zoteroservice.moc"
