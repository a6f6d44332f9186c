#pragma once

#include "widgets/piemenu/piemenuitem.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QAction;
class QBitmap;

namespace Velto::UIUtil {

// The radial pop-up menu of the idea-map views. Items are sectors of a ring between the inner and
// the outer circle, item 0 centred on the top and the others following counter-clockwise; the inner
// circle cancels. The user chooses by clicking a sector, by dragging outwards in its direction, by
// resting on a sub-menu sector (which opens the sub-menu centred on the same point) or by keyboard.
// A menu is itself an item, so menus nest. It owns its items; hiding never deletes it.
class PieMenu : public PieMenuItem
{
    Q_OBJECT
    Q_PROPERTY(int innerRadius READ innerRadius WRITE setInnerRadius)
    Q_PROPERTY(int outerRadius READ outerRadius WRITE setOuterRadius)

public:
    PieMenu(const QIcon &icon, QWidget *parent = nullptr, const char *name = nullptr, int innerRadius = 20,
        int outerRadius = 90);
    PieMenu(const QString &title, QWidget *parent = nullptr, const char *name = nullptr, int innerRadius = 20,
        int outerRadius = 90);
    ~PieMenu() override;

    int type() const override { return 1; }

    // Each insert puts the item at `index`; an index below 0 or beyond the item count appends.
    void insertItem(const QIcon &icon, QObject *receiver, const char *member, int index = -1);
    void insertItem(const QString &text, QObject *receiver, const char *member, int index = -1);
    void insertItem(PieMenu *subMenu, int index = -1);
    // A null icon takes the action's; an icon that lacks the menu's icon size is scaled to it.
    void insertAction(
        QAction *action, const QIcon &icon = QIcon(), const QString &text = QString(), int index = -1);

    int count() const { return m_items.size(); }
    PieMenuItem *itemAt(int index) const { return m_items.value(index); }
    // The highlighted item: -1 the centre, -2 nothing.
    int currentIndex() const { return m_current; }

    // Shows the menu centred on the point, kept on the point's screen.
    void popup(const QPoint &globalPos);

    int iconSize() const { return m_iconSize; }
    int innerRadius() const { return m_innerRadius; }
    void setInnerRadius(int radius) { m_innerRadius = radius; }
    int outerRadius() const { return m_outerRadius; }
    void setOuterRadius(int radius);

    // The item whose sector holds the direction of the point from the centre; -1 for none.
    virtual int indexAt(const QPoint &pos);
    // Deletes the item at the index; a negative index deletes them all, one beyond the items nothing.
    virtual void removeItemAt(int index);

    QSize sizeHint() const override;

signals:
    // A choice was made in this menu or a sub-menu.
    void activated();
    // The item chosen or the sub-menu opened.
    void activated(int index);
    void highlighted(int index);
    void canceled();
    void canceledAll();
    void aboutToShow();
    void aboutToHide();

public slots:
    void hoverAlert();
    void subMenuCanceled();
    void subMenuSelected();
    void allCanceled();
    virtual void redraw();

protected:
    virtual void generateMask(QBitmap &mask);
    // Runs just before `popup` shows the menu.
    virtual void beforePopup() { }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Tab and Backtab move the highlight instead of the focus.
    bool focusNextPrevChild(bool next) override;

private:
    enum Reason
    {
        Press = 1,
        Release = 2,
        Key = 4,
        Hover = 8,
        Drag = 16
    };

    void init(const char *name, int innerRadius, int outerRadius);
    void addItem(PieMenuItem *item, int index);
    void select(int reasons);
    void closeSubMenu();
    void paintSurface();
    QPoint centre() const;
    double distance(const QPoint &pos) const;
    double itemStartAngle(int index) const;
    double itemMiddleAngle(int index) const;
    int totalWeight() const;

    QPixmap m_surface;
    QList<QPointer<PieMenuItem>> m_items;
    int m_moveCount = 0;
    QTimer m_hoverTimer;
    QPoint m_lastPos;
    int m_innerRadius = 20;
    int m_outerRadius = 90;
    int m_current = -2;
    int m_openSubMenu = -1;
    bool m_subMenuShown = false;
    bool m_ignoreRelease = false;
    bool m_closingSubMenu = false;
    int m_chosen = -1;
    bool m_maskMade = false;
    int m_iconSize = 32;
};

} // namespace Velto::UIUtil
