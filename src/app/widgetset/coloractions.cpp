/*
 * Draws action icons that show a colour and redraws them whenever that colour is set. One kind
 * paints a letter over a colour bar from scratch; the other recolours a stored pen picture and
 * sends its colour along when triggered. Both draw once during construction, using the default
 * colour until another is set.
 */
#include "app/widgetset/coloractions.h"

#include "app/widgetset/texteditcolors.h"
#include "foundation/text/colornames.h"
#include "icons/pixmapdatabase.h"

#include <QPainter>

namespace Velto::VeltoWidgets {

TextColorAction::TextColorAction(
    const QString &text, const QKeySequence &shortcut, QObject *parent, const char *name, int size)
    : Action(text, shortcut, parent, name)
    , m_size(size)
{
    drawIcon();
}

TextColorAction::TextColorAction(const QString &text, QObject *parent, int size)
    : Action(text, parent)
    , m_size(size)
{
    drawIcon();
}

void TextColorAction::setTextColor(const QColor &color)
{
    m_color = color;
    drawIcon();
}

void TextColorAction::drawIcon()
{
    // A size of zero would give a null pixmap, which cannot be painted on.
    const int s = qMax(m_size, 1);
    QPixmap pixmap(s, s);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("Calisto MT"));
    font.setBold(true);
    // Size 32 gives 14 points; below size 6 the formula drops under 1, which Qt rejects as a point
    // size.
    font.setPointSize(qMax(s / 2 - 2, 1));
    painter.setFont(font);
    // The gray letter, one pixel right and down, is the black one's shadow.
    painter.setPen(Qt::gray);
    painter.drawText(QRect(1, 1, s - 2, s / 2 - 2), Qt::AlignCenter, QStringLiteral("A"));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, s - 2, s / 2 - 2), Qt::AlignCenter, QStringLiteral("A"));
    const QRect bar(2, s / 2, s - 2, s - 2);
    // Only full transparency counts as no colour; an alpha of 1 still takes the filled bar.
    if (m_color.alpha() != 0) {
        painter.setBrush(m_color);
        painter.drawRect(bar);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar);
        font.setPointSize(qMax(s / 4, 1));
        painter.setFont(font);
        painter.drawText(bar, Qt::AlignCenter, tr("none"));
    }
    painter.end();
    setIcon(QIcon(pixmap));
}

HighlighterPenAction::HighlighterPenAction(QObject *parent, int size)
    : Action(parent)
    , m_size(size)
{
    drawIcon();
    setText(UIUtil::colorToText(m_color));
    // The base signal carries the checked flag; the slot answers it with this class's own
    // triggered signal, which carries the colour.
    connect(this, &QAction::triggered, this, &HighlighterPenAction::handleTriggered);
}

void HighlighterPenAction::setColor(const QColor &color)
{
    m_color = color;
    drawIcon();
    // A title set earlier wins over the colour's name.
    if (m_title.isEmpty())
        setText(UIUtil::colorToText(m_color));
}

void HighlighterPenAction::setTitle(const QString &title)
{
    m_title = title;
    setText(title);
}

void HighlighterPenAction::handleTriggered()
{
    emit triggered(m_color);
}

void HighlighterPenAction::drawIcon()
{
    const QImage pen
        = IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("highlighterpenred")).toImage();
    if (pen.isNull()) {
        setIcon(QIcon());
        return;
    }
    // Pure red is the key colour to replace. Tinting comes before the smooth scaling, which blends
    // neighbouring pixels into other shades.
    const QImage tinted = UIUtil::replaceImageColor(pen, QColor(255, 0, 0), m_color);
    setIcon(QIcon(QPixmap::fromImage(
        tinted.scaled(qMax(m_size, 1), qMax(m_size, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}

} // namespace Velto::VeltoWidgets
