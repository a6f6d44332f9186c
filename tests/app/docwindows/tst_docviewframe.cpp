/*
 * Checks a single view frame without a document window around it: its look, its active state, the
 * clipboard copy and its link to a container. The frames are built directly with a null log, so
 * the tests look at the state and signals of the frame and not at recorded calls. Only the focus
 * test shows a real window, since focus changes need one.
 */
#include "docwindowfixture.h"

#include "foundation/features/featuremanager.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QtTest>

class TestDocViewFrame : public QObject
{
    Q_OBJECT

private slots:
    void constructionNamesAndFrames();
    void activationFollowsTheFocus();
    void unframedFrameOnlyChangesItsState();
    void clipboardGetsTheViewImage();
    void goneContainerAddsNothingToTheMenu();
};

void TestDocViewFrame::constructionNamesAndFrames()
{
    TestContainer container;
    // The container is declared before the frame and so outlives it.
    TestFrame frame(nullptr, "mmview", &container, nullptr);
    QCOMPARE(frame.objectName(), QStringLiteral("mmview"));
    QCOMPARE(frame.frameStyle(), int(QFrame::Panel | QFrame::Raised));
    QCOMPARE(frame.lineWidth(), 2);
    QCOMPARE(frame.midLineWidth(), 2);
    QCOMPARE(frame.focusPolicy(), Qt::ClickFocus);
    QVERIFY(!frame.isActive());
    TestFrame other(nullptr, "mmview", &container, nullptr);
    // Both frames bear the same name, so the id is what tells them apart.
    QVERIFY(frame.id() != other.id());
}

void TestDocViewFrame::activationFollowsTheFocus()
{
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *map = new TestFrame(&top, "mmview", nullptr, nullptr);
    auto *text = new TestFrame(&top, "tview", nullptr, nullptr);
    layout->addWidget(map);
    layout->addWidget(text);
    top.show();
    top.activateWindow();
    // Keyboard focus reaches the editors only once the window is active, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowActive(&top));
    // The text frame gets the focus before the spies exist. The map then starts inactive, and its
    // first activation counts as exactly one signal.
    text->editor->setFocus();
    QTRY_VERIFY(text->isActive());
    QSignalSpy activated(map, &Velto::DocWindowMan::DocViewFrame::activated);
    QSignalSpy deactivated(map, &Velto::DocWindowMan::DocViewFrame::deactivated);
    map->editor->setFocus();
    QTRY_COMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<QObject *>(), map);
    QCOMPARE(map->frameShadow(), QFrame::Sunken);
    QVERIFY(!text->isActive());
    text->editor->setFocus();
    QTRY_COMPARE(deactivated.count(), 1);
    QCOMPARE(map->frameShadow(), QFrame::Raised);
    QVERIFY(text->isActive());
}

void TestDocViewFrame::unframedFrameOnlyChangesItsState()
{
    TestFrame frame(nullptr, "tview", nullptr, nullptr, false);
    const int look = frame.frameStyle();
    // The style packs shape and shadow into one number; the mask keeps the shape alone.
    QCOMPARE(look & QFrame::Shape_Mask, int(QFrame::NoFrame));
    frame.setActive(true);
    QVERIFY(frame.isActive());
    QCOMPARE(frame.frameStyle(), look);
    frame.setActive(false);
    QVERIFY(!frame.isActive());
    QCOMPARE(frame.frameStyle(), look);
}

void TestDocViewFrame::clipboardGetsTheViewImage()
{
    TestFrame frame(nullptr, "mmview", nullptr, nullptr);
    // Something has to be on the clipboard beforehand, or an empty text afterwards would prove
    // nothing. The frame's pixmap is null, so the copy leaves neither text nor image.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    frame.copyImageToClipboard();
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void TestDocViewFrame::goneContainerAddsNothingToTheMenu()
{
    // Created on the heap so that it can be destroyed while the frame still lives.
    auto *container = new TestContainer;
    TestFrame frame(nullptr, "mmview", container, nullptr);
    QMenu menu;
    frame.addWindowActions(&menu, 0);
    QVERIFY(menu.actions().isEmpty());
    delete container;
    QVERIFY(!frame.container());
    // The first call ran with a live container and this one runs with none; both have to leave the
    // menu empty.
    frame.addWindowActions(&menu, 0);
    QVERIFY(menu.actions().isEmpty());
}

QTEST_MAIN(TestDocViewFrame)

#include "tst_docviewframe.moc"
