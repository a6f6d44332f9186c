#include "richtext/namedanchors.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVector>

namespace Velto::UIUtil {

namespace {

// A private-use character no page starts a tooltip with.
constexpr QChar marker(0xE000);

// "<a name=…>" with nothing else in the tag and text inside; an empty "<a name=…></a>" (as the
// toolkit writes its own anchors) names the text after it, which a marker would not reach, so it is
// left as it is.
const QRegularExpression &anchorPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("<a\\s+name\\s*=\\s*\"([^\"<>]*)\"\\s*>(?!\\s*</a>)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

struct MarkedRun
{
    int position;
    int length;
    QString name;
};

} // namespace

QString markNamedAnchors(const QString &html)
{
    if (!html.contains(QLatin1String("name"), Qt::CaseInsensitive))
        return html;
    QString marked = html;
    marked.replace(anchorPattern(), QStringLiteral("<a title=\"") + marker + QStringLiteral("\\1\">"));
    return marked;
}

void unmarkNamedAnchors(QTextDocument *document)
{
    if (!document)
        return;
    // The marker reaches every run of text inside its anchor.
    QVector<MarkedRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString tip = fragment.charFormat().toolTip();
            if (tip.startsWith(marker))
                runs.append({ fragment.position(), fragment.length(), tip.mid(1) });
        }
    }
    if (runs.isEmpty())
        return;
    const bool modified = document->isModified();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QString previous;
    for (const MarkedRun &run : qAsConst(runs)) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        format.clearProperty(QTextFormat::TextToolTip);
        cursor.setCharFormat(format);
        if (run.name == previous)
            continue;
        previous = run.name;
        // As the toolkit reads an anchor: its first character carries the name, and a single name,
        // not a list, is hashed by its text.
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + 1, QTextCursor::KeepAnchor);
        format.setAnchor(true);
        format.setProperty(QTextFormat::AnchorName, run.name);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
}

void setHtmlWithNamedAnchors(QTextDocument *document, const QString &html)
{
    if (!document)
        return;
    document->setHtml(markNamedAnchors(html));
    unmarkNamedAnchors(document);
}

void setHtmlWithNamedAnchors(QTextEdit *edit, const QString &html)
{
    if (!edit)
        return;
    edit->setHtml(markNamedAnchors(html));
    unmarkNamedAnchors(edit->document());
}

} // namespace Velto::UIUtil
