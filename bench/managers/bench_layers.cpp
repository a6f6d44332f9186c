// Layers and find through the running program: a generated document of 10 000 ideas is opened as
// main() opens it (offscreen, a fresh home folder, layers switched on as no shipped variant has them),
// and the window's text view is shown beside the map. Timed: switching to a duplicated layer and
// back, the idea-visibility dock following a selection of 1 000 ideas, and Find Next in the text view
// that finds nothing. The document is written by this program first; the program then runs in a
// child process of its own, since it makes its own application object.

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../programchild.h"
#include "../stopwatch.h"

#include "app/container/container.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/views/findview.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "managers/layers/layermanager.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using Velto::DocWindowMan::DocWindow;
using Velto::FeatureMan::FeatureManager;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void measure()
{
    const auto windows = Velto::DocWindowMan::DocWindowManagerSingleton::instance()->docWindows();
    DocWindow *window = windows.isEmpty() ? nullptr : windows.first().data();
    Velto::LayerMan::LayerManager *layers = window ? window->container()->layerManager : nullptr;
    auto *document = window ? Velto::Document::DocumentObj::asDocumentObj(window->doc()) : nullptr;
    if (!layers || !document) {
        std::fprintf(stderr, "no document window\n");
        QCoreApplication::exit(1);
        return;
    }
    window->showSplit();
    settle();
    Velto::Document::LayeredNode *ideas = document->documentNode();
    QVector<QUuid> ids;
    for (auto it = ideas->childIterator(); !it.atEnd(); it.next()) {
        if (auto *idea = Velto::Document::IdeaNode::toIdeaNode(it.current()))
            ids.append(idea->id());
    }
    const QByteArray suffix = ' ' + QByteArray::number(ids.size()) + " ideas";
    Velto::DocWindowMan::DocViewFrame *text = nullptr;
    for (Velto::DocWindowMan::DocViewFrame *frame : window->frames()) {
        if (frame->objectName() != QLatin1String("mmview") && frame->isVisible())
            text = frame;
    }
    const QByteArray kind = text ? QByteArray(" (") + text->metaObject()->className() + ")" : QByteArray();

    window->addDuplicateLayer(false);
    settle();
    window->switchToLayer(0);
    settle();
    {
        Bench::Stopwatch watch;
        window->switchToLayer(1);
        settle();
        Bench::report("layer switch to a duplicated layer" + suffix + kind, watch);
    }
    {
        Bench::Stopwatch watch;
        window->switchToLayer(0);
        settle();
        Bench::report("layer switch back" + suffix + kind, watch);
    }

    // The same selection without the dock first: the difference is the dock's share.
    const QVector<QUuid> selection = ids.mid(0, 1000);
    const QByteArray selected = ' ' + QByteArray::number(selection.size()) + " selected";
    {
        Bench::Stopwatch watch;
        ideas->selectChildren(selection, true);
        settle();
        Bench::report("window following" + selected + ", dock hidden" + suffix + kind, watch);
        ideas->selectChildren({}, true);
        settle();
    }
    if (QAction *show = layers->widgets().showIdeaVisibility) {
        show->trigger();
        settle();
    }
    QDockWidget *dock = layers->widgets().ideaVisibilityDock;
    if (dock && dock->isVisible()) {
        Bench::Stopwatch watch;
        ideas->selectChildren(selection, true);
        settle();
        Bench::report("window following" + selected + ", idea-visibility dock shown" + suffix + kind, watch);
        ideas->selectChildren({}, true);
        settle();
    } else {
        std::fprintf(stderr, "the idea-visibility dock did not show\n");
    }

    if (auto *find = dynamic_cast<Velto::FindMan::FindView *>(text)) {
        text->setFocus();
        settle();
        Bench::Stopwatch watch;
        const int found = find->find(QStringLiteral("zqxjkv nothing has this"), Velto::FindMan::FindForward);
        settle();
        Bench::report("Find Next without a match in the text view" + suffix + kind, watch);
        if (found != 0)
            std::fprintf(stderr, "find without a match found %d\n", found);
    } else {
        std::fprintf(stderr, "no text view to find in\n");
    }
    QCoreApplication::exit(0);
}

// Layers on while the first document window is being made, before its managers make their docks.
void switchLayersOn()
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(Velto::LayerMan::LayerManager::layersFeature, true);
    FeatureManager::overrideFeatures(features);
}

void installWatcher()
{
    if (Bench::isProgramChild())
        qApp->installEventFilter(new Bench::FirstWindowWatcher(&measure, &switchLayersOn));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)

int main(int argc, char **argv)
{
    if (Bench::isProgramChild())
        return Bench::runProgramOnChildDocument();

    const Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    const int count = qEnvironmentVariableIsSet("BENCH_COUNT")
        ? qBound(1, qEnvironmentVariableIntValue("BENCH_COUNT"), 1000000)
        : 10000;
    const QString file = folder.filePath(QStringLiteral("map.vtd"));
    Velto::Document::DocumentObj *document = Bench::generateNativeDocument(count);
    const bool written = Bench::writeNativeDocument(document, file);
    delete document;
    if (!written)
        return 1;
    return Bench::runAsProgramChild(file, 600000);
}
