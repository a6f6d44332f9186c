#pragma once

// Reading printed PDFs back with poppler's tools, for the printing tests of the text views.

#include <QProcess>
#include <QString>
#include <QStringList>

// The standard output of a tool run to its end (or a minute).
inline QString printRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page, laid out as printed.
inline QString pdfPageText(const QString &pdf, int page)
{
    return printRun(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-") });
}
