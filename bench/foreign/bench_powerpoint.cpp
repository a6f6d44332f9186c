// Times the PowerPoint export of a generated map through the local stand-in: 1 000 slides (a central
// idea and 999 sub-ideas, at most ten below each: text, 20 tables, 20 pictures), every fifth sub-idea
// with a hidden note below it, from the walk to the saved .pptx package.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "io/foreign/officesupport.h"
#include "io/foreign/powerpointexporter.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QFileInfo>
#include <QImage>

using Velto::Document::IdeaNode;
using Velto::Document::LayeredNode;
using Velto::Document::Node;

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
    central->setTitle_p(QStringLiteral("Generated presentation"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    Velto::TableLib::Table table(QUuid(), nullptr, QSize(4, 5));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c)
            table.createCell(r, c)->setValue(QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    const QString tableXml = table.toXmlString();
    QVector<IdeaNode *> ideas { central };
    for (int i = 1; i < 1000; ++i) {
        const int subtype = i % 50 == 10 ? IdeaNode::TableIdea
            : i % 50 == 35               ? IdeaNode::ImageIdea
                                         : IdeaNode::TextIdea;
        IdeaNode *idea = benchIdea(root, subtype);
        benchLink(root, ideas.at((i - 1) / 10), idea, (i - 1) % 10 + 1);
        ideas.append(idea);
        idea->setTitle_p(QStringLiteral("Slide number %1").arg(i));
        if (subtype == IdeaNode::TableIdea)
            idea->setTableXML_p(tableXml);
        else if (subtype == IdeaNode::ImageIdea)
            idea->setImage_p(picture);
        else
            idea->setText_p(QStringLiteral("<p>Body text of slide %1, a sentence or two long so that it "
                                           "wraps once or twice in its placeholder.</p>")
                                .arg(i));
        if (i % 5 == 0) {
            IdeaNode *note = benchIdea(root, IdeaNode::TextIdea);
            benchLink(root, idea, note, 11);
            note->setText_p(QStringLiteral("<p>Speaker note %1</p>").arg(i));
            note->setShowInTextView_p(0, false);
        }
    }

    const QString out = folder.filePath(QStringLiteral("generated.pptx"));
    Bench::Stopwatch watch;
    Velto::Persistence::PowerPointExporter exporter;
    exporter.exportFile(out, &doc);
    Bench::report("powerpoint export 1000 slides", watch);
    Bench::report("powerpoint export 1000 slides size", QFileInfo(out).size() / 1024.0, "KiB");
    return 0;
}
