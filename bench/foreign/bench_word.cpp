// Times the Word export of a generated map through the local stand-in: 1 000 ideas in three levels (a
// central idea, 30 ideas below it and the rest below those), each text idea with a paragraph of rich
// text (bold words, one link to another idea, one citation of one of ten reference ideas), five table
// ideas and ten picture ideas, from the walk to the saved .docx package, the cross-reference pass
// included.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/msdocxexporter.h"
#include "io/foreign/officesupport.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

using Velto::Document::IdeaNode;
using Velto::Document::LayeredNode;
using Velto::Document::Node;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

IdeaNode *benchIdea(LayeredNode *parent, int subtype)
{
    const QUuid id = QUuid::createUuid();
    parent->createChild(IdeaNode::typeCodeOf(subtype), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(parent->childById(id));
    idea->setState_p(Node::Live);
    return idea;
}

void benchLink(LayeredNode *root, IdeaNode *parent, IdeaNode *child, int priority)
{
    Velto::Document::LinkNode::addLinkBetween(root, 0, parent->id(), child->id());
    child->setPriority_p(0, priority);
    child->setLevel_p(0, parent->level(0) + 1);
}

QString href(const IdeaNode *idea)
{
    return QStringLiteral("#") + idea->id().toString();
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    Velto::Persistence::installOfficePackageWriter();
    const QString temp = folder.filePath(QStringLiteral("temp"));
    QDir().mkpath(temp);
    Velto::Persistence::setTempFilesFolderProvider([temp] { return temp; });

    Velto::Document::DocumentObj doc;
    doc.initNewDocument();
    doc.setState(2);
    LayeredNode *root = doc.documentNode();
    IdeaNode *central = benchIdea(root, IdeaNode::TextIdea);
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Generated report"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    Velto::TableLib::Table table(QUuid(), nullptr, QSize(4, 5));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c)
            table.createCell(r, c)->setValue(QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    const QString tableXml = table.toXmlString();

    QVector<IdeaNode *> ideas { central };
    QVector<IdeaNode *> texts { central };
    QVector<IdeaNode *> references;
    for (int i = 1; i < 1000; ++i) {
        const int subtype = i % 200 == 17 ? IdeaNode::TableIdea
            : i % 100 == 42               ? IdeaNode::ImageIdea
            : i % 100 == 71               ? IdeaNode::ReferenceIdea
                                          : IdeaNode::TextIdea;
        IdeaNode *idea = benchIdea(root, subtype);
        // Thirty ideas below the central one, the rest spread below those.
        IdeaNode *parent = i <= 30 ? central : ideas.at(1 + (i - 31) % 30);
        benchLink(root, parent, idea, i <= 30 ? i : (i - 31) / 30 + 1);
        ideas.append(idea);
        idea->setTitle_p(QStringLiteral("Section number %1").arg(i));
        if (subtype == IdeaNode::TableIdea) {
            idea->setTableXML_p(tableXml);
            idea->setCaption_p(QStringLiteral("Results %1").arg(i));
        } else if (subtype == IdeaNode::ImageIdea) {
            idea->setImage_p(picture);
            idea->setCaption_p(QStringLiteral("Picture %1").arg(i));
        } else if (subtype == IdeaNode::ReferenceIdea) {
            Velto::BibRefLib::BibRefStruct record;
            record.setRefType(BibUtils::RefTypeBook);
            record.setFieldFromString(BibUtils::FieldAuthor, QStringLiteral("Author%1, Ann").arg(i));
            record.setFieldFromString(BibUtils::FieldYear, QString::number(1990 + i % 30));
            record.setFieldFromString(BibUtils::FieldTitle, QStringLiteral("Book number %1").arg(i));
            record.setFieldFromString(BibUtils::FieldTag, QStringLiteral("Auth%1").arg(i));
            idea->setBibRef(record);
            references.append(idea);
        } else {
            texts.append(idea);
        }
    }
    int links = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const IdeaNode *target = ideas.at((ideas.indexOf(texts.at(i)) + 7) % ideas.size());
        const IdeaNode *source = references.at(i % references.size());
        texts.at(i)->setText_p(
            QStringLiteral("<p>The <b>first</b> finding of section %1 is set out here in a "
                           "<b>few</b> sentences, with more in <a href=\"%2\">the other "
                           "section</a>, as the literature shows (<a href=\"%3\">source</a>). "
                           "It ends with a <i>plain</i> remark.</p>")
                .arg(i)
                .arg(href(target), href(source)));
        ++links;
    }
    std::printf("ideas: %d, text ideas with links: %d, references: %d\n", int(ideas.size()), links,
        int(references.size()));

    const QString out = folder.filePath(QStringLiteral("generated.docx"));
    Bench::Stopwatch watch;
    try {
        Velto::Persistence::MSDocxExporter exporter(QString(), false);
        exporter.exportFile(out, &doc);
    } catch (const Velto::Util::Exception &error) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error.message()));
        return 1;
    }
    Bench::report("word export 1000 rich ideas", watch);
    Bench::report("word export 1000 rich ideas size", QFileInfo(out).size() / 1024.0, "KiB");
    return 0;
}
