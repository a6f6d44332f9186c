/*
 * Lays out a title once and keeps its glyphs, so that repeated drawing need not break lines or
 * shape text again. One constructor does the layout itself for the common case of wrapped, centred
 * text and leaves other cases to drawText at drawing time; the other takes a layout made by the
 * caller. Both pass through the same step, which stores glyph runs for painting and line texts for
 * devices that keep text as text. Drawing then chooses among these forms.
 */
#include "shapes/laidouttitle.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Velto::ShapeLib {

namespace {

// The text as drawText lays it out: carriage returns and tabs become spaces, new lines line breaks.
// False for a text with length variants, which drawText chooses among by the room they take.
bool formattedText(QString *text)
{
    for (QChar &c : *text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QChar(ushort(0x9c)))
            return false;
    }
    return true;
}

} // namespace

LaidOutTitle::LaidOutTitle(
    const QString &text, const QRectF &rect, int flags, const QFont &font, Qt::LayoutDirection direction)
    : m_text(text)
    , m_rect(rect)
    , m_flags(flags)
    , m_needsPen(true)
{
    const int known = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextWordWrap | Qt::TextDontClip;
    QString shown = text;
    // Returning here leaves the title not laid out, with text, rectangle and flags kept, and
    // draw() hands these to drawText.
    if ((flags & ~known) || !(flags & Qt::TextWordWrap)
        || (flags & Qt::AlignHorizontal_Mask) != Qt::AlignHCenter || font.underline()
        || font.overline() || font.strikeOut() || text.isEmpty() || !formattedText(&shown))
        return;

    auto layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setTextDirection(direction);
    // Lines are centred further down by an offset for each, so the layout itself must not shift
    // them.
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    // The shaped glyphs stay with the layout, so that drawing does not shape the text again.
    layout->setCacheEnabled(true);

    // Lines on whole pixels one under the other, up to the first that reaches the bottom unless the
    // text may overflow.
    const bool dontClip = flags & Qt::TextDontClip;
    const double leading = QFontMetricsF(font).leading();
    double height = -leading;
    double width = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0.0, rect.width()));
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        // The test comes after the line is placed, so the line that crosses the bottom is kept and
        // partly clipped, and even a very low rectangle gets one line.
        if (!dontClip && height >= rect.height())
            break;
    }
    layout->endLayout();

    double yOffset = 0;
    // A text higher than the rectangle gives a negative offset: 29.5 in a height of 20 starts 9.5
    // above the top here, or 4.75 above when centred.
    if (flags & Qt::AlignBottom)
        yOffset = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        yOffset = (rect.height() - height) / 2;
    const double xOffset = (rect.width() - width) / 2;
    const QRectF bounds(rect.x() + xOffset, rect.y() + yOffset, width, height);
    m_clipped = !dontClip && !rect.contains(bounds);
    m_clip = rect;
    QVector<QPointF> origins;
    for (int i = 0; i < layout->lineCount(); ++i) {
        // Each line is centred by its own advance: 60 in a width of 100 starts at 20. Its height
        // within the text is already in the line's position, so the lines share one y offset.
        const double x = (rect.width() - layout->lineAt(i).horizontalAdvance()) / 2;
        origins.append(QPointF(rect.x() + x, rect.y() + yOffset));
    }
    takeGlyphs(*layout, origins);
    m_text.clear();
}

LaidOutTitle::LaidOutTitle(std::unique_ptr<QTextLayout> layout, int lines)
{
    m_laidOut = true;
    if (layout) {
        QVector<QPointF> origins;
        // Zero origins keep the lines where the caller's layout put them. The clamp turns a
        // negative count into none and too high a count into all lines.
        origins.fill(QPointF(0, 0), std::clamp(lines, 0, layout->lineCount()));
        takeGlyphs(*layout, origins);
    }
}

LaidOutTitle::~LaidOutTitle() = default;

void LaidOutTitle::takeGlyphs(const QTextLayout &layout, const QVector<QPointF> &origins)
{
    m_laidOut = true;
    for (int i = 0; i < origins.size(); ++i) {
        // A line draws its glyphs from its origin in 1/64 pixel steps, rounded towards zero.
        const QPointF o = origins.at(i);
        // For example, 10.51 is 672.64 steps, cut to 672, which is 10.5.
        const QPointF origin(std::trunc(o.x() * 64) / 64, std::trunc(o.y() * 64) / 64);
        const QTextLine line = layout.lineAt(i);
        const QList<QGlyphRun> runs = line.glyphRuns();
        for (const QGlyphRun &run : runs) {
            // Runs and origins are parallel lists, and a line with several runs repeats its origin
            // for each.
            m_runs.append(run);
            m_runOrigins.append(origin);
        }
        QString text = layout.text().mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
            text.chop(1);
        m_lineTexts.append(text);
        // drawText at a point expects the left end of the baseline, whereas glyph runs carry their
        // place in the layout and need only the origin.
        m_lineBaselines.append(origin + QPointF(line.naturalTextRect().x(), line.y() + line.ascent()));
    }
    m_runs.squeeze();
    m_runOrigins.squeeze();
}

bool LaidOutTitle::keepsText(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    // A painter that is not active has no engine.
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Picture:
    case QPaintEngine::SVG:
    case QPaintEngine::Pdf:
    case QPaintEngine::PostScript:
        return true;
    default:
        return false;
    }
}

void LaidOutTitle::draw(QPainter *painter) const
{
    if (!painter)
        return;
    if (!m_laidOut) {
        painter->drawText(m_rect, m_flags, m_text);
        return;
    }
    // drawText paints nothing without a pen, and a title laid out in its place must match that.
    if (m_runs.isEmpty() || (m_needsPen && painter->pen().style() == Qt::NoPen))
        return;
    if (m_clipped) {
        painter->save();
        // Intersecting keeps any clip the painter already has, and the restore below brings it
        // back.
        painter->setClipRect(m_clip, Qt::IntersectClip);
    }
    if (keepsText(painter)) {
        for (int i = 0; i < m_lineTexts.size(); ++i)
            painter->drawText(m_lineBaselines.at(i), m_lineTexts.at(i));
    } else {
        for (int i = 0; i < m_runs.size(); ++i)
            painter->drawGlyphRun(m_runOrigins.at(i), m_runs.at(i));
    }
    if (m_clipped)
        painter->restore();
}

} // namespace Velto::ShapeLib
