/*
 * Checks how the document manager turns an http address into a local file, using a real Python
 * HTTP server that serves a temporary folder. The set-up creates the features, options, container
 * factory, window provider and documents folder before it starts the server, and the tests then
 * call resolveRemoteFile directly or go through load and openWithDialog. A DialogScript in a test
 * collects the message boxes, so that silence and error reports can both be asserted. The tests
 * share the served folder, the documents folder and the server, so a file left by one test is
 * still there for the next.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Main passes the address of this variable to runSandboxedTest, and initTestCase reads it, so it
// has to be filled before the first slot runs.
QByteArray sandboxTmp;

} // namespace

// Addresses on the open road: remote files are fetched into the documents folder first.
class TestRemoteFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void otherSchemesAndLocalFilesPassUnchanged();
    void secondDownloadGetsANumberedName();
    void failedDownloadIsReported();
    void downloadStaysInTheDocumentsFolder_data();
    void downloadStaysInTheDocumentsFolder();
    void chooserKeepsOnlyLocalFoldersAsLastVisited();

private:
    // The path is inserted as it stands, so percent escapes reach the address unchanged. It must
    // also be the last argument: a path such as "sub%2F..%2Fx" put in earlier would have its "%2"
    // taken for a placeholder by the next arg().
    QString address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path);
    }
    QByteArray documentBytes(const QString &name) const;
    DocumentManagerSingleton *manager() { return DocumentManagerSingleton::instance(); }
    // The server's root and the download target are separate folders, so a file that appears in
    // the second one did not simply lie there from the start.
    QTemporaryDir m_served;
    QTemporaryDir m_documents;
    QProcess m_server;
    TestContainerFactory m_factory;
    quint16 m_port = 0;
};

void TestRemoteFiles::initTestCase()
{
    // The environment is inherited by the server process started below. The two temporary folders
    // already exist at this point, since they are members built with the test object.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    QVERIFY(m_served.isValid() && m_documents.isValid());
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    manager()->setActiveDocWidgetProvider(Velto::DocWindowMan::DocWindowManagerSingleton::instance());
    AppEnv::instance()->setUseDefaultUserFolders(false);
    AppEnv::instance()->setUserDocumentsFolder(m_documents.path());
    QFile map(m_served.filePath(QStringLiteral("map.vtd")));
    QVERIFY(map.open(QIODevice::WriteOnly));
    map.write("served map");
    map.close();
    QVERIFY(QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"),
        m_served.filePath(QStringLiteral("plan.vtd"))));
    // Served under names whose last segment, decoded, holds a separator.
    for (const QString &name : { QStringLiteral("escape.vtd"), QStringLiteral("sub\\..\\escape.vtd") }) {
        // Where the backslash is an ordinary character in file names, the second name is one file
        // directly in the served folder and not a path. Both files stay empty, as the tests look
        // at where a download lands and not at its bytes.
        QFile file(m_served.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // A free port: the system picks one for a listener that is closed again at once.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    m_port = probe.serverPort();
    // The probe has to let go of the port before the server can bind it.
    probe.close();
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("python3"),
        { QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(m_port),
            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
            m_served.path() });
    QVERIFY(m_server.waitForStarted());
    // A started process is not yet a listening one. Each try uses a fresh socket and waits up to
    // 200 ms for a connection, and the tries go on for up to 20 seconds, so no test sends a
    // request before the server can answer.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(200);
        }(),
        20000);
}

void TestRemoteFiles::cleanupTestCase()
{
    // The process is ended and waited for while the folder it serves still exists; that folder is
    // removed later with the test object.
    m_server.kill();
    m_server.waitForFinished();
    closeTestWindows();
    // The installed factory is a member of this object, so the global pointer to it is cleared
    // before the object goes.
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

// A file that can't be opened gives "(missing)" instead of an empty array, so a failed comparison
// tells an absent file from an empty one.
QByteArray TestRemoteFiles::documentBytes(const QString &name) const
{
    QFile file(QDir(m_documents.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestRemoteFiles::otherSchemesAndLocalFilesPassUnchanged()
{
    QCOMPARE(manager()->resolveRemoteFile(nullptr, QStringLiteral("ftp://h/x")), QStringLiteral("ftp://h/x"));
    QCOMPARE(manager()->resolveRemoteFile(nullptr, QStringLiteral("/maps/plan.vtd")),
        QStringLiteral("/maps/plan.vtd"));
    // A file address is the exception to passing unchanged: it comes back as a plain path without
    // its scheme.
    QCOMPARE(manager()->resolveRemoteFile(nullptr, QStringLiteral("file:///maps/plan.vtd")),
        QStringLiteral("/maps/plan.vtd"));
    // A local file whose relative name merely begins like an address.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_served.path()));
    QFile local(QStringLiteral("http-notes.vtd"));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.close();
    DialogScript script;
    const QString resolved = manager()->resolveRemoteFile(nullptr, QStringLiteral("http-notes.vtd"));
    // The working directory is restored before the comparison, because a failing QCOMPARE returns
    // at once and would leave the later tests in the served folder.
    QDir::setCurrent(previous);
    QCOMPARE(resolved, QStringLiteral("http-notes.vtd"));
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestRemoteFiles::secondDownloadGetsANumberedName()
{
    // A file that is already there holds the plain name, so the two downloads become map(1).vtd
    // and map(2).vtd, and the existing one must keep its bytes "mine".
    QFile existing(QDir(m_documents.path()).filePath(QStringLiteral("map.vtd")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    DialogScript script;
    const QString first = manager()->resolveRemoteFile(nullptr, address(QStringLiteral("map.vtd")));
    const QString second = manager()->resolveRemoteFile(nullptr, address(QStringLiteral("map.vtd")));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("map(1).vtd"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("map(2).vtd"));
    QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(m_documents.path()).absoluteFilePath());
    QCOMPARE(documentBytes(QStringLiteral("map(2).vtd")), QByteArray("served map"));
    QCOMPARE(documentBytes(QStringLiteral("map.vtd")), QByteArray("mine"));
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestRemoteFiles::failedDownloadIsReported()
{
    DialogScript script;
    const QString url = address(QStringLiteral("missing.vtd"));
    // The server has no such file. The failure must show in three ways: an empty result, exactly
    // one message box, and no partial file in the documents folder.
    QCOMPARE(manager()->resolveRemoteFile(nullptr, url), QString());
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Download failed"));
    QVERIFY(script.messageBoxes().first().text.startsWith(
        QStringLiteral("Failed to download '%1' to local file. ").arg(url)));
    QVERIFY(!QFileInfo::exists(QDir(m_documents.path()).filePath(QStringLiteral("missing.vtd"))));
    // Through the open road the failure gives no document.
    script.answer(QMessageBox::Ok);
    QVERIFY(!manager()->load(nullptr, url));
}

void TestRemoteFiles::downloadStaysInTheDocumentsFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // The address is normalised first: the dot segments go, the last segment stays.
    QTest::newRow("encoded separators") << "sub%2F..%2F..%2Fescape.vtd"
                                        << "escape.vtd";
    // Decoded, the last segment is "sub\..\escape.vtd". It holds a separator, so the name is given
    // up as a whole and the fallback "download" is used.
    QTest::newRow("encoded backslash") << "sub%5C..%5Cescape.vtd"
                                       << "download";
    // The address ends in a slash, for which Python's server answers with a listing of the folder;
    // there is something to store but no name for it.
    QTest::newRow("no name") << ""
                             << "download";
}

void TestRemoteFiles::downloadStaysInTheDocumentsFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    // Two rows expect the name "download". Without this removal the later one would find the
    // earlier file and get a numbered name.
    QDir(m_documents.path()).remove(name);
    DialogScript script;
    const QString target = manager()->resolveRemoteFile(nullptr, address(path));
    QCOMPARE(target, QDir(m_documents.path()).filePath(name));
    QVERIFY(script.messageBoxes().isEmpty());
    // The folder above the documents folder is where a name of "../escape.vtd" would have landed.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_documents.path()).dir().filePath(QStringLiteral("escape.vtd"))));
}

void TestRemoteFiles::chooserKeepsOnlyLocalFoldersAsLastVisited()
{
    prepareWindowTest();
    AppEnv::instance()->setLastVisitedDocumentFolder(QStringLiteral("/start"));
    Velto::UIUtil::FileDialogScript chooser;
    // One choice is queued for each openWithDialog call below: first an address, then a local
    // path.
    chooser.chooseFile(address(QStringLiteral("plan.vtd")));
    chooser.chooseFile(m_served.filePath(QStringLiteral("plan.vtd")));
    DialogScript script;

    QVERIFY(manager()->openWithDialog(nullptr, QStringLiteral("/start"), nullptr));
    QCOMPARE(chooser.requests().first().kind, Velto::UIUtil::FileDialogScript::OpenUrl);
    QCOMPARE(chooser.requests().first().caption, QStringLiteral("Select File"));
    QCOMPARE(chooser.requests().first().filter, manager()->openFileFilter());
    // The download was opened, but the server's folder is no folder of this computer.
    QCOMPARE(AppEnv::instance()->lastVisitedDocumentFolder(), QStringLiteral("/start"));

    QVERIFY(manager()->openWithDialog(nullptr, QStringLiteral("/start"), nullptr));
    QCOMPARE(AppEnv::instance()->lastVisitedDocumentFolder(), m_served.path());
    const auto windows = Velto::DocWindowMan::DocWindowManagerSingleton::instance()->docWindows();
    QCOMPARE(windows.size(), 2);
    // No earlier test downloads plan.vtd, so the copy gets the plain name without a number. The
    // windows are listed in the order in which they were opened.
    QCOMPARE(windows.at(0)->doc()->fileName(), QDir(m_documents.path()).filePath(QStringLiteral("plan.vtd")));
    QCOMPARE(windows.at(1)->doc()->fileName(), m_served.filePath(QStringLiteral("plan.vtd")));
    QVERIFY(script.messageBoxes().isEmpty());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestRemoteFiles>(argc, argv, &sandboxTmp);
}

#include "tst_remotefiles.moc"
