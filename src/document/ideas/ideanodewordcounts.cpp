// Word counts: the words of a text idea, the words of every subtree on every layer, and the spreading of
// the required shares of a central idea's main branches.

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <vector>

namespace Velto::Document {

namespace {

// Unicode properties, so that words with letters outside ASCII ("Müller") count once.
const QRegularExpression &wordEnd()
{
    static const QRegularExpression expression(
        QStringLiteral("\\w\\b"), QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

// Which characters of the Basic Multilingual Plane the expression's "\w" takes for word characters,
// asked of the expression itself once (all of them in one string, read as runs of word characters),
// so that counting a text needs no match per word and says exactly what the expression says.
class WordCharacters
{
public:
    WordCharacters()
        : m_bits(0x10000 / 64, 0)
    {
        // The surrogates stand for no character alone; a blank holds their places.
        QString all(0x10000, Qt::Uninitialized);
        for (int code = 0; code < 0x10000; ++code) {
            const auto unit = ushort(code);
            all[code] = QChar::isSurrogate(unit) ? QChar(QLatin1Char(' ')) : QChar(unit);
        }
        static const QRegularExpression runs(
            QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
        for (QRegularExpressionMatchIterator it = runs.globalMatch(all); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int end = match.capturedEnd();
            for (int code = match.capturedStart(); code < end; ++code)
                m_bits[size_t(code) / 64] |= quint64(1) << (code % 64);
        }
    }

    bool contains(ushort unit) const { return (m_bits[unit / 64] >> (unit % 64)) & 1; }

private:
    std::vector<quint64> m_bits;
};

const WordCharacters &wordCharacters()
{
    static const WordCharacters table;
    return table;
}

[[noreturn]] void throwStructureCorrupt()
{
    throw Util::Exception(QCoreApplication::translate(
        "Velto::Document::IdeaNode", "Document structure corrupt, cannot continue."));
}

// computeSubtreeWordCount that keeps the count of every idea it passes.
int collectSubtreeWordCounts(IdeaNode *idea, int layer, QSet<QUuid> &visited, QHash<IdeaNode *, int> &counts)
{
    if (visited.contains(idea->id()))
        throwStructureCorrupt();
    visited.insert(idea->id());
    int count = idea->wordCount();
    for (IdeaNodeNeighbourIterator it = idea->neighbourIterator(layer); !it.atEnd(); it.next()) {
        if (IdeaNode *child = it.current())
            count += collectSubtreeWordCounts(child, layer, visited, counts);
    }
    counts.insert(idea, count);
    return count;
}

// computeSubtreeWordCount with the ids seen so far in a set as well as in the caller's list.
int sumSubtreeWordCounts(const IdeaNode *idea, int layer, QSet<QUuid> &seen, QList<QUuid> &visited)
{
    const QUuid id = idea->id();
    if (seen.contains(id))
        throwStructureCorrupt();
    seen.insert(id);
    visited.append(id);
    int count = idea->wordCount();
    for (IdeaNodeNeighbourConstIterator it = idea->neighbourConstIterator(layer); !it.atEnd(); it.next()) {
        if (const IdeaNode *child = it.current())
            count += sumSubtreeWordCounts(child, layer, seen, visited);
    }
    return count;
}

// The text of rich text as far as words go, without building a QTextDocument (the costliest part of
// reading a large document): inline tags join what they split, every other known tag separates, the
// head and style sheets hold no words. False for anything whose reading is not plainly the same as
// QTextDocument's (comments, unknown tags or entities, CSS display changes); the caller asks the
// QTextDocument then.
bool wordCountsHtmlText(const QString &html, QString &out)
{
    static const QSet<QString> joining { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("i"),
        QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("em"), QStringLiteral("strong"),
        QStringLiteral("span"), QStringLiteral("font"), QStringLiteral("sub"), QStringLiteral("sup"),
        QStringLiteral("small"), QStringLiteral("big"), QStringLiteral("code"), QStringLiteral("tt"),
        QStringLiteral("kbd"), QStringLiteral("samp"), QStringLiteral("var"), QStringLiteral("cite"),
        QStringLiteral("dfn"), QStringLiteral("nobr"), QStringLiteral("meta") };
    static const QSet<QString> separating { QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("br"),
        QStringLiteral("li"), QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("h1"),
        QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
        QStringLiteral("h6"), QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("td"),
        QStringLiteral("th"), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot"),
        QStringLiteral("blockquote"), QStringLiteral("center"), QStringLiteral("pre"), QStringLiteral("hr"),
        QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("dd"), QStringLiteral("address"),
        QStringLiteral("body"), QStringLiteral("html"), QStringLiteral("img"), QStringLiteral("qt") };
    const int size = html.size();
    out.clear();
    out.reserve(size);
    int i = 0;
    while (i < size) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('&')) {
            const int end = html.indexOf(QLatin1Char(';'), i + 1);
            if (end < 0 || end - i > 10)
                return false;
            const QStringRef name = html.midRef(i + 1, end - i - 1);
            if (name == QLatin1String("amp"))
                out += QLatin1Char('&');
            else if (name == QLatin1String("lt"))
                out += QLatin1Char('<');
            else if (name == QLatin1String("gt"))
                out += QLatin1Char('>');
            else if (name == QLatin1String("quot"))
                out += QLatin1Char('"');
            else if (name == QLatin1String("apos"))
                out += QLatin1Char('\'');
            else if (name == QLatin1String("nbsp"))
                out += QChar(0xa0);
            else if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
                bool ok = false;
                const uint code = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')
                    ? name.mid(2).toUInt(&ok, 16)
                    : name.mid(1).toUInt(&ok, 10);
                if (!ok || code < 0x20 || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff)
                    return false;
                out += QString::fromUcs4(&code, 1);
            } else {
                return false;
            }
            i = end + 1;
            continue;
        }
        if (c != QLatin1Char('<')) {
            out += c;
            ++i;
            continue;
        }
        if (html.midRef(i, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) == 0) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            if (end < 0)
                return false;
            i = end + 1;
            continue;
        }
        int at = i + 1;
        const bool closing = at < size && html.at(at) == QLatin1Char('/');
        if (closing)
            ++at;
        const int nameStart = at;
        while (at < size && html.at(at).unicode() < 128 && html.at(at).isLetterOrNumber())
            ++at;
        if (at == nameStart || !html.at(nameStart).isLetter() || at >= size)
            return false;
        const QChar after = html.at(at);
        if (after != QLatin1Char('>') && after != QLatin1Char('/') && !after.isSpace())
            return false;
        const QString name = html.mid(nameStart, at - nameStart).toLower();
        // The end of the tag, past quoted attribute values.
        QChar quote;
        while (at < size) {
            const QChar t = html.at(at);
            if (!quote.isNull()) {
                if (t == quote)
                    quote = QChar();
            } else if (t == QLatin1Char('"') || t == QLatin1Char('\'')) {
                quote = t;
            } else if (t == QLatin1Char('>')) {
                break;
            }
            ++at;
        }
        if (at >= size)
            return false;
        if (html.midRef(i, at - i).contains(QLatin1String("display"), Qt::CaseInsensitive))
            return false;
        i = at + 1;
        if (name == QLatin1String("head") || name == QLatin1String("style")
            || name == QLatin1String("title")) {
            if (closing)
                continue;
            const int end = html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            if (end < 0)
                return false;
            const int close = html.indexOf(QLatin1Char('>'), end);
            if (close < 0)
                return false;
            i = close + 1;
        } else if (separating.contains(name)) {
            out += QLatin1Char(' ');
        } else if (!joining.contains(name)) {
            return false;
        }
    }
    return true;
}

} // namespace

int IdeaNode::countWords(const QString &plainText)
{
    if (plainText.isEmpty())
        return 0;
    // A word ends where a word character is followed by another character or by the end.
    const WordCharacters &words = wordCharacters();
    const ushort *units = plainText.utf16();
    const int size = plainText.size();
    int count = 0;
    bool inWord = false;
    for (int i = 0; i < size; ++i) {
        const ushort unit = units[i];
        // Characters beyond the plane (and broken pairs) are left to the expression.
        if (QChar::isSurrogate(unit)) {
            count = 0;
            QRegularExpressionMatchIterator it = wordEnd().globalMatch(plainText);
            while (it.hasNext()) {
                it.next();
                ++count;
            }
            return count;
        }
        const bool isWord = words.contains(unit);
        if (inWord && !isWord)
            ++count;
        inWord = isWord;
    }
    return inWord ? count + 1 : count;
}

void IdeaNode::recalcWordCount(bool propagate)
{
    const int old = m_wordCount;
    int count = 0;
    if (subtype() == TextIdea) {
        const QString html = text();
        // The title counted is the idea's own, else the first sentence of the text.
        const QString ownTitle = m_hasSeparateTitle ? Node::title() : QString();
        WordCountInput &input = m_wordCountInput;
        if (input.counted && input.separateTitle == m_hasSeparateTitle && input.html == html
            && input.title == ownTitle) {
            // The count of these words is the one stored.
            return;
        }
        if (!html.isEmpty()) {
            QString plain;
            if (!wordCountsHtmlText(html, plain)) {
                QTextDocument document;
                document.setHtml(html);
                plain = document.toPlainText();
            }
            count = countWords(plain);
        }
        count += countWords(title());
        input = { html, ownTitle, m_hasSeparateTitle, true };
    } else {
        m_wordCountInput = WordCountInput();
    }
    if (count == old)
        return;
    m_wordCount = count;
    emit wordCountChanged(id(), count);
    if (!propagate)
        return;
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        QList<QUuid> visited;
        setSubtreeWordCount(layer, subtreeWordCount(layer) + count - old, visited);
    }
}

int IdeaNode::computeSubtreeWordCount(int layer, QList<QUuid> &visited) const
{
    // A set beside the caller's list: looking each idea up in the list made the walk quadratic.
    QSet<QUuid> seen(visited.cbegin(), visited.cend());
    return sumSubtreeWordCounts(this, layer, seen, visited);
}

void IdeaNode::setSubtreeWordCount(int layer, int count, QList<QUuid> &visited)
{
    if (visited.contains(id()))
        return;
    visited.append(id());
    if (layer < 0 || layer >= m_layers.size() || m_layers[layer].subtreeWordCount == count)
        return;
    m_layers[layer].subtreeWordCount = count;
    emit subtreeWordCountChanged(id(), layer, count);
    if (IdeaNode *parent = parentIdea(layer)) {
        QList<QUuid> fresh;
        parent->setSubtreeWordCount(layer, parent->computeSubtreeWordCount(layer, fresh), visited);
    }
}

void IdeaNode::recalculateTreeWordCount(int layer)
{
    if (!isCentralIdea(layer)) {
        if (IdeaNode *central = centralIdeaFast(layer); central && central->isCentralIdea(layer))
            central->recalculateTreeWordCount(layer);
        return;
    }
    for (IdeaNodeSubtreeIterator it(this, layer); !it.atEnd(); it.next())
        it.current()->recalcWordCount(false);
    // Every subtree's count in one walk; storing them all leaves no parent to recompute.
    QHash<IdeaNode *, int> counts;
    try {
        QSet<QUuid> visited;
        collectSubtreeWordCounts(this, layer, visited, counts);
    } catch (const Util::Exception &) {
        qWarning("recalculateTreeWordCount aborted");
        return;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        IdeaNode *idea = it.key();
        if (layer < idea->m_layers.size() && idea->m_layers[layer].subtreeWordCount != it.value()) {
            idea->m_layers[layer].subtreeWordCount = it.value();
            emit idea->subtreeWordCountChanged(idea->id(), layer, it.value());
        }
    }
}

void IdeaNode::normalizeRequiredWordCounts(int layer)
{
    if (!isCentralIdea(layer))
        return;
    QList<IdeaNode *> branches;
    int sum = 0;
    for (IdeaNodeNeighbourIterator it = neighbourIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode *branch = it.current();
        if (!branch || branches.contains(branch) || layer >= branch->noOfLayers()
            || branch->isCentralIdea(layer) || branch->level(layer) != 2)
            continue;
        branches.append(branch);
        sum += branch->requiredWordCount(layer);
    }
    if (branches.isEmpty() || sum == 100)
        return;
    // Shares adding up to 0 have no proportions to keep: every branch gets the same.
    const bool equal = sum == 0;
    if (equal)
        sum = branches.size();

    const VeltoUtil::OperationHandle handle = operationHandle(tr("adjust required number of words"));
    int total = 0;
    IdeaNode *largest = nullptr;
    int largestShare = 0;
    for (IdeaNode *branch : qAsConst(branches)) {
        const int old = equal ? 1 : branch->requiredWordCount(layer);
        const int share = int(double(old) / double(sum) * 100.0 + 0.5);
        branch->setRequiredWordCount(layer, share);
        total += share;
        if (!largest || share > largestShare) {
            largest = branch;
            largestShare = share;
        }
    }
    if (total != 100 && largest)
        largest->setRequiredWordCount(layer, largestShare + 100 - total);
}

} // namespace Velto::Document
