// Needs a real X server: run by ctest under xvfb-run with the xcb platform (see CMakeLists.txt).
#include "widgets/links/ownclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using Velto::VeltoUtil::isOwnClipboardText;

namespace {
const char helperVariable[] = "VELTO_CLIPBOARD_HELPER_TEXT";

// The other process: puts its text on the clipboard and serves it until it loses the clipboard.
int runHelper(QApplication &app)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(qEnvironmentVariable(helperVariable));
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

class TestOwnClipboard : public QObject
{
    Q_OBJECT
private slots:
    void ownTextAndAnotherProcesssText();
};

void TestOwnClipboard::ownTextAndAnotherProcesssText()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (xvfb-run with QT_QPA_PLATFORM=xcb)");
    QClipboard *clipboard = QApplication::clipboard();

    clipboard->setText(QStringLiteral("Idea text"));
    QVERIFY(isOwnClipboardText(QStringLiteral("Idea text")));
    QVERIFY(!isOwnClipboardText(QStringLiteral("idea text")));

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(helperVariable), QStringLiteral("Idea text"));
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(helper.waitForStarted());
    QVERIFY(helper.waitForReadyRead(20000));
    QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));

    // Same text, but another program put it there.
    QTRY_VERIFY(!clipboard->ownsClipboard());
    QCOMPARE(clipboard->text(), QStringLiteral("Idea text"));
    QVERIFY(!isOwnClipboardText(QStringLiteral("Idea text")));

    // Copying again takes the clipboard back.
    clipboard->setText(QStringLiteral("Idea text"));
    QVERIFY(isOwnClipboardText(QStringLiteral("Idea text")));
    // The helper's toolkit may ignore the change of owner when this process's last X time is older than
    // its own, so it is ended here rather than waited for.
    helper.terminate();
    if (!helper.waitForFinished(10000)) {
        helper.kill();
        QVERIFY(helper.waitForFinished(5000));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(helperVariable))
        return runHelper(app);
    TestOwnClipboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ownclipboard.moc"
