// Making, painting and re-routing the idea and link items of a large map, the way the map's scene
// does it: one item per idea and per link in a graphics scene, painted through the scene.

#include "../documentapp.h"
#include "../stopwatch.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "foundation/geometry/vec2d.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvasstateroot.h"

#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPainter>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;

namespace {

// The three change handlers do nothing, so the zoom and rotation steps in run() time no reaction
// of a window's own.
class BenchState : public CanvasStateRoot
{
public:
    BenchState()
        : CanvasStateRoot(nullptr, QUuid::createUuid())
    { }
    void stateChanged(int) override { }
    void modeChanged() override { }
    void displayChanged(int) override { }
};

// Serves the items both as their graphics scene and as the canvas interface passed to their
// constructors. ideaItem() knows only what run() has put into the hash and gives null for any
// other id.
class BenchScene : public QGraphicsScene, public CanvasIF
{
public:
    // The method is const, so the member is const here, while the interface asks for a changeable
    // state; the scene made in run() is not const, which makes the cast valid.
    CanvasStateRoot *viewState() const override { return const_cast<BenchState *>(&state); }
    void deselectAll() override { clearSelection(); }
    CanvasIdeaNode *ideaItem(const QUuid &id) const override { return ideas.value(id); }

    // Members are destroyed before the QGraphicsScene base, so items still in the scene at that
    // point would outlive this state and the hash.
    BenchState state;
    QHash<QUuid, CanvasIdeaNode *> ideas;
};

// The scene rectangle source drawn into a full-HD frame.
double paintMs(QGraphicsScene &scene, const QRectF &source, QImage &frame)
{
    // The watch starts before the fill, so clearing the frame and setting up the painter count as
    // part of each frame.
    Bench::Stopwatch watch;
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Fits the source into the frame with its proportions kept, so a source larger than the frame
    // is scaled down.
    scene.render(&painter, QRectF(frame.rect()), source);
    painter.end();
    return watch.wallMs();
}

void run(int count)
{
    const QByteArray n = QByteArray::number(count);
    // Declared before the scene and so destroyed after it: the items are made from pointers to
    // this document's ideas and links.
    Velto::Document::DocumentObj doc;
    doc.initNewDocument();
    doc.setState(2);
    Velto::Document::Node *parent = doc.documentNode();
    // A grid of central ideas, each row a chain of links.
    const int columns = 100;
    QVector<IdeaNode *> ideas;
    // With 100 columns, idea 250 lands in column 50 of row 2, at (10000, 240).
    for (int i = 0; i < count; ++i) {
        IdeaNode *idea = IdeaNode::addTextIdea(
            parent, 0, Velto::UIUtil::Vec2D(200.0 * (i % columns), 120.0 * (i / columns)));
        idea->setTitle(QStringLiteral("Idea number %1").arg(i));
        ideas.append(idea);
    }
    QVector<LinkNode *> links;
    for (int i = 1; i < count; ++i) {
        // The first idea of a row gets no link to the last of the row before; 10000 ideas thus ask
        // for 9900 links.
        if (i % columns == 0)
            continue;
        if (LinkNode *link = LinkNode::addLinkBetween(parent, 0, ideas.at(i - 1)->id(), ideas.at(i)->id())) {
            link->setDirection_p(1);
            link->setArrowStyle_p(3);
            links.append(link);
        }
    }
    doc.undoStack()->clear();

    BenchScene scene;
    Bench::Stopwatch watch;
    QVector<CanvasIdeaNode *> ideaItems;
    for (IdeaNode *idea : qAsConst(ideas)) {
        auto *item = new CanvasIdeaNode(&scene, idea);
        scene.addItem(item);
        // The link loop below looks its end items up in this hash, so every idea must be entered
        // before the first link item is made.
        scene.ideas.insert(idea->id(), item);
        ideaItems.append(item);
    }
    Bench::report(("canvasitems_make_idea_items_" + n + "_ideas").constData(), watch.wallMs(), "ms");
    Bench::report(("canvasitems_make_idea_items_cpu_" + n + "_ideas").constData(), watch.cpuMs(), "ms");
    QVector<CanvasLinkNode *> linkItems;
    for (LinkNode *link : qAsConst(links)) {
        auto *item = new CanvasLinkNode(&scene, link);
        scene.addItem(item);
        item->setEndItems(
            scene.ideas.value(link->fromIdea()->id()), scene.ideas.value(link->toIdea()->id()), true);
        linkItems.append(item);
    }
    // The watch has run on since the first idea item, so this figure covers idea items and link
    // items together.
    const double made = watch.wallMs();
    Bench::report(("canvasitems_make_" + n + "_ideas").constData(), made, "ms");
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    watch.restart();
    // Only this half step is timed. The later call asks for a whole FadeMs more, one and a half in
    // all, before any frame is painted.
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs / 2);
    Bench::report(("canvasitems_creation_fade_step_" + n + "_ideas").constData(), watch.wallMs(), "ms");
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);

    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // As large as the frame, so it is drawn at one unit per pixel; it takes in the grid positions
    // of columns 0 to 9 and rows 0 to 8.
    const QRectF near(-100, -60, 1920, 1080);
    const QRectF whole = scene.itemsBoundingRect();
    paintMs(scene, near, frame);
    Bench::report(
        ("canvasitems_frame_near_first_" + n + "_ideas").constData(), paintMs(scene, near, frame), "ms");
    double total = 0;
    for (int i = 0; i < 5; ++i)
        total += paintMs(scene, near, frame);
    Bench::report(("canvasitems_frame_near_" + n + "_ideas").constData(), total / 5, "ms");
    // Painted once without counting, so the mean of the three frames below leaves out work done
    // only the first time at this scale.
    paintMs(scene, whole, frame);
    total = 0;
    for (int i = 0; i < 3; ++i)
        total += paintMs(scene, whole, frame);
    Bench::report(("canvasitems_frame_whole_map_" + n + "_ideas").constData(), total / 3, "ms");

    watch.restart();
    // No event loop runs here, so the figure holds what happens within the call and no repaint
    // that is put off until later.
    scene.state.setZoom(2.0);
    Bench::report(("canvasitems_zoom_step_" + n + "_ideas").constData(), watch.wallMs(), "ms");
    watch.restart();
    scene.state.setRotation(1000);
    Bench::report(("canvasitems_rotation_step_" + n + "_ideas").constData(), watch.wallMs(), "ms");

    // Link items go before the idea items they were given as ends. Each item leaves the scene as
    // it is deleted, so the scene's destructor finds none of them to delete again.
    qDeleteAll(linkItems);
    qDeleteAll(ideaItems);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    // An unset, unreadable, zero or negative BENCH_ITEMS gives 10000.
    for (int count :
        { qEnvironmentVariableIntValue("BENCH_ITEMS") > 0 ? qEnvironmentVariableIntValue("BENCH_ITEMS")
                                                          : 10000 })
        run(count);
    return 0;
}
