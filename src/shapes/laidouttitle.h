#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QVector>

#include <memory>

class QPainter;

namespace Velto::ShapeLib {

// A title shaped and broken into lines once and then drawn as often as needed: shaping a text costs
// far more than drawing its glyphs. The lines are placed where QPainter::drawText(rect, flags, text)
// would place them, or where the shape's title area placed them.
class LaidOutTitle
{
public:
    // The lines drawText(rect, flags, text) draws in the font (the painter's, so resolved for its
    // device) and direction. What the wrapped, centred layout of titles does not cover (other flags
    // and alignments, decorated fonts, length variants) is left to drawText at each draw.
    LaidOutTitle(const QString &text, const QRectF &rect, int flags, const QFont &font,
        Qt::LayoutDirection direction);
    // The first lines of a layout whose lines are already positioned, drawn from the origin.
    LaidOutTitle(std::unique_ptr<QTextLayout> layout, int lines);
    ~LaidOutTitle();

    // In the painter's pen and font, as drawText does: nothing with no pen. On a device that keeps text
    // (a recorded picture, PDF, SVG) the lines are drawn as text, so that the file holds the title's
    // characters rather than the outlines of its glyphs.
    void draw(QPainter *painter) const;
    // Whether the glyphs are kept, rather than drawn by drawText each time.
    bool isLaidOut() const { return m_laidOut; }

private:
    static bool keepsText(const QPainter *painter);
    // Keeps the glyphs of the first lines, each drawn from its origin; the layout itself, many times
    // their size, is not kept.
    void takeGlyphs(const QTextLayout &layout, const QVector<QPointF> &origins);

    bool m_laidOut = false;
    QVector<QGlyphRun> m_runs;
    QVector<QPointF> m_runOrigins;
    // The characters of each line and where its baseline starts, for devices that keep text.
    QStringList m_lineTexts;
    QVector<QPointF> m_lineBaselines;
    // Drawn by drawText when not laid out here.
    QString m_text;
    QRectF m_rect;
    int m_flags = 0;
    // drawText draws nothing without a pen; the lines of a title area are drawn in any case.
    bool m_needsPen = false;
    // Set when the text overflows the rectangle, which then clips it.
    bool m_clipped = false;
    QRectF m_clip;
};

} // namespace Velto::ShapeLib
