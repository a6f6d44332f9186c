/*
 * Checks the single-instance channel with real processes: the test starts its own executable
 * again, as an owner of the channel or as the whole program, and reads what the children print.
 * Both sides find each other through the instance id and XDG_RUNTIME_DIR, which init() points at a
 * fresh folder for each test and childEnvironment() passes on. Malformed messages, exceptions in
 * handlers and tool tips are tested inside this process, on the SingleApplication that main()
 * creates. The lines the children print are a small protocol that the helpers and tests parse, so
 * both ends must change together.
 */
#include "app/entry/commandline.h"
#include "app/entry/programentry.h"
#include "app/entry/singleapplication.h"
#include "foundation/kernel/exception.h"
#include "widgets/dialogscript.h"

#include <QDataStream>
#include <QFile>
#include <QHelpEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using Velto::UIUtil::DialogScript;
using Velto::UIUtil::SingleApplication;

namespace {

// Must equal the instance id that the name "magister" leads to. Otherwise the owner started here
// and the program child would use different channels and never meet.
const char masterId[] = "VeltoMaster-5.8.0002";

// Child process modes of this executable, so that two real processes meet on the channel.
int runPrimary(int argc, char **argv)
{
    SingleApplication app(QString::fromLocal8Bit(argv[2]), argc, argv);
    // startPrimary() waits for this line before a test goes on. Standard output to a pipe is
    // buffered in blocks, so without the flush the line would stay in this process.
    std::printf("%s\n", app.isRunning() ? "running" : "listening");
    std::fflush(stdout);
    QObject::connect(&app, &SingleApplication::messageReceived, [](const QString &message) {
        std::printf("message:%s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    return app.exec();
}

// The whole program under the name in argv[2]; message boxes are answered and listed on stdout.
int runChildProgram(int argc, char **argv)
{
    DialogScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // Drops the first two arguments so that the program sees its own name first: "test --program
    // magister a.vtd" becomes "magister a.vtd".
    const int code = Velto::VeltoApp::runProgram(argc - 2, argv + 2);
    // The boxes are listed after the program has returned, one per line as "box:title|text".
    for (const DialogScript::MessageBoxRecord &box : script.messageBoxes())
        std::printf("box:%s|%s\n", box.title.toUtf8().constData(), box.text.toUtf8().constData());
    std::fflush(stdout);
    return code;
}

// Throws out of its event handler when it gets a User event, to see what the application does with
// exceptions that reach its event delivery. Other events are handled as usual.
class Thrower : public QObject
{
public:
    enum Kind
    {
        ProgramError,
        OtherError
    };
    explicit Thrower(Kind kind)
        : m_kind(kind)
    { }
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (m_kind == ProgramError)
            throw Velto::Util::Exception(QStringLiteral("The file is damaged."));
        throw std::runtime_error("boom");
    }

private:
    Kind m_kind;
};

// Counts the tool tip events that really reach an object, after the application had its chance to
// hold them back.
class ToolTipCounter : public QObject
{
public:
    int toolTips = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            ++toolTips;
        return QObject::event(event);
    }
};

// Builds a message as it travels on the channel: a 32-bit length, high byte first, then the body.
// The length is given separately so that a test can announce a wrong one; packet("show", 4) is a
// correct message of eight bytes.
QByteArray packet(const QByteArray &body, quint32 length)
{
    QByteArray bytes;
    QDataStream header(&bytes, QIODevice::WriteOnly);
    header << length;
    return bytes + body;
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartHandsOverFilesAndExits();
    void secondStartWithoutFilesSendsShow();
    void switchRunsASecondInstanceAlone();
    void silentOwnerMeansRunningAlone();
    void channelIsOwnerOnly();
    void channelFolderIsTheUsersAlone_data();
    void channelFolderIsTheUsersAlone();
    void malformedMessagesAreDropped();
    void exceptionsInHandlersShowABoxAndTheLoopGoesOn();
    void suppressedToolTipsNeverArrive();

private:
    // Returns null if the child did not start or does not own the channel. The process belongs to
    // m_primaries either way, so callers must not delete it.
    QProcess *startPrimary(const QString &id);
    // Returns the child's exit code, or -1000 if it did not finish in time and -2000 if it
    // crashed, values that the tests cannot mistake for the expected 0 or 1.
    int runProgramChild(const QStringList &arguments, QByteArray *output, QByteArray *errors);
    QProcessEnvironment childEnvironment() const;

    // Exists from init() to cleanup() and is new for each test, so no socket, setting or folder of
    // one test is seen by the next.
    QTemporaryDir *m_home = nullptr;
    QList<QProcess *> m_primaries;
};

void TestSingleApplication::init()
{
    m_home = new QTemporaryDir;
    QVERIFY(m_home->isValid());
    QDir().mkpath(m_home->filePath(QStringLiteral("runtime")));
    // The mode matters: a runtime folder that others can open is passed over for the channel, as a
    // row further down shows. mkpath() alone leaves the mode to the umask, often giving 0755.
    QFile::setPermissions(
        m_home->filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This process computes channel names from the same runtime folder as its children.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home->filePath(QStringLiteral("runtime"))));
}

void TestSingleApplication::cleanup()
{
    for (QProcess *process : qAsConst(m_primaries)) {
        // An owner runs its event loop until it is stopped. It is ended and waited for before its
        // QProcess and the folder holding its socket go.
        process->kill();
        process->waitForFinished(5000);
        delete process;
    }
    m_primaries.clear();
    delete m_home;
    m_home = nullptr;
}

// Moves home, configuration and data into the test's folder, so that children neither read nor
// change the settings of the user running the test. The runtime folder has to be the one init()
// set for this process.
QProcessEnvironment TestSingleApplication::childEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_home->path();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home + QStringLiteral("/xdg"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    return env;
}

QProcess *TestSingleApplication::startPrimary(const QString &id)
{
    auto *process = new QProcess;
    // Listed before the start, so that cleanup() also removes a process that failed.
    m_primaries.append(process);
    process->setProcessEnvironment(childEnvironment());
    process->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--primary"), id });
    if (!process->waitForStarted(10000))
        return nullptr;
    QElapsedTimer clock;
    clock.start();
    // New data need not be a whole line, so the loop goes on until one is complete or 30 seconds
    // have passed.
    while (!process->canReadLine() && clock.elapsed() < 30000)
        process->waitForReadyRead(1000);
    // The other answer, "running", means that somebody already owns the channel; the test could
    // not rely on this child to receive anything.
    if (process->readLine().trimmed() != "listening")
        return nullptr;
    return process;
}

int TestSingleApplication::runProgramChild(
    const QStringList &arguments, QByteArray *output, QByteArray *errors)
{
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    // Relative file names given to the child resolve against this folder, so "a.vtd" must arrive
    // as a file in m_home.
    process.setWorkingDirectory(m_home->path());
    process.start(
        QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--program") } + arguments);
    // On a timeout the two outputs stay as the caller passed them, and the child is killed when
    // the QProcess goes out of scope.
    if (!process.waitForFinished(60000))
        return -1000;
    *output = process.readAllStandardOutput();
    *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2000;
}

void TestSingleApplication::secondStartHandsOverFilesAndExits()
{
    QProcess *primary = startPrimary(QLatin1String(masterId));
    QVERIFY(primary);

    QByteArray output;
    QByteArray errors;
    const int code = runProgramChild(
        { QStringLiteral("magister"), QStringLiteral("a.vtd"), QStringLiteral("/data/what?.vtd") }, &output,
        &errors);
    QCOMPARE(code, 0);
    // A box would mean that the second start went on as a program of its own instead of leaving
    // after the handover.
    QVERIFY2(!output.contains("box:"), output.constData());

    // The line may have arrived while the second program was still running. The buffer is
    // therefore asked first, since waitForReadyRead() reports new data only.
    QTRY_VERIFY_WITH_TIMEOUT(primary->canReadLine() || primary->waitForReadyRead(100), 10000);
    // Cuts off "message:", which is eight characters long.
    const QString message = QString::fromUtf8(primary->readLine().trimmed()).mid(8);
    QStringList files;
    QVERIFY2(Velto::VeltoApp::parseFilesMessage(message, &files), qPrintable(message));
    // The relative name arrives absolute, the name with "?" whole.
    QCOMPARE(files,
        (QStringList { m_home->filePath(QStringLiteral("a.vtd")), QStringLiteral("/data/what?.vtd") }));
}

void TestSingleApplication::secondStartWithoutFilesSendsShow()
{
    QProcess *primary = startPrimary(QLatin1String(masterId));
    QVERIFY(primary);

    QByteArray output;
    QByteArray errors;
    // Another folder, capitals and an extension still lead to the same variant, hence to the same
    // channel as the owner's.
    QCOMPARE(runProgramChild({ QStringLiteral("/opt/Magister.Backup") }, &output, &errors), 0);
    QTRY_VERIFY_WITH_TIMEOUT(primary->canReadLine() || primary->waitForReadyRead(100), 10000);
    QCOMPARE(primary->readLine().trimmed(), QByteArray("message:show"));
}

void TestSingleApplication::switchRunsASecondInstanceAlone()
{
    QProcess *primary = startPrimary(QLatin1String(masterId));
    QVERIFY(primary);

    QByteArray output;
    QByteArray errors;
    const int code = runProgramChild(
        { QStringLiteral("magister"), QStringLiteral("/NoSingleApp"), QStringLiteral("a.vtd") }, &output,
        &errors);
    // Alone, and without any document window yet: the box, then exit 1.
    QCOMPARE(code, 1);
    QVERIFY2(output.contains("box:VeltoMaster - Fatal Error|No document loaded."), output.constData());
    QVERIFY(errors.contains("No document loaded."));
    // The owner must stay silent for half a second: "a.vtd" was not handed over.
    QVERIFY(!primary->waitForReadyRead(500));
}

void TestSingleApplication::silentOwnerMeansRunningAlone()
{
    // An owner that accepts the connection but never answers.
    QLocalServer silent;
    // Takes the channel's name with a bare server. Nothing in this test reads from it or writes to
    // it, so the child connects but waits in vain for the answer to its message.
    QVERIFY(silent.listen(SingleApplication::channelName(QLatin1String(masterId))));

    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    QByteArray errors;
    const int code
        = runProgramChild({ QStringLiteral("magister"), QStringLiteral("a.vtd") }, &output, &errors);
    QCOMPARE(code, 1);
    QVERIFY2(output.contains("No document loaded."), output.constData());
    // The lower bound shows that the child waited for the full timeout. A failed connection would
    // have led to the same box much sooner.
    QVERIFY(clock.elapsed() >= SingleApplication::defaultTimeoutMs);
}

void TestSingleApplication::channelIsOwnerOnly()
{
    const QString id = QStringLiteral("Owner-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(startPrimary(id));
    const QString channel = SingleApplication::channelName(id);
    QVERIFY(channel.startsWith(m_home->filePath(QStringLiteral("runtime"))));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFileInfo::exists(channel));
    // Keeps just the rights of group and others; none may be left.
    QCOMPARE(QFile::permissions(channel) & others, QFile::Permissions());
    // Another id of the same user has another channel.
    QVERIFY(SingleApplication::channelName(id + QLatin1Char('x')) != channel);
}

// Each row pairs a starting state of the folders with the place where the channel must end up.
void TestSingleApplication::channelFolderIsTheUsersAlone_data()
{
    // The runtime folder's mode (0 for none), what stands in the temporary folder already, and where
    // the channel is: "runtime", "temporary" or "" for no channel at all.
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("where");
    QTest::newRow("private runtime folder") << 0700 << ""
                                            << "runtime";
    QTest::newRow("no runtime folder") << 0 << ""
                                       << "temporary";
    // The folder is not repaired or refused outright: the search moves on to the temporary folder.
    QTest::newRow("runtime folder others can open") << 0755 << ""
                                                    << "temporary";
    QTest::newRow("our folder, already private") << 0 << "private"
                                                 << "temporary";
    // The temporary folder is the last choice. If the folder there is open to others, nothing is
    // left and the name is empty.
    QTest::newRow("folder others can open") << 0 << "open"
                                            << "";
    QTest::newRow("folder of another user") << 0 << "foreign"
                                            << "";
    // The target is private and belongs to the same user, so the link itself is the one reason to
    // refuse it.
    QTest::newRow("link to another folder") << 0 << "link"
                                            << "";
}

void TestSingleApplication::channelFolderIsTheUsersAlone()
{
    QFETCH(int, runtimeMode);
    QFETCH(QString, existing);
    QFETCH(QString, where);
    const QString runtime = m_home->filePath(QStringLiteral("own runtime"));
    if (runtimeMode) {
        QVERIFY(QDir().mkpath(runtime));
        // Sets the exact mode, which mkpath() cannot do because the umask takes part.
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), mode_t(runtimeMode)), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
    const QString temporary = m_home->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    // Tells an unset variable from an empty one, which qgetenv() alone does not, so that the old
    // state can be restored exactly.
    const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // The Qt Test macros leave the function by return when a check fails or a row is skipped. The
    // guard restores the environment on those ways out too, before the next row or test uses it.
    const auto restore = qScopeGuard([&] {
        if (hadTemporary)
            qputenv("TMPDIR", oldTemporary);
        else
            qunsetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home->filePath(QStringLiteral("runtime"))));
    });
    // The user id is part of the name, for example "velto-1000", so users who share a temporary
    // folder do not collide.
    const QString folder = QDir(temporary).filePath(QStringLiteral("velto-%1").arg(uint(::getuid())));
    const QByteArray folderPath = QFile::encodeName(folder);
    if (existing == QLatin1String("private") || existing == QLatin1String("open")
        || existing == QLatin1String("foreign"))
        QCOMPARE(::mkdir(folderPath.constData(), existing == QLatin1String("private") ? 0700 : 0777), 0);
    // mkdir() is subject to the umask: 0777 with a umask of 022 gives 0755. The chmod() makes the
    // folder really open to everybody.
    if (existing == QLatin1String("open"))
        QCOMPARE(::chmod(folderPath.constData(), 0777), 0);
    // The order counts: without root the row is skipped before chown() is tried.
    if (existing == QLatin1String("foreign")
        && (::getuid() != 0 || ::chown(folderPath.constData(), 65534, 65534) != 0))
        QSKIP("Giving a folder to another user needs root.");
    if (existing == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("elsewhere"))));
        QCOMPARE(
            ::chmod(QFile::encodeName(m_home->filePath(QStringLiteral("elsewhere"))).constData(), 0700), 0);
        QVERIFY(QFile::link(m_home->filePath(QStringLiteral("elsewhere")), folder));
    }

    // In the rows where no folder stands ready in the temporary folder, this call has to create
    // it. The checks below then look at its type, owner and mode.
    const QString channel = SingleApplication::channelName(QLatin1String(masterId));
    if (where.isEmpty()) {
        QCOMPARE(channel, QString());
        return;
    }
    const QString expectedFolder = where == QLatin1String("runtime") ? runtime : folder;
    QCOMPARE(QFileInfo(channel).absolutePath(), expectedFolder);
    struct stat status = {};
    // lstat() looks at the entry itself. stat() would follow a link and report the folder behind
    // it.
    QCOMPARE(::lstat(QFile::encodeName(expectedFolder).constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_uid, ::getuid());
    // The mask removes the file type bits, leaving the permissions to compare.
    QCOMPARE(int(status.st_mode & 0777), 0700);
}

void TestSingleApplication::malformedMessagesAreDropped()
{
    auto *app = SingleApplication::singleInstance();
    QVERIFY(app);
    // This process must be the owner of its channel, or the messages below would go to somebody
    // else.
    QVERIFY(!app->isRunning());
    QSignalSpy received(app, &SingleApplication::messageReceived);
    // Taken from the object, not computed anew: init() has changed XDG_RUNTIME_DIR since main()
    // created the application, so channelName() would give another path.
    const QString channel = app->channel();

    // A length far beyond the limit: dropped at once, nothing is read into memory.
    QLocalSocket huge;
    huge.connectToServer(channel);
    QVERIFY(huge.waitForConnected(5000));
    // Announces 4294967295 bytes and sends none. The server has to judge by the length alone,
    // without waiting for a body.
    huge.write(packet(QByteArray(), 0xFFFFFFFFu));
    // Client and server live in the same thread. The QTRY macros run the event loop, without which
    // the server would not get to answer.
    QTRY_COMPARE(huge.state(), QLocalSocket::UnconnectedState);

    // More bytes than announced.
    QLocalSocket longer;
    longer.connectToServer(channel);
    QVERIFY(longer.waitForConnected(5000));
    // Thirteen bytes follow where four are announced. The first four spell a valid "show", yet the
    // message must be dropped whole instead of being cut to size.
    longer.write(packet("show and more", 4));
    QTRY_COMPARE(longer.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received.count(), 0);

    // The channel still serves a proper message, sent in two pieces.
    QLocalSocket good;
    good.connectToServer(channel);
    QVERIFY(good.waitForConnected(5000));
    const QByteArray bytes = packet("show", 4);
    // Three bytes are less than the four of the length, so the server has to collect even the
    // header across several reads.
    good.write(bytes.left(3));
    good.flush();
    // Lets the server see the first piece alone; written back to back, the two could arrive as
    // one.
    QTest::qWait(50);
    good.write(bytes.mid(3));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("show"));
    // The single byte 0x06 tells the sender that its message was taken. It is the answer the
    // silent owner in the earlier test never gives.
    QTRY_VERIFY(good.bytesAvailable() > 0);
    QCOMPARE(good.read(1), QByteArray("\x06"));
}

// The exceptions must be caught while the event is delivered, since Qt's event loop does not
// support exceptions passing through it. One that escaped would break off this function at
// sendEvent().
void TestSingleApplication::exceptionsInHandlersShowABoxAndTheLoopGoesOn()
{
    DialogScript script;
    Thrower program(Thrower::ProgramError);
    Thrower other(Thrower::OtherError);

    QEvent first(QEvent::User);
    // The handler throws instead of returning a result, so the true comes from the application:
    // the event counts as handled.
    QVERIFY(QCoreApplication::sendEvent(&program, &first));
    QEvent second(QEvent::User);
    QVERIFY(QCoreApplication::sendEvent(&other, &second));
    // Posted events too: the loop delivers them and goes on.
    QCoreApplication::postEvent(&program, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    // Two events sent directly and one posted make three boxes, in the order of delivery.
    QCOMPARE(script.messageBoxes().size(), 3);
    QCOMPARE(script.messageBoxes().at(0).icon, QMessageBox::Critical);
    QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Error"));
    QCOMPARE(script.messageBoxes().at(0).text, QStringLiteral("The file is damaged."));
    QCOMPARE(script.messageBoxes().at(1).title, QStringLiteral("Error"));
    // For exceptions that are not the program's own, the box shows a general text; "boom" does not
    // appear in it.
    QCOMPARE(script.messageBoxes().at(1).text, QStringLiteral("Fatal Exception Occured"));
    QCOMPARE(script.messageBoxes().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(script.messageBoxes().at(2).text, QStringLiteral("The file is damaged."));
}

void TestSingleApplication::suppressedToolTipsNeverArrive()
{
    auto *app = SingleApplication::singleInstance();
    ToolTipCounter counter;
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QEvent other(QEvent::User);

    app->setSuppressToolTips(true);
    QCoreApplication::sendEvent(&counter, &tip);
    QCOMPARE(counter.toolTips, 0);
    // A null receiver must be accepted while tool tips are held back, so the filter may not look
    // into the receiver unchecked.
    QVERIFY(app->notify(nullptr, &other));
    app->setSuppressToolTips(false);
    QCoreApplication::sendEvent(&counter, &tip);
    // The same event arrives once the switch is off. This shows that the zero above came from the
    // suppression and not from a counter that never counts.
    QCOMPARE(counter.toolTips, 1);
}

int main(int argc, char **argv)
{
    // The child modes are handled before an application is created here. Each builds its own, and
    // a process may have just one at a time.
    if (argc >= 3 && qstrcmp(argv[1], "--primary") == 0)
        return runPrimary(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--program") == 0)
        return runChildProgram(argc, argv);
    // Declared before the application, so it is destroyed after it and the channel's folder
    // outlasts the server. The variable must also be set first, because the application looks for
    // its channel when it is constructed.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The process id keeps test runs at the same time apart. applicationPid() is static and works
    // before the application exists.
    SingleApplication app(
        QStringLiteral("SingleApplicationTest-%1").arg(QCoreApplication::applicationPid()), argc, argv);
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
