#pragma once

#include "references/model/bibrefstruct.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace Velto::Document {

// One idea an import asks for, in outline order: what fillDocumentSteps() makes of it. Importers
// collect these (or the parallel lists of fillDocument()) instead of building nodes themselves.
struct ImportedIdea
{
    // The type codes an importer gives; any other code makes a text idea.
    enum TypeCode
    {
        TextType = 4873,
        HyperlinkType = 2825,
        BibliographyType = 17161,
        ReferenceType = 33545,
        ImageType = 262921,
    };

    QUuid id = QUuid::createUuid();
    // May hold HTML; the idea gets its plain text.
    QString title;
    int titleLocation = 0;
    bool collapsed = false;
    QFont font;
    QColor textColor = Qt::black;
    QColor fillColor = Qt::white;
    // 1 for a top-level entry, larger numbers lie deeper.
    int level = 1;
    QString text;
    int type = TextType;
    QString tip;
    QImage image;
    BibRefLib::BibRefStruct reference;
    QUrl url;
    QByteArray fileBlob;
    QString shapeName;
    QDateTime dateAdded;
    QDateTime dateModified;
    QDateTime dateVisited;
};

} // namespace Velto::Document
