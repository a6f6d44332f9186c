/*
 * Marks each paragraph by sentence position. Qt calls `highlightBlock` for one text block at a
 * time; it finds the sentence boundaries and lays down the formats that `elementFormat` builds
 * from the current style and colours. The setters change that state and then rehighlight, since
 * blocks already shown keep their old marking until they are run again.
 */
#include "widgets/text/paragraphstructurehighlighter.h"

#include "foundation/kernel/enums.h"
#include "foundation/text/colornames.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextEdit>
#include <algorithm>

namespace Velto::UIUtil {

using Enums = Velto::Global::Enums;

ParagraphStructureHighlighter::ParagraphStructureHighlighter(QTextEdit *editor)
    : QSyntaxHighlighter(editor->document())
{
    m_colors[0] = textToColor(QStringLiteral("#f3c2c2"));
    m_colors[1] = textToColor(QStringLiteral("#f1e96d"));
    m_colors[2] = textToColor(QStringLiteral("#bdefac"));
}

QColor ParagraphStructureHighlighter::elementColor(int element) const
{
    return element >= 0 && element < 3 ? m_colors[element] : QColor();
}

void ParagraphStructureHighlighter::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    rehighlight();
}

void ParagraphStructureHighlighter::setStyle(int style)
{
    if (style == m_style)
        return;
    m_style = style;
    rehighlight();
}

void ParagraphStructureHighlighter::setElementColor(int element, const QColor &color)
{
    if (element < 0 || element > 2 || m_colors[element] == color)
        return;
    m_colors[element] = color;
    rehighlight();
}

QTextCharFormat ParagraphStructureHighlighter::elementFormat(int element) const
{
    QTextCharFormat format;
    // No range check here: `highlightBlock` passes 0, 1 or 2.
    const QColor &color = m_colors[element];
    switch (m_style) {
    case Enums::ParagraphBackgroundColor:
        format.setBackground(color);
        break;
    case Enums::ParagraphTextColor:
        format.setForeground(color);
        break;
    case Enums::ParagraphUnderlineColor:
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        format.setUnderlineColor(color);
        break;
    case Enums::ParagraphUnderlineWaveColor:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(color);
        break;
    // This style tells the elements apart by line pattern and leaves the three colours unused.
    case Enums::ParagraphUnderlineDashDot: {
        static const QTextCharFormat::UnderlineStyle patterns[3]
            = { QTextCharFormat::DashUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashDotLine };
        format.setUnderlineStyle(patterns[element]);
        break;
    }
    default:
        break;
    }
    return format;
}

void ParagraphStructureHighlighter::highlightBlock(const QString &text)
{
    // Returning without a format clears the marking, as Qt starts each pass over a block with
    // empty formats.
    if (!m_enabled || text.isEmpty())
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.toStart();
    int firstEnd = finder.toNextBoundary();
    if (firstEnd <= 0)
        firstEnd = text.size();
    finder.toEnd();
    const int lastStart = std::max(0, finder.toPreviousBoundary());

    // "One. Two. Three." has boundaries at 0, 5, 10 and 16: first 0 to 5, middle 5 to 10, last 10
    // to 16. In "One. Two." `firstEnd` and `lastStart` are both 5, so there is no middle. A lone
    // sentence has `lastStart` 0 and gets the first element's format only.
    setFormat(0, firstEnd, elementFormat(0));
    if (firstEnd < lastStart)
        setFormat(firstEnd, lastStart - firstEnd, elementFormat(1));
    if (lastStart > 0)
        setFormat(lastStart, text.size() - lastStart, elementFormat(2));
}

} // namespace Velto::UIUtil
