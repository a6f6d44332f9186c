// Makes the phrase bank that ships with the program (see README.md beside this file). The bank is an
// idea map built through the document model and written by the program's own native writer.
//
//     velto_phrasebanks <folder>     writes <folder>/en/Writing Phrases.vtd

#include "app/options/optionkeys.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QVector>

#include <cstdio>
#include <memory>

using namespace Velto;
using Document::IdeaNode;

namespace {

// One idea: its title, the idea above it (-1 for the central idea) and its phrase lines.
struct Group
{
    const char *title;
    // Index of the idea above, counted in this same array. The build loop looks it up among the
    // ideas already made, so a parent has to stand before its children.
    int parent;
    const char *lines;
};

// The central idea has to stay first: the others name it as parent 0, and made.first() is taken as
// the start of the sequence update after the loop.
const Group writingPhrases[] = {
    { "Writing Phrases", -1, "" },
    { "Introducing", 0,
        "bold:Opening a topic\nThis essay looks at\nIn this piece I will explain\nMany people wonder" },
    { "Adding ideas", 0, "Furthermore,\nIn addition,\nAnother reason is that\nAs well as this," },
    { "Contrasting", 0, "However,\nOn the other hand,\nIn contrast,\nAlthough" },
    { "Giving examples", 0, "For example,\nFor instance,\nSuch as\nThis is shown by" },
    { "Concluding", 0, "bold:Summing up\nIn conclusion,\nTo sum up,\nOverall,\nThis shows that" },
};

} // namespace

int main(int argc, char **argv)
{
    // Has to run before QApplication is constructed, because Qt picks its platform plugin there. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Wrong usage ends with 2, so a caller can tell it from a failed export, which ends with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    FeatureMan::FeatureManager::create(FeatureMan::FeatureManager::VeltoMasterSet);
    OptionsUI::registerVariableDefs();

    auto doc = std::make_unique<Document::DocumentObj>();
    doc->initNewDocument();
    Document::LayeredNode *top = doc->documentNode();
    doc->opStack()->setRunning(1);
    QVector<IdeaNode *> made;
    int i = 0;
    for (const Group &group : writingPhrases) {
        // The id is chosen here so that the new child can be fetched by it right after
        // createChild.
        const QUuid id = QUuid::createUuid();
        top->createChild(IdeaNode::typeCodeOf(IdeaNode::TextIdea), id);
        IdeaNode *idea = IdeaNode::toIdeaNode(top->childById(id));
        idea->fetchSettings(top);
        idea->ensureLayers(idea->noOfLayers());
        idea->setVisibleOnLayer_p(0);
        // The ideas below the centre stand in a column at x = 260, 70 apart: i = 1 gives y = -105
        // and i = 5 gives y = 175. The central idea, i = 0, lands at (0, -175).
        idea->setPosition_p(0, UIUtil::Vec2D(group.parent < 0 ? 0 : 260, i * 70 - 175), false, false);
        idea->setTitle_p(QString::fromUtf8(group.title));
        QString html;
        // Each line becomes its own paragraph, escaped so that characters such as & or < stay
        // text. A "bold:" prefix passes through unchanged.
        for (const QString &line :
            QString::fromUtf8(group.lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
        // The central idea has no lines, so no text is set on it.
        if (!html.isEmpty())
            idea->setText_p(html);
        if (group.parent >= 0) {
            Document::LinkNode *link = Document::LinkNode::createIn(top);
            link->fetchSettings(link);
            link->setVisibleOnLayer(0);
            // The parent goes in first, then the new idea. made is filled in array order, so
            // group.parent indexes it directly.
            link->linkLoaded_p(0, made.at(group.parent));
            link->linkLoaded_p(0, idea);
        } else {
            idea->setCentralIdea_p(0, true, false);
        }
        made.append(idea);
        ++i;
    }
    doc->setState(2);
    made.first()->updateNeighbourSequenceRecursive(0, true);
    doc->opStack()->setRunning(0);
    doc->undoStack()->clear();

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("en"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("Writing Phrases.vtd"));
    const std::unique_ptr<Persistence::DocExporter> exporter(Persistence::createExporter(1, folder));
    if (!exporter)
        return 1;
    exporter->setLayer(0);
    exporter->exportFile(path, doc.get());
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
