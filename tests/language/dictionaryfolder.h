#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A temporary dictionaries folder, one folder per dictionary as the program keeps them: Debian's
// dictionaries from /usr/share/hunspell and the hand-made ones of tests/data/hunspell.
class DictionaryFolder
{
public:
    // The dictionary's path without extension ("<folder>/en_GB/en_GB"), empty when it could not be copied.
    QString add(const QString &name, const QString &from = QStringLiteral("/usr/share/hunspell"))
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        for (const char *ext : { ".aff", ".dic" }) {
            const QString file = name + QLatin1String(ext);
            if (!QFile::exists(folder + '/' + file) && !QFile::copy(from + '/' + file, folder + '/' + file))
                return QString();
        }
        return folder + '/' + name;
    }
    QString addTestDictionary(const QString &name)
    {
        return add(name, QStringLiteral(VELTO_TEST_DATA_DIR "/hunspell/") + name);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// What Debian's hunspell command answers for each word ("hunspell -a"): whether it is correct and its
// suggestions in the command's order. Empty when the command cannot run.
struct HunspellAnswer
{
    bool correct = false;
    QStringList suggestions;
};

inline QList<HunspellAnswer> askHunspell(const QString &dictionary, const QStringList &words)
{
    QList<HunspellAnswer> answers;
    QProcess process;
    process.start(QStringLiteral("hunspell"), { QStringLiteral("-a"), QStringLiteral("-d"), dictionary });
    if (!process.waitForStarted())
        return answers;
    for (const QString &word : words)
        process.write("^" + word.toUtf8() + "\n");
    process.closeWriteChannel();
    process.waitForFinished();
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    // The first line names the program; each word answers one line, and each input line ends with a blank.
    for (const QByteArray &raw : lines.mid(1)) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty())
            continue;
        HunspellAnswer answer;
        const QChar kind = line.at(0);
        answer.correct = kind == '*' || kind == '+' || kind == '-';
        if (kind == '&') {
            const int colon = line.indexOf(QLatin1String(": "));
            answer.suggestions = line.mid(colon + 2).split(QLatin1String(", "));
        }
        answers.append(answer);
    }
    return answers;
}
