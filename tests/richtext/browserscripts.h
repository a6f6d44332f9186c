#pragma once

// What a browser would run in pages: they are parsed by html5lib, a parser that follows the HTML5
// parsing rules, through tests/richtext/activecontent.py, all in one run. Returns one line per script
// element, event attribute or script link ("<page index>: <finding>"); a failure to run the parser
// is a line of its own, so it never passes as clean pages.

#include <QProcess>
#include <QStringList>

inline QStringList browserScripts(const QStringList &pages)
{
    QProcess parser;
    parser.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(VELTO_TEST_DATA_DIR "/../richtext/activecontent.py") });
    if (!parser.waitForStarted(30000))
        return { QStringLiteral("parser did not start") };
    parser.write(pages.join(QChar(0)).toUtf8());
    parser.closeWriteChannel();
    if (!parser.waitForFinished(60000) || parser.exitStatus() != QProcess::NormalExit
        || parser.exitCode() != 0)
        return { QStringLiteral("parser failed: ") + QString::fromUtf8(parser.readAllStandardError()) };
    return QString::fromUtf8(parser.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
