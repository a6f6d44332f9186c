#include "richtext/namedanchors.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVector>

namespace Velto::UIUtil {

namespace {

// A private-use character no page starts a tooltip with.
constexpr QChar marker(0xE000);
// After the marker: the anchor is named by its place among the page's anchors, not by its text. A
// name in each marker would leave a format of its own per anchor in the document's format table for
// good (the toolkit never drops one), tens of megabytes on a page of many thousand headings. The
// places cycle through this many numbers, so neighbouring anchors never share a marker.
constexpr QChar placeMarker(0xE001);
constexpr int placeCycle = 256;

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

// A section starts with a named anchor round a heading, as pages of ideas write them.
const QRegularExpression &sectionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<a name=\"([^\"<>]+)\"><h[1-9][ >]"));
    return pattern;
}

struct Section
{
    int start = -1; // in the HTML
    QString name; // empty for the end of the body
};

// The section around an HTML position: the last section start at or before it, or the first at or
// after it. Past the last section there is none: the document's last block cannot be cut away
// without handing its format to the block before it.
Section sectionAtOrBefore(const QString &html, int position)
{
    Section found;
    for (auto it = sectionPattern().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > position)
            break;
        found = { match.capturedStart(), match.captured(1) };
    }
    return found;
}

Section sectionAtOrAfter(const QString &html, int position)
{
    const QRegularExpressionMatch match = sectionPattern().match(html, position);
    if (match.hasMatch())
        return { match.capturedStart(), match.captured(1) };
    return {};
}

// Where the anchor starts a block of the document outside lists and tables; -1 if it does not.
int blockOfAnchor(const QTextDocument &document, const QString &name)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor() || !format.anchorNames().contains(name))
                continue;
            if (it.fragment().position() != block.position() || block.textList()
                || QTextCursor(block).currentTable())
                return -1;
            return block.position();
        }
    }
    return -1;
}

} // namespace

QString markNamedAnchors(const QString &html, QStringList &names)
{
    names.clear();
    if (!html.contains(QLatin1String("name"), Qt::CaseInsensitive))
        return html;
    QString marked;
    marked.reserve(html.size());
    int done = 0;
    for (auto it = anchorPattern().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        marked += html.midRef(done, match.capturedStart() - done);
        const QString name = match.captured(1);
        marked += QStringLiteral("<a title=\"") + marker;
        // A name with character references is read by the toolkit, which decodes them.
        if (name.contains(QLatin1Char('&'))) {
            marked += name;
        } else {
            marked += placeMarker + QString::number(names.size() % placeCycle);
            names.append(name);
        }
        marked += QStringLiteral("\">");
        done = match.capturedEnd();
    }
    marked += html.midRef(done);
    return marked;
}

void unmarkNamedAnchors(QTextDocument *document, const QStringList &names)
{
    if (!document)
        return;
    // The marker reaches every run of text inside its anchor. Anchors come in page order; one whose
    // text the toolkit dropped is skipped, and a run after an anchor nested in another goes back to it.
    QVector<MarkedRun> runs;
    int current = -1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString tip = fragment.charFormat().toolTip();
            if (!tip.startsWith(marker))
                continue;
            if (tip.size() < 2 || tip.at(1) != placeMarker) {
                runs.append({ fragment.position(), fragment.length(), tip.mid(1) });
                continue;
            }
            const int place = tip.midRef(2).toInt();
            if (current < 0 || current % placeCycle != place) {
                const int forward
                    = current + 1 + ((place - current - 1) % placeCycle + placeCycle) % placeCycle;
                const int backward = forward - placeCycle;
                current = forward - current <= placeCycle / 2 || backward < 0 ? forward : backward;
            }
            runs.append({ fragment.position(), fragment.length(), names.value(current) });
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
    QStringList names;
    document->setHtml(markNamedAnchors(html, names));
    unmarkNamedAnchors(document, names);
}

void setHtmlWithNamedAnchors(QTextEdit *edit, const QString &html)
{
    if (!edit)
        return;
    QStringList names;
    edit->setHtml(markNamedAnchors(html, names));
    unmarkNamedAnchors(edit->document(), names);
}

bool replaceChangedSections(QTextDocument *document, const QString &oldHtml, const QString &newHtml)
{
    if (!document || oldHtml == newHtml)
        return document && oldHtml == newHtml;
    const int shortest = qMin(oldHtml.size(), newHtml.size());
    int prefix = 0;
    while (prefix < shortest && oldHtml.at(prefix) == newHtml.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < shortest - prefix
        && oldHtml.at(oldHtml.size() - 1 - suffix) == newHtml.at(newHtml.size() - 1 - suffix))
        ++suffix;

    // The changed sections, whole: both pages agree before the first and after the last.
    const Section first = sectionAtOrBefore(oldHtml, prefix);
    const Section after = sectionAtOrAfter(oldHtml, oldHtml.size() - suffix);
    if (first.start < 0 || after.start < 0 || after.start < first.start)
        return false;
    const int newAfter = after.start + newHtml.size() - oldHtml.size();
    // Replacing most of the page gains nothing over reading it again.
    if (newAfter - first.start > newHtml.size() / 2)
        return false;
    const int bodyStart = oldHtml.indexOf(QLatin1String("<body"));
    const int headEnd = bodyStart < 0 ? -1 : oldHtml.indexOf(QLatin1Char('>'), bodyStart);
    if (headEnd < 0 || headEnd >= first.start)
        return false;

    const int from = blockOfAnchor(*document, first.name);
    const int to = blockOfAnchor(*document, after.name);
    if (from < 0 || to <= from)
        return false;

    // The new sections read on their own, under the page's head.
    QTextDocument part;
    part.setDefaultFont(document->defaultFont());
    part.setDefaultStyleSheet(document->defaultStyleSheet());
    setHtmlWithNamedAnchors(&part,
        oldHtml.left(headEnd + 1) + newHtml.mid(first.start, newAfter - first.start)
            + QStringLiteral("</body></html>"));
    const QTextBlock partFirst = part.begin();
    if (partFirst.textList() || QTextCursor(partFirst).currentTable())
        return false;

    // A fresh block before the old sections takes the new ones, then the old ones go. Each block keeps
    // the format it was read with; cutting at block starts would hand one block's format to another.
    const bool modified = document->isModified();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.setBlockFormat(partFirst.blockFormat());
    cursor.setBlockCharFormat(partFirst.charFormat());
    QTextCursor whole(&part);
    whole.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(whole));
    const int insertedEnd = cursor.position();
    const int shift = insertedEnd + 1 - from;
    cursor.setPosition(insertedEnd);
    cursor.setPosition(qMin(to + shift, document->characterCount()) - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
    return true;
}

} // namespace Velto::UIUtil
