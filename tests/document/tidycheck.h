#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// Checks generated HTML bodies with `tidy -e -q`, each wrapped in a page of its own.
namespace TidyCheck {

inline QString executable()
{
    return QStandardPaths::findExecutable(QStringLiteral("tidy"));
}

// Empty when tidy reports no error for any page; else the pages and tidy's report.
inline QString errors(const QStringList &bodies, const QStringList &extraArguments = QStringList())
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    QStringList arguments = QStringList { QStringLiteral("-e"), QStringLiteral("-q") } + extraArguments;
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
    process.start(executable(), arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("tidy did not finish");
    const QString report = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() < 2 && !report.contains(QLatin1String("Error")))
        return QString();
    return pages.join(QLatin1Char('\n')) + QLatin1Char('\n') + report;
}

} // namespace TidyCheck
