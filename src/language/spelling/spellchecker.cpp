/*
 * Wraps one Hunspell object and translates between Qt strings and the encoding its dictionary
 * uses. Changing the path or replacing a list goes through restart(), which reads the files again
 * and replays the word lists, while adding or ignoring a single word enters it directly. changed()
 * is emitted after the new state is in place, so receivers can ask again at once. m_codec is valid
 * whenever m_hunspell is set, and encode() relies on that.
 */
#include "language/spelling/spellchecker.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <hunspell.hxx>

namespace Velto::SpellCheckerLib {

namespace {
// Hunspell's info flag for a word accepted as a compound.
constexpr int HunspellCompoundInfo = 1;

bool usableDictionaryFile(const QString &path)
{
    const QFileInfo info(path);
    // The limit applies to each file and is inclusive: 67108864 bytes pass, one more is refused.
    return info.isFile() && info.isReadable() && info.size() <= SpellChecker::LargestDictionaryFile;
}
} // namespace

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() = default;

void SpellChecker::cleanUp()
{
    m_hunspell.reset();
}

void SpellChecker::setDictionary(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    restart();
    emit changed();
}

void SpellChecker::setSubjectWords(const QStringList &words)
{
    if (words == m_subjectWords)
        return;
    m_subjectWords = words;
    restart();
    emit changed();
}

void SpellChecker::setPersonalWords(const QStringList &words)
{
    if (words == m_personalWords)
        return;
    m_personalWords = words;
    restart();
    emit changed();
}

void SpellChecker::setWordLists(const QStringList &subjectWords, const QStringList &personalWords)
{
    if (subjectWords == m_subjectWords && personalWords == m_personalWords)
        return;
    m_subjectWords = subjectWords;
    m_personalWords = personalWords;
    restart();
    emit changed();
}

void SpellChecker::addWord(const QString &word)
{
    if (m_personalWords.contains(word))
        return;
    // The list keeps the word even if Hunspell can't take it now, for instance without a
    // dictionary; the next restart tries again.
    m_personalWords.append(word);
    addToHunspell(word);
    emit changed();
}

void SpellChecker::ignoreWord(const QString &word)
{
    if (m_ignoredWords.contains(word))
        return;
    m_ignoredWords.append(word);
    addToHunspell(word);
    emit changed();
}

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!m_hunspell)
        return true;
    if (word.size() > LongestWord)
        return false;
    int info = 0;
    try {
        const bool found = m_hunspell->spell(encode(word).toStdString(), &info);
        // A word flagged as a compound counts as correct even when spell() itself returned false.
        return found || (info & HunspellCompoundInfo);
    } catch (const std::exception &) {
        // A damaged dictionary can make Hunspell throw; it then checks nothing.
        return true;
    }
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList result;
    if (!m_hunspell || word.size() > LongestWord)
        return result;
    std::vector<std::string> found;
    try {
        found = m_hunspell->suggest(encode(word).toStdString());
    } catch (const std::exception &) {
        return result;
    }
    result.reserve(int(found.size()));
    // Hunspell answers in the dictionary's encoding, so the bytes go back through the same codec.
    for (const std::string &s : found)
        result.append(m_codec->toUnicode(s.data(), int(s.size())));
    return result;
}

void SpellChecker::setEnableSyntaxHighlighter(bool on)
{
    // No state is kept here: a repeated call with the same value emits its signals again.
    if (on)
        emit enableSyntaxHighlighter();
    else
        emit disableSyntaxHighlighter();
    emit syntaxHighlighterEnabledToggled(on);
}

void SpellChecker::restart()
{
    // Dropped first, so each failure below leaves the checker without a dictionary instead of with
    // the old one.
    m_hunspell.reset();
    m_codec = nullptr;
    m_lastError.clear();
    if (m_path.isEmpty()) {
        // The spell manager shows this one itself.
        m_lastError = tr("Failed to start spellchecker, no dictionary selected.");
        return;
    }
    const QString base = QDir::cleanPath(QDir::fromNativeSeparators(m_path));
    // The extension is appended, not exchanged: "en.v2" becomes "en.v2.dic".
    const QString dic = base + QLatin1String(".dic");
    const QString aff = base + QLatin1String(".aff");
    if (!usableDictionaryFile(dic) || !usableDictionaryFile(aff)) {
        fail(tr("Failed to start spellchecker, could not find dictionary and/or affix file."));
        return;
    }
    // Held locally until the codec is known, because a dictionary whose words can't be encoded
    // must not become active.
    std::unique_ptr<Hunspell> hunspell;
    QByteArray encoding;
    try {
        hunspell = std::make_unique<Hunspell>(
            QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        encoding = hunspell->get_dic_encoding();
    } catch (const std::exception &) {
        fail(tr("Failed to start spellchecker, the dictionary and/or affix file is damaged."));
        return;
    }
    QTextCodec *codec = encoding.isEmpty() ? nullptr : QTextCodec::codecForName(encoding);
    if (!codec) {
        fail(tr("Failed to start spellchecker, unknown dictionary encoding %1.")
                 .arg(QString::fromLatin1(encoding)));
        return;
    }
    m_hunspell = std::move(hunspell);
    m_codec = codec;
    // A new Hunspell object knows just its files, so words added at run time are entered again.
    // The codec must be set by now, as each word is encoded with it.
    for (const QStringList *list : { &m_subjectWords, &m_personalWords, &m_ignoredWords })
        for (const QString &word : *list)
            addToHunspell(word);
}

void SpellChecker::fail(const QString &text)
{
    m_lastError = text;
    emit message(text, 1000);
}

bool SpellChecker::addToHunspell(const QString &word)
{
    // Empty and overlong words are skipped here but stay in their lists.
    if (!m_hunspell || word.isEmpty() || word.size() > LongestWord)
        return false;
    try {
        m_hunspell->add(encode(word).toStdString());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

QByteArray SpellChecker::encode(const QString &word) const
{
    return m_codec->fromUnicode(word);
}

} // namespace Velto::SpellCheckerLib
