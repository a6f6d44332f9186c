// Times spelling as you type on a long text: a text edit of 10 000 words (200 paragraphs of words from
// Debian's British dictionary, every 20th word misspelt) checked against that dictionary. Highlighting the
// whole text, the re-check every edit gets when a word is added, and 10 000 single checks.

#include "../stopwatch.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spelltextedit.h"
#include "language/spelling/spelltextedithighlighter.h"
#include "language/spelling/wordsegments.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextEdit>

#include <cstdio>

using Velto::SpellCheckerLib::SpellChecker;
using Velto::SpellCheckerLib::SpellTextEdit;

namespace {
const char *const Dictionary = "/usr/share/hunspell/en_GB";

// Plain lower-case words of the dictionary file, without their affix flags.
QStringList dictionaryWords()
{
    QStringList words;
    QFile file(QString::fromLatin1(Dictionary) + QStringLiteral(".dic"));
    if (!file.open(QIODevice::ReadOnly))
        return words;
    file.readLine();
    while (!file.atEnd()) {
        const QString word = QString::fromUtf8(file.readLine()).section('/', 0, 0).trimmed();
        if (word.size() >= 3 && word.at(0).isLower()
            && !word.contains(QRegularExpression(QStringLiteral("[^a-z]"))))
            words << word;
    }
    return words;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList pool = dictionaryWords();
    if (pool.isEmpty()) {
        std::fprintf(stderr, "bench_spelling: no dictionary at %s\n", Dictionary);
        return 1;
    }
    SpellChecker *checker = SpellChecker::instance();
    checker->setDictionary(QString::fromLatin1(Dictionary));
    if (!checker->hasDictionary()) {
        std::fprintf(stderr, "bench_spelling: %s\n", qPrintable(checker->lastError()));
        return 1;
    }
    QStringList paragraphs;
    QStringList all;
    int n = 0;
    for (int p = 0; p < 200; ++p) {
        QStringList words;
        for (int w = 0; w < 50; ++w, ++n) {
            QString word = pool.at((n * 7919) % pool.size());
            if (n % 20 == 19)
                word += QStringLiteral("qz");
            words << word;
            all << word;
        }
        paragraphs << words.join(' ');
    }
    const QString text = paragraphs.join('\n');

    QTextEdit edit;
    edit.setPlainText(text);
    auto *spell = new SpellTextEdit(&edit, checker, &edit);
    Bench::Stopwatch whole;
    spell->highlighter()->rehighlight();
    Bench::report("spelling highlight 10000 words", whole);

    Bench::Stopwatch changed;
    checker->addWord(QStringLiteral("blorptastic"));
    Bench::report("spelling re-check on changed()", changed);

    Bench::Stopwatch single;
    int wrong = 0;
    for (const QString &word : qAsConst(all))
        wrong += checker->isCorrect(word) ? 0 : 1;
    Bench::report("spelling 10000 isCorrect calls", single);
    Bench::report("spelling misspelt words found", wrong, "words");

    QTextEdit pasted;
    pasted.setPlainText(QString(1 << 20, QLatin1Char('x')));
    auto *pastedSpell = new SpellTextEdit(&pasted, checker, &pasted);
    Bench::Stopwatch run;
    pastedSpell->highlighter()->rehighlight();
    Bench::report("spelling highlight of a pasted 1 MB line without blanks", run);
    // The cutting alone, without the toolkit laying out the marked line again.
    const QString line(1 << 20, QLatin1Char('x'));
    Bench::Stopwatch cut;
    const int segments = Velto::SpellCheckerLib::wordSegments(line).size();
    Bench::report("spelling word segments of a 1 MB line", cut);
    Bench::report("spelling segments found", segments, "segments");
    delete checker;
    return 0;
}
