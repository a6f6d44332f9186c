// Word counts: the words of a text idea, the words of every subtree on every layer, and the spreading of
// the required shares of a central idea's main branches.

#include "document/core/uuidtable.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <string_view>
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

// computeSubtreeWordCount that keeps the count of every idea it passes, each once (an id met twice
// is a loop), children before their parent. The walk keeps its own stack: a tree may be as deep as
// it has ideas.
int collectSubtreeWordCounts(
    IdeaNode *start, int layer, UuidTable<bool> &visited, QVector<QPair<IdeaNode *, int>> &counts)
{
    struct Open
    {
        IdeaNode *idea;
        IdeaNodeNeighbourIterator children;
        int count;
    };
    std::vector<Open> open;
    const auto enter = [&](IdeaNode *idea) {
        if (!visited.insertNew(idea->id(), true))
            throwStructureCorrupt();
        open.push_back({ idea, idea->neighbourIterator(layer), idea->wordCount() });
    };
    enter(start);
    for (;;) {
        Open &top = open.back();
        if (!top.children.atEnd()) {
            IdeaNode *child = top.children.current();
            top.children.next();
            if (child)
                enter(child);
            continue;
        }
        const int count = top.count;
        counts.append({ top.idea, count });
        open.pop_back();
        if (open.empty())
            return count;
        open.back().count += count;
    }
}

// computeSubtreeWordCount with the ids seen so far in a set as well as in the caller's list.
int sumSubtreeWordCounts(const IdeaNode *start, int layer, QSet<QUuid> &seen, QList<QUuid> &visited)
{
    int count = 0;
    // Every idea adds its own words once, so the order of the walk does not matter.
    std::vector<const IdeaNode *> pending { start };
    while (!pending.empty()) {
        const IdeaNode *idea = pending.back();
        pending.pop_back();
        const QUuid id = idea->id();
        if (seen.contains(id))
            throwStructureCorrupt();
        seen.insert(id);
        visited.append(id);
        count += idea->wordCount();
        for (IdeaNodeNeighbourConstIterator it = idea->neighbourConstIterator(layer); !it.atEnd();
             it.next()) {
            if (const IdeaNode *child = it.current())
                pending.push_back(child);
        }
    }
    return count;
}

// What a tag does to the words around it.
enum class TagEffect
{
    Unknown,
    Joins, // inline: the words on both sides run together
    Separates, // a block or a break
    HidesContent, // head, style and title: everything up to the closing tag is left out
};

// The effect of the tag with the lower-case name; one sorted table, looked up without building a
// string per tag (a read counts the words of every text idea).
TagEffect tagEffect(std::string_view name)
{
    struct Entry
    {
        std::string_view name;
        TagEffect effect;
    };
    static constexpr Entry table[] = { { "a", TagEffect::Joins }, { "address", TagEffect::Separates },
        { "b", TagEffect::Joins }, { "big", TagEffect::Joins }, { "blockquote", TagEffect::Separates },
        { "body", TagEffect::Separates }, { "br", TagEffect::Separates }, { "center", TagEffect::Separates },
        { "cite", TagEffect::Joins }, { "code", TagEffect::Joins }, { "dd", TagEffect::Separates },
        { "dfn", TagEffect::Joins }, { "div", TagEffect::Separates }, { "dl", TagEffect::Separates },
        { "dt", TagEffect::Separates }, { "em", TagEffect::Joins }, { "font", TagEffect::Joins },
        { "h1", TagEffect::Separates }, { "h2", TagEffect::Separates }, { "h3", TagEffect::Separates },
        { "h4", TagEffect::Separates }, { "h5", TagEffect::Separates }, { "h6", TagEffect::Separates },
        { "head", TagEffect::HidesContent }, { "hr", TagEffect::Separates }, { "html", TagEffect::Separates },
        { "i", TagEffect::Joins }, { "img", TagEffect::Separates }, { "kbd", TagEffect::Joins },
        { "li", TagEffect::Separates }, { "meta", TagEffect::Joins }, { "nobr", TagEffect::Joins },
        { "ol", TagEffect::Separates }, { "p", TagEffect::Separates }, { "pre", TagEffect::Separates },
        { "qt", TagEffect::Separates }, { "s", TagEffect::Joins }, { "samp", TagEffect::Joins },
        { "small", TagEffect::Joins }, { "span", TagEffect::Joins }, { "strong", TagEffect::Joins },
        { "style", TagEffect::HidesContent }, { "sub", TagEffect::Joins }, { "sup", TagEffect::Joins },
        { "table", TagEffect::Separates }, { "tbody", TagEffect::Separates }, { "td", TagEffect::Separates },
        { "tfoot", TagEffect::Separates }, { "th", TagEffect::Separates }, { "thead", TagEffect::Separates },
        { "title", TagEffect::HidesContent }, { "tr", TagEffect::Separates }, { "tt", TagEffect::Joins },
        { "u", TagEffect::Joins }, { "ul", TagEffect::Separates }, { "var", TagEffect::Joins } };
    const auto found = std::lower_bound(std::begin(table), std::end(table), name,
        [](const Entry &entry, std::string_view key) { return entry.name < key; });
    return found != std::end(table) && found->name == name ? found->effect : TagEffect::Unknown;
}

// The text of rich text as far as words go, without building a QTextDocument (the costliest part of
// reading a large document): inline tags join what they split, every other known tag separates, the
// head and style sheets hold no words. False for anything whose reading is not plainly the same as
// QTextDocument's (comments, unknown tags or entities, CSS display changes); the caller asks the
// QTextDocument then, and `out` holds nothing of use.
bool wordCountsHtmlText(const QString &html, QString &out)
{
    const int size = html.size();
    const QChar *in = html.constData();
    // The text is never longer than its markup, so it is written straight into place.
    out.resize(size);
    QChar *const first = out.data();
    QChar *put = first;
    int i = 0;
    while (i < size) {
        const QChar c = in[i];
        if (c == QLatin1Char('&')) {
            const int end = html.indexOf(QLatin1Char(';'), i + 1);
            if (end < 0 || end - i > 10)
                return false;
            const QStringRef name = html.midRef(i + 1, end - i - 1);
            if (name == QLatin1String("amp"))
                *put++ = QLatin1Char('&');
            else if (name == QLatin1String("lt"))
                *put++ = QLatin1Char('<');
            else if (name == QLatin1String("gt"))
                *put++ = QLatin1Char('>');
            else if (name == QLatin1String("quot"))
                *put++ = QLatin1Char('"');
            else if (name == QLatin1String("apos"))
                *put++ = QLatin1Char('\'');
            else if (name == QLatin1String("nbsp"))
                *put++ = QChar(0xa0);
            else if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
                bool ok = false;
                const uint code = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')
                    ? name.mid(2).toUInt(&ok, 16)
                    : name.mid(1).toUInt(&ok, 10);
                if (!ok || code < 0x20 || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff)
                    return false;
                // Through the decoder, which has its own view of a byte order mark.
                const QString decoded = QString::fromUcs4(&code, 1);
                for (const QChar unit : decoded)
                    *put++ = unit;
            } else {
                return false;
            }
            i = end + 1;
            continue;
        }
        if (c != QLatin1Char('<')) {
            *put++ = c;
            ++i;
            continue;
        }
        if (i + 1 < size && in[i + 1] == QLatin1Char('!')
            && html.midRef(i, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) == 0) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            if (end < 0)
                return false;
            i = end + 1;
            continue;
        }
        int at = i + 1;
        const bool closing = at < size && in[at] == QLatin1Char('/');
        if (closing)
            ++at;
        const int nameStart = at;
        // ASCII letters and digits, lower-cased; no known name is longer than the buffer.
        char lower[12];
        int nameLength = 0;
        while (at < size && in[at].unicode() < 128 && in[at].isLetterOrNumber()) {
            if (nameLength < int(sizeof lower))
                lower[nameLength] = char(in[at].toLower().unicode());
            ++nameLength;
            ++at;
        }
        if (at == nameStart || !in[nameStart].isLetter() || at >= size)
            return false;
        const QChar after = in[at];
        if (after != QLatin1Char('>') && after != QLatin1Char('/') && !after.isSpace())
            return false;
        const TagEffect effect = nameLength <= int(sizeof lower)
            ? tagEffect(std::string_view(lower, size_t(nameLength)))
            : TagEffect::Unknown;
        if (effect == TagEffect::Unknown)
            return false;
        // The end of the tag, past quoted attribute values.
        QChar quote;
        while (at < size) {
            const QChar t = in[at];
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
        if (effect == TagEffect::HidesContent) {
            if (closing)
                continue;
            const QString name = QLatin1String("</") + QLatin1String(lower, nameLength);
            const int end = html.indexOf(name, i, Qt::CaseInsensitive);
            if (end < 0)
                return false;
            const int close = html.indexOf(QLatin1Char('>'), end);
            if (close < 0)
                return false;
            i = close + 1;
        } else if (effect == TagEffect::Separates) {
            *put++ = QLatin1Char(' ');
        }
    }
    out.truncate(int(put - first));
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
    // Up the parents, each once: a parent's count is its own words and its children's counts, so a
    // change costs the depth times the children met on the way, not the depth times the subtree.
    // Filled only when there is something to hold: a set made from no ids allocates all the same.
    QSet<QUuid> seen;
    if (!visited.isEmpty())
        seen = QSet<QUuid>(visited.cbegin(), visited.cend());
    IdeaNode *idea = this;
    while (idea) {
        const QUuid ownId = idea->id();
        if (seen.contains(ownId))
            return;
        visited.append(ownId);
        if (layer < 0 || layer >= idea->m_layers.size() || idea->m_layers[layer].subtreeWordCount == count)
            return;
        idea->m_layers[layer].subtreeWordCount = count;
        emit idea->subtreeWordCountChanged(ownId, layer, count);
        IdeaNode *parent = idea->parentIdea(layer);
        if (!parent)
            return;
        // Noted only on the way up: an idea without a parent, as each copy of a paste is when its title
        // is given, costs the set no entry.
        seen.insert(ownId);
        count = parent->wordCount();
        for (IdeaNodeNeighbourIterator it = parent->neighbourIterator(layer); !it.atEnd(); it.next()) {
            const IdeaNode *child = it.current();
            if (child && child != parent)
                count += child->subtreeWordCount(layer);
        }
        idea = parent;
    }
}

void IdeaNode::recalculateTreeWordCount(int layer)
{
    if (!isCentralIdea(layer)) {
        if (IdeaNode *central = centralIdeaFast(layer); central && central->isCentralIdea(layer))
            central->recalculateTreeWordCount(layer);
        return;
    }
    noteTreePass();
    for (IdeaNodeSubtreeIterator it(this, layer); !it.atEnd(); it.next())
        it.current()->recalcWordCount(false);
    // Every subtree's count in one walk; storing them all leaves no parent to recompute.
    QVector<QPair<IdeaNode *, int>> counts;
    try {
        UuidTable<bool> visited;
        collectSubtreeWordCounts(this, layer, visited, counts);
    } catch (const Util::Exception &) {
        qWarning("recalculateTreeWordCount aborted");
        return;
    }
    for (const QPair<IdeaNode *, int> &entry : qAsConst(counts)) {
        IdeaNode *idea = entry.first;
        if (layer < idea->m_layers.size() && idea->m_layers[layer].subtreeWordCount != entry.second) {
            idea->m_layers[layer].subtreeWordCount = entry.second;
            emit idea->subtreeWordCountChanged(idea->id(), layer, entry.second);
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
