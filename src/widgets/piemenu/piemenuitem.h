#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

namespace Velto::UIUtil {

// Anything that can stand in a pie menu: an action item or a nested menu. Made as a pop-up window;
// only menus are ever shown.
class PieMenuItem : public QWidget
{
    Q_OBJECT

public:
    PieMenuItem(const QIcon &icon, const QString &text, int weight = 1, QWidget *parent = nullptr);
    PieMenuItem(const QString &text, int weight = 1, QWidget *parent = nullptr);

    // 0 a plain item, 1 a PieMenu, 2 a PieMenuAction.
    virtual int type() const { return 0; }

    QString text() const { return m_text; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    // Items show plain text: line and paragraph tags become blanks, other tags are dropped (with a
    // warning when any were there).
    void setText(const QString &text);
    // The item's share of the circle.
    int weight() const { return m_weight; }

signals:
    void changed();

private:
    QString m_text;
    QIcon m_icon;
    int m_weight;
};

} // namespace Velto::UIUtil
