#pragma once

// Small documents for the tests of the linear HTML and the HTML exporters.

#include "document/livedocument.h"

#include "document/ideas/ideanode.h"
#include "references/model/bibutils.h"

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

} // namespace HtmlExportFixture
