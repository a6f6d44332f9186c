#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

class QTextEdit;

namespace Velto::UIUtil {

// Shows the structure of every paragraph of a rich-text editor while the user writes: the first
// sentence, the middle sentences and the last sentence each get their own marking, in the style of
// Velto::Global::Enums::ParagraphStructureStyle. The marking is a display overlay only; the
// document's text and formats stay as they are.
class ParagraphStructureHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit ParagraphStructureHighlighter(QTextEdit *editor);

    int style() const { return m_style; }
    QColor elementColor(int element) const;

public slots:
    // Each setter re-highlights the whole document only when the value changes.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    void setStyle(int style);
    // Element 0 is the first sentence, 1 the middle ones, 2 the last; other numbers are ignored.
    void setElementColor(int element, const QColor &color);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat elementFormat(int element) const;

    bool m_enabled = true;
    int m_style = 0;
    QColor m_colors[3];
};

} // namespace Velto::UIUtil
