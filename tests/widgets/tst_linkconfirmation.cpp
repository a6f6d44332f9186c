/*
 * Checks which link targets make openUrl() ask the user first, and that the answer decides whether
 * the link is opened. A recording opener takes the place of the real one, and a DialogScript
 * answers the confirmation box, so no browser starts and no box waits for a user.
 */
#include "richtext/openurl.h"
#include "widgets/dialogscript.h"
#include "widgets/linkconfirmation.h"

#include <QtTest>

using namespace Velto::UIUtil;

class TestLinkConfirmation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void asksOnlyForLinksThatCouldRunSomething_data();
    void asksOnlyForLinksThatCouldRunSomething();

private:
    // Holds the URLs that got as far as the opener in the current data row.
    QList<QUrl> m_opened;
};

void TestLinkConfirmation::init()
{
    m_opened.clear();
    setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    installLinkConfirmation();
}

void TestLinkConfirmation::cleanup()
{
    // The opener captures this object, so it must not stay installed after the test. init() and
    // cleanup() run around every data row.
    setUrlOpener(nullptr);
    setUrlOpenConfirmation(nullptr);
}

void TestLinkConfirmation::asksOnlyForLinksThatCouldRunSomething_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opened");

    QTest::newRow("web link") << "https://example.org/a b" << int(QMessageBox::NoButton) << false << true;
    QTest::newRow("mail link") << "mailto:someone@example.org" << int(QMessageBox::NoButton) << false << true;
    QTest::newRow("other scheme, agreed") << "ftp://example.org/x" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("other scheme, refused") << "ftp://example.org/x" << int(QMessageBox::No) << true << false;
}

void TestLinkConfirmation::asksOnlyForLinksThatCouldRunSomething()
{
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, opened);

    DialogScript script;
    // NoButton marks the rows that expect no box. No answer is queued for them, and a box that
    // came up anyway would fail the count below.
    if (answer != QMessageBox::NoButton)
        script.answer(QMessageBox::StandardButton(answer));
    const bool result = openUrl(target);

    QCOMPARE(script.messageBoxes().size(), asked ? 1 : 0);
    if (asked) {
        // With No as the default, pressing Enter without reading does not open the link.
        QCOMPARE(script.messageBoxes().first().defaultButton, QMessageBox::No);
        QVERIFY(script.messageBoxes().first().text.contains(QStringLiteral("example.org")));
    }
    QCOMPARE(result, opened);
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
}

QTEST_MAIN(TestLinkConfirmation)
#include "tst_linkconfirmation.moc"
