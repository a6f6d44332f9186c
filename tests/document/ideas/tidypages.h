#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// Runs tidy over each body wrapped in a page. Empty when every page is well formed (warnings allowed);
// else the pages and tidy's report. skipped is set when tidy is not installed.
inline QString tidyFailures(const QStringList &bodies, bool &skipped, const QStringList &options = {})
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    skipped = tidy.isEmpty();
    if (skipped)
        return QString();
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    QStringList arguments = QStringList { QStringLiteral("-e"), QStringLiteral("-q") } + options;
    QStringList pages;
    for (const QString &body : bodies) {
        const QString page
            = QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>%1</body></html>")
                  .arg(body);
        QFile file(QStringLiteral("%1/page%2.html").arg(folder.path()).arg(pages.size()));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(file.fileName());
        file.write(page.toUtf8());
        arguments << file.fileName();
        pages << page;
    }
    QProcess process;
    process.start(tidy, arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("tidy did not finish");
    const QString report = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() < 2 && !report.contains(QLatin1String("Error")))
        return QString();
    return pages.join(QLatin1Char('\n')) + QLatin1Char('\n') + report;
}
