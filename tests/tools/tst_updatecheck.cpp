/*
 * Checks the update check and its dialog against a small Python web service that runs as a child
 * process on the local host. Each test writes a service address and user values into the settings
 * stores, then builds a new UpdateInfoSetting over them, so the stores have to be filled first.
 * Requests go over real sockets and are awaited by processing events, while the clock is fixed and
 * the request time-out moves only when a test advances it. The child process and its port are
 * shared by the tests; stores, clock and timer mode are set up again before each one.
 */
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/singleshottimer.h"
#include "foundation/settings/settings.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/networkerrorstrings.h"
#include "tools/update/updateinfodialog.h"
#include "tools/update/updateinfosetting.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

using Velto::UIUtil::DialogScript;
using Velto::UpdateInfoUI::UpdateInfoDialog;
using Velto::UpdateInfoUI::UpdateInfoSetting;
using Velto::Util::Clock;
using Velto::Util::Settings;
using Velto::Util::SingleShotTimer;

namespace {

// Handed by address to runSandboxedTest() in main(); the tests themselves do not read it. It has
// static storage, so it exists before main() starts and until the program ends.
QByteArray sandboxTmp;

// The update service on 127.0.0.1; the first path segment chooses its behaviour.
const char *serviceScript = R"PY(
import http.server, socketserver, sys, time

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path, _, query = self.path.partition('?')
        kind = path.split('/')[1]
        if path != '/%s/cgi-bin/updateinfo.cgi' % kind:
            self.send(404, b'wrong path')
        elif kind == 'ok':
            self.send(200, ('version=6.1\ndownloadlink=https://example.org/get\nmainmessage=' + query + '\n').encode())
        elif kind == 'redirect':
            self.send(302, b'moved', [('Location', '/ok/cgi-bin/updateinfo.cgi?' + query)])
        elif kind == 'downgrade':
            self.send(302, b'plain', [('Location', 'http://127.0.0.1:9/ok/cgi-bin/updateinfo.cgi')])
        elif kind == 'ftp':
            self.send(302, b'elsewhere', [('Location', 'ftp://127.0.0.1/update')])
        elif kind == 'loop':
            self.send(302, b'again', [('Location', '/loop/cgi-bin/updateinfo.cgi')])
        elif kind == 'big':
            self.send(200, b'mainmessage=' + b'x' * 70000)
        elif kind == 'silent':
            time.sleep(30)
        else:
            self.send(404, b'not here')

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(('127.0.0.1', 0), Handler)
if len(sys.argv) > 1:
    import ssl
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// Starts the service and returns the port it listens on, or 0 when Python does not start or prints
// no port in time. The script binds port 0, so the system picks a free one and the script prints
// it as its first line. An argument is taken as the path of a certificate chain with its key and
// turns the service into an HTTPS one. Each connection gets its own thread, so a request left
// sleeping in the "silent" branch does not hold up the next test.
int startService(QProcess &server, const QStringList &arguments = {})
{
    // With -c the script text is itself an argument, so Python sees the first extra argument as
    // sys.argv[1].
    server.start(QStringLiteral("python3"),
        QStringList { QStringLiteral("-c"), QString::fromUtf8(serviceScript) } + arguments);
    if (!server.waitForStarted())
        return 0;
    QElapsedTimer timer;
    timer.start();
    // The output may arrive in pieces, so the loop waits for a whole line and not just for some
    // bytes. The 100 ms slices let the 20 second limit be tested in between.
    while (!server.canReadLine() && timer.elapsed() < 20000)
        server.waitForReadyRead(100);
    // After a time-out there is no line, and the empty text converts to 0, which callers treat as
    // failure.
    return server.readLine().trimmed().toInt();
}

// Processes events until the condition holds and returns false once the time is used up. Replies
// and signals arrive through the event loop, so a plain sleep would never see them. The condition
// is tested first, so one that already holds returns true without processing events. The limit
// runs on real time, independent of the fixed Clock and the manual SingleShotTimer.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Short access to the user store, where the tests put intervals and time stamps and where they
// look for what a check has written.
QSettings *user()
{
    return Settings::userSettings();
}

// A fresh check object over the stores as they are now.
UpdateInfoSetting *freshSetting()
{
    // The old instance is deleted so that nothing it has read or received carries over. Pointers
    // from an earlier call dangle afterwards, so a test has to use the newest result, and the
    // stores have to be set before this call.
    delete UpdateInfoSetting::instance();
    return UpdateInfoSetting::instance();
}

// The moment the code under test takes for the present. Stored dates are computed from it, which
// makes the due rules independent of the day the tests run.
const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));

} // namespace

// The functions ending in _data feed the function of the same name, once per row, and init() and
// cleanup() run around each row too. A row therefore starts with empty stores, whatever the row
// before it has written.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void withoutServiceTheCheckIsOff();
    void replyBodies_data();
    void replyBodies();
    void dueRules_data();
    void dueRules();
    void replyFromTheService();
    void failedRequests_data();
    void failedRequests();
    void silenceTimesOutOnce();
    void untrustedHttpsIsAnError();
    void trustedHttpsNeverRedirectsToPlainHttp();
    void dialogShowsMessagesInOrder();
    void dialogStoresIntervalsOnOkOnly();

private:
    // The scheme defaults to plain HTTP, which is what the shared server speaks. The HTTPS tests
    // start a second process with its own port and write the address themselves.
    void useService(const QString &kind, const QString &scheme = QStringLiteral("http"));
    // Stays running from the first init() to cleanupTestCase(), so Python is started once and not
    // for each row.
    QProcess m_server;
    // Port of m_server; 0 until the service has printed one.
    int m_port = 0;
};

void TestUpdateCheck::initTestCase()
{
    // Runs once, before the first init(), so the feature manager exists before any test builds a
    // setting or a dialog.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
}

void TestUpdateCheck::init()
{
    // Both stores are emptied: the service address lives in the global one, the intervals and time
    // stamps in the user's. A leftover in either would change what is due in the next test.
    user()->clear();
    Settings::globalSettings()->clear();
    Clock::setFixed(now);
    // The connection state is answered here, so the result does not depend on the network of the
    // machine running the tests.
    Velto::Util::setNetworkConnectedSource([] { return true; });
    // From here on single-shot timers expire only through SingleShotTimer::advance(), so a slow
    // reply cannot run into the request time-out by accident.
    SingleShotTimer::setManualTime(true);
    // Starts the service for the first test and again if it has ended since. The new process has a
    // new port, which is why m_port is set along with it.
    if (m_server.state() == QProcess::NotRunning) {
        m_port = startService(m_server);
        QVERIFY(m_port > 0);
    }
}

void TestUpdateCheck::cleanupTestCase()
{
    m_server.kill();
    // The process has to be gone before m_server is destroyed, since a QProcess destroyed while
    // running complains and kills it itself.
    m_server.waitForFinished();
}

void TestUpdateCheck::cleanup()
{
    // The check object goes first, while the fixed clock, manual timers and replaced network
    // source are still in place; only then are the real ones put back.
    delete UpdateInfoSetting::instance();
    SingleShotTimer::setManualTime(false);
    Velto::Util::setNetworkConnectedSource(nullptr);
    Clock::reset();
}

void TestUpdateCheck::useService(const QString &kind, const QString &scheme)
{
    Settings::globalSettings()->setValue(QStringLiteral("UpdateServiceAddress"),
        QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(m_port).arg(kind));
}

void TestUpdateCheck::withoutServiceTheCheckIsOff()
{
    // init() has emptied the global store, so there is no service address here and the check
    // counts as disabled.
    UpdateInfoSetting *setting = freshSetting();
    QVERIFY(setting->checkDisabled());
    QVERIFY(!setting->isCheckDue());
    QVERIFY(!setting->checkNetwork());
    // Without a service startRequest() still returns true, yet nothing is pending afterwards. The
    // return value alone does not tell that a request is under way.
    QVERIFY(setting->startRequest(10));
    QVERIFY(!setting->requestPending());
    // With the check off even an explicit markChecked() must leave no trace in the user store.
    setting->markChecked();
    QVERIFY(user()->allKeys().isEmpty());

    // With a service, and switched off by the stores all the same.
    useService(QStringLiteral("ok"));
    user()->setValue(QStringLiteral("UpdateInfoCheckDisabled"), 1);
    // A new object is made after each change of the store, so that the value is seen from a fresh
    // start. The value 1 switches the check off although an address is set; 0 leaves it on.
    QVERIFY(freshSetting()->checkDisabled());
    user()->setValue(QStringLiteral("UpdateInfoCheckDisabled"), 0);
    QVERIFY(!freshSetting()->checkDisabled());
}

// Rows of raw reply bodies. "available" is the expected verdict, "fragments" must occur in the
// HTML and "absent" must not. A version or a download link makes an update available, and a
// noupdate line overrules a version that came before it.
void TestUpdateCheck::replyBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QStringList>("fragments");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("messages"); // critical, warning, info

    const QStringList noMessages { QString(), QString(), QString() };
    // The link contains further equals signs and an ampersand: the line is split at its first
    // equals sign, and the ampersand is escaped in both the href and the visible text.
    QTest::newRow("version and link")
        << QByteArray("version=6.1\ndownloadlink=https://example.org/get?a=1&b=2\n") << true
        << QStringList { "<p>This is version 5.8.0002, version 6.1",
               "<p>Click <a "
               "href=\"https://example.org/get?a=1&amp;b=2\">https://example.org/get?a=1&amp;b=2</a> "
               "to download the update.</p>" }
        << QStringList() << noMessages;
    // Blanks around the line and the carriage return are ignored, so a service with Windows line
    // ends works too.
    QTest::newRow("noupdate with blanks and CR")
        << QByteArray("  noupdate \r\n") << false
        << QStringList { "<p>This is version 5.8.0002, no update found.</p>" } << QStringList() << noMessages;
    QTest::newRow("version then noupdate")
        << QByteArray("version=6\nnoupdate\n") << false << QStringList { "version 6", "no update found.</p>" }
        << QStringList() << noMessages;
    QTest::newRow("main message accumulates")
        << QByteArray("mainmessage=A\nmainmessage=B") << false
        << QStringList { "<html><body><p>AB</p></body></html>" } << QStringList() << noMessages;
    // Unknown keys are skipped without an error. "Version" differs from "version", so the body
    // stays empty and no update is reported.
    QTest::newRow("keys are case-sensitive")
        << QByteArray("Version=9\nother=1\n") << false << QStringList { "<html><body></body></html>" }
        << QStringList() << noMessages;
    // The address still counts as a download link and makes an update available, but it is shown
    // as plain text because its scheme is not a web one.
    QTest::newRow("only web links are links")
        << QByteArray("downloadlink=javascript:alert(1)\n") << true << QStringList { "javascript:alert(1)" }
        << QStringList { "<a " } << noMessages;
    QTest::newRow("texts are escaped")
        << QByteArray("initmessage=<b>hi</b>\nexitmessage=<script>x</script>\n") << false
        << QStringList { "<p>&lt;b&gt;hi&lt;/b&gt;</p>", "&lt;script&gt;" } << QStringList { "<script>" }
        << noMessages;
    QTest::newRow("messages") << QByteArray(
        "criticalmessage=C\nwarningmessage=W\ninfomessage=I\ninfomessage=J\n")
                              << false << QStringList() << QStringList() << QStringList { "C", "W", "IJ" };
}

void TestUpdateCheck::replyBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, available);
    QFETCH(QStringList, fragments);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, messages);
    useService(QStringLiteral("ok"));
    UpdateInfoSetting *setting = freshSetting();
    // The body is handed over directly, without a request, so these rows test the parsing alone.
    setting->takeReplyBody(body);
    QCOMPARE(setting->updateAvailable(), available);
    for (const QString &fragment : fragments)
        QVERIFY2(setting->updateInfoHtml().contains(fragment), qPrintable(setting->updateInfoHtml()));
    for (const QString &fragment : absent)
        QVERIFY2(!setting->updateInfoHtml().contains(fragment), qPrintable(setting->updateInfoHtml()));
    QCOMPARE(setting->criticalMessage(), messages.at(0));
    QCOMPARE(setting->warningMessage(), messages.at(1));
    QCOMPARE(setting->infoMessage(), messages.at(2));
    // A found update is also written to the user store, where a later start finds it and can
    // remind the user.
    if (available)
        QCOMPARE(
            user()->value(QStringLiteral("UpdateInfoUpdateAvailable")).toString(), QStringLiteral("true"));
}

void TestUpdateCheck::dueRules_data()
{
    QTest::addColumn<QStringList>("stored"); // key=value pairs of the user store
    QTest::addColumn<bool>("checkDue");
    QTest::addColumn<bool>("reminderDue");

    // One day and one minute ago, 2026-03-09 11:59 against the fixed noon, so a daily interval has
    // just run out while a weekly one has not.
    const QString day = now.addDays(-1).addSecs(-60).toString(Qt::ISODate);
    const QString recent = now.addSecs(-3600).toString(Qt::ISODate);
    // A check that has never run is due at once. No reminder is due, since no update is known.
    QTest::newRow("nothing stored") << QStringList() << true << false;
    QTest::newRow("weekly, checked yesterday")
        << QStringList { "UpdateInfoLastChecked=" + day } << false << false;
    QTest::newRow("daily, checked yesterday")
        << QStringList { "UpdateInfoLastChecked=" + day, "UpdateInfoCheckInterval=daily" } << true << false;
    QTest::newRow("never") << QStringList { "UpdateInfoCheckInterval=never" } << false << false;
    // Checked only an hour ago and still due: an interval key that is not known does not hold the
    // check back.
    QTest::newRow("unknown interval key")
        << QStringList { "UpdateInfoCheckInterval=fortnightly", "UpdateInfoLastChecked=" + recent } << true
        << false;
    // A known update turns the check off in favour of the reminder: without any stored check date
    // it would otherwise be due, as in the first row. No reminder interval is stored, so a daily
    // one applies.
    QTest::newRow("update known, reminded yesterday")
        << QStringList { "UpdateInfoUpdateAvailable=true", "UpdateInfoLastReminded=" + day } << false << true;
    QTest::newRow("update known, reminded an hour ago") << QStringList { "UpdateInfoUpdateAvailable=true",
        "UpdateInfoLastReminded=" + recent } << false << false;
    QTest::newRow("update known, reminders off")
        << QStringList { "UpdateInfoUpdateAvailable=true", "UpdateInfoRemindInterval=never" } << false
        << false;
}

void TestUpdateCheck::dueRules()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, checkDue);
    QFETCH(bool, reminderDue);
    useService(QStringLiteral("ok"));
    // The key is the part before the first equals sign and the value is everything after it, so a
    // value may contain further ones.
    for (const QString &pair : stored)
        user()->setValue(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    UpdateInfoSetting *setting = freshSetting();
    QCOMPARE(setting->isCheckDue(), checkDue);
    QCOMPARE(setting->isReminderDue(), reminderDue);
}

// Follows one successful check over the network. The service first redirects to its "ok" branch,
// passing the query on, and that branch returns the query as the main message. Finding it in the
// HTML shows what was sent and that it came through the redirection.
void TestUpdateCheck::replyFromTheService()
{
    useService(QStringLiteral("redirect"));
    UpdateInfoSetting *setting = freshSetting();
    QSignalSpy finished(setting, &UpdateInfoSetting::finished);
    QVERIFY(setting->startRequest(10));
    QVERIFY(setting->requestPending());
    QVERIFY(waitFor([&] { return finished.count() == 1; }));
    QVERIFY2(!setting->hasError(), qPrintable(setting->errorText()));
    QVERIFY(setting->updateAvailable());
    // The query names the program and its version, in this order.
    QVERIFY2(setting->updateInfoHtml().contains(
                 "program=VeltoMaster&amp;lang=en&amp;os=Linux&amp;major=5&amp;minor=8&amp;patchlevel=2"),
        qPrintable(setting->updateInfoHtml()));
    QCOMPARE(user()->value(QStringLiteral("UpdateInfoUpdateAvailable")).toString(), QStringLiteral("true"));
    // A successful check stamps the time from the fixed Clock and writes out the weekly default,
    // although no interval had been stored.
    QCOMPARE(user()->value(QStringLiteral("UpdateInfoLastChecked")).toString(), now.toString(Qt::ISODate));
    QCOMPARE(user()->value(QStringLiteral("UpdateInfoCheckInterval")).toString(), QStringLiteral("weekly"));
    // The time-out of the finished request never fires.
    SingleShotTimer::advance(20000);
    QCOMPARE(finished.count(), 1);
}

void TestUpdateCheck::failedRequests_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // There is no branch called "missing", so the script falls through to its final 404.
    QTest::newRow("404") << "missing" << int(QNetworkReply::ContentNotFoundError)
                         << "Error communicating with host";
    QTest::newRow("endless redirections")
        << "loop" << int(QNetworkReply::TooManyRedirectsError) << "redirected too often";
    // Leaving HTTP for another scheme is reported with the same code as an insecure redirection;
    // the text tells the two cases apart.
    QTest::newRow("redirection away from the web")
        << "ftp" << int(QNetworkReply::InsecureRedirectError) << "not a web address";
    // The body has 12 + 70000 = 70012 bytes, above the limit of 64 * 1024 = 65536.
    QTest::newRow("over 64 KiB") << "big" << int(QNetworkReply::UnknownContentError) << "more than 64 KiB";
}

void TestUpdateCheck::failedRequests()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, text);
    useService(kind);
    UpdateInfoSetting *setting = freshSetting();
    QSignalSpy finished(setting, &UpdateInfoSetting::finished);
    QVERIFY(setting->startRequest(10));
    QVERIFY(waitFor([&] { return finished.count() == 1; }));
    QVERIFY(setting->hasError());
    // The code is compared as a plain int, since errorCode() holds QNetworkReply values for the
    // transport as well as for the limits the check sets itself.
    QCOMPARE(setting->errorCode(), code);
    QVERIFY2(setting->errorText().contains(text), qPrintable(setting->errorText()));
    QVERIFY(!setting->requestPending());
    // A failed check stamps nothing: it is due again.
    QVERIFY(!user()->contains(QStringLiteral("UpdateInfoLastChecked")));
    QVERIFY(setting->isCheckDue());
}

// Tests the time-out to the millisecond without waiting for it. The argument 10 means seconds:
// after 9999 ms nothing has happened, and one more millisecond ends the request. The service
// sleeps for 30 seconds, far longer than the test runs.
void TestUpdateCheck::silenceTimesOutOnce()
{
    useService(QStringLiteral("silent"));
    UpdateInfoSetting *setting = freshSetting();
    QSignalSpy finished(setting, &UpdateInfoSetting::finished);
    QVERIFY(setting->startRequest(10));
    SingleShotTimer::advance(9999);
    QCOMPARE(finished.count(), 0);
    SingleShotTimer::advance(1);
    // The signal comes from within advance(), so no events need processing before it is counted.
    QCOMPARE(finished.count(), 1);
    QVERIFY(setting->hasError());
    QCOMPARE(setting->errorText(), QStringLiteral("Timeout occured"));
    QVERIFY(!setting->requestPending());
    // The dropped request reports nothing later.
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
}

void TestUpdateCheck::untrustedHttpsIsAnError()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS library");
    QProcess secure;
    // A second service with its own certificate, which is not among the known authorities. The
    // shared one speaks plain HTTP and cannot be used here.
    const int port = startService(secure, { QStringLiteral(VELTO_TEST_DATA_DIR "/tls/selfsigned.pem") });
    QVERIFY(port > 0);
    Settings::globalSettings()->setValue(
        QStringLiteral("UpdateServiceAddress"), QStringLiteral("https://127.0.0.1:%1/ok").arg(port));
    UpdateInfoSetting *setting = freshSetting();
    QSignalSpy finished(setting, &UpdateInfoSetting::finished);
    QVERIFY(setting->startRequest(10));
    QVERIFY(waitFor([&] { return finished.count() == 1; }));
    QVERIFY(setting->hasError());
    // The handshake has to fail before any reply is read, so the "ok" answer behind this address
    // must not become an available update.
    QCOMPARE(setting->errorCode(), int(QNetworkReply::SslHandshakeFailedError));
    QVERIFY(!setting->updateAvailable());
    secure.kill();
    secure.waitForFinished();
}

// A service reached over a trusted HTTPS connection that sends the check on to plain HTTP is not
// followed: the answer could be read and changed on the way.
void TestUpdateCheck::trustedHttpsNeverRedirectsToPlainHttp()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS library");
    const QString certificate = QStringLiteral(VELTO_TEST_DATA_DIR "/tls/trusted-localhost.pem");
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    // The same file serves as the certificate of the service and as an authority for the client.
    // The handshake then succeeds, and the redirection is what is really tested.
    trusting.addCaCertificates(QSslCertificate::fromPath(certificate));
    // The default configuration is changed before the request is made, because a request takes it
    // as its starting point.
    QSslConfiguration::setDefaultConfiguration(trusting);
    QProcess secure;
    const int port = startService(secure, { certificate });
    QVERIFY(port > 0);
    // Sent on to a plain address where nothing listens: it must not be tried at all.
    Settings::globalSettings()->setValue(
        QStringLiteral("UpdateServiceAddress"), QStringLiteral("https://127.0.0.1:%1/downgrade").arg(port));
    UpdateInfoSetting *setting = freshSetting();
    QSignalSpy finished(setting, &UpdateInfoSetting::finished);
    QVERIFY(setting->startRequest(10));
    const bool done = waitFor([&] { return finished.count() == 1; });
    // Put back before the results are checked: a failing QVERIFY leaves the function at once, and
    // the changed default would then reach the tests that follow. For the same reason the outcome
    // of the wait is kept in "done".
    QSslConfiguration::setDefaultConfiguration(before);
    secure.kill();
    secure.waitForFinished();
    QVERIFY(done);
    QVERIFY(setting->hasError());
    // This code proves that the address was refused. Had it been tried, the error would have been
    // one about the connection, as nothing listens there.
    QCOMPARE(setting->errorCode(), int(QNetworkReply::InsecureRedirectError));
    QVERIFY(setting->errorText().contains(QStringLiteral("redirected to an insecure address")));
    QVERIFY(!setting->updateAvailable());
}

void TestUpdateCheck::dialogShowsMessagesInOrder()
{
    useService(QStringLiteral("ok"));
    UpdateInfoSetting *setting = freshSetting();
    UpdateInfoDialog dialog(false);
    QVERIFY(dialog.windowTitle().endsWith(QStringLiteral(" Update Information")));
    QCOMPARE(dialog.checkUpdateNowPB->text(), QStringLiteral("&Check for update now..."));
    // Starts a request. While it is pending the button shows a progress text and the button box is
    // disabled, so OK and Cancel cannot be clicked.
    dialog.updateNowClicked();
    QCOMPARE(dialog.checkUpdateNowPB->text(), QStringLiteral("Checking..."));
    QVERIFY(!dialog.buttonBox->isEnabled());
    {
        // A second click during the check starts nothing and opens a message box, which the script
        // answers. The braces end this script before the next one is made.
        DialogScript script;
        script.answer(QMessageBox::Ok);
        dialog.updateNowClicked();
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Update in progress"));
    }
    QSignalSpy finished(setting, &UpdateInfoSetting::finished);
    // Conditions are tested between rounds of event processing, so the dialog has handled the
    // signal by the time the wait returns.
    QVERIFY(waitFor([&] { return finished.count() == 1; }));
    QCOMPARE(dialog.checkUpdateNowPB->text(), QStringLiteral("&Check again..."));
    QVERIFY(dialog.buttonBox->isEnabled());
    // The service sent 6.1; the dialog shows the version with three parts, as 6.1.0.
    QVERIFY(dialog.updateInfoTB->toHtml().contains(QStringLiteral("6.1.0 is available")));

    // The service's messages: critical, warning (with the information icon), information.
    setting->takeReplyBody("infomessage=I\nwarningmessage=W\ncriticalmessage=C\n");
    // The reply lists the messages in the reverse order, so the order of the boxes below comes
    // from the dialog. One answer is queued for each expected box.
    DialogScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // Called by name through the meta-object system, so renaming the slot is not noticed when
    // compiling. The count of boxes below would then fail.
    QMetaObject::invokeMethod(&dialog, "updateFinished");
    QCOMPARE(script.messageBoxes().size(), 3);
    QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Critical Error"));
    QCOMPARE(script.messageBoxes().at(0).icon, QMessageBox::Critical);
    QCOMPARE(script.messageBoxes().at(1).title, QStringLiteral("Warning Message"));
    QCOMPARE(script.messageBoxes().at(1).icon, QMessageBox::Information);
    QCOMPARE(script.messageBoxes().at(2).title, QStringLiteral("Information"));
}

// Uses the silent service so that the check is surely still running when the dialog is closed. An
// unknown stored interval is shown as Never, and a missing reminder interval as Daily.
void TestUpdateCheck::dialogStoresIntervalsOnOkOnly()
{
    useService(QStringLiteral("silent"));
    user()->setValue(QStringLiteral("UpdateInfoCheckInterval"), QStringLiteral("fortnightly"));
    UpdateInfoSetting *setting = freshSetting();
    {
        UpdateInfoDialog dialog(false);
        QCOMPARE(dialog.automaticUpdateIntervalCB->currentText(), QStringLiteral("Never"));
        QCOMPARE(dialog.reminderIntervalCB->currentText(), QStringLiteral("Daily"));
        QCOMPARE(dialog.automaticUpdateIntervalCB->count(), 7);
        dialog.reminderIntervalCB->setCurrentIndex(
            dialog.reminderIntervalCB->findText(QStringLiteral("Yearly")));
        dialog.updateNowClicked();
        QVERIFY(setting->requestPending());
        // Closing while the check runs drops it and stores nothing.
        dialog.reject();
        QVERIFY(!setting->requestPending());
        QCOMPARE(user()->value(QStringLiteral("UpdateInfoRemindInterval")).toString(), QString());
    }
    UpdateInfoDialog dialog(false);
    dialog.reminderIntervalCB->setCurrentIndex(dialog.reminderIntervalCB->findText(QStringLiteral("Yearly")));
    // OK writes both boxes, changed or not: the unknown "fortnightly" is replaced by "never", the
    // key of the entry shown. The stored keys are lower case, unlike the visible texts.
    dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(user()->value(QStringLiteral("UpdateInfoCheckInterval")).toString(), QStringLiteral("never"));
    QCOMPARE(user()->value(QStringLiteral("UpdateInfoRemindInterval")).toString(), QStringLiteral("yearly"));
}

// The tests need a QApplication and not just a core application, because they build dialogs with
// real widgets.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestUpdateCheck>(argc, argv, &sandboxTmp);
}

#include "tst_updatecheck.moc"
