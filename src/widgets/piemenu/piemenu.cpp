/*
 * Draws a round menu whose items are sectors of a ring around a cancel circle, and turns mouse,
 * hover and keyboard input into choices. Input handlers update m_lastPos, m_current and
 * m_moveCount, then call select() with the reasons; it opens a sub-menu, triggers an action or
 * closes the menu. m_current is a sector index, -1 for the cancel circle or -2 for outside.
 * Sub-menus pop up over their parent and report back by signals, so a choice or a full cancel
 * climbs the chain level by level. Painting goes through the off-screen m_surface.
 */
#include "widgets/piemenu/piemenu.h"

#include "widgets/piemenu/piemenuaction.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

namespace Velto::UIUtil {

namespace {

constexpr double twoPi = 2 * M_PI;
// Milliseconds the pointer must stay in one sector before it counts as hovering.
constexpr int hoverDelay = 250;
// More moves than this with a button held make a drag.
constexpr int dragMoves = 6;

// Shared by every pie menu: a drag that starts in one menu and goes on in a sub-menu keeps it.
bool noButtonHeld = true;

// Radians counter-clockwise from the positive x axis, y pointing up; right of the centre gives 2π.
double angleOf(const QPoint &pos, const QPoint &centre)
{
    // Screen y grows downwards, so a point above the centre has a negative dy and keeps the plain
    // acos() value: straight up gives π/2. Points below or level are mirrored, so straight down
    // gives 3π/2. The centre itself has no direction and yields -1.
    const double dx = pos.x() - centre.x();
    const double dy = pos.y() - centre.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return -1;
    double angle = std::acos(dx / length);
    if (dy >= 0)
        angle = twoPi - angle;
    return angle;
}

// Sixteenths of a degree, truncated, as QPainter wants them.
int sixteenths(double radians)
{
    // One radian is 916.7 sixteenths and gives 916.
    return int(radians * 360 * 16 / twoPi);
}

QColor mean(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2, 255);
}

// Offset from the centre in screen coordinates, hence the negated sine: an angle of π/2 and a
// distance of 50 give (0, -50).
QPoint along(double angle, double distance)
{
    return QPoint(int(std::cos(angle) * distance), int(-std::sin(angle) * distance));
}

} // namespace

PieMenu::PieMenu(const QIcon &icon, QWidget *parent, const char *name, int innerRadius, int outerRadius)
    : PieMenuItem(icon, QString(), 1, parent)
{
    init(name, innerRadius, outerRadius);
}

PieMenu::PieMenu(const QString &title, QWidget *parent, const char *name, int innerRadius, int outerRadius)
    : PieMenuItem(title, 1, parent)
{
    init(name, innerRadius, outerRadius);
}

void PieMenu::init(const char *name, int innerRadius, int outerRadius)
{
    setObjectName(QString::fromLatin1(name));
    // Without tracking, moves arrive just while a button is held and hovering would go unnoticed.
    setMouseTracking(true);
    m_innerRadius = innerRadius;
    setOuterRadius(outerRadius);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(hoverDelay);
    connect(&m_hoverTimer, &QTimer::timeout, this, &PieMenu::hoverAlert);
}

PieMenu::~PieMenu()
{
    // Items are deleted here, while this object is still a complete PieMenu, rather than later as
    // children of the base widget.
    removeItemAt(-1);
}

// A negative or too large index appends. The list holds guarded pointers, so an item destroyed
// elsewhere leaves a null entry that still takes up a sector of weight 1.
void PieMenu::addItem(PieMenuItem *item, int index)
{
    if (index < 0 || index > m_items.size())
        index = m_items.size();
    m_items.insert(index, item);
}

void PieMenu::insertItem(const QIcon &icon, QObject *receiver, const char *member, int index)
{
    addItem(new PieMenuAction(icon, QString(), receiver, member, this), index);
}

void PieMenu::insertItem(const QString &text, QObject *receiver, const char *member, int index)
{
    addItem(new PieMenuAction(QIcon(), text, receiver, member, this), index);
}

void PieMenu::insertItem(PieMenu *subMenu, int index)
{
    if (!subMenu)
        return;
    // The flags are passed on because the one-argument setParent() would reset them and turn a
    // top-level sub-menu into an embedded child.
    subMenu->setParent(this, subMenu->windowFlags());
    subMenu->m_iconSize = m_iconSize;
    // These connections carry the end of a sub-menu upwards: a choice closes this menu too, a
    // cancel returns to it, and a full cancel closes the whole chain.
    connect(subMenu, qOverload<>(&PieMenu::activated), this, &PieMenu::subMenuSelected);
    connect(subMenu, &PieMenu::canceled, this, &PieMenu::subMenuCanceled);
    connect(subMenu, &PieMenu::canceledAll, this, &PieMenu::allCanceled);
    connect(subMenu, &PieMenuItem::changed, this, &PieMenu::redraw);
    addItem(subMenu, index);
}

void PieMenu::insertAction(QAction *action, const QIcon &icon, const QString &text, int index)
{
    QIcon itemIcon = icon.isNull() && action ? action->icon() : icon;
    if (!itemIcon.isNull()) {
        const QSize wanted(m_iconSize, m_iconSize);
        const QList<QSize> sizes = itemIcon.availableSizes(QIcon::Normal, QIcon::Off);
        // An exact size is used as it is. Otherwise the largest available one is scaled: for a
        // wanted 32 with 16 and 48 on offer, the 48 is taken. An icon that lists no sizes is left
        // alone.
        if (!sizes.isEmpty() && !sizes.contains(wanted)) {
            QSize largest = sizes.first();
            for (const QSize &size : sizes) {
                if (size.width() > largest.width()
                    || (size.width() == largest.width() && size.height() > largest.height()))
                    largest = size;
            }
            const QImage image = itemIcon.pixmap(largest, QIcon::Normal, QIcon::Off).toImage();
            itemIcon = QIcon(
                QPixmap::fromImage(image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        }
    }
    auto *item = new PieMenuAction(itemIcon, text, action, this);
    connect(item, &PieMenuItem::changed, this, &PieMenu::redraw);
    addItem(item, index);
}

// Deletes the item at `index`, or all items when it is negative; an index past the end does
// nothing.
void PieMenu::removeItemAt(int index)
{
    if (index >= m_items.size())
        return;
    // An open sub-menu is hidden while its index still points at it, before it is deleted.
    if (index < 0 || index == m_openSubMenu)
        closeSubMenu();
    if (index < 0) {
        // The list is emptied before the deletions and each item is disconnected first, so nothing
        // set off by a destructor reaches this menu with half-deleted items.
        const QList<QPointer<PieMenuItem>> items = m_items;
        m_items.clear();
        for (const QPointer<PieMenuItem> &item : items) {
            if (item)
                disconnect(item, nullptr, this, nullptr);
            delete item.data();
        }
        m_openSubMenu = -1;
    } else {
        QPointer<PieMenuItem> item = m_items.takeAt(index);
        if (item)
            disconnect(item, nullptr, this, nullptr);
        delete item.data();
        // Keeps the index on the same sub-menu: with 3 open, removing item 1 makes it 2.
        if (m_openSubMenu > index)
            --m_openSubMenu;
    }
    if (m_current >= m_items.size())
        m_current = -2;
    update();
}

void PieMenu::setOuterRadius(int radius)
{
    m_outerRadius = radius;
    // The odd side leaves one pixel exactly in the middle: radius 50 gives 101 pixels with the
    // centre at (50, 50).
    const int side = 2 * radius + 1;
    m_surface = QPixmap(side, side);
    resize(side, side);
}

QSize PieMenu::sizeHint() const
{
    const int side = 2 * m_outerRadius + 1;
    return QSize(side, side);
}

QPoint PieMenu::centre() const
{
    return rect().center();
}

double PieMenu::distance(const QPoint &pos) const
{
    const QPoint d = pos - centre();
    return std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y());
}

int PieMenu::totalWeight() const
{
    if (m_items.isEmpty())
        return 0;
    int total = 0;
    for (const QPointer<PieMenuItem> &item : m_items)
        total += item ? item->weight() : 1;
    return total;
}

// Sectors run counter-clockwise, with item 0 centred at the top. Each takes a share of the circle
// equal to its weight over the total: four items of weight 1 start at π/4, 3π/4, 5π/4 and 7π/4.
double PieMenu::itemStartAngle(int index) const
{
    const int n = m_items.size();
    if (n == 0)
        return 0;
    const int total = totalWeight();
    // When the weights add up to nothing, the item count replaces them to avoid a division by
    // zero.
    const double unit = twoPi / (total > 0 ? total : n);
    auto weightOf = [this](int i) { return m_items.at(i) ? m_items.at(i)->weight() : 1; };
    // Wraps the index both ways, so callers can ask for index + 1 of the last item and get the
    // start of the first.
    index = ((index % n) + n) % n;
    double start = M_PI / 2 - weightOf(0) * unit / 2;
    // An item 0 that holds more than half the weight starts below zero: 3 of 4 gives -π/4, which
    // becomes 7π/4.
    while (start < 0)
        start += twoPi;
    for (int j = 0; j < index; ++j)
        start += weightOf(j) * unit;
    while (start > twoPi)
        start -= twoPi;
    return start;
}

double PieMenu::itemMiddleAngle(int index) const
{
    const double start = itemStartAngle(index);
    // The sector that crosses the positive x axis ends at a smaller angle than it starts. With
    // four equal items the last runs from 7π/4 to π/4, raised to 9π/4, so its middle is 2π. A lone
    // item has equal edges and gets 3π/2, straight down.
    double end = itemStartAngle(index + 1);
    if (end < start)
        end += twoPi;
    return (start + end) / 2;
}

// Looks at the direction alone; callers check the distance from the centre themselves.
int PieMenu::indexAt(const QPoint &pos)
{
    const int n = m_items.size();
    const int total = totalWeight();
    const double angle = angleOf(pos, centre());
    if (n == 0 || total <= 0 || angle < 0)
        return -1;
    const double unit = twoPi / total;
    double start = itemStartAngle(0);
    for (int j = 0; j < n; ++j) {
        const double end = start + (m_items.at(j) ? m_items.at(j)->weight() : 1) * unit;
        // `end` can pass 2π while angles do not, so each sector is also tried one turn further.
        // With four equal items, 10° matches none directly, but 370° lies in the last sector, 315°
        // to 405°.
        if ((start < angle && angle <= end) || (start < angle + twoPi && angle + twoPi <= end))
            return j;
        start = end;
    }
    return -1;
}

void PieMenu::popup(const QPoint &globalPos)
{
    // Cleared before showing, since hideEvent() takes -1 to mean that nothing was chosen here.
    m_chosen = -1;
    m_subMenuShown = false;
    const QSize size = sizeHint();
    resize(size);
    // Centred on the point, then pushed back onto the screen: at (10, 10) with radius 50, x would
    // be -40 and becomes 0 on a screen that starts there.
    int x = globalPos.x() - size.width() / 2;
    int y = globalPos.y() - size.height() / 2;
    QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        x = std::max(x, area.left());
        y = std::max(y, area.top());
        if (x + size.width() > area.right())
            x = area.right() - size.width();
        if (y + size.height() > area.bottom())
            y = area.bottom() - size.height();
    }
    move(x, y);
    beforePopup();
    show();
}

void PieMenu::showEvent(QShowEvent *event)
{
    PieMenuItem::showEvent(event);
    emit aboutToShow();
    // The round mask is built on the first showing and reused. The surface gets the same mask as
    // the window.
    if (!m_maskMade) {
        QBitmap mask(m_surface.size());
        generateMask(mask);
        m_surface.setMask(mask);
        setMask(mask);
        m_maskMade = true;
    }
    m_moveCount = 0;
    // The menu may open under a resting pointer that sends no move, so the starting sector is
    // worked out from the cursor.
    m_lastPos = mapFromGlobal(QCursor::pos());
    const double d = distance(m_lastPos);
    if (d < m_innerRadius)
        m_current = -1;
    else if (d <= m_outerRadius)
        m_current = indexAt(m_lastPos);
    else
        m_current = -2;
}

void PieMenu::generateMask(QBitmap &mask)
{
    mask.clear();
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawEllipse(mask.rect().adjusted(0, 0, -1, -1));
}

void PieMenu::hideEvent(QHideEvent *event)
{
    PieMenuItem::hideEvent(event);
    // select() stores the chosen index before it hides the menu, so picking an action here is not
    // reported as a cancel.
    if (m_chosen == -1)
        emit canceled();
    m_current = -2;
    closeSubMenu();
}

// Hides the open sub-menu, if there is one, and leaves m_current as it is. The cast relies on
// m_openSubMenu being set for items of type 1 alone.
void PieMenu::closeSubMenu()
{
    if (m_openSubMenu < 0 || m_openSubMenu >= m_items.size())
        return;
    PieMenuItem *item = m_items.at(m_openSubMenu);
    if (!item)
        return;
    auto *subMenu = static_cast<PieMenu *>(item);
    // The sub-menu's cancel on hiding is this menu's own doing, not the user's.
    m_closingSubMenu = true;
    emit subMenu->aboutToHide();
    subMenu->hide();
    m_closingSubMenu = false;
    m_openSubMenu = -1;
    m_subMenuShown = false;
    update();
}

void PieMenu::mouseMoveEvent(QMouseEvent *event)
{
    m_lastPos = event->pos();
    const double d = distance(m_lastPos);
    // A sub-menu covers its parent, so moves beyond its own ring are handed up in the parent's
    // coordinates. The return comes before the counter, so such a move counts in the menu that
    // handles it.
    if (auto *parentMenu = qobject_cast<PieMenu *>(parentWidget()); parentMenu && d > m_outerRadius) {
        QMouseEvent moved(event->type(), parentMenu->mapFromGlobal(event->globalPos()), event->globalPos(),
            event->button(), event->buttons(), event->modifiers());
        parentMenu->mouseMoveEvent(&moved);
        return;
    }
    ++m_moveCount;
    noButtonHeld = event->buttons() == Qt::NoButton;
    const bool dragging = !noButtonHeld && m_moveCount > dragMoves;
    int index;
    // Beyond the outer radius the direction still picks a sector while a sub-menu is open or a
    // drag is under way; otherwise the pointer counts as outside.
    if (d >= m_innerRadius && (m_openSubMenu >= 0 || d <= m_outerRadius || dragging))
        index = indexAt(m_lastPos);
    else
        index = d < m_innerRadius ? -1 : -2;
    if (index != m_current) {
        m_current = index;
        emit highlighted(m_current);
        update();
        // Restarted on each change of sector, so sweeping across the ring opens nothing on the
        // way.
        m_hoverTimer.start();
    }
    // Dragging out through a sub-menu's sector opens it at once, without the hover delay. The
    // seventh move with a button held is the first that counts as dragging.
    if (m_current >= 0 && m_current < m_items.size() && m_items.at(m_current)
        && m_items.at(m_current)->type() == 1 && d > m_outerRadius && dragging) {
        m_hoverTimer.stop();
        select(Hover | Drag);
    }
}

void PieMenu::mousePressEvent(QMouseEvent *event)
{
    m_hoverTimer.stop();
    noButtonHeld = false;
    m_lastPos = event->pos();
    m_current = indexAt(m_lastPos);
    // Pressing another sector first puts away the sub-menu that belongs to the old one.
    if (m_subMenuShown && m_current != m_openSubMenu)
        closeSubMenu();
    select(Press);
    m_moveCount = 0;
}

void PieMenu::mouseReleaseEvent(QMouseEvent *event)
{
    m_hoverTimer.stop();
    // Set when a sub-menu was cancelled: the release that ends that same click lands here and must
    // not choose anything. The release of a real drag still goes through.
    if (m_ignoreRelease) {
        m_ignoreRelease = false;
        if (noButtonHeld || m_moveCount <= dragMoves) {
            noButtonHeld = true;
            return;
        }
    }
    m_lastPos = event->pos();
    if (!m_subMenuShown)
        select(Release | (!noButtonHeld && m_moveCount > dragMoves ? Drag : 0));
    m_moveCount = 0;
    noButtonHeld = true;
}

// Decides by reason and pointer distance. A press acts inside the ring and closes the menu
// elsewhere; a plain release does nothing, since the press has acted already; a drag release
// chooses by direction even beyond the ring; hovering opens sub-menus but triggers no action; a
// key ignores the pointer's position.
void PieMenu::select(int reasons)
{
    if (!isVisible())
        return;
    m_hoverTimer.stop();
    const double d = distance(m_lastPos);
    const bool inside = d < m_innerRadius;
    const bool outside = d > m_outerRadius;
    if (reasons & Drag) {
        if (inside) {
            closeSubMenu();
            // A drag resting on the cancel circle keeps the timer going, so that holding still is
            // noticed again.
            if (reasons & Hover)
                m_hoverTimer.start();
            return;
        }
    } else if (!(reasons & Key)) {
        if (reasons & Release)
            return;
        if (inside || outside) {
            if (reasons & Hover)
                closeSubMenu();
            if (!(reasons & Press))
                return;
            // Pressing the cancel circle closes this level, while pressing outside closes the
            // parents too. The signal goes out before this menu hides, so the parents have already
            // reset themselves.
            if (!inside)
                emit canceledAll();
            emit aboutToHide();
            hide();
            return;
        }
    }

    const int index = m_current;
    if (index < 0 || index >= m_items.size() || !m_items.at(index))
        return;
    PieMenuItem *item = m_items.at(index);
    if (item->type() == 1) {
        if (m_openSubMenu == index)
            return;
        // Must come before the new state is set, because closeSubMenu() resets m_openSubMenu and
        // m_subMenuShown.
        closeSubMenu();
        emit activated(index);
        m_subMenuShown = true;
        m_hoverTimer.stop();
        m_openSubMenu = index;
        // Opens around this menu's own centre, so the sub-menu lies on top of it.
        static_cast<PieMenu *>(item)->popup(mapToGlobal(centre()));
        update();
    } else if (item->type() == 2) {
        closeSubMenu();
        if (reasons & Hover)
            return;
        emit activated(index);
        emit static_cast<PieMenuAction *>(item)->activated();
        // Stored before subMenuSelected() hides the menu, or hideEvent() would report a cancel.
        m_chosen = index;
        subMenuSelected();
    }
}

void PieMenu::hoverAlert()
{
    // Adds the drag reason when a button has been held for more than six moves, as in a sweep that
    // pauses on a sector.
    select(Hover | (!noButtonHeld && m_moveCount > dragMoves ? Drag : 0));
}

void PieMenu::keyPressEvent(QKeyEvent *event)
{
    const int n = m_items.size();
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_moveCount = 0;
        select(Key);
        // showEvent() has just set the sub-menu's sector from the mouse position; keyboard use
        // should go on from its first item instead.
        if (m_openSubMenu >= 0 && m_openSubMenu < n) {
            if (auto *subMenu = static_cast<PieMenu *>(m_items.at(m_openSubMenu).data())) {
                subMenu->m_current = 0;
                subMenu->update();
            }
        }
        return;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        emit aboutToHide();
        hide();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Indexes grow counter-clockwise, so stepping down moves clockwise: with four items, Right
        // goes from 0 at the top to 3 on the right.
        if (--m_current < 0)
            m_current += n;
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (++m_current >= n)
            m_current -= n;
        break;
    default:
        event->ignore();
        return;
    }
    update();
}

// Refusing the focus change lets Tab and Backtab reach keyPressEvent(), where they move the
// selection.
bool PieMenu::focusNextPrevChild(bool)
{
    return false;
}

// Also called by select() for an action of this menu, so a choice at any depth ends the same way:
// activated() goes out, the parent's slot repeats this, and the chain closes.
void PieMenu::subMenuSelected()
{
    emit activated();
    emit aboutToHide();
    hide();
}

void PieMenu::subMenuCanceled()
{
    // closeSubMenu() hides the sub-menu on purpose. Going on here would drop the current sector
    // and swallow the next release.
    if (m_closingSubMenu)
        return;
    m_openSubMenu = -1;
    m_moveCount = 0;
    m_current = -2;
    m_hoverTimer.stop();
    m_subMenuShown = false;
    m_ignoreRelease = true;
    update();
}

void PieMenu::allCanceled()
{
    // Forgets the sub-menu first, so hiding this menu does not try to close it again while it is
    // still closing itself. canceledAll() then passes the request to the next parent.
    subMenuCanceled();
    emit aboutToHide();
    hide();
    emit canceledAll();
    update();
}

void PieMenu::redraw()
{
    // repaint() draws at once instead of waiting for the event loop as update() does.
    repaint();
}

void PieMenu::paintEvent(QPaintEvent *)
{
    paintSurface();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_surface);
}

// Order matters, since later layers cover earlier ones: the sectors reach to the centre, so the
// cancel circle goes over them, then its cross, the arrows and the labels. Colours are darkened
// while a sub-menu is open.
void PieMenu::paintSurface()
{
    m_surface.fill(Qt::transparent);
    QPainter painter(&m_surface);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    auto dimmed = [this](QColor color) { return m_subMenuShown ? color.darker(125) : color; };
    const QRect outer = m_surface.rect().adjusted(0, 0, -1, -1);
    const QPoint mid = m_surface.rect().center();
    const int n = m_items.size();

    // Sectors.
    if (n < 2) {
        // A single item starts and ends at the same angle, so a pie would have no span. The whole
        // square is filled instead and the mask makes it round.
        painter.fillRect(rect(),
            dimmed(m_current == 0 ? colors.color(QPalette::Highlight) : colors.color(QPalette::Window)));
    } else {
        painter.setPen(QPen(dimmed(colors.color(QPalette::Mid)), 1));
        for (int i = 0; i < n; ++i) {
            const double start = itemStartAngle(i);
            double end = itemStartAngle(i + 1);
            if (start > end)
                end += twoPi;
            double span = end - start;
            if (span < 0)
                span += twoPi;
            painter.setBrush(dimmed(colors.color(i == m_current ? QPalette::Highlight : QPalette::Window)));
            painter.drawPie(outer, sixteenths(start), sixteenths(span));
        }
    }

    // The cancel circle with a sunken rim, inside a raised outer rim.
    const QColor centreColor = dimmed(colors.color(m_current == -1 ? QPalette::Highlight : QPalette::Window));
    const QColor dark = dimmed(colors.color(QPalette::Dark));
    QColor light = dimmed(colors.color(QPalette::Light));
    QRect inner(
        mid.x() - m_innerRadius, mid.y() - m_innerRadius, 2 * m_innerRadius + 1, 2 * m_innerRadius + 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(centreColor);
    // QPainter counts in sixteenths of a degree: 5760 is a full circle, 2880 half of one, and 720
    // and 3600 start at 45° and 225°. An arc from 720 thus covers the upper left, one from 3600
    // the lower right; swapping light and dark between them turns a raised rim into a sunken one.
    painter.drawPie(inner, 0, 5760);
    light.setAlpha(128);
    auto rimPen
        = [](const QColor &color) { return QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(rimPen(light));
    painter.drawArc(inner, 3600, 2880);
    painter.setPen(rimPen(dark));
    painter.drawArc(inner, 720, 2880);
    painter.setPen(rimPen(light));
    painter.drawArc(outer, 720, 2880);
    painter.setPen(rimPen(dark));
    painter.drawArc(outer, 3600, 2880);
    if (m_innerRadius > 0) {
        inner.adjust(1, 1, -1, -1);
        for (int pass = 0; pass < 2; ++pass) {
            painter.setPen(rimPen(dark));
            painter.drawArc(inner, 3600, 2880);
            painter.setPen(rimPen(light));
            painter.drawArc(inner, 720, 2880);
        }
    }

    // The cancel cross.
    const QPoint innerMid = inner.center();
    // The cross reaches a third of the way to the rim. For an inner radius of 12, the shrunken
    // circle extends 11 pixels from the centre, and 11 / 3 gives arms of 3.
    const int left = innerMid.x() + (inner.left() - innerMid.x()) / 3;
    const int right = innerMid.x() + (inner.right() - innerMid.x()) / 3;
    const int top = innerMid.y() + (inner.top() - innerMid.y()) / 3;
    const int bottom = innerMid.y() + (inner.bottom() - innerMid.y()) / 3;
    painter.setPen(QPen(dimmed(colors.color(m_current == -1 ? QPalette::HighlightedText : QPalette::Text)), 2,
        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(left, top, right, bottom);
    painter.drawLine(right, top, left, bottom);

    // Arrows on sub-menu sectors.
    for (int i = 0; i < n; ++i) {
        if (!m_items.at(i) || m_items.at(i)->type() != 1)
            continue;
        const bool current = i == m_current;
        const QColor brush = colors.color(current ? QPalette::HighlightedText : QPalette::Text);
        const QColor pen = current
            ? mean(colors.color(QPalette::HighlightedText), colors.color(QPalette::Highlight))
            : mean(colors.color(QPalette::Window), colors.color(QPalette::Text));
        painter.setPen(dimmed(pen));
        painter.setBrush(dimmed(brush));
        const double middle = n == 1 ? 0 : itemMiddleAngle(i);
        const double r = m_outerRadius;
        // The tip lies two pixels inside the outer edge and the base four pixels further in. At
        // radius 50 the base corners, 0.1 radians to either side at distance 44, are about 4
        // pixels off the axis.
        const QPoint triangle[3] = { along(middle, r - 2) + mid, along(middle - 0.1, r - 6) + mid,
            along(middle + 0.1, r - 6) + mid };
        painter.drawPolygon(triangle, 3, Qt::OddEvenFill);
    }

    // Labels: icon and text side by side, centred as a pair in the ring.
    const double labelRadius = (m_innerRadius + m_outerRadius) * 0.5;
    for (int i = 0; i < n; ++i) {
        PieMenuItem *item = m_items.at(i);
        if (!item)
            continue;
        const double middle = itemMiddleAngle(i);
        const double px = std::cos(middle) * labelRadius;
        const double py = -std::sin(middle) * labelRadius;
        const QString text = item->text();
        const QRect textBounds = text.isEmpty() ? QRect() : painter.fontMetrics().boundingRect(text);
        const int tw = text.isEmpty() ? 0 : textBounds.width();
        const int th = text.isEmpty() ? 0 : textBounds.height();
        QPixmap pixmap;
        if (!item->icon().isNull())
            pixmap = item->icon().pixmap(m_iconSize, m_iconSize, QIcon::Normal, QIcon::On);
        const int pw = pixmap.isNull() ? 0 : pixmap.width();
        const int ph = pixmap.isNull() ? 0 : pixmap.height();
        // Icon and text count as one block: 16 and 40 pixels wide make 56, so the icon starts 28
        // left of the sector's label point and the text 16 after that.
        const int left = int(px) - (pw + tw) / 2 + mid.x();
        if (!pixmap.isNull()) {
            if (m_subMenuShown) {
                // Stippled while a sub-menu is on top.
                QBitmap pattern(pixmap.size());
                pattern.clear();
                QPainter stipple(&pattern);
                stipple.setPen(Qt::color1);
                for (int y = 0; y < pattern.height(); ++y) {
                    // A checkerboard: even rows start at x = 1, odd rows at 0, so every other
                    // pixel of the icon stays visible.
                    for (int x = 1 - y % 2; x < pattern.width(); x += 2)
                        stipple.drawPoint(x, y);
                }
                // The painter must let go of the bitmap before it is used as a mask.
                stipple.end();
                pixmap.setMask(pattern);
            }
            painter.drawPixmap(QRect(left, int(py) - ph / 2 + mid.y(), pw, ph), pixmap);
        }
        if (!text.isEmpty()) {
            painter.setPen(dimmed(colors.color(i == m_current ? QPalette::HighlightedText : QPalette::Text)));
            // drawText() takes the baseline, hence the full text height added after centring.
            painter.drawText(left + pw, int(py) - th / 2 + mid.y() + th, text);
        }
    }
}

} // namespace Velto::UIUtil
