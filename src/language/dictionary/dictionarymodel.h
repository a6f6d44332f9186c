#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace Velto::SpellMan {

// The words and definitions of the chosen subject dictionaries, for looking words up: a definition
// page with links to the other words it mentions, or a page of matching words.
class DictionaryModel : public QObject
{
    Q_OBJECT

public:
    // Outside files: larger ones are skipped, longer ones read only up to the limit.
    static constexpr qint64 LargestFile = 64 * 1024 * 1024;
    static constexpr int TextLineLimit = 1000000;

    explicit DictionaryModel(QObject *parent = nullptr);
    ~DictionaryModel() override;

    // Adds the rows of one subject dictionary by its suffix: native documents, "txt" (tab-separated)
    // and "csv"; other suffixes, folders and unreadable files add nothing.
    void loadFile(const QString &path);
    // An empty word, one given before in the same spelling, or one that is already a key (the
    // lower-case form after a mixed-case one) is ignored; a word differing otherwise only in case or
    // blanks replaces the definition of the earlier one.
    void addWord(const QString &word, const QString &definition);
    void clear();

    int wordCount() const { return m_definitions.size(); }
    const QStringList &words() const { return m_words; }
    // True for a known word, a wildcard pattern or a piece some word contains; an empty word is
    // found in any non-empty dictionary.
    bool contains(const QString &word) const;
    // The definition page of a known word, else the page of matching words (all words for an empty
    // one); empty when nothing matches.
    QString lookUp(const QString &word) const;

    // The key a word is filed under.
    static QString keyOf(const QString &word);

private:
    QString definitionPage(const QString &key) const;
    QStringList wildcardMatches(const QString &pattern) const;
    static QString wordListPage(const QStringList &words);

    QMap<QString, QString> m_definitions;
    QStringList m_words;
    QSet<QString> m_given;
};

} // namespace Velto::SpellMan
