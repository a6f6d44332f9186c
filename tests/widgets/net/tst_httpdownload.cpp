/*
 * Runs the download code against a small HTTP server that the test starts as a python3 process on
 * the loopback address, so no outside network is needed. initTestCase() starts it and keeps its
 * port, from which url() builds the addresses; cleanupTestCase() kills it. A typical test starts a
 * loader, lets waitFor() run the event loop until the loader has finished, and then compares
 * status, message and the data in memory or on disk. DialogScript answers prompts that would
 * otherwise wait for a user, so its answers must be set before the download runs. The TLS test
 * starts a second server and uses the first one as the target of a redirect.
 */
#include "widgets/dialogscript.h"
#include "widgets/filedialog.h"
#include "widgets/net/authenticationdialog.h"
#include "widgets/net/downloadsinglefilehandler.h"
#include "widgets/net/httpfileloaderimpl.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// A small local HTTP server: the port is its first line of output.
const char *serverScript = R"PY(
import base64, http.server, socketserver, sys, time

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
        p = self.path
        if p == '/file':
            self.send(200, b'hello world')
        elif p == '/dir/redirect':
            self.send(302, b'moved', [('Location', '../file')])
        elif p == '/loop':
            self.send(302, b'again', [('Location', 'loop')])
        elif p == '/secret':
            expected = 'Basic ' + base64.b64encode(b'anna:sesame').decode()
            if self.headers.get('Authorization') == expected:
                self.send(200, b'secret data')
            else:
                self.send(401, b'no', [('WWW-Authenticate', 'Basic realm="Velto Test"')])
        elif p.startswith('/tohttp/'):
            self.send(302, b'down', [('Location', 'http://127.0.0.1:%s/file' % p[len('/tohttp/'):])])
        elif p == '/error':
            self.send(500, b'broken')
        elif p == '/slow':
            self.send_response(200)
            self.send_header('Content-Length', str(1 << 30))
            self.end_headers()
            try:
                for _ in range(600):
                    self.wfile.write(b'x' * 1024)
                    self.wfile.flush()
                    time.sleep(0.05)
            except OSError:
                pass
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

// Runs the script with python3 -c, so the extra arguments become sys.argv[1] onwards; one argument
// names a certificate file and turns on TLS. The server binds port 0, which lets the system pick a
// free port, and prints the number as its first line. The result is false if python3 does not
// start or no usable number arrives within 20 seconds, as toInt() then gives 0. The caller owns
// the process and has to end it.
bool startServer(QProcess &server, int *port, const QStringList &arguments = {})
{
    server.start(QStringLiteral("python3"),
        QStringList { QStringLiteral("-c"), QString::fromUtf8(serverScript) } + arguments);
    if (!server.waitForStarted())
        return false;
    QElapsedTimer timer;
    timer.start();
    // Waits for a complete line, since half a port number would also parse. The short waits let
    // the total limit be checked again and again.
    while (!server.canReadLine() && timer.elapsed() < 20000)
        server.waitForReadyRead(100);
    *port = server.readLine().trimmed().toInt();
    return *port > 0;
}

// Runs the event loop until the condition holds, and returns false after the timeout. Downloads,
// timers and dialogs work in this same thread, so a plain sleep would stall what is being waited
// for. The condition is tested before events are processed, so one that already holds returns at
// once.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        // The 20 ms cap brings control back to the condition and the deadline even when events
        // keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

// The tests pin the loader's status numbers: 0 while running, 1 for success, 2 for a target that
// exists, 3 for one that cannot be opened, 4 for cancelled and 5 for a failed download.
class TestHttpDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void existingOrUnwritableTargetSendsNothing();
    void relativeRedirectIsOneDownload();
    void errorStatusIsAFailure_data();
    void errorStatusIsAFailure();
    void oversizedDownloadIntoMemoryFails();
    void endlessRedirectionsStop();
    void cancelOrRestartLeavesNoFile();
    void authenticationPromptFromTheAddress();
    void authenticationAnswered();
    void singleFileHandler();
    void downloadUrlMessages();
    void downloadToFileReportsAnUnwritableFile();
    void sslErrorsAreAsked();

private:
    QUrl url(const QString &path, const QString &userInfo = QString()) const;
    QProcess m_server;
    int m_port = 0;
};

void TestHttpDownload::initTestCase()
{
    // A failure here makes Qt Test skip the tests, which could do nothing without the server.
    QVERIFY(startServer(m_server, &m_port));
}

void TestHttpDownload::cleanupTestCase()
{
    m_server.kill();
    // kill() returns without waiting, and a QProcess should not be destroyed while its process
    // still runs.
    m_server.waitForFinished();
}

QUrl TestHttpDownload::url(const QString &path, const QString &userInfo) const
{
    QUrl result(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    if (!userInfo.isEmpty())
        result.setUserInfo(userInfo);
    return result;
}

void TestHttpDownload::existingOrUnwritableTargetSendsNothing()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("there.txt"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
    // Closed before the download starts, so that "keep" is on disk for the comparison at the end.
    file.close();

    HttpFileLoaderImpl loader;
    QVERIFY(!loader.startDownload(url(QStringLiteral("/file")), existing));
    QCOMPARE(loader.status(), 2);
    QCOMPARE(loader.message(), QStringLiteral("File '%1' already exists.").arg(existing));
    // No event loop has run since the call: the refusal is complete when startDownload() returns
    // false.
    QVERIFY(loader.isFinished());
    QVERIFY(!loader.isVisible());

    // The parent folders do not exist, so opening fails whatever rights the user running the test
    // has.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    QVERIFY(!loader.startDownload(url(QStringLiteral("/file")), unwritable));
    QCOMPARE(loader.status(), 3);
    QCOMPARE(loader.message(), QStringLiteral("Failed to open '%1' for writing.").arg(unwritable));

    // Reading the file again proves that the refused download did not truncate it.
    QFile kept(existing);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep"));
}

void TestHttpDownload::relativeRedirectIsOneDownload()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    HttpFileLoaderImpl loader;
    // The server answers with the relative location "../file", which resolves against
    // /dir/redirect to /file.
    QVERIFY(loader.startDownload(url(QStringLiteral("/dir/redirect")), target));
    QCOMPARE(loader.status(), 0);
    // The base class is named because the loader has a member called labelText of its own, which
    // hides the function. The label shows the address asked for, while the final message names the
    // one that delivered.
    QCOMPARE(loader.QProgressDialog::labelText(),
        QStringLiteral("Downloading %1.").arg(url("/dir/redirect").toDisplayString()));
    QVERIFY(waitFor([&] { return loader.isFinished(); }));
    QCOMPARE(loader.status(), 1);
    QCOMPARE(loader.message(),
        QStringLiteral("Downloaded %1 to %2.").arg(url(QStringLiteral("/file")).toDisplayString(), target));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The redirect has a body too, "moved"; an exact match shows that none of it reached the file.
    QCOMPARE(file.readAll(), QByteArray("hello world"));

    // Into memory, with the caller's own label.
    HttpFileLoaderImpl memory;
    memory.labelText = QStringLiteral("Fetching the picture");
    // An empty target name keeps the download in memory, to be read through data().
    QVERIFY(memory.startDownload(url(QStringLiteral("/file")), QString()));
    QCOMPARE(memory.QProgressDialog::labelText(), QStringLiteral("Fetching the picture"));
    QVERIFY(waitFor([&] { return memory.isFinished(); }));
    QCOMPARE(memory.status(), 1);
    QCOMPARE(memory.data(), QByteArray("hello world"));
    QCOMPARE(memory.message(),
        QStringLiteral("Download of %1 finished.").arg(url(QStringLiteral("/file")).toDisplayString()));
}

void TestHttpDownload::errorStatusIsAFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("404") << QStringLiteral("/missing");
    QTest::newRow("500") << QStringLiteral("/error");
}

void TestHttpDownload::errorStatusIsAFailure()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    HttpFileLoaderImpl loader;
    QVERIFY(loader.startDownload(url(path), target));
    QVERIFY(waitFor([&] { return loader.isFinished(); }));
    QCOMPARE(loader.status(), 5);
    QVERIFY2(loader.message().startsWith(QStringLiteral("Download failed: ")), qPrintable(loader.message()));
    // Error replies carry a body, such as "not here" for 404; it must not be left behind as if it
    // were the wanted file.
    QVERIFY(!QFile::exists(target));

    HttpFileLoaderImpl memory;
    QVERIFY(memory.startDownload(url(path), QString()));
    QVERIFY(waitFor([&] { return memory.isFinished(); }));
    QCOMPARE(memory.status(), 5);
    QVERIFY(memory.data().isEmpty());

    // The modal helper has no status to return, so an empty result is how it reports the same
    // failure.
    QVERIFY(downloadSingleFile(url(path), nullptr).isEmpty());
}

void TestHttpDownload::oversizedDownloadIntoMemoryFails()
{
    HttpFileLoaderImpl memory;
    // The body "hello world" has 11 bytes and so exceeds this bound.
    memory.maximumMemoryBytes = 5;
    QVERIFY(memory.startDownload(url(QStringLiteral("/file")), QString()));
    QVERIFY(waitFor([&] { return memory.isFinished(); }));
    QCOMPARE(memory.status(), 5);
    QCOMPARE(memory.message(), QStringLiteral("Download failed: the file is larger than 5 bytes."));
    QVERIFY(memory.data().isEmpty());

    // The same loader takes a download within its bound afterwards.
    memory.maximumMemoryBytes = 11;
    // The bound now equals the size of the body, 11 bytes, so a download that just reaches it is
    // accepted.
    QVERIFY(memory.startDownload(url(QStringLiteral("/file")), QString()));
    QVERIFY(waitFor([&] { return memory.isFinished(); }));
    QCOMPARE(memory.data(), QByteArray("hello world"));
}

void TestHttpDownload::endlessRedirectionsStop()
{
    HttpFileLoaderImpl loader;
    // /loop redirects to itself and the server never stops answering so; only a limit on the
    // client's side can end this before waitFor() gives up.
    QVERIFY(loader.startDownload(url(QStringLiteral("/loop")), QString()));
    QVERIFY(waitFor([&] { return loader.isFinished(); }));
    QCOMPARE(loader.status(), 5);
    QVERIFY(downloadSingleFile(url(QStringLiteral("/loop")), nullptr).isEmpty());
}

void TestHttpDownload::cancelOrRestartLeavesNoFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("slow.bin"));
    HttpFileLoaderImpl loader;
    QVERIFY(loader.startDownload(url(QStringLiteral("/slow")), target));
    // Cancelling is meant to hit a transfer under way, so wait for a sign of data, on disk or in
    // the progress. /slow cannot complete: it announces 1 << 30 bytes but sends at most 600 pieces
    // of 1024.
    QVERIFY(waitFor([&] { return QFileInfo(target).size() > 0 || loader.value() > 0; }));
    // Clicking the dialog's real button takes the same path as a user would.
    auto *cancel = loader.findChild<QPushButton *>();
    QVERIFY(cancel);
    cancel->click();
    QCOMPARE(loader.status(), 4);
    QCOMPARE(loader.message(), QStringLiteral("Download cancelled."));
    QVERIFY(waitFor([&] { return !QFile::exists(target); }));
    // Lets late events of the aborted request arrive; they must not turn the cancelled state into
    // a failure.
    QCoreApplication::processEvents();
    QCOMPARE(loader.status(), 4);
    QCOMPARE(loader.message(), QStringLiteral("Download cancelled."));

    // Starting again while a download runs gives the running one up.
    loader.setValue(0);
    QVERIFY(loader.startDownload(url(QStringLiteral("/slow")), target));
    // The value was set back to 0 above, so progress left over from the cancelled run cannot
    // satisfy this wait.
    QVERIFY(waitFor([&] { return loader.value() > 0; }));
    const QString second = dir.filePath(QStringLiteral("second.txt"));
    QVERIFY(loader.startDownload(url(QStringLiteral("/file")), second));
    // Checked without waiting: the abandoned file is already gone when startDownload() returns.
    QVERIFY(!QFile::exists(target));
    QVERIFY(waitFor([&] { return loader.isFinished(); }));
    QCOMPARE(loader.status(), 1);
    // Exactly the 11 bytes of "hello world", so nothing of the abandoned transfer got mixed in.
    QCOMPARE(QFileInfo(second).size(), qint64(11));

    // The modal handler gives nothing when cancelled.
    DownloadSingleFileHandler handler;
    handler.startDownload(url(QStringLiteral("/slow")));
    // exec() below blocks in its own event loop, so the click has to be scheduled beforehand. The
    // handler as context drops the call if it is destroyed first.
    QTimer::singleShot(300, &handler, [&handler] { handler.findChild<QPushButton *>()->click(); });
    QCOMPARE(handler.exec(), int(QDialog::Rejected));
}

void TestHttpDownload::authenticationPromptFromTheAddress()
{
    DialogScript script;
    script.cancelCredentials();
    HttpFileLoaderImpl loader;
    // The address brings a user name and a wrong password. The server answers 401, and the prompt
    // then starts from what the address held.
    QVERIFY(loader.startDownload(url(QStringLiteral("/secret"), QStringLiteral("anna:wrong")), QString()));
    QVERIFY(waitFor([&] { return loader.isFinished(); }));
    QCOMPARE(loader.status(), 5);
    QVERIFY(loader.data().isEmpty());
    // One refused prompt ends the download; the loader does not ask again.
    QCOMPARE(script.credentialRequests().size(), 1);
    const DialogScript::CredentialsRecord &prompt = script.credentialRequests().first();
    QCOMPARE(prompt.title, QStringLiteral("Http authentication required"));
    // Put together from the realm the server sends and the host, without the port.
    QCOMPARE(prompt.site, QStringLiteral("Velto Test at 127.0.0.1"));
    QCOMPARE(prompt.initialUserName, QStringLiteral("anna"));
    QVERIFY(prompt.passwordPrefilled);
    QVERIFY(prompt.passwordHidden);

    // The handler's prompt is the other dialog, echoing passwords just the same.
    AuthenticationDialog dialog;
    QCOMPARE(dialog.passwordLE->echoMode(), QLineEdit::Password);
    dialog.setSiteDescription(QStringLiteral("Realm"), QStringLiteral("host"));
    QCOMPARE(dialog.siteDescription->text(), QStringLiteral("Realm at host"));
}

void TestHttpDownload::authenticationAnswered()
{
    DialogScript script;
    // The pair that /secret accepts, so the request repeated after the prompt succeeds.
    script.enterCredentials(QStringLiteral("anna"), QStringLiteral("sesame"));
    HttpFileLoaderImpl loader;
    QVERIFY(loader.startDownload(url(QStringLiteral("/secret")), QString()));
    QVERIFY(waitFor([&] { return loader.isFinished(); }));
    QCOMPARE(loader.status(), 1);
    QCOMPARE(loader.data(), QByteArray("secret data"));
    QCOMPARE(script.credentialRequests().size(), 1);
    // This address has no user info, so there is nothing to fill in beforehand.
    QVERIFY(!script.credentialRequests().first().passwordPrefilled);

    // Needs an answer of its own, because credentials given to one download are not carried over
    // to the next: three downloads lead to the three prompts counted below.
    script.enterCredentials(QStringLiteral("anna"), QStringLiteral("sesame"));
    QCOMPARE(downloadSingleFile(url(QStringLiteral("/secret")), nullptr), QByteArray("secret data"));
    script.cancelCredentials();
    QVERIFY(downloadSingleFile(url(QStringLiteral("/secret")), nullptr).isEmpty());
    QCOMPARE(script.credentialRequests().size(), 3);
}

void TestHttpDownload::singleFileHandler()
{
    QCOMPARE(downloadSingleFile(url(QStringLiteral("/dir/redirect")), nullptr), QByteArray("hello world"));
    DownloadSingleFileHandler handler;
    handler.startDownload(url(QStringLiteral("/file")));
    // The handler has its own wording, "Loading", where the loader says "Downloading".
    QCOMPARE(handler.labelText(), QStringLiteral("Loading %1").arg(url(QStringLiteral("/file")).toString()));
    // exec() returns by itself with Accepted once the data is there.
    QCOMPARE(handler.exec(), int(QDialog::Accepted));
    QCOMPARE(handler.data(), QByteArray("hello world"));
}

void TestHttpDownload::downloadUrlMessages()
{
    // Starts as true so that the failing call has to write false to pass.
    bool ok = true;
    QString message;
    // The space in the host name makes the address invalid, which downloadUrl() must report
    // through its outcome pointers.
    const QUrl invalid(QStringLiteral("http://exa mple.com/"), QUrl::StrictMode);
    QVERIFY(!invalid.isValid());
    QVERIFY(FileDialog::downloadUrl(invalid, nullptr, &ok, &message).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(message, QStringLiteral("URL '%1' is not valid").arg(invalid.toDisplayString()));

    QCOMPARE(FileDialog::downloadUrl(url(QStringLiteral("/dir/redirect")), nullptr, &ok, &message),
        QByteArray("hello world"));
    QVERIFY(ok);
    // The variable still held the text of the failed call, so success has to clear it.
    QVERIFY(message.isEmpty());

    QVERIFY(FileDialog::downloadUrl(url(QStringLiteral("/missing")), nullptr, &ok, &message).isEmpty());
    QVERIFY(!ok);
    const QString prefix = QStringLiteral("Failed to download URL '%1'. ")
                               .arg(url(QStringLiteral("/missing")).toDisplayString());
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    // A reason follows the prefix. Its wording is not fixed here, only that there is one.
    QVERIFY(message.size() > prefix.size());
    // Null outcome pointers are allowed.
    QVERIFY(FileDialog::downloadUrl(invalid, nullptr).isEmpty());
}

void TestHttpDownload::downloadToFileReportsAnUnwritableFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("copy.txt"));
    QString message;
    QVERIFY(FileDialog::downloadToFile(url(QStringLiteral("/file")), target, nullptr, &message));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("hello world"));

    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/copy.txt"));
    QVERIFY(!FileDialog::downloadToFile(url(QStringLiteral("/file")), unwritable, nullptr, &message));
    // The path has to be in the message, so that the user learns which file could not be written.
    QVERIFY2(message.contains(unwritable), qPrintable(message));
    // The target exists from the first download, yet the message is about the failed request and
    // not about the file.
    QVERIFY(!FileDialog::downloadToFile(url(QStringLiteral("/missing")), target, nullptr, &message));
    QVERIFY(message.startsWith(QStringLiteral("Failed to download URL")));
}

void TestHttpDownload::sslErrorsAreAsked()
{
    // Without TLS no https request can be made, so the test is skipped rather than failed.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS support in this Qt");
    QProcess secure;
    int port = 0;
    // A self-signed certificate has no issuer the client knows, which is what raises the SSL
    // errors. The script passes just this one file to load_cert_chain(), so it must hold the
    // private key as well.
    QVERIFY(startServer(secure, &port, { QStringLiteral(VELTO_TEST_DATA_DIR "/tls/selfsigned.pem") }));
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(port);

    DialogScript script;
    script.answer(QMessageBox::Abort);
    HttpFileLoaderImpl refused;
    QVERIFY(refused.startDownload(QUrl(base + QStringLiteral("/file")), QString()));
    QVERIFY(waitFor([&] { return refused.isFinished(); }));
    // Refusing the certificate counts as a failed download, not as a cancelled one.
    QCOMPARE(refused.status(), 5);
    QVERIFY(refused.data().isEmpty());
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord &box = script.messageBoxes().first();
    QCOMPARE(box.title, QStringLiteral("HTTP"));
    QVERIFY2(
        box.text.startsWith(QStringLiteral("One or more SSL errors has occurred: ")), qPrintable(box.text));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ignore | QMessageBox::Abort));
    // With Abort as the default, pressing Enter without reading refuses the connection.
    QCOMPARE(box.defaultButton, QMessageBox::Abort);

    // The same kind of request with the other answer: after Ignore the download completes
    // normally.
    script.answer(QMessageBox::Ignore);
    HttpFileLoaderImpl accepted;
    QVERIFY(accepted.startDownload(QUrl(base + QStringLiteral("/file")), QString()));
    QVERIFY(waitFor([&] { return accepted.isFinished(); }));
    QCOMPARE(accepted.status(), 1);
    QCOMPARE(accepted.data(), QByteArray("hello world"));

    // A secure address never hands over to an insecure one.
    script.answer(QMessageBox::Ignore);
    HttpFileLoaderImpl downgrade;
    // /tohttp/ with a port makes the TLS server redirect to /file on the plain server at m_port.
    // That server is running and would deliver, so the failure can only come from the loader
    // turning the redirect down.
    QVERIFY(downgrade.startDownload(QUrl(base + QStringLiteral("/tohttp/%1").arg(m_port)), QString()));
    QVERIFY(waitFor([&] { return downgrade.isFinished(); }));
    QCOMPARE(downgrade.status(), 5);
    QVERIFY(downgrade.data().isEmpty());
    // The message names the insecure address that was turned down, not the one asked for.
    QVERIFY(downgrade.message().contains(url(QStringLiteral("/file")).toDisplayString()));

    // This second server belongs to this test alone; cleanupTestCase() ends only the shared one.
    secure.kill();
    secure.waitForFinished();
}

QTEST_MAIN(TestHttpDownload)

#include "tst_httpdownload.moc"
