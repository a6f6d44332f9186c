/*
 * Runs a help-viewer client through starting, connecting, sending page names, closing and failing,
 * and judges it by its signals and by files a scripted viewer leaves behind. Except where no
 * viewer is wanted or the real one is used, a test first writes the script and its mode into a
 * fresh folder and then points a client at that folder. The script reports back through two logs:
 * one line per process start, and one line per page request received. Everything the client does
 * arrives through the event loop, so the tests pump events until a condition holds before they
 * compare.
 */
#include "foundation/settingssandbox.h"
#include "tools/help/helpviewerclient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The help-viewer client against the real viewer and against stand-in viewers written in Python, which
// record the page lines they receive and misbehave on purpose.

namespace {

// Its address goes to the sandbox runner in main, and init uses the path it holds as the parent of
// each test's folder, so it has to be filled before the first test runs.
QByteArray sandboxTmp;

// A stand-in viewer: prints the given output lines (each may be written in parts), then listens on
// 127.0.0.1 and appends every received line to the log file. MODE "die" ends before announcing a port.
const char *standInScript = R"PY(#!/usr/bin/env python3
import os, socket, sys, time
here = os.path.dirname(os.path.abspath(__file__))
mode = open(os.path.join(here, 'mode')).read().strip()
log = os.path.join(here, 'pages.log')
open(os.path.join(here, 'starts.log'), 'a').write('start %s\n' % ' '.join(sys.argv[1:]))
if mode == 'die':
    sys.exit(3)
if mode == 'noserver':
    # Announces a port nobody listens on, then stays.
    probe = socket.socket()
    probe.bind(('127.0.0.1', 0))
    print(probe.getsockname()[1], flush=True)
    probe.close()
    time.sleep(60)
    sys.exit(0)
server = socket.socket()
server.bind(('127.0.0.1', 0))
server.listen(1)
port = server.getsockname()[1]
out = sys.stdout
if mode == 'badlines':
    out.write('0\n'); out.write('port %d\n' % port); out.write('x' * 600 + '\n')
if mode == 'split':
    out.write(str(port)[:2]); out.flush(); time.sleep(0.3); out.write(str(port)[2:] + '\r\n')
else:
    out.write('%d\n' % port)
out.write('99\n')
out.flush()
conn, _ = server.accept()
buffer = b''
while True:
    data = conn.recv(4096)
    if not data:
        break
    buffer += data
    while b'\n' in buffer:
        line, buffer = buffer.split(b'\n', 1)
        with open(log, 'ab') as f:
            f.write(line + b'\n')
        if line == b'quit':
            conn.close()
            sys.exit(0)
)PY";

// Sleeping would not do here: signals, process output and socket data reach this thread only while
// events are processed. The condition is tested first, so one that already holds returns true
// without handling an event. False means that the limit has passed.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        // The 20 ms cap a single pass when events keep coming. With nothing pending the call
        // returns at once and the condition is polled again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void onlyTheLastEarlyRequestIsSentToOneViewer();
    void portLines_data();
    void portLines();
    void requestsWhileOpenAreOneLineEach();
    void viewerEndingBeforeItsPortIsAnError();
    void refusedConnectionIsAnError();
    void closedViewerMakesTheClientIdle();
    void missingViewerGivesOneErrorPerRequest();
    void realViewerShowsPagesByName();

private:
    // Writes the stand-in as the folder's "HelpViewer" in the given mode.
    void writeStandIn(const QString &mode);
    QString log() const { return m_dir->filePath(QStringLiteral("pages.log")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test function and every data row. Replacing the pointer deletes the previous
// folder, so log lines of an earlier viewer cannot satisfy a later test.
void TestHelpViewer::init()
{
    m_dir = std::make_unique<QTemporaryDir>(
        QString::fromLocal8Bit(sandboxTmp) + QStringLiteral("/help-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void TestHelpViewer::writeStandIn(const QString &mode)
{
    QFile script(m_dir->filePath(QStringLiteral("HelpViewer")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(standInScript);
    script.close();
    // The client starts this file as a program, so it needs the execute bit as well as its "#!"
    // line.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile modeFile(m_dir->filePath(QStringLiteral("mode")));
    QVERIFY(modeFile.open(QIODevice::WriteOnly));
    modeFile.write(mode.toUtf8());
}

// The three requests are made before any event is processed, so no port can have been read yet. A
// later request replaces the waiting one.
void TestHelpViewer::onlyTheLastEarlyRequestIsSentToOneViewer()
{
    writeStandIn(QStringLiteral("plain"));
    HelpViewerClient client(m_dir->path());
    QSignalSpy opened(&client, &HelpViewerClient::HelpViewerOpened);
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    client.showPage(QStringLiteral("index"));
    client.showPage(QStringLiteral("search"));
    QVERIFY(waitFor([&] { return readAll(log()).contains("search"); }));
    QCOMPARE(opened.count(), 1);
    QVERIFY(client.isOpen());
    // Comparing the whole log matters: had "contents" or "index" been sent as well, the wait above
    // would still have succeeded.
    QCOMPARE(readAll(log()), QByteArray("search\n"));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("starts.log"))), QByteArray("start -server\n"));
    QCOMPARE(errors.count(), 0);
}

void TestHelpViewer::portLines_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("warnings");
    // "0", a word before the digits and a line longer than a port line are each warned about; the port
    // after them is used and the "99" after it is ignored.
    QTest::newRow("bad lines first") << "badlines" << 4;
    // A port such as 40123 arrives as "40", then 0.3 seconds later as "123" with CR LF. The client
    // has to hold the first part until the line ends, or it would connect to port 40.
    QTest::newRow("port written in two parts, CR LF") << "split" << 0;
}

void TestHelpViewer::portLines()
{
    QFETCH(QString, mode);
    QFETCH(int, warnings);
    writeStandIn(mode);
    // Each call covers one occurrence, and QtTest fails the test if an expected message never
    // comes. The loop therefore silences the warnings and also demands that many of them.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, "Cannot connect to HelpViewer.");
    HelpViewerClient client(m_dir->path());
    client.showPage(QStringLiteral("contents"));
    QVERIFY(waitFor([&] { return readAll(log()) == "contents\n"; }));
    QVERIFY(client.isOpen());
}

void TestHelpViewer::requestsWhileOpenAreOneLineEach()
{
    writeStandIn(QStringLiteral("plain"));
    HelpViewerClient client(m_dir->path());
    client.showPage(QStringLiteral("contents"));
    // Without this wait the next request would replace "contents", as happens to early requests.
    QVERIFY(waitFor([&] { return client.isOpen(); }));
    client.showPage(QStringLiteral("clipart_options.html"));
    // A line feed inside a name would make two requests of it.
    client.showPage(QStringLiteral("two\nlines"));
    // Three line feeds are expected from three requests. If the one inside "two\nlines" were sent
    // unchanged, the log would reach four.
    QVERIFY(waitFor([&] { return readAll(log()).count('\n') == 3; }));
    QCOMPARE(readAll(log()), QByteArray("contents\nclipart_options.html\ntwo lines\n"));
}

void TestHelpViewer::viewerEndingBeforeItsPortIsAnError()
{
    writeStandIn(QStringLiteral("die"));
    HelpViewerClient client(m_dir->path());
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    QVERIFY(waitFor([&] { return errors.count() == 1; }));
    QVERIFY(errors.first().first().toString().contains(QStringLiteral("ended before")));
    QVERIFY(!client.hasViewer());
    QVERIFY(!client.isOpen());
    // Idle again: the next request starts another viewer.
    client.showPage(QStringLiteral("contents"));
    QVERIFY(waitFor([&] { return errors.count() == 2; }));
    // A start line reads "start -server" and contains the word once, so the count equals the
    // number of processes started.
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("starts.log"))).count("start"), 2);
}

void TestHelpViewer::refusedConnectionIsAnError()
{
    writeStandIn(QStringLiteral("noserver"));
    HelpViewerClient client(m_dir->path());
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    QVERIFY(waitFor([&] { return errors.count() == 1; }));
    QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("Cannot connect to HelpViewer: ")));
    // The viewer that could not be reached is stopped; the client is idle.
    QVERIFY(!client.hasViewer());
    QVERIFY(!client.isOpen());
}

void TestHelpViewer::closedViewerMakesTheClientIdle()
{
    writeStandIn(QStringLiteral("plain"));
    HelpViewerClient client(m_dir->path());
    QSignalSpy closed(&client, &HelpViewerClient::HelpViewerClosed);
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    QVERIFY(waitFor([&] { return client.isOpen(); }));
    // The stand-in ends on "quit", as a viewer does whose window the user closes.
    client.showPage(QStringLiteral("quit"));
    QVERIFY(waitFor([&] { return closed.count() == 1; }));
    QVERIFY(!client.isOpen());
    QVERIFY(!client.hasViewer());
    QCOMPARE(errors.count(), 0);
    client.showPage(QStringLiteral("index"));
    // The second viewer appends to the same log, which still holds "contents" and "quit", so only
    // the end is compared.
    QVERIFY(waitFor([&] { return readAll(log()).endsWith("index\n"); }));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("starts.log"))).count("start"), 2);

    // Closing from the program's side works the same way.
    client.closeHelpViewer();
    QVERIFY(waitFor([&] { return closed.count() == 2; }));
    QVERIFY(!client.hasViewer());
}

// The folder is never created, so there is no program to start. The counts are read without
// processing events, which means that the error has to be emitted inside showPage() itself.
void TestHelpViewer::missingViewerGivesOneErrorPerRequest()
{
    HelpViewerClient client(m_dir->filePath(QStringLiteral("nowhere")));
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    client.showPage(QStringLiteral("index"));
    QCOMPARE(errors.count(), 2);
    const QString expected = QStringLiteral("Cannot start HelpViewer %1/HelpViewer")
                                 .arg(m_dir->filePath(QStringLiteral("nowhere")));
    QCOMPARE(errors.at(0).first().toString(), expected);
    QCOMPARE(errors.at(1).first().toString(), expected);
    QVERIFY(!client.hasViewer());
    // Nothing to close.
    client.closeHelpViewer();
    QVERIFY(!client.isOpen());
}

// Uses the viewer from the folder compiled in as VELTO_HELPVIEWER_DIR. What the window shows is
// not visible from here: the test checks that odd and ordinary names cause no client error, that
// closing right after them works, and that a later request opens a viewer again.
void TestHelpViewer::realViewerShowsPagesByName()
{
    HelpViewerClient client(QStringLiteral(VELTO_HELPVIEWER_DIR));
    QSignalSpy opened(&client, &HelpViewerClient::HelpViewerOpened);
    QSignalSpy closed(&client, &HelpViewerClient::HelpViewerClosed);
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    QVERIFY(waitFor([&] { return opened.count() == 1; }));
    client.showPage(QStringLiteral("../../etc/passwd"));
    client.showPage(QStringLiteral("page_setup.html"));
    client.closeHelpViewer();
    QVERIFY(waitFor([&] { return closed.count() == 1; }));
    QCOMPARE(errors.count(), 0);
    client.showPage(QStringLiteral("index"));
    QVERIFY(waitFor([&] { return opened.count() == 2; }));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestHelpViewer>(argc, argv, &sandboxTmp);
}

#include "tst_helpviewer.moc"
