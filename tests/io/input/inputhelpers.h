/*
 * Writes and reads test files, flattens a document's ideas into lists or one line of text, and
 * logs importer signals as strings, so that a test can compare a whole result with one literal.
 * forestText starts at the central ideas of layer 0 and descends through treeText, while
 * ideaTitled searches the list that ideasOf builds. A ReportRecorder has to exist before the
 * import starts, since it sees only signals emitted after its construction.
 */
#pragma once

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "foundation/kernel/logclient.h"

#include <QFile>
#include <QStringList>

// Small helpers of the input tests: files to read, ideas to find and the order of an importer's reports.
namespace InputHelpers {

// The path comes back even if the file can't be opened, so a failed write shows up only when the
// file is read.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// An empty result means either an empty file or one that couldn't be opened.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document without a root node gives an empty list.
inline QList<Velto::Document::IdeaNode *> ideasOf(Velto::Document::DocumentObj &doc)
{
    QList<Velto::Document::IdeaNode *> ideas;
    if (!doc.documentNode())
        return ideas;
    for (Velto::Document::Node *child : doc.documentNode()->childNodes()) {
        if (Velto::Document::IdeaNode *idea = Velto::Document::IdeaNode::toIdeaNode(child))
            ideas.append(idea);
    }
    return ideas;
}

// Returns the first match in child order, or null if there is none.
inline Velto::Document::IdeaNode *ideaTitled(Velto::Document::DocumentObj &doc, const QString &title)
{
    for (Velto::Document::IdeaNode *idea : ideasOf(doc)) {
        if (idea->title() == title)
            return idea;
    }
    return nullptr;
}

// "title(child, child(...))" for every central idea, joined by "; ": the shape of the imported trees.
inline QString treeText(const Velto::Document::IdeaNode *idea)
{
    QStringList children;
    // Skipping the idea itself keeps the recursion from calling itself on the same idea forever.
    for (auto it = idea->neighbourConstIterator(0); !it.atEnd(); it.next()) {
        if (it.current() && it.current() != idea)
            children.append(treeText(it.current()));
    }
    return children.isEmpty()
        ? idea->title()
        : idea->title() + QLatin1Char('{') + children.join(QLatin1String(", ")) + QLatin1Char('}');
}

inline QString forestText(Velto::Document::DocumentObj &doc)
{
    QStringList trees;
    for (const Velto::Document::IdeaNode *central :
        Velto::Document::IdeaNode::centralIdeasOnLayer(doc.documentNode(), 0))
        trees.append(treeText(central));
    return trees.join(QLatin1String("; "));
}

// Records an importer's reports in order: "message:", "log:", "start", "title:", "done".
class ReportRecorder : public QObject
{
public:
    QStringList reports;

    // The recorder is the context object of each connection, so the connections end when it is
    // destroyed.
    explicit ReportRecorder(Velto::UIUtil::LogClient *client)
    {
        using Velto::UIUtil::LogClient;
        connect(client, qOverload<const QString &, int>(&LogClient::message), this,
            [this](const QString &text, int) { reports << QStringLiteral("message:") + text; });
        connect(client, qOverload<const QString &>(&LogClient::logMessage), this,
            [this](const QString &text) { reports << QStringLiteral("log:") + text; });
        connect(client, &LogClient::logStart, this, [this] { reports << QStringLiteral("start"); });
        connect(client, &LogClient::logDone, this, [this] { reports << QStringLiteral("done"); });
        connect(client, &LogClient::logStepTitle, this,
            [this](const QString &title) { reports << QStringLiteral("title:") + title; });
    }
};

} // namespace InputHelpers
