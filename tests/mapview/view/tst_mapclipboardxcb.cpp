// Needs a real X server: run by ctest under xvfb-run with the xcb platform (see CMakeLists.txt). Another
// process puts a picture and idea nodes on the clipboard, as a second Velto window or another program
// would, and the map takes them from there.
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "io/native/nodeclipboard.h"
#include "mapview/docpin.h"
#include "mapview/view/mindmapviewimpl.h"
#include "shapes/shape.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using Velto::Document::IdeaNode;
using Velto::Document::Node;

namespace {
const char helperVariable[] = "VELTO_MAP_CLIPBOARD_HELPER";

// The other process: one idea titled "From afar" as node data, and a PNG picture, served until it
// loses the clipboard.
int runHelper(QApplication &app)
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    idea->setTitle_p(QStringLiteral("From afar"));
    auto *data = new QMimeData;
    if (!Velto::Document::NodeClipboard::writeNodes(data, { idea }))
        return 2;
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    data->setImageData(picture);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setMimeData(data);
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard, &app] {
        if (!clipboard->ownsClipboard())
            app.quit();
    });
    QTimer::singleShot(30000, &app, &QApplication::quit);
    QTimer::singleShot(0, [] {
        fputs("ready\n", stdout);
        fflush(stdout);
    });
    return app.exec();
}
} // namespace

class TestMapClipboardXcb : public QObject
{
    Q_OBJECT
private slots:
    void nodesAndPictureFromAnotherProcess();

private:
    SettingsSandbox m_sandbox;
};

void TestMapClipboardXcb::nodesAndPictureFromAnotherProcess()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (xvfb-run with QT_QPA_PLATFORM=xcb)");
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);

    LiveDocument document;
    const DocPin pin(&document);
    IdeaNode *target = document.addIdea();
    target->setTitle_p(QStringLiteral("Here"));
    document.checkConsistency(true);
    Velto::MMView::MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    frame.resize(640, 480);

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(helperVariable), QStringLiteral("1"));
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(helper.waitForStarted());
    QVERIFY(helper.waitForReadyRead(20000));
    QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));
    QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard());
    QVERIFY(frame.canPasteMimeData(QApplication::clipboard()->mimeData()));

    // The picture becomes the selected idea's shape.
    target->setSelected(true);
    frame.pasteOntoIdea();
    QVERIFY(target->shape());
    QCOMPARE(target->shape()->name(), QStringLiteral("image"));

    // The node data wins over the picture when pasting onto the map.
    frame.editPaste();
    QStringList titles;
    for (Node *node : document.documentNode()->childrenOfType(Node::IdeaNodeType)) {
        if (node->state() != Node::Deleted)
            titles << node->title();
    }
    titles.sort();
    QCOMPARE(titles, QStringList({ QStringLiteral("From afar"), QStringLiteral("Here") }));
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("paste idea nodes"));

    helper.terminate();
    if (!helper.waitForFinished(10000)) {
        helper.kill();
        QVERIFY(helper.waitForFinished(5000));
    }
    Velto::IconDB::IconDatabase::destroyInstance();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(helperVariable))
        return runHelper(app);
    TestMapClipboardXcb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mapclipboardxcb.moc"
