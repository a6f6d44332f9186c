#pragma once

// Small documents for the tests of the linear HTML and the HTML exporters.

#include "document/livedocument.h"

#include "document/ideas/ideanode.h"
#include "references/model/bibutils.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace HtmlExportFixture {

using Velto::Document::IdeaNode;

constexpr int textCode = 4873;
constexpr int hyperlinkCode = 2825;
constexpr int referenceCode = 33545;
constexpr int tableCode = 66313;
constexpr int imageCode = 262921;

// A central idea titled "Central" on layer 0.
inline IdeaNode *addCentral(LiveDocument &doc)
{
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Central"));
    return central;
}

// A web-page reference with author, year and a title made from the author.
inline void makeReference(IdeaNode *idea, const QString &author, const QString &year)
{
    namespace BU = Velto::BibRefLib::BibUtils;
    idea->setRefType_p(BU::RefTypeWebPage);
    idea->setRefFieldValue_p(BU::FieldAuthor, author);
    idea->setRefFieldValue_p(BU::FieldYear, year);
    idea->setRefFieldValue_p(BU::FieldTitle, QStringLiteral("Work of %1").arg(author));
}

inline QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What xmllint says of an HTML file: empty when it finds nothing wrong.
inline QString xmllintComplaints(const QString &path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QStringLiteral("xmllint is missing");
    QProcess process;
    process.start(xmllint, { QStringLiteral("--html"), QStringLiteral("--noout"), path });
    if (!process.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString said = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitCode() == 0 ? said : QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(said);
}

} // namespace HtmlExportFixture
