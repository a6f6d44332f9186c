/*
 * Drives real PieMenu windows with synthetic mouse events, key clicks and signals, then checks
 * what they report, where they sit and what they paint. Most tests build a menu through a shared
 * helper that places the mouse pointer before the popup, because the starting highlight depends on
 * it. A recorder writes signals and slot calls into one list, so the order of a choice or a cancel
 * can be compared as text. Tests that rely on resting the pointer poll until the sub-menu appears
 * or goes, since that happens after a delay. Colours are read back from a grab of the menu.
 */
#include "widgets/piemenu/piemenu.h"
#include "widgets/piemenu/piemenuaction.h"

#include <QAction>
#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// The views' menus: inner radius 20, outer radius 90, so a square of 181 with its centre at (90, 90).
const QPoint centre(90, 90);
// The four points lie 55 pixels from the centre, halfway between the radii 20 and 90, so each
// falls well inside the ring and straight along one axis.
const QPoint topPoint(90, 35);
const QPoint leftPoint(35, 90);
const QPoint bottomPoint(90, 145);
const QPoint rightPoint(145, 90);
const QPoint screenPoint(400, 300);

// Delivers the event synchronously, so its effects can be checked on the next line. The pressed
// state comes before the button that caused the event, the reverse of QMouseEvent's order; a
// release therefore passes Qt::NoButton first and the released button second.
void send(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
    Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Records what the menus do, in order.
class Recorder : public QObject
{
    Q_OBJECT
public:
    // Entries are the given name, a colon and the signal, so two menus can share one log. Both
    // overloads of activated are connected, because the tests depend on the order of the indexed
    // and the plain signal around the slot call.
    void watch(PieMenu *menu, const QString &name)
    {
        connect(menu, &PieMenu::canceled, this, [=] { log << name + ":canceled"; });
        connect(menu, &PieMenu::canceledAll, this, [=] { log << name + ":canceledAll"; });
        connect(menu, &PieMenu::aboutToHide, this, [=] { log << name + ":aboutToHide"; });
        connect(menu, qOverload<>(&PieMenu::activated), this, [=] { log << name + ":activated"; });
        connect(menu, qOverload<int>(&PieMenu::activated), this,
            [=](int index) { log << QString("%1:activated(%2)").arg(name).arg(index); });
    }
    // Signals and slots append to the same list. QStringList::contains compares whole entries, so
    // a search for "sub:activated" is not satisfied by "sub:activated(1)".
    QStringList log;
public slots:
    // The slots log under the prefix "slot:" without a menu name, so an entry tells which action
    // ran, not which menu it was chosen from.
    void first() { log << "slot:first"; }
    void second() { log << "slot:second"; }
    void third() { log << "slot:third"; }
    void fourth() { log << "slot:fourth"; }
};

// A menu of four actions calling first() to fourth(), shown with the pointer at `pointer` (menu
// coordinates).
std::unique_ptr<PieMenu> fourItemMenu(Recorder &recorder, const QPoint &pointer = QPoint(-500, -500))
{
    // The radii must stay 20 and 90 for the point constants to hit the expected sectors.
    auto menu = std::make_unique<PieMenu>(QString("Menu"), nullptr, "menu", 20, 90);
    menu->insertItem("First", &recorder, SLOT(first()));
    menu->insertItem("Second", &recorder, SLOT(second()));
    menu->insertItem("Third", &recorder, SLOT(third()));
    menu->insertItem("Fourth", &recorder, SLOT(fourth()));
    recorder.watch(menu.get(), "menu");
    // The menu is centred on screenPoint, so its top left corner is at (400, 300) - (90, 90) =
    // (310, 210) and `pointer` is added to that. The default aims at (-190, -290), well off the
    // menu, and gives a current index of -2; passing `centre` gives -1. The pointer has to be
    // placed before popup() for this to count.
    QCursor::setPos(screenPoint - centre + pointer);
    menu->popup(screenPoint);
    return menu;
}

// A single flat colour makes any pixel of the icon comparable, including its corners after
// scaling.
QIcon squareIcon(int side, const QColor &color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

class TestPieMenu : public QObject
{
    Q_OBJECT
private slots:
    void sectorsOfFourItems_data();
    void sectorsOfFourItems();
    void insertingAndRemoving();
    void pressInCentreCancelsOnlyThisMenu();
    void pressOutsideCancelsAll();
    void pressChoosesAndReleaseDoesNothing();
    void dragAndReleaseChooses();
    void restingOpensSubMenuAndChoiceClosesChain();
    void restingOnActionClosesSubMenu();
    void keyboard();
    void textLosesTags();
    void actionIconsAndActions();
    void placementAndMask();
    void painting();
    void stippledIconsWhileSubMenuOpen();
};

// Angles run counter-clockwise from the right, with item 0 centred on the top. Four items get 90
// degrees each: item 0 from 45 to 135, item 1 to 225, item 2 to 315, and item 3 across zero back
// to 45.
void TestPieMenu::sectorsOfFourItems_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("index");
    QTest::newRow("topPoint") << topPoint << 0;
    QTest::newRow("leftPoint") << leftPoint << 1;
    QTest::newRow("bottomPoint") << bottomPoint << 2;
    QTest::newRow("rightPoint") << rightPoint << 3;
    // The point is 490 pixels above the centre, far beyond the outer radius: indexAt looks at the
    // direction and not at the distance.
    QTest::newRow("far above, any distance") << QPoint(90, -400) << 0;
    QTest::newRow("100 degrees") << QPoint(80, 30) << 0;
    // The offset is 48 left and 50 up, about 133.8 degrees, just short of the border at 135. The
    // next row swaps to 50 left and 48 up, about 136.2 degrees, and lands in item 1.
    QTest::newRow("134 degrees") << QPoint(42, 40) << 0;
    QTest::newRow("136 degrees") << QPoint(40, 42) << 1;
    // One pixel below and one above the horizontal are about 359 and 1 degrees. Both must give
    // item 3, whose sector spans the point where the angle wraps.
    QTest::newRow("just below rightPoint") << QPoint(145, 91) << 3;
    QTest::newRow("just above rightPoint") << QPoint(145, 89) << 3;
    QTest::newRow("centre has no direction") << centre << -1;
}

void TestPieMenu::sectorsOfFourItems()
{
    QFETCH(QPoint, point);
    QFETCH(int, index);
    Recorder recorder;
    auto menu = fourItemMenu(recorder);
    QCOMPARE(menu->sizeHint(), QSize(181, 181));
    QCOMPARE(menu->indexAt(point), index);

    // Without items there is no sector to find, so even a point with a clear direction gives -1.
    PieMenu empty("Empty");
    QCOMPARE(empty.indexAt(topPoint), -1);
}

void TestPieMenu::insertingAndRemoving()
{
    Recorder recorder;
    PieMenu menu("Menu");
    // The order grows from [b] to [a, b] by inserting at 0, then to [a, b, c] because position 9
    // is past the end and appends, and finally to [a, sub, b, c].
    menu.insertItem("b", &recorder, SLOT(second()));
    menu.insertItem("a", &recorder, SLOT(first()), 0);
    menu.insertItem("c", &recorder, SLOT(third()), 9);
    auto *sub = new PieMenu("Sub");
    menu.insertItem(sub, 1);
    QCOMPARE(menu.count(), 4);
    QCOMPARE(menu.itemAt(0)->text(), QString("a"));
    QCOMPARE(menu.itemAt(1), sub);
    QCOMPARE(menu.itemAt(2)->text(), QString("b"));
    QCOMPARE(menu.itemAt(3)->text(), QString("c"));
    // Inserting hands the sub-menu over to the menu as its parent, so the test does not delete it
    // itself.
    QCOMPARE(sub->parentWidget(), &menu);
    // The type numbers tell the kinds of item apart: 2 for an action, 1 for a sub-menu, and 0 for
    // a plain PieMenuItem, as textLosesTags() checks.
    QCOMPARE(menu.itemAt(0)->type(), 2);
    QCOMPARE(sub->type(), 1);

    menu.removeItemAt(4); // beyond the items: ignored
    QCOMPARE(menu.count(), 4);
    // QPointer turns null when its object is destroyed. Checking it right after the call shows
    // that removal deletes the item at once instead of merely taking it out or deferring the
    // deletion.
    QPointer<PieMenuItem> removed = menu.itemAt(1);
    menu.removeItemAt(1);
    QVERIFY(removed.isNull());
    QCOMPARE(menu.count(), 3);
    QPointer<PieMenuItem> last = menu.itemAt(2);
    // An index of -1 means all items, unlike an index past the end, which is ignored.
    menu.removeItemAt(-1);
    QCOMPARE(menu.count(), 0);
    QVERIFY(last.isNull());
}

void TestPieMenu::pressInCentreCancelsOnlyThisMenu()
{
    Recorder recorder;
    auto menu = fourItemMenu(recorder);
    QVERIFY(menu->isVisible());
    // (5, 5) off the centre is about 7 pixels away, inside the inner radius of 20.
    send(menu.get(), QEvent::MouseButtonPress, centre + QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    // The hide is announced before the cancel, and canceledAll stays silent, so a parent menu
    // could tell this apart from a press outside.
    QCOMPARE(recorder.log, QStringList({ "menu:aboutToHide", "menu:canceled" }));
    QCOMPARE(menu->currentIndex(), -2);
}

void TestPieMenu::pressOutsideCancelsAll()
{
    Recorder recorder;
    auto menu = fourItemMenu(recorder);
    // The corner (3, 3) is inside the 181 pixel square but about 123 pixels from the centre, so it
    // counts as outside the ring.
    send(menu.get(), QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    // canceledAll comes first, ahead of the hiding and of the menu's own cancel.
    QCOMPARE(recorder.log, QStringList({ "menu:canceledAll", "menu:aboutToHide", "menu:canceled" }));
}

void TestPieMenu::pressChoosesAndReleaseDoesNothing()
{
    Recorder recorder;
    auto menu = fourItemMenu(recorder);
    // A release alone, without a drag, chooses nothing.
    send(menu.get(), QEvent::MouseButtonRelease, leftPoint, Qt::NoButton, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QVERIFY(recorder.log.isEmpty());

    send(menu.get(), QEvent::MouseButtonPress, leftPoint, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    // The indexed signal comes first, then the action's slot, then the plain signal, and the hide
    // last. The slot thus runs before the menu announces that it is hiding.
    QCOMPARE(recorder.log,
        QStringList({ "menu:activated(1)", "slot:second", "menu:activated", "menu:aboutToHide" }));
    // The release that belongs to the choosing press reaches a hidden menu and must not add a
    // second choice; the log stays at its four entries.
    send(menu.get(), QEvent::MouseButtonRelease, leftPoint, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(recorder.log.size(), 4);
}

void TestPieMenu::dragAndReleaseChooses()
{
    // The button that opened the menu is still held: six moves and a release keep the menu open...
    Recorder recorder;
    // With the pointer on the centre the menu opens at index -1, the state right after a click
    // that popped it up.
    auto menu = fourItemMenu(recorder, centre);
    QCOMPARE(menu->currentIndex(), -1);
    for (int i = 1; i <= 6; ++i)
        send(menu.get(), QEvent::MouseMove, centre + QPoint(20 * i, 0), Qt::LeftButton);
    // The release is 120 pixels to the right, beyond the ring, yet it neither chooses nor cancels,
    // because six moves do not yet count as a drag.
    send(menu.get(), QEvent::MouseButtonRelease, centre + QPoint(120, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QVERIFY(recorder.log.isEmpty());

    // ...seven choose in the direction of the release, even beyond the ring.
    Recorder dragged;
    auto second = fourItemMenu(dragged, centre);
    // The spy starts after the popup, so the first recorded highlight comes from the moves. The
    // first move is 15 pixels down, still within the centre; the second, at 30, enters item 2.
    QSignalSpy highlighted(second.get(), &PieMenu::highlighted);
    for (int i = 1; i <= 7; ++i)
        send(second.get(), QEvent::MouseMove, centre + QPoint(0, 15 * i), Qt::LeftButton);
    // The seventh move ends 105 pixels below the centre, past the outer radius of 90, and item 2
    // stays current.
    QCOMPARE(second->currentIndex(), 2);
    QCOMPARE(highlighted.first().first().toInt(), 2);
    send(second.get(), QEvent::MouseButtonRelease, centre + QPoint(0, 105), Qt::NoButton, Qt::LeftButton);
    QVERIFY(!second->isVisible());
    QVERIFY(dragged.log.contains("slot:third"));
}

void TestPieMenu::restingOpensSubMenuAndChoiceClosesChain()
{
    Recorder recorder;
    PieMenu menu("Menu", nullptr, "menu", 20, 90);
    auto *sub = new PieMenu("More", nullptr, "sub", 20, 90);
    sub->insertItem("Deep one", &recorder, SLOT(third()));
    sub->insertItem("Deep two", &recorder, SLOT(fourth()));
    menu.insertItem(sub);
    menu.insertItem("Second", &recorder, SLOT(second()));
    menu.insertItem("Third", &recorder, SLOT(third()));
    recorder.watch(&menu, "menu");
    recorder.watch(sub, "sub");
    // Parks the pointer away from the menu, so the highlight comes from the events sent here and
    // not from the real position.
    QCursor::setPos(screenPoint + QPoint(300, 300));
    menu.popup(screenPoint);

    send(&menu, QEvent::MouseMove, topPoint, Qt::NoButton);
    QCOMPARE(menu.currentIndex(), 0);
    // Highlighting alone does not open the sub-menu. It must still be closed here, and the next
    // line keeps processing events until the delay has run out.
    QVERIFY(!sub->isVisible());
    QTRY_VERIFY(sub->isVisible());
    // Parent and sub-menu share a centre and the same radii, which is why the same point constants
    // work on both.
    QCOMPARE(sub->geometry().center(), menu.geometry().center());
    // Opening a sub-menu reports its index but not the plain activated signal, which is left for a
    // real choice.
    QCOMPARE(recorder.log, QStringList({ "menu:activated(0)" }));

    // Two items: item 0 on the top half, item 1 below.
    send(sub, QEvent::MouseButtonPress, bottomPoint, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!sub->isVisible());
    QVERIFY(!menu.isVisible());
    // The whole chain closes; the parent did not choose an action itself, so it reports a cancel.
    const QStringList &log = recorder.log;
    QCOMPARE(log.count("slot:fourth"), 1);
    QVERIFY(log.indexOf("sub:activated(1)") < log.indexOf("slot:fourth"));
    QVERIFY(log.contains("sub:activated"));
    QVERIFY(log.indexOf("slot:fourth") < log.indexOf("menu:activated"));
    QVERIFY(log.contains("menu:canceled"));
    QVERIFY(!log.contains("sub:canceled"));
    // Joining the log allows a search for part of an entry, so this covers canceledAll from either
    // menu.
    QVERIFY(!log.join(' ').contains("canceledAll"));
}

void TestPieMenu::restingOnActionClosesSubMenu()
{
    Recorder recorder;
    PieMenu menu("Menu", nullptr, "menu", 20, 90);
    auto *sub = new PieMenu("More");
    sub->insertItem("Deep", &recorder, SLOT(third()));
    menu.insertItem(sub);
    menu.insertItem("Second", &recorder, SLOT(second()));
    QCursor::setPos(screenPoint + QPoint(300, 300));
    menu.popup(screenPoint);
    send(&menu, QEvent::MouseMove, topPoint, Qt::NoButton);
    QTRY_VERIFY(sub->isVisible());
    // The parent is dimmed while its sub-menu is open.
    const QPoint inSecond(50, 130);
    const QColor window = menu.palette().color(QPalette::Window);
    // darker(125) divides the brightness by 1.25, leaving 80 percent.
    QCOMPARE(menu.grab().toImage().pixel(inSecond), window.darker(125).rgb());

    // The parent still handles mouse moves while its sub-menu is open, and resting on another item
    // is what closes it again.
    send(&menu, QEvent::MouseMove, bottomPoint, Qt::NoButton);
    QTRY_VERIFY(!sub->isVisible());
    QVERIFY(menu.isVisible());
    QVERIFY(!recorder.log.contains("slot:second")); // resting never chooses an action
    QCOMPARE(menu.currentIndex(), 1);
    // The dimming has gone along with the sub-menu, and the current sector is back in the plain
    // highlight colour.
    QCOMPARE(menu.grab().toImage().pixel(inSecond), menu.palette().color(QPalette::Highlight).rgb());
}

void TestPieMenu::keyboard()
{
    Recorder recorder;
    auto menu = fourItemMenu(recorder);
    QCOMPARE(menu->currentIndex(), -2);
    QTest::keyClick(menu.get(), Qt::Key_Return); // nothing highlighted: nothing happens
    QVERIFY(menu->isVisible());
    QVERIFY(recorder.log.isEmpty());

    // From nothing highlighted (-2) the first step goes to the centre (-1) and the second to item
    // 0.
    QTest::keyClick(menu.get(), Qt::Key_Left);
    QCOMPARE(menu->currentIndex(), -1);
    QTest::keyClick(menu.get(), Qt::Key_Left);
    QCOMPARE(menu->currentIndex(), 0);
    // The expected indexes fit Left and Up stepping forward and Right, Tab and Down stepping back,
    // with a wrap at the ends: Right takes 0 to 3, Tab 3 to 2, the two Ups go 2, 3, 0, and Down
    // returns to 3. Space then chooses the fourth item.
    QTest::keyClick(menu.get(), Qt::Key_Right);
    QTest::keyClick(menu.get(), Qt::Key_Tab);
    QCOMPARE(menu->currentIndex(), 2);
    QTest::keyClick(menu.get(), Qt::Key_Up);
    QTest::keyClick(menu.get(), Qt::Key_Up);
    QCOMPARE(menu->currentIndex(), 0);
    QTest::keyClick(menu.get(), Qt::Key_Down);
    QTest::keyClick(menu.get(), Qt::Key_Space);
    QVERIFY(!menu->isVisible());
    QVERIFY(recorder.log.contains("slot:fourth"));

    Recorder escaped;
    auto other = fourItemMenu(escaped);
    QTest::keyClick(other.get(), Qt::Key_Escape);
    QVERIFY(!other->isVisible());
    // Escape gives the same sequence as a press in the centre: this menu is cancelled, without
    // canceledAll.
    QCOMPARE(escaped.log, QStringList({ "menu:aboutToHide", "menu:canceled" }));
}

void TestPieMenu::textLosesTags()
{
    PieMenuItem item("plain");
    QSignalSpy changed(&item, &PieMenuItem::changed);
    const char *warning
        = "PieMenuItem::setText: HTML support not implemented until Qt 4.1. All tags removed from text.";
    // Each ignoreMessage covers one warning and fails the test if that warning never comes, so it
    // is repeated before each text with tags.
    QTest::ignoreMessage(QtWarningMsg, warning);
    item.setText("A<br>B");
    // A line break tag becomes a space, so the words around it do not run together.
    QCOMPARE(item.text(), QString("A B"));
    QTest::ignoreMessage(QtWarningMsg, warning);
    item.setText("<p>Line</p>");
    // An opening paragraph tag becomes a space as well, while the closing one vanishes without a
    // trace.
    QCOMPARE(item.text(), QString(" Line"));
    QTest::ignoreMessage(QtWarningMsg, warning);
    // Inline tags such as bold are dropped without a space, giving "xy", while the self-closing
    // break still separates the z.
    item.setText("x<b>y</b><br/>z");
    QCOMPARE(item.text(), QString("xy z"));
    item.setText("a > b"); // no tag, no warning
    QCOMPARE(item.text(), QString("a > b"));
    // One signal for each of the four setText calls, with or without tags.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(item.weight(), 1);
    QCOMPARE(item.type(), 0);
}

void TestPieMenu::actionIconsAndActions()
{
    PieMenu menu("Menu");
    QCOMPARE(menu.iconSize(), 32);
    QAction small("Small");
    small.setIcon(squareIcon(16, Qt::red));
    menu.insertAction(&small);
    const QIcon scaled = menu.itemAt(0)->icon();
    // The 16 pixel icon is stored at the menu's icon size alone. The red corner pixel (31, 31) on
    // the next line shows it was stretched to fill the square and not padded.
    QCOMPARE(scaled.availableSizes(), QList<QSize>({ QSize(32, 32) }));
    QCOMPARE(scaled.pixmap(32, 32).toImage().pixelColor(31, 31), QColor(Qt::red));

    const QIcon exact = squareIcon(32, Qt::blue);
    QAction large("Large");
    menu.insertAction(&large, exact, "Large");
    // Equal cache keys mean that an icon which already has the right size is taken over as it is,
    // without a scaled copy.
    QCOMPARE(menu.itemAt(1)->icon().cacheKey(), exact.cacheKey());

    QAction checkable("Toggle");
    checkable.setCheckable(true);
    menu.insertAction(&checkable);
    menu.insertAction(nullptr, QIcon(), "Nothing");
    auto *toggle = static_cast<PieMenuAction *>(menu.itemAt(2));
    // Emitting the item's signal directly stands in for a choice from an open menu; for a
    // checkable action it must flip the check mark.
    emit toggle->activated();
    QVERIFY(checkable.isChecked());
    QSignalSpy triggered(&small, &QAction::triggered);
    emit static_cast<PieMenuAction *>(menu.itemAt(0))->activated();
    QCOMPARE(triggered.count(), 1);

    // The item follows the action's icon, not its text.
    QSignalSpy changed(menu.itemAt(0), &PieMenuItem::changed);
    small.setIcon(exact);
    small.setText("Renamed");
    // Both setters make the QAction report a change, so the test asks for at least one signal and
    // not for an exact number.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(menu.itemAt(0)->icon().cacheKey(), exact.cacheKey());
    // The action was inserted without a text of its own, so the item's text is empty and stays so
    // after the rename.
    QCOMPARE(menu.itemAt(0)->text(), QString());
}

void TestPieMenu::placementAndMask()
{
    Recorder recorder;
    PieMenu menu("Menu");
    menu.insertItem("One", &recorder, SLOT(first()));
    QSignalSpy shown(&menu, &PieMenu::aboutToShow);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centring here would put the corner 80 pixels off the screen in both directions, so the menu
    // is moved back to the screen's corner.
    menu.popup(screen.topLeft() + QPoint(10, 10));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(menu.pos(), screen.topLeft());
    menu.hide();
    menu.popup(screen.bottomRight());
    // QRect::bottomRight() is the last pixel inside the rectangle. On a screen of 800 by 600 that
    // is (799, 599), which puts the menu at (618, 418).
    QCOMPARE(menu.pos(), screen.bottomRight() - QPoint(181, 181));
    menu.hide();
    menu.popup(screen.center());
    QCOMPARE(menu.geometry().center(), screen.center());

    // The window is cut to its circle.
    const QRegion mask = menu.mask();
    QVERIFY(mask.contains(centre));
    // (90, 2) is 88 pixels above the centre, just within the radius of 90, while the two corner
    // points below are about 124 away.
    QVERIFY(mask.contains(QPoint(90, 2)));
    QVERIFY(!mask.contains(QPoint(2, 2)));
    QVERIFY(!mask.contains(QPoint(178, 178)));
}

void TestPieMenu::painting()
{
    Recorder recorder;
    auto menu = fourItemMenu(recorder);
    QPalette palette = menu->palette();
    // Two strong colours that cannot be confused replace the style's own, so each pixel shows
    // clearly whether its sector is highlighted.
    palette.setColor(QPalette::Highlight, QColor(200, 0, 0));
    palette.setColor(QPalette::Window, QColor(0, 0, 200));
    menu->setPalette(palette);
    auto pixel = [&menu](const QPoint &at) {
        // Between the labels: the sector's fill.
        return menu->grab().toImage().pixelColor(at);
    };
    // In menu coordinates this is about 59 degrees and 58 pixels out, in item 0. The next point,
    // at about 149 degrees, is in item 1, and the third is 12 pixels from the centre, inside the
    // inner circle.
    const QPoint inTop(120, 40);
    const QPoint inLeft(40, 60);
    const QPoint inCentre(90 + 12, 90);

    QTest::keyClick(menu.get(), Qt::Key_Left);
    QCOMPARE(pixel(inCentre), QColor(200, 0, 0));
    QCOMPARE(pixel(inTop), QColor(0, 0, 200));
    QTest::keyClick(menu.get(), Qt::Key_Left);
    QCOMPARE(pixel(inTop), QColor(200, 0, 0));
    QCOMPARE(pixel(inLeft), QColor(0, 0, 200));
    QCOMPARE(pixel(inCentre), QColor(0, 0, 200));
}

void TestPieMenu::stippledIconsWhileSubMenuOpen()
{
    Recorder recorder;
    PieMenu menu("Menu", nullptr, "menu", 20, 90);
    auto *sub = new PieMenu("More");
    sub->insertItem("Deep", &recorder, SLOT(third()));
    menu.insertItem(sub);
    menu.insertItem(squareIcon(32, Qt::red), &recorder, SLOT(second()));
    QCursor::setPos(screenPoint + QPoint(300, 300));
    menu.popup(screenPoint);
    // The icon of item 1 (the bottom half) is centred 55 pixels below the centre: (74, 129) to (105, 160).
    const QRgb red = QColor(Qt::red).rgb();
    // Before the sub-menu opens, both neighbouring pixels are solid red, so the later difference
    // can be put down to the stippling.
    QImage image = menu.grab().toImage();
    QCOMPARE(image.pixel(90, 145), red);
    QCOMPARE(image.pixel(91, 145), red);

    send(&menu, QEvent::MouseMove, topPoint, Qt::NoButton);
    QTRY_VERIFY(sub->isVisible());
    image = menu.grab().toImage();
    // Icon pixel (17, 16) stays, (16, 16) shows the dimmed sector through.
    QCOMPARE(image.pixel(91, 145), red);
    QCOMPARE(image.pixel(90, 145), menu.palette().color(QPalette::Window).darker(125).rgb());
}

// Recorder and TestPieMenu declare Q_OBJECT inside a .cpp, so the moc output has to be included at
// the end, after both classes are defined.
QTEST_MAIN(TestPieMenu)
#include "tst_piemenu.moc"
