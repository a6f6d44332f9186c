/*
 * Builds documents in memory from a flat list of ideas and saves them as native files. make()
 * creates a node for each entry and a link to its parent if it has one, then orders the neighbours
 * in a second pass. write() hands the result to an exporter. Entries name their parent by index,
 * so a parent must stand before its children.
 */
#pragma once

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationstack.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"

#include <QFileInfo>
#include <QUrl>
#include <QVector>

#include <memory>

// Phrase banks for the tests, written by the program's own native writer.
namespace PhraseBankFixture {

struct Idea
{
    QString title;
    int parent = -1; // index of an earlier idea; -1 for a central idea
    QString notes; // plain lines joined by "\n"
    int subtype = Velto::Document::IdeaNode::TextIdea;
    QUrl url = {};
};

inline std::unique_ptr<Velto::Document::DocumentObj> make(const QVector<Idea> &ideas)
{
    using namespace Velto::Document;
    auto doc = std::make_unique<DocumentObj>();
    doc->initNewDocument();
    LayeredNode *top = doc->documentNode();
    // Stays set while the nodes are built and is cleared at the end, where the undo stack is
    // emptied too. The new document then starts without undo steps.
    doc->opStack()->setRunning(1);
    QVector<IdeaNode *> made;
    for (int i = 0; i < ideas.size(); ++i) {
        const Idea &spec = ideas.at(i);
        const QUuid id = QUuid::createUuid();
        top->createChild(IdeaNode::typeCodeOf(spec.subtype), id);
        IdeaNode *idea = IdeaNode::toIdeaNode(top->childById(id));
        idea->fetchSettings(top);
        idea->ensureLayers(idea->noOfLayers());
        idea->setVisibleOnLayer_p(0);
        // Twenty ideas to a row, 80 apart, with rows 50 apart: index 23 lands at (240, 50).
        idea->setPosition_p(0, Velto::UIUtil::Vec2D(i % 20 * 80, i / 20 * 50), false, false);
        idea->setTitle_p(spec.title);
        if (!spec.notes.isEmpty()) {
            // Each line becomes an escaped paragraph, so "a<b" is stored as <p>a&lt;b</p>.
            QString html;
            for (const QString &line : spec.notes.split(QLatin1Char('\n')))
                html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
            idea->setText_p(html);
        }
        if (spec.url.isValid())
            idea->setURL_p(spec.url);
        if (spec.parent >= 0) {
            LinkNode *link = LinkNode::createIn(top);
            link->fetchSettings(link);
            link->setVisibleOnLayer(0);
            // The parent is attached first and the child second.
            link->linkLoaded_p(0, made.at(spec.parent));
            link->linkLoaded_p(0, idea);
        } else {
            idea->setCentralIdea_p(0, true, false);
        }
        made.append(idea);
    }
    doc->setState(2);
    // Needs a pass of its own, because the links to later ideas do not exist until the first loop
    // is done.
    for (int i = 0; i < ideas.size(); ++i) {
        if (ideas.at(i).parent < 0)
            made.at(i)->updateNeighbourSequenceRecursive(0, true);
    }
    doc->opStack()->setRunning(0);
    doc->undoStack()->clear();
    return doc;
}

// Writes the ideas as a native file at `path`; true when the file exists afterwards.
inline bool write(const QVector<Idea> &ideas, const QString &path)
{
    const std::unique_ptr<Velto::Document::DocumentObj> doc = make(ideas);
    const std::unique_ptr<Velto::Persistence::DocExporter> exporter(
        Velto::Persistence::createExporter(1, QFileInfo(path).absolutePath()));
    if (!exporter)
        return false;
    exporter->setLayer(0);
    exporter->exportFile(path, doc.get());
    return QFileInfo::exists(path);
}

} // namespace PhraseBankFixture
