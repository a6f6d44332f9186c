// Times the item models over a document of 10 000 ideas: building each model, then 1 000 ideas added,
// renamed and deleted through the document's undoable operations while the model follows. The same
// edits without a model give the document's own share; the difference is the model's.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "io/models/ideabibrefsmodel.h"
#include "io/models/idealoimodel.h"
#include "io/models/idealotmodel.h"
#include "io/models/layeredideanodesmodel.h"
#include "io/models/layermodel.h"
#include "io/models/listedideasmodel.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

using Bench::report;
using Bench::Stopwatch;

constexpr int ideaCount = 10000;
constexpr int ideaEditCount = 1000;
// The listed ideas of the list models and the edits timed on them. The document keeps a list's cached
// table by walking the whole tree for each listed idea that is linked or wired, and repairs the tree
// after each step, so a large list costs the document far more than the model (10 000 references take
// minutes to build, each further one a large part of a second): the list models run smaller by
// default, and their own share is timed apart as the rebuild that follows each change of the list.
// The two arguments set other sizes.
int listCount = 1000;
int listEditCount = 100;

// A live document whose document node holds `count` ideas made by `add`, with the undo stack emptied
// as after loading.
std::unique_ptr<DocumentObj> buildDocument(
    const std::function<IdeaNode *(LayeredNode *, int)> &add, int count)
{
    auto doc = std::make_unique<DocumentObj>();
    doc->initNewDocument();
    doc->setState(2);
    for (int i = 0; i < count; ++i)
        add(doc->documentNode(), i);
    doc->undoStack()->clear();
    return doc;
}

IdeaNode *addText(LayeredNode *parent, int i)
{
    IdeaNode *idea = IdeaNode::addTextIdea(parent, 0, Vec2D(i % 100 * 50, i / 100 * 50));
    idea->setTitle(QStringLiteral("idea %1").arg(i));
    return idea;
}

// Counts what the model tells its views, so that the figures show it did follow.
struct Notices
{
    explicit Notices(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &context, [this] { ++inserted; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context, [this] { ++removed; });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &context, [this] { ++changed; });
        QObject::connect(model, &QAbstractItemModel::modelReset, &context, [this] { ++resets; });
    }
    // Ends the counting with the counter.
    QObject context;
    int inserted = 0;
    int removed = 0;
    int changed = 0;
    int resets = 0;
};

// Adds, renames and deletes editCount ideas of the document, timing each kind of edit; `model` (may
// be null) is only watched.
void timeEdits(const QByteArray &name, DocumentObj &doc,
    const std::function<IdeaNode *(LayeredNode *, int)> &add, QAbstractItemModel *model,
    int editCount = ideaEditCount)
{
    std::unique_ptr<Notices> notices(model ? new Notices(model) : nullptr);
    LayeredNode *parent = doc.documentNode();
    QVector<IdeaNode *> added;
    added.reserve(editCount);
    Stopwatch watch;
    for (int i = 0; i < editCount; ++i)
        added.append(add(parent, i));
    report(name + " add " + QByteArray::number(editCount), watch);
    watch.restart();
    for (int i = 0; i < editCount; ++i)
        added.at(i)->setTitle(QStringLiteral("renamed %1").arg(i));
    report(name + " rename " + QByteArray::number(editCount), watch);
    watch.restart();
    for (int i = 0; i < editCount; ++i)
        parent->deleteChild(added.at(i));
    report(name + " delete " + QByteArray::number(editCount), watch);
    if (notices) {
        report((name + " rows inserted").constData(), notices->inserted, "notices");
        report((name + " rows removed").constData(), notices->removed, "notices");
        report((name + " cells changed").constData(), notices->changed, "notices");
        report((name + " resets").constData(), notices->resets, "notices");
        report((name + " rows at end").constData(), model->rowCount(), "rows");
    }
    doc.undoStack()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void benchLayerModels()
{
    const auto doc = buildDocument(addText, ideaCount);
    timeEdits("document only (text ideas)", *doc, addText, nullptr);

    Stopwatch watch;
    LayeredIdeaNodesModel ideas(nullptr, doc->documentNode(), true, true);
    report("layered ideas model build " + QByteArray::number(ideaCount), watch);
    timeEdits("layered ideas model", *doc, addText, &ideas);
    ideas.setLayeredNode(nullptr);

    LayerModel layers(nullptr, doc->documentNode());
    timeEdits("layer model", *doc, addText, &layers);
}

// A list idea below a central idea and the ideas it lists: a bibliography's references hang from the
// bibliography, images and tables from the central idea.
struct ListScenario
{
    const char *name;
    int listKind;
    IdeaNode *(*addListed)(Node *parent, int layer, const Vec2D &position);
};

IdeaNode *addImage(Node *parent, int layer, const Vec2D &position)
{
    return IdeaNode::addImageIdea(parent, layer, position, QString());
}

struct ListDocument
{
    std::unique_ptr<DocumentObj> doc;
    IdeaNode *list = nullptr;
    IdeaNode *listedParent = nullptr;
};

// Adds one listed idea, linked below its parent, titled with its number.
IdeaNode *addListedIdea(const ListScenario &scenario, const ListDocument &tree, int i)
{
    LayeredNode *parent = tree.doc->documentNode();
    IdeaNode *idea = scenario.addListed(parent, 0, Vec2D(i % 100 * 50, i / 100 * 50 + 100));
    LinkNode::addLinkBetween(parent, 0, tree.listedParent->id(), idea->id());
    idea->setTitle(QStringLiteral("listed %1").arg(i));
    return idea;
}

ListDocument buildListDocument(const ListScenario &scenario)
{
    ListDocument tree;
    tree.doc = buildDocument([](LayeredNode *, int) { return nullptr; }, 0);
    LayeredNode *parent = tree.doc->documentNode();
    IdeaNode *central = IdeaNode::addTextIdea(parent, 0, Vec2D(0, 0));
    central->setCentralIdea(0, true);
    const Vec2D below(0, 100);
    switch (scenario.listKind) {
    case IdeaNode::BibliographyIdea:
        tree.list = IdeaNode::addBibliographyIdea(parent, 0, below);
        break;
    case IdeaNode::ListOfImagesIdea:
        tree.list = IdeaNode::addListOfImagesIdea(parent, 0, below);
        break;
    default:
        tree.list = IdeaNode::addListOfTablesIdea(parent, 0, below);
        break;
    }
    LinkNode::addLinkBetween(parent, 0, central->id(), tree.list->id());
    tree.listedParent = scenario.listKind == IdeaNode::BibliographyIdea ? tree.list : central;
    Stopwatch watch;
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("build"));
        for (int i = 0; i < listCount; ++i)
            addListedIdea(scenario, tree, i);
    }
    tree.doc->undoStack()->clear();
    report(QByteArray(scenario.name) + " document build " + QByteArray::number(listCount), watch);
    return tree;
}

std::unique_ptr<QAbstractItemModel> makeListModel(int kind, IdeaNode *list)
{
    switch (kind) {
    case IdeaNode::BibliographyIdea:
        return std::make_unique<IdeaBibRefsModel>(list, 0);
    case IdeaNode::ListOfImagesIdea:
        return std::make_unique<IdeaLOIModel>(list, 0);
    default:
        return std::make_unique<IdeaLOTModel>(list, 0);
    }
}

void benchListModel(const ListScenario &scenario)
{
    const ListDocument tree = buildListDocument(scenario);
    const auto add = [&](LayeredNode *, int i) { return addListedIdea(scenario, tree, listCount + i); };

    Stopwatch watch;
    const std::unique_ptr<QAbstractItemModel> model = makeListModel(scenario.listKind, tree.list);
    report(QByteArray(scenario.name) + " model build " + QByteArray::number(model->rowCount()), watch);
    // What the model does for each change of the list: read the list again and compare it with its rows.
    auto *listed = static_cast<Velto::Document::ListedIdeasModel *>(model.get());
    constexpr int rebuilds = 100;
    watch.restart();
    for (int i = 0; i < rebuilds; ++i)
        listed->refresh();
    report((QByteArray(scenario.name) + " model rebuild per change").constData(), watch.wallMs() / rebuilds,
        "ms");
    timeEdits(QByteArray(scenario.name) + " model", *tree.doc, add, model.get(), listEditCount);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        listCount = QByteArray(argv[1]).toInt();
    if (argc > 2 && QByteArray(argv[2]).toInt() > 0)
        listEditCount = QByteArray(argv[2]).toInt();
    benchLayerModels();
    const ListScenario lists[] = {
        { "bibliography", IdeaNode::BibliographyIdea, IdeaNode::addBibliographyReferenceIdea },
        { "list of images", IdeaNode::ListOfImagesIdea, addImage },
        { "list of tables", IdeaNode::ListOfTablesIdea, IdeaNode::addTableIdea },
    };
    for (const ListScenario &scenario : lists)
        benchListModel(scenario);
    return 0;
}
