// Times the linear HTML export (the preparation pass and the whole page) of documents of 5 000 and
// 10 000 ideas in one tree: text ideas whose paragraphs cite references (in brackets, two at a time),
// reference ideas with authors and years, small image ideas and a bibliography idea, with the
// author-and-year citation style. The figures of the two sizes show whether the work grows linearly.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "io/html/documenthtml.h"
#include "references/model/bibutils.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QImage>

using namespace Velto::Document;
namespace BU = Velto::BibRefLib::BibUtils;

namespace {

using Bench::report;
using Bench::Stopwatch;

IdeaNode *newIdea(LayeredNode *parent, int subtype)
{
    const QUuid id = QUuid::createUuid();
    parent->createChild(IdeaNode::typeCodeOf(subtype), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(parent->childById(id));
    idea->setState_p(Node::Live);
    return idea;
}

// Every tenth idea is a reference, every twentieth an image, one is the bibliography; the rest are
// texts that cite the two references made last before them. At most ten children per idea.
DocumentObj *buildDocument(int count)
{
    auto *doc = new DocumentObj;
    doc->initNewDocument();
    doc->setState(2);
    BibStyle *style = doc->documentSettings()->bibStyle();
    style->setRefStyle(BU::RefStyleHarvard);
    style->setSortOrder(BU::SortByAuthorYear);
    LayeredNode *parent = doc->documentNode();
    Velto::VeltoUtil::OperationStack *stack = doc->opStack();
    stack->setRunning(1);
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVector<IdeaNode *> ideas;
    ideas.reserve(count);
    QVector<IdeaNode *> references;
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("build"));
        for (int i = 0; i < count; ++i) {
            int subtype = IdeaNode::TextIdea;
            if (i > 0 && i % 10 == 5)
                subtype = IdeaNode::ReferenceIdea;
            else if (i % 20 == 7)
                subtype = IdeaNode::ImageIdea;
            else if (i == count - 1)
                subtype = IdeaNode::BibliographyIdea;
            IdeaNode *idea = newIdea(parent, subtype);
            idea->setTitle_p(QStringLiteral("Idea number %1").arg(i));
            if (subtype == IdeaNode::ReferenceIdea) {
                idea->setRefType_p(BU::RefTypeWebPage);
                idea->setRefFieldValue_p(BU::FieldAuthor, QStringLiteral("Author%1,Anna").arg(i % 70));
                idea->setRefFieldValue_p(BU::FieldYear, QString::number(1990 + i % 13));
                idea->setRefFieldValue_p(BU::FieldTitle, QStringLiteral("Work %1").arg(i));
                references.append(idea);
            } else if (subtype == IdeaNode::ImageIdea) {
                idea->setImage_p(picture);
            } else if (subtype == IdeaNode::TextIdea && references.size() >= 2) {
                const IdeaNode *a = references.at(references.size() - 1);
                const IdeaNode *b = references.at(references.size() - 2);
                idea->setText_p(
                    QStringLiteral("<p>Paragraph %1 says something worth citing (<a href=\"#%2\">one</a>; "
                                   "<a href=\"#%3\">two</a>) and goes on with more words.</p>")
                        .arg(QString::number(i), a->id().toString(), b->id().toString()));
            }
            if (i == 0)
                idea->setCentralIdea_p(0, true, false);
            ideas.append(idea);
            if (i > 0)
                LinkNode::addLinkBetween(parent, 0, ideas.at((i - 1) / 10)->id(), idea->id());
        }
    }
    ideas.first()->updateNeighbourSequenceRecursive(0, true);
    stack->setRunning(0);
    doc->undoStack()->clear();
    return doc;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    for (int count : { 5000, 10000 }) {
        DocumentObj *doc = buildDocument(count);
        const QByteArray size = QByteArray::number(count);
        // A first run warms the caches the ideas fill on first use (live tables, heading numbers).
        toHtml(doc, 0, true, true, false, false, false, false);

        Stopwatch watch;
        prepareExport(doc, 0, true, false, false, false);
        report("prepareExport " + size, watch);

        watch.restart();
        const QString page = toHtml(doc, 0, true, true, false, false, false, false);
        report("toHtml " + size, watch);
        report(("page " + size + " size").constData(), page.size() / 1024.0, "KiB");
        report(("page " + size + " unresolved citations").constData(),
            page.count(QLatin1String("<a href=\"#")), "links");
        delete doc;
    }
    return 0;
}
