/*
 * Collects words and definitions from text, CSV and native document files and answers look-ups
 * with small HTML pages. loadFile() picks a reader by suffix, and every reader ends in addWord(),
 * which files the definition under a normalised key and keeps the spelling as given in a separate
 * list. Look-ups try the key first, then search the list of spellings by prefix, piece or
 * wildcard. The pages link words to each other, and the link target is the word itself, to be
 * looked up in turn.
 */
#include "language/dictionary/dictionarymodel.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/csvutils.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/native/xmldocimporter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextCodec>

#include <algorithm>
#include <memory>

namespace Velto::SpellMan {

namespace {

// Counted in parsed rows: the CSV file is read whole, and the rows past this number are dropped
// afterwards.
constexpr int csvLineLimit = 100000;

QString link(const QString &word)
{
    const QString escaped = word.toHtmlEscaped();
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a word containing "%2" would itself be taken for a place to fill.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped, escaped);
}

// The wildcard forms the look-up accepts: "*" any characters, "?" one, "[...]" a set. Unlike the
// toolkit's file-name wildcards, "*" also crosses "/".
QRegularExpression wildcardExpression(const QString &pattern)
{
    // Builds the expression character by character: "c?t[!s]" becomes "c.t[^s]". Characters
    // without a wildcard meaning are escaped, so a dot or a plus in a word stands for itself.
    QString expression;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            expression += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // The search for the closing bracket starts two places on, so a set holds at least one
            // character and may begin with "]": "[]a]" is the set of "]" and "a".
            const int close = pattern.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) {
                // Without a closing bracket the "[" is an ordinary character.
                expression += QLatin1String("\\[");
                continue;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            if (set.startsWith(QLatin1Char('!')))
                set.replace(0, 1, QLatin1Char('^'));
            // A backslash has no special meaning in the look-up's sets, so it is doubled to keep
            // the expression from reading it as an escape.
            set.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            expression += QLatin1Char('[') + set + QLatin1Char(']');
            i = close;
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    // Unanchored: the pattern may match anywhere in a word.
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

// The first column is the word and the second its definition; value(1) gives an empty definition
// for a row with a single column.
void addRows(DictionaryModel *model, const QList<QStringList> &rows)
{
    for (const QStringList &row : rows) {
        if (!row.isEmpty())
            model->addWord(row.at(0), row.value(1));
    }
}

} // namespace

DictionaryModel::DictionaryModel(QObject *parent)
    : QObject(parent)
{ }

DictionaryModel::~DictionaryModel() = default;

// Lower-cases the word, trims it and joins runs of blanks: " Ad  Hoc " is filed as "ad hoc".
// Look-ups must go through the same function to find it.
QString DictionaryModel::keyOf(const QString &word)
{
    return word.toLower().simplified();
}

void DictionaryModel::clear()
{
    m_definitions.clear();
    m_words.clear();
    m_given.clear();
}

void DictionaryModel::addWord(const QString &word, const QString &definition)
{
    // A word already filed under its own spelling, or given before, changes nothing.
    if (word.isEmpty() || m_definitions.contains(word) || m_given.contains(word))
        return;
    // Given "cat" and then "Cat", the second replaces the definition under the key "cat", while
    // m_words lists both spellings. m_words can therefore be longer than wordCount().
    m_definitions.insert(keyOf(word), definition);
    m_words.append(word);
    m_given.insert(word);
}

void DictionaryModel::loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() > LargestFile)
        return;
    const QString suffix = info.suffix();
    if (suffix == QLatin1String("txt")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // Decoded at once, as a text stream would (a byte-order mark, else the locale's encoding),
        // and cut into lines and fields in place: a copy per line and per field is most of the time
        // of a dictionary of a hundred thousand lines.
        const QByteArray bytes = file.readAll();
        const QString text
            = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForLocale())->toUnicode(bytes);
        int lines = 0;
        // Blank lines count towards the limit too, as the counter advances once for every line
        // passed.
        for (int start = 0; start < text.size() && lines < TextLineLimit; ++lines) {
            int end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = text.size();
            int stop = end;
            // Files with CR LF line ends would otherwise carry the CR into the definition.
            if (stop > start && text.at(stop - 1) == QLatin1Char('\r'))
                --stop;
            // The first two fields that are not empty: the word and its definition.
            QStringRef fields[2];
            int found = 0;
            for (int at = start; at < stop && found < 2;) {
                int tab = text.indexOf(QLatin1Char('\t'), at);
                // A tab beyond the end of this line belongs to a later one, so the field is cut at
                // the line's end instead.
                if (tab < 0 || tab > stop)
                    tab = stop;
                // Empty fields are passed over: a line of tab, "cat", tab, tab, "animal" gives the
                // word "cat" and the definition "animal".
                if (tab > at)
                    fields[found++] = text.midRef(at, tab - at);
                at = tab + 1;
            }
            if (found > 0)
                addWord(fields[0].toString(), fields[1].toString());
            start = end + 1;
        }
    } else if (suffix == QLatin1String("csv")) {
        QList<QStringList> rows = Util::readCsvFile(path);
        if (rows.size() > csvLineLimit)
            rows.erase(rows.begin() + csvLineLimit, rows.end());
        addRows(this, rows);
    } else if (Persistence::nativeExtensions().contains(suffix)) {
        // A temporary document that lives just long enough for its ideas to be read. Words are
        // added after the import has finished, so a file that fails to import adds none.
        const auto document = std::make_unique<Document::DocumentObj>();
        try {
            Persistence::XMLDocImporter importer;
            importer.import(path, document.get(), false);
        } catch (const Util::Exception &) {
            return;
        }
        Document::LayeredNode *top = document->documentNode();
        if (!top)
            return;
        // With no central idea on the layer this is null, and the comparison below leaves nothing
        // out.
        const Document::IdeaNode *central = Document::IdeaNode::centralIdeasOnLayer(top, 0).value(0);
        for (Document::Node *child : top->childNodes()) {
            auto *idea = qobject_cast<Document::IdeaNode *>(child);
            if (idea && idea != central && idea->subtype() == Document::IdeaNode::TextIdea)
                addWord(idea->title(), idea->plainText());
        }
    }
}

QStringList DictionaryModel::wildcardMatches(const QString &pattern) const
{
    // Leading and trailing stars add nothing to a search anywhere in the word.
    int first = 0;
    int last = pattern.size();
    while (first < last && pattern.at(first) == QLatin1Char('*'))
        ++first;
    while (last > first && pattern.at(last - 1) == QLatin1Char('*'))
        --last;
    const QString core = pattern.mid(first, last - first);
    // A pattern made of stars alone, such as "**", has no core left and matches every word.
    if (core.isEmpty())
        return m_words;
    QStringList matches;
    if (!core.contains(QLatin1Char('?')) && !core.contains(QLatin1Char('['))) {
        // Plain pieces between stars: found in order, each after the one before, without an
        // expression per word.
        const QStringList pieces = core.split(QLatin1Char('*'), Qt::SkipEmptyParts);
        for (const QString &word : m_words) {
            // For "c*t" the word "cart" matches: "c" is found at 0, so the search for "t" starts
            // at 1 and finds it at 3. "tc" fails, because nothing follows its "c".
            int from = 0;
            for (const QString &piece : pieces) {
                const int at = word.indexOf(piece, from);
                from = at < 0 ? -1 : at + piece.size();
                if (from < 0)
                    break;
            }
            if (from >= 0)
                matches.append(word);
        }
        return matches;
    }
    const QRegularExpression expression = wildcardExpression(core);
    // Compiled once up front, because the same expression is run against the whole word list.
    expression.optimize();
    for (const QString &word : m_words) {
        if (expression.match(word).hasMatch())
            matches.append(word);
    }
    return matches;
}

bool DictionaryModel::contains(const QString &word) const
{
    const QString key = keyOf(word);
    // Agrees with lookUp(), which answers an empty word with the list of all words.
    if (key.isEmpty())
        return !m_definitions.isEmpty();
    if (m_definitions.contains(key))
        return true;
    return !wildcardMatches(key).isEmpty();
}

QString DictionaryModel::lookUp(const QString &word) const
{
    const QString key = keyOf(word);
    if (m_definitions.contains(key))
        return definitionPage(key);
    // This list keeps the order in which the words were added, while the matches below are sorted.
    if (key.isEmpty())
        return wordListPage(m_words);
    // Only a star skips the prefix search. Patterns with "?" or "[" reach wildcardMatches()
    // through the fallback, when no word begins with them literally.
    const bool pattern = key.contains(QLatin1Char('*'));
    QStringList matches;
    if (pattern) {
        matches = wildcardMatches(key);
    } else {
        for (const QString &candidate : m_words) {
            if (candidate.startsWith(key, Qt::CaseInsensitive))
                matches.append(candidate);
        }
        // Words that begin with the key win over words that merely contain it: "car" lists "card"
        // but not "scar", which appears only if no word starts with "car".
        if (matches.isEmpty())
            matches = wildcardMatches(key);
    }
    if (matches.isEmpty())
        return QString();
    std::sort(matches.begin(), matches.end());
    return wordListPage(matches);
}

QString DictionaryModel::definitionPage(const QString &key) const
{
    // One pass over the word boundaries: whole dictionary words become links, everything else is
    // escaped, so a definition holding markup shows as text and no link lands inside another word.
    const QString definition = m_definitions.value(key);
    QString body;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, definition);
    int start = 0;
    // The boundaries also enclose blanks and punctuation, so the pieces joined together give the
    // whole definition. An empty definition yields no piece and leaves an empty page.
    for (int end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const QString piece = definition.mid(start, end - start);
        const QString pieceKey = piece.toLower();
        // The page does not link to itself, and "a" and "or" stay plain even when they are
        // dictionary words. A piece is one word, so a key with a blank in it is never linked.
        const bool linked = pieceKey != key && pieceKey != QLatin1String("a")
            && pieceKey != QLatin1String("or") && m_definitions.contains(pieceKey);
        body += linked ? link(piece) : piece.toHtmlEscaped();
        start = end;
    }
    return QLatin1String("<html><body>") + body + QLatin1String("</body></html>");
}

QString DictionaryModel::wordListPage(const QStringList &words)
{
    QString page = QStringLiteral("<html><body>");
    for (const QString &word : words)
        page += link(word) + QLatin1String("<br>");
    return page + QLatin1String("</body></html>");
}

} // namespace Velto::SpellMan
