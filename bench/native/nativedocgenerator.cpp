#include "nativedocgenerator.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/fill/documentfill.h"
#include "io/fill/importedidea.h"
#include "io/iofactory.h"
#include "io/native/nodeclipboard.h"
#include "references/model/bibutils.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <memory>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace Bench {

namespace {

constexpr int ideasPerTree = 1000;
constexpr int childrenPerIdea = 8;

// A picture that differs from idea to idea, so that no two compress alike.
QImage generatedPicture(int number)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(number * 37 % 360, 160, 230));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRect(4 + number % 20, 4, 30, 30));
    painter.drawText(QRect(0, 30, 64, 18), Qt::AlignCenter, QString::number(number));
    return image;
}

QString generatedText(int number)
{
    return QStringLiteral("<html><body><p>Notes on idea <b>%1</b>: the first sentence of a short text.</p>"
                          "<p>A second paragraph with <i>emphasis</i> and a list:</p>"
                          "<ul><li>point one</li><li>point two of %1</li></ul></body></html>")
        .arg(number);
}

// A new idea of the kind under the parent, set up as a new idea of the map is (styles, layers), not
// yet live.
IdeaNode *generatedIdea(LayeredNode *parent, int subtype, const Vec2D &position, const QString &title)
{
    const QUuid id = QUuid::createUuid();
    parent->createChild(IdeaNode::typeCodeOf(subtype), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(parent->childById(id));
    idea->fetchSettings(parent);
    idea->ensureLayers(idea->noOfLayers());
    idea->setVisibleOnLayer_p(0);
    idea->setPosition_p(0, position, false, false);
    idea->setTitle_p(title);
    return idea;
}

} // namespace

DocumentObj *generateNativeDocument(int ideas)
{
    auto *doc = new DocumentObj;
    doc->initNewDocument();
    LayeredNode *parent = doc->documentNode();
    Velto::VeltoUtil::OperationStack *stack = doc->opStack();
    // Built the way a reader builds a document, with the nodes' own setters, and made live at the
    // end: the undoable editing commands look at every sibling and would make building quadratic.
    stack->setRunning(1);
    QVector<IdeaNode *> tree;
    QVector<IdeaNode *> centrals;
    tree.reserve(ideasPerTree);
    for (int i = 0; i < ideas; ++i) {
        const int inTree = i % ideasPerTree;
        if (inTree == 0)
            tree.clear();
        const Vec2D position((i / ideasPerTree) * 3000 + inTree % 40 * 70, inTree / 40 * 50);
        const QString title = QStringLiteral("Idea %1 of the map").arg(i);
        const bool picture = i % 50 == 49;
        IdeaNode *idea
            = generatedIdea(parent, picture ? IdeaNode::ImageIdea : IdeaNode::TextIdea, position, title);
        if (picture)
            idea->setImage_p(generatedPicture(i));
        if (i % 3 == 0)
            idea->setText_p(generatedText(i));
        if (inTree == 0) {
            idea->setCentralIdea_p(0, true, false);
            centrals.append(idea);
        } else {
            LinkNode::addLinkBetween_p(parent, 0, tree.at((inTree - 1) / childrenPerIdea)->id(), idea->id());
        }
        tree.append(idea);
    }
    doc->setState(2);
    for (IdeaNode *central : qAsConst(centrals))
        central->updateNeighbourSequenceRecursive(0, true);
    stack->setRunning(0);
    doc->undoStack()->clear();
    return doc;
}

DocumentObj *generateListedTree(int ideas, int subtype, int listSubtype)
{
    auto *doc = new DocumentObj;
    doc->initNewDocument();
    LayeredNode *parent = doc->documentNode();
    Velto::VeltoUtil::OperationStack *stack = doc->opStack();
    stack->setRunning(1);
    IdeaNode *central = generatedIdea(parent, IdeaNode::TextIdea, Vec2D(0, 0), QStringLiteral("Central"));
    central->setCentralIdea_p(0, true, false);
    QVector<IdeaNode *> tree { central };
    tree.reserve(ideas + 1);
    for (int i = 0; i < ideas; ++i) {
        // Titles out of outline order, so that a sort by title moves rows.
        const QString title = QStringLiteral("Idea %1").arg((i * 7919) % ideas);
        IdeaNode *idea = generatedIdea(parent, subtype, Vec2D(i % 100 * 70, i / 100 * 50 + 60), title);
        if (subtype == IdeaNode::ImageIdea)
            idea->setImage_p(generatedPicture(i));
        LinkNode::addLinkBetween_p(parent, 0, tree.at(i / childrenPerIdea)->id(), idea->id());
        tree.append(idea);
    }
    IdeaNode *list = generatedIdea(parent, listSubtype, Vec2D(-200, 0), QStringLiteral("Generated list"));
    LinkNode::addLinkBetween_p(parent, 0, central->id(), list->id());
    doc->setState(2);
    central->updateNeighbourSequenceRecursive(0, true);
    stack->setRunning(0);
    // What the repair after reading does: the lists gather the ideas they list.
    IdeaNode::refreshListsOf(parent, -1);
    doc->undoStack()->clear();
    return doc;
}

DocumentObj *generateReferencedDocument(int textIdeas, int references, int images, int tables)
{
    auto *doc = new DocumentObj;
    doc->initNewDocument();
    LayeredNode *parent = doc->documentNode();
    Velto::VeltoUtil::OperationStack *stack = doc->opStack();
    stack->setRunning(1);
    QVector<IdeaNode *> texts;
    QVector<IdeaNode *> centrals;
    texts.reserve(textIdeas);
    // The bibliography takes the place of one text idea.
    for (int i = 0; i < textIdeas - 1; ++i) {
        const int inTree = i % ideasPerTree;
        const Vec2D position((i / ideasPerTree) * 3000 + inTree % 40 * 70, inTree / 40 * 50);
        IdeaNode *idea = generatedIdea(
            parent, IdeaNode::TextIdea, position, QStringLiteral("Idea %1 of the map").arg(i));
        if (i % 3 == 0)
            idea->setText_p(generatedText(i));
        if (inTree == 0) {
            idea->setCentralIdea_p(0, true, false);
            centrals.append(idea);
        } else {
            const int treeStart = i - inTree;
            LinkNode::addLinkBetween_p(
                parent, 0, texts.at(treeStart + (inTree - 1) / childrenPerIdea)->id(), idea->id());
        }
        texts.append(idea);
    }
    IdeaNode *first = texts.value(0);
    IdeaNode *bibliography
        = generatedIdea(parent, IdeaNode::BibliographyIdea, Vec2D(-400, 0), QStringLiteral("References"));
    if (first)
        LinkNode::addLinkBetween_p(parent, 0, first->id(), bibliography->id());
    namespace BU = Velto::BibRefLib::BibUtils;
    for (int i = 0; i < references; ++i) {
        IdeaNode *ref = generatedIdea(
            parent, IdeaNode::ReferenceIdea, Vec2D(-600, i * 30), QStringLiteral("Reference %1").arg(i));
        ref->setRefFieldValue_p(BU::FieldAuthor, QStringLiteral("Author%1, Given; Second%1, Other").arg(i));
        ref->setRefFieldValue_p(BU::FieldYear, QString::number(1900 + i % 120));
        ref->setRefFieldValue_p(BU::FieldTitle, QStringLiteral("A study of topic %1 in some depth").arg(i));
        LinkNode::addLinkBetween_p(parent, 0, bibliography->id(), ref->id());
    }
    // Leaves below text ideas spread over all trees, not only the first.
    const auto leafParent = [&](int i, int count) {
        return texts.isEmpty() ? nullptr : texts.at(int(qint64(i) * texts.size() / qMax(1, count)));
    };
    for (int i = 0; i < images; ++i) {
        IdeaNode *idea = generatedIdea(
            parent, IdeaNode::ImageIdea, Vec2D(i * 20, -300), QStringLiteral("Image %1").arg(i));
        idea->setImage_p(generatedPicture(i));
        if (IdeaNode *above = leafParent(i, images))
            LinkNode::addLinkBetween_p(parent, 0, above->id(), idea->id());
    }
    for (int i = 0; i < tables; ++i) {
        IdeaNode *idea = generatedIdea(
            parent, IdeaNode::TableIdea, Vec2D(i * 20, -600), QStringLiteral("Table %1").arg(i));
        if (IdeaNode *above = leafParent(i, tables))
            LinkNode::addLinkBetween_p(parent, 0, above->id(), idea->id());
    }
    doc->setState(2);
    for (IdeaNode *central : qAsConst(centrals))
        central->updateNeighbourSequenceRecursive(0, true);
    stack->setRunning(0);
    doc->undoStack()->clear();
    return doc;
}

DocumentObj *generateStarOfChildren(int children)
{
    QList<Velto::Document::ImportedIdea> records;
    for (int i = 0; i <= children; ++i) {
        Velto::Document::ImportedIdea record;
        record.title = QStringLiteral("Bookmark %1").arg(i);
        record.level = i == 0 ? 1 : 2;
        records.append(record);
    }
    auto *document = new DocumentObj;
    Velto::Document::fillDocumentSteps(document, 0, records, 0, nullptr);
    return document;
}

bool copyStarOfChildren(int children, QMimeData *data)
{
    const std::unique_ptr<DocumentObj> source(generateStarOfChildren(children));
    QVector<Velto::Document::Node *> nodes;
    for (Velto::Document::Node *child : source->documentNode()->childNodes()) {
        if (IdeaNode::toIdeaNode(child) || LinkNode::toLinkNode(child))
            nodes.append(child);
    }
    return Velto::Document::NodeClipboard::writeNodes(data, nodes);
}

bool writeNativeDocument(DocumentObj *document, const QString &fileName)
{
    const std::unique_ptr<Velto::Persistence::DocExporter> exporter(
        Velto::Persistence::createExporter(1, QFileInfo(fileName).absolutePath()));
    if (!exporter)
        return false;
    // The preview the window would supply.
    QPixmap preview(800, 600);
    preview.fill(Qt::white);
    exporter->setPixmap(preview);
    try {
        exporter->exportFile(fileName, document);
    } catch (const Velto::Util::Exception &) {
        return false;
    }
    return QFileInfo(fileName).size() > 0;
}

} // namespace Bench
