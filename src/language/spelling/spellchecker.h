#pragma once

#include "foundation/kernel/singleton.h"

#include <QObject>
#include <QStringList>

#include <memory>

class Hunspell;
class QTextCodec;

namespace Velto::SpellCheckerLib {

// The one spell checker of the process. It holds one Hunspell dictionary made from "<path>.aff" and
// "<path>.dic" and adds three word lists to it at run time: subject words, personal words and the words
// ignored since start-up. Every spell-checked edit asks it and follows its change signals, so adding or
// ignoring a word re-checks every open edit at once. It knows nothing of settings or folders: the spell
// manager hands it the path and the lists.
class SpellChecker : public QObject, public Util::SingletonOf<SpellChecker>
{
    Q_OBJECT
    friend class Util::SingletonOf<SpellChecker>;

public:
    ~SpellChecker() override;

    bool hasDictionary() const { return bool(m_hunspell); }
    QString dictionary() const { return m_path; }
    // The path of the dictionary files without their extension; empty selects none. A new value
    // restarts the checker and emits changed().
    void setDictionary(const QString &path);
    void setSubjectWords(const QStringList &words);
    void setPersonalWords(const QStringList &words);
    // Both lists with one restart, as the spell manager loads them: each restart reads the dictionary.
    void setWordLists(const QStringList &subjectWords, const QStringList &personalWords);
    QStringList subjectWords() const { return m_subjectWords; }
    QStringList personalWords() const { return m_personalWords; }
    QStringList ignoredWords() const { return m_ignoredWords; }

    // Adds a word to the personal words (kept until the list is replaced) or to the ignored words (kept
    // for the process's life). An equal word, same capitals, changes nothing.
    void addWord(const QString &word);
    void ignoreWord(const QString &word);

    // Without a dictionary every word is correct and nothing is suggested.
    bool isCorrect(const QString &word) const;
    QStringList suggestions(const QString &word) const;
    QString lastError() const { return m_lastError; }

    // Longest word handed to Hunspell; longer text (a pasted run without blanks) counts as misspelt
    // without asking and gets no suggestions.
    static constexpr int LongestWord = 100;
    // Larger dictionary or affix files are refused: they come from a folder users fill themselves.
    static constexpr qint64 LargestDictionaryFile = 64 * 1024 * 1024;

public slots:
    void setEnableSyntaxHighlighter(bool on);

signals:
    void started();
    void finished();
    void changed();
    void enableSyntaxHighlighter();
    void disableSyntaxHighlighter();
    void syntaxHighlighterEnabledToggled(bool on);
    void message(const QString &text, int timeout);

protected:
    void cleanUp() override;

private:
    SpellChecker();
    void restart();
    void fail(const QString &text);
    bool addToHunspell(const QString &word);
    QByteArray encode(const QString &word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QTextCodec *m_codec = nullptr;
    QString m_path;
    QStringList m_subjectWords;
    QStringList m_personalWords;
    QStringList m_ignoredWords;
    QString m_lastError;
};

} // namespace Velto::SpellCheckerLib
