// Times the subject-dictionary look-up on a large dictionary: loading a 100 000-line txt file of words
// with definitions, and looking up a prefix and a "*" pattern over those 100 000 words.

#include "../stopwatch.h"
#include "language/dictionary/dictionarymodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using Velto::SpellMan::DictionaryModel;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Large.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "bench_dictionarymodel: cannot write %s\n", qPrintable(path));
            return 1;
        }
        // Words such as "word0042k" whose definitions mention two other words.
        QByteArray text;
        for (int i = 0; i < 100000; ++i) {
            text += "word" + QByteArray::number(i) + "k\tA term related to word"
                + QByteArray::number((i * 7) % 100000) + "k and word" + QByteArray::number((i * 13) % 100000)
                + "k in this subject.\n";
        }
        file.write(text);
    }
    DictionaryModel model;
    Bench::Stopwatch watch;
    model.loadFile(path);
    Bench::report("dictionary load 100000 lines", watch.wallMs(), "ms");
    if (model.wordCount() != 100000) {
        std::fprintf(stderr, "bench_dictionarymodel: %d words loaded\n", model.wordCount());
        return 1;
    }
    watch.restart();
    const QString prefix = model.lookUp(QStringLiteral("word123"));
    Bench::report("dictionary prefix look-up over 100000 words", watch.wallMs(), "ms");
    watch.restart();
    const QString pattern = model.lookUp(QStringLiteral("word*9k"));
    Bench::report("dictionary wildcard look-up over 100000 words", watch.wallMs(), "ms");
    watch.restart();
    const QString definition = model.lookUp(QStringLiteral("word500k"));
    Bench::report("dictionary definition page", watch.wallMs(), "ms");
    return prefix.isEmpty() || pattern.isEmpty() || definition.isEmpty() ? 1 : 0;
}
