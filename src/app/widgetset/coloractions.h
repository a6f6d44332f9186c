#pragma once

#include "app/widgetset/action.h"

#include <QColor>

namespace Velto::VeltoWidgets {

// An action whose icon is the letter "A" over a bar of the text colour ("none" in an empty bar for a
// transparent colour).
class TextColorAction : public Action
{
    Q_OBJECT

public:
    TextColorAction(
        const QString &text, const QKeySequence &shortcut, QObject *parent, const char *name, int size);
    TextColorAction(const QString &text, QObject *parent, int size);

    QColor textColor() const { return m_color; }

public slots:
    void setTextColor(const QColor &color);

private:
    void drawIcon();

    QColor m_color = Qt::black;
    int m_size;
};

// A highlighter pen: its icon is the pen picture tinted with the pen colour; triggering it sends the
// colour.
class HighlighterPenAction : public Action
{
    Q_OBJECT

public:
    HighlighterPenAction(QObject *parent, int size);

    QColor color() const { return m_color; }
    QString title() const { return m_title; }

public slots:
    void setColor(const QColor &color);
    void setTitle(const QString &title);

signals:
    void triggered(const QColor &color);

private slots:
    void handleTriggered();

private:
    void drawIcon();

    QString m_title;
    QColor m_color = Qt::transparent;
    int m_size;
};

} // namespace Velto::VeltoWidgets
