/*
 * Checks when the message window appears, what text it holds and how it goes away, by driving it
 * through an attached LogClient. Time is manual: after initTestCase() the show delay passes only
 * when a test calls SingleShotTimer::advance(), so nothing sleeps. The window is one shared
 * instance that outlives the single tests, so cleanup() ends the operation in it after each of
 * them. Order matters: oneWindowMadeOnFirstRequest() has to stay the first test, because it needs
 * a process in which no window exists yet.
 */
#include "foundation/kernel/logclient.h"
#include "foundation/kernel/singleshottimer.h"
#include "foundation/kernel/singleton.h"
#include "widgets/log/logwindowimpl.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using Velto::UIUtil::LogClient;
using Velto::UIUtil::LogWindowImpl;
using Velto::Util::SingleShotTimer;

class TestLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void oneWindowMadeOnFirstRequest();
    void shortOperationWithoutMessagesNeverShows();
    void longOperationShowsAfterTheDelay();
    void levelledMessageShowsAtOnce_data();
    void levelledMessageShowsAtOnce();
    void plainMessageWaitsForTheDelay();
    void cancelButtonCancelsCloseButtonHides();
    void destroyingTheClientHidesMessagesStayUntilNextStart();
    void progressAndStepTitle();

private:
    std::unique_ptr<LogClient> attachedClient();
};

void TestLogWindow::initTestCase()
{
    // Set before a window exists, because the default title checked later, "VeltoMaster Messages",
    // starts with this name.
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
    SingleShotTimer::setManualTime(true);
}

void TestLogWindow::cleanup()
{
    // instance() creates the window on demand, so without this test cleanup() could make one just
    // to reset it.
    if (LogWindowImpl::instanceExists())
        LogWindowImpl::instance()->logDone();
}

void TestLogWindow::cleanupTestCase()
{
    // Runs while the QApplication of QTEST_MAIN is still alive; a widget must not outlive it.
    Velto::Util::Singleton::destroyAll();
    QVERIFY(!LogWindowImpl::instanceExists());
}

// The caller owns the client, and destroying it ends the operation and hides the window. The tests
// call instance() first, so the title passed here comes too late to change anything.
std::unique_ptr<LogClient> TestLogWindow::attachedClient()
{
    auto client = std::make_unique<LogClient>();
    client->setLogWindow(LogWindowImpl::instanceFor(QStringLiteral("Importer Messages"), nullptr));
    return client;
}

void TestLogWindow::oneWindowMadeOnFirstRequest()
{
    QVERIFY(!LogWindowImpl::instanceExists());
    LogWindowImpl *window = LogWindowImpl::instance();
    QVERIFY(LogWindowImpl::instanceExists());
    // A later request with another title gets the same window, and the next check shows that the
    // first title stays.
    QCOMPARE(LogWindowImpl::instanceFor(QStringLiteral("Exporter Messages"), nullptr), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("VeltoMaster Messages"));
    QVERIFY(window->isModal());
    QVERIFY(window->isHidden());
    // isHidden() reads the child's own state. isVisible() would be false for children of a hidden
    // window anyway and prove nothing.
    QVERIFY(window->closeButton->isHidden());
    QVERIFY(window->logTextEdit->isHidden());
}

void TestLogWindow::shortOperationWithoutMessagesNeverShows()
{
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    client->start();
    SingleShotTimer::advance(LogWindowImpl::showDelayMsecs - 1);
    QVERIFY(window->isHidden());
    client->done();
    client.reset();
    // Ten more delays pass after the client is gone, so a timer left running would show the window
    // here.
    SingleShotTimer::advance(10 * LogWindowImpl::showDelayMsecs);
    QVERIFY(window->isHidden());
}

void TestLogWindow::longOperationShowsAfterTheDelay()
{
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    client->start();
    // Exactly the delay is enough, while the test above stays hidden at one millisecond less;
    // together they pin the boundary.
    SingleShotTimer::advance(LogWindowImpl::showDelayMsecs);
    QVERIFY(window->isVisible());
}

void TestLogWindow::levelledMessageShowsAtOnce_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("line");
    QTest::newRow("info") << 1 << "Info: no title";
    QTest::newRow("warning") << 2 << "Warning: no title";
    QTest::newRow("error") << 3 << "Error: no title";
    QTest::newRow("fatal") << 4 << "Fatal Error: no title";
    // A level outside 1 to 4 gets no prefix, yet the message still shows the window at once.
    QTest::newRow("other") << 9 << "no title";
}

void TestLogWindow::levelledMessageShowsAtOnce()
{
    QFETCH(int, level);
    QFETCH(QString, line);
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    client->start();
    client->message(level, QStringLiteral("no title"));
    QVERIFY(window->isVisible());
    QVERIFY(window->logTextEdit->isVisible());
    // The rows share one window, so comparing the whole text also proves that start() dropped the
    // line of the row before.
    QCOMPARE(window->logTextEdit->toPlainText(), line);
}

void TestLogWindow::plainMessageWaitsForTheDelay()
{
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    // Attaching twice must not double the lines.
    client->setLogWindow(window);
    client->start();
    client->message(QStringLiteral("Reading notes"));
    // Only showing waits for the delay: the line is already in the hidden window.
    QVERIFY(window->isHidden());
    QVERIFY(!window->logTextEdit->isHidden());
    QCOMPARE(window->logTextEdit->toPlainText(), QStringLiteral("Reading notes"));
    SingleShotTimer::advance(LogWindowImpl::showDelayMsecs);
    QVERIFY(window->isVisible());
}

void TestLogWindow::cancelButtonCancelsCloseButtonHides()
{
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    client->start();
    client->setAllowCancel(true);
    client->message(2, QStringLiteral("slow"));
    QVERIFY(window->closeButton->isVisible());
    QCOMPARE(window->closeButton->text(), QStringLiteral("&Cancel"));
    QTest::mouseClick(window->closeButton, Qt::LeftButton);
    // Cancelling is a request: it sets the client's flag and adds a line, but the window stays
    // open.
    QVERIFY(client->isCancelled());
    QVERIFY(window->isVisible());
    QVERIFY(window->logTextEdit->toPlainText().endsWith(QStringLiteral("\nCancelling...")));

    // The same button changes its role while the operation still runs, and a click now hides the
    // window.
    client->setAllowCancel(false);
    QCOMPARE(window->closeButton->text(), QStringLiteral("&Close"));
    QTest::mouseClick(window->closeButton, Qt::LeftButton);
    QVERIFY(window->isHidden());
}

void TestLogWindow::destroyingTheClientHidesMessagesStayUntilNextStart()
{
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    client->start();
    client->message(3, QStringLiteral("broken link"));
    QVERIFY(window->isVisible());
    client.reset();
    QVERIFY(window->isHidden());
    // Destroying stopped the timer as well.
    SingleShotTimer::advance(LogWindowImpl::showDelayMsecs);
    QVERIFY(window->isHidden());

    // The text survives the end of the operation, so it can still be read; the next start() clears
    // it.
    window->showIfHidden();
    QCOMPARE(window->logTextEdit->toPlainText(), QStringLiteral("Error: broken link"));
    auto next = attachedClient();
    next->start();
    QVERIFY(window->logTextEdit->toPlainText().isEmpty());
}

void TestLogWindow::progressAndStepTitle()
{
    LogWindowImpl *window = LogWindowImpl::instance();
    auto client = attachedClient();
    client->start();
    // No time is advanced and no levelled message is sent here, so the window itself stays hidden
    // and the checks use isHidden().
    QVERIFY(window->logProgressBar->isHidden());
    client->setStepTitle(QStringLiteral("Arranging"));
    QVERIFY(!window->logTextLabel->isHidden());
    QCOMPARE(window->logTextLabel->text(), QStringLiteral("Arranging"));
    client->setTotalSteps(10);
    QVERIFY(!window->logProgressBar->isHidden());
    QCOMPARE(window->logProgressBar->maximum(), 10);
    client->setProgress(3);
    client->incProgress();
    // 3 was set and incProgress() added 1, giving 4.
    QCOMPARE(window->logProgressBar->value(), 4);
    client->hideProgress();
    QVERIFY(window->logProgressBar->isHidden());
    // The label text is the operation's own business.
    client->setLabelText(QStringLiteral("ignored"));
    QCOMPARE(window->logTextLabel->text(), QStringLiteral("Arranging"));
}

QTEST_MAIN(TestLogWindow)
#include "tst_logwindow.moc"
