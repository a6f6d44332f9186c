/*
 * Turns one node into the attributes of the XML element that is open at that moment. The node's
 * accept picks the visit for its class, and the visits build on one another: an idea or a link
 * passes through visitDrawable to visitNode before adding its own values. Single attributes hold
 * the values at m_layer; with m_allLayers on, per-layer lists are added, such as "colorv" beside
 * "color". All text leaves through write(), which alone chooses between m_text and the stream
 * writer. No element is opened or closed here, so the caller must have started one and written no
 * content into it yet.
 */
#include "io/native/xmlstreamnodeattribwriter.h"

#include "document/core/canvasnode.h"
#include "document/core/drawablenode.h"
#include "document/core/layerednode.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"
#include "io/native/chunkedxmloutput.h"
#include "references/model/bibutils.h"

#include <QXmlStreamWriter>

namespace Velto::Persistence {

namespace {

using Global::Enums;

// The ids of the layer's neighbours as uuidListToString writes them, read in place: the writer asks
// this of every idea and link, and a list of ids costs an allocation per id. Null without neighbours.
QString attribNeighbourText(const Document::DrawableNode *node, int layer)
{
    QString text;
    // Records that an entry exists, apart from whether it gave any text: an entry with a null id
    // sets it but adds nothing. Entries of null, A, one with a null id, and B give "A,B".
    bool any = false;
    for (const Document::DrawableNodePtr &entry : node->neighbourEntries(layer)) {
        if (!entry)
            continue;
        any = true;
        if (entry->id().isNull())
            continue;
        // Testing the text instead of a position keeps skipped entries from leaving a stray comma.
        if (!text.isEmpty())
            text += QLatin1Char(',');
        UIUtil::appendUuid(text, entry->id());
    }
    if (!any)
        return QString();
    // A QString nothing was appended to is null, which visitDrawable would take for no neighbours.
    // The literal makes it empty but not null, so the attribute is still written.
    return text.isNull() ? QStringLiteral("") : text;
}

// Passes each element through int(), so that a vector of enum values or of plain ints fits the
// list functions of Enums.
template <class T> QList<int> attribIntList(const QVector<T> &values)
{
    QList<int> list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(int(value));
    return list;
}

} // namespace

XMLStreamNodeAttribWriter::XMLStreamNodeAttribWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

// The name is read as Latin-1. Appending to m_text works only while the start tag is the last
// thing in that string: QXmlStreamWriter adds the closing bracket when the next content or end tag
// is written.
void XMLStreamNodeAttribWriter::write(const char *name, const QString &value)
{
    if (m_text)
        appendXmlAttribute(*m_text, QLatin1String(name), value);
    else
        m_writer->writeAttribute(QLatin1String(name), value);
}

// Both values go out without a test for a default, so they lead the attributes of every class
// handled here.
void XMLStreamNodeAttribWriter::visitNode(Document::Node *node)
{
    write("id", UIUtil::uuidToString(node->id()));
    write("title", node->title());
}

void XMLStreamNodeAttribWriter::visitLayered(Document::LayeredNode *node)
{
    visitNode(node);
    if (m_allLayers)
        write("layernames", node->layerNames().join(QLatin1Char(';')));
}

// Unlike a drawable, the canvas compares nothing with a default: each single value is written for
// the layer, whatever it is.
void XMLStreamNodeAttribWriter::visitCanvas(Document::CanvasNode *node)
{
    // The canvas takes its layers from the document node; it has no names of its own.
    visitNode(node);
    const int layer = m_layer;
    const QRectF rect = node->rect(layer);
    write("size", UIUtil::sizeFToString(rect.size()));
    write("origin", UIUtil::pointFToString(rect.topLeft()));
    write("color", UIUtil::colorToString(node->color(layer)));
    write("alignment", Enums::imageAlignmentToKey(node->imageAlignment(layer)));
    write("gridvisibility", Enums::gridVisibilityToKey(node->gridVisibility(layer)));
    write("gridcolor", UIUtil::colorToString(node->gridColor(layer)));
    write("gridlinedistance", UIUtil::intToString(node->gridLineDistance(layer)));
    write("gridlinewidth", UIUtil::intToString(node->gridLineWidth(layer)));
    write("rotationcenterideaid", UIUtil::uuidToString(node->rotationCenterIdeaId(layer)));
    // The lists are added to the single values and do not replace them, so the current layer's
    // values appear twice when all layers are written.
    if (!m_allLayers)
        return;
    const QVector<QRectF> rects = node->rects();
    write("rectv", UIUtil::rectFListToString(QList<QRectF>(rects.cbegin(), rects.cend())));
    write("colorv", UIUtil::colorVectorToString(node->colors()));
    write("alignmentv", UIUtil::imageAlignmentVectorToString(node->imageAlignments()));
    write("gridvisibilityv", Enums::gridVisibilityListToKeys(attribIntList(node->gridVisibilities())));
    write("gridcolorv", UIUtil::colorVectorToString(node->gridColors()));
    write("gridlinedistancev", UIUtil::intVectorToString(node->gridLineDistances()));
    write("gridlinewidthv", UIUtil::intVectorToString(node->gridLineWidths()));
    write("rotationcenterideaidv", UIUtil::uuidVectorToString(node->rotationCenterIdeaIds()));
}

// The values tested here must stay equal to the defaults a new node starts with. A line width of 2
// is left out and one of 3 is written; if the default became 3 and this test stayed, a width of 2
// would come back as 3.
void XMLStreamNodeAttribWriter::visitDrawable(Document::DrawableNode *node)
{
    visitNode(node);
    const int layer = m_layer;
    if (node->fillStyle() != 0)
        write("fillstyle", Enums::fillStyleToKey(node->fillStyle()));
    if (node->font() != QFont())
        write("font", UIUtil::fontToString(node->font()));
    if (node->lineColor() != QColor(Qt::black))
        write("linecolor", UIUtil::colorToString(node->lineColor()));
    if (node->lineWidth() != 2)
        write("linewidth", UIUtil::intToString(node->lineWidth()));
    if (node->textColor() != QColor(Qt::black))
        write("textcolor", UIUtil::colorToString(node->textColor()));
    if (node->fillColor() != QColor(Qt::white))
        write("fillcolor", UIUtil::colorToString(node->fillColor()));
    if (!node->useAutomaticFillColor())
        write("useautomaticfillcolor", UIUtil::boolToString(false));
    if (!node->isVisible(layer))
        write("visibleonlayer", UIUtil::boolToString(false));
    // "visible" tells whether the branch below the drawable is shown.
    if (node->isCollapsed(layer))
        write("visible", UIUtil::boolToString(false));
    if (!node->showInTextView(layer))
        write("showtext", UIUtil::boolToString(false));
    if (node->isStyle())
        write("isstyle", UIUtil::boolToString(true));
    if (node->isLocked())
        write("islocked", UIUtil::boolToString(true));
    // An invalid date means there is none, and it gives no attribute instead of an empty one.
    if (node->dateAdded().isValid())
        write("dateadded", UIUtil::dateTimeToString(node->dateAdded()));
    if (node->dateModified().isValid())
        write("datemodified", UIUtil::dateTimeToString(node->dateModified()));
    if (node->dateVisited().isValid())
        write("datevisited", UIUtil::dateTimeToString(node->dateVisited()));
    // A file without per-layer lists is read into layer 0: it must carry the written layer's
    // neighbours, as it carries that layer's other values.
    const QString neighbours = attribNeighbourText(node, layer);
    // The test is for null, not for empty: an empty text still says that the layer has entries.
    if (!neighbours.isNull())
        write("neighbours", neighbours);
    if (!m_allLayers)
        return;
    // The lists are written whole, even when every value in them is a default, because the place
    // of a value in its list is its layer.
    write("visibleonlayerv", UIUtil::boolVectorToString(node->visibleVector()));
    // The same sense as the single "visible": true where the branch is shown.
    write("visiblev", UIUtil::boolVectorToString(node->expandedVector()));
    write("showtextv", UIUtil::boolVectorToString(node->showInTextViewVector()));
    QVector<QList<QUuid>> lists;
    const int layerCount = node->noOfLayerSlots();
    lists.reserve(layerCount);
    // A layer without neighbours still adds its empty list; skipping it would move the lists of
    // later layers down by one.
    for (int i = 0; i < layerCount; ++i)
        lists.append(node->neighbourIds(i));
    write("neighboursv", UIUtil::uuidListVectorToString(lists));
}

void XMLStreamNodeAttribWriter::visitIdea(Document::IdeaNode *node)
{
    visitDrawable(node);
    const int layer = m_layer;
    // The idea may have fewer layer slots than the layer asked for. With 2 slots and layer 3 this
    // is false: priority, orientation and level are left out and z is written as 0.0.
    const bool ownLayer = layer < node->ideaLayerSlots();
    const bool central = node->isCentralIdea(layer);
    // Stored as given: the reader keeps the name as it stands, so it must not be escaped here.
    if (!node->shapeName().isEmpty())
        write("shapeid", node->shapeName());
    // The text is a literal "1", while the other flags here go through boolToString.
    if (central)
        write("iscentralidea", QStringLiteral("1"));
    if (node->subtreeLayout(layer) != 0)
        write("subtreestyle", Enums::subtreeLayoutToKey(node->subtreeLayout(layer)));
    // A central idea writes neither priority nor level as a single value, even when they differ
    // from 1. The lists further down hold them for central ideas too.
    if (ownLayer && !central && node->priority(layer) != 1)
        write("priority", UIUtil::intToString(node->priority(layer)));
    if (ownLayer && node->orientation(layer) != 1)
        write("orientation", Enums::orientationToKey(node->orientation(layer)));
    if (ownLayer && !central && node->level(layer) != 1)
        write("level", UIUtil::intToString(node->level(layer)));
    write("shapenodeid", UIUtil::uuidToString(node->shapeNodeId()));
    if (node->titleLocation() != 0)
        write("titlelocation", Enums::titleLocationToKey(node->titleLocation()));
    // Written exactly when the idea is not marked, so that the mark survives a save.
    if (!node->showInTOC())
        write("showintoc", UIUtil::boolToString(false));
    if (!node->showTitleInTextView(layer))
        write("showtitleintextview", UIUtil::boolToString(false));
    if (!node->hasSeparateTitle())
        write("hasseparatetitle", UIUtil::boolToString(false));
    if (node->taskDone())
        write("taskdone", UIUtil::boolToString(true));
    if (node->status() != 0)
        write("status", UIUtil::intToString(node->status()));
    // Position and matrix are written even when they are zero or unchanged; there is no default
    // test for them.
    const UIUtil::Vec2D xy = node->xy(layer);
    write("x", UIUtil::doubleToString(xy.x));
    write("y", UIUtil::doubleToString(xy.y));
    write("z", UIUtil::doubleToString(ownLayer ? node->z(layer) : 0.0));
    write("matrix", UIUtil::matrixToString(node->wMatrix()));
    if (node->examPoints() != 0)
        write("exampoints", UIUtil::intToString(node->examPoints()));
    if (node->requiredWordCount(layer) != 0)
        write("requiredwordcount", UIUtil::intToString(node->requiredWordCount(layer)));
    if (node->subtype() == Document::IdeaNode::TextIdea && !node->phrasePath().isEmpty())
        write("phrasecontext", node->phrasePath());
    // The fully encoded form keeps spaces and non-ASCII characters percent-encoded, so the address
    // can be parsed again without ambiguity.
    if (!node->url().isEmpty())
        write("url", node->url().toString(QUrl::FullyEncoded));
    if (node->fileContained())
        write("contained", UIUtil::boolToString(true));
    // The type is stored by its name and not by its number, so renaming a type in BibUtils changes
    // what is written to files.
    if (node->subtype() == Document::IdeaNode::ReferenceIdea && node->refType() != 0)
        write("reftype", BibRefLib::BibUtils::refTypeName(node->refType()));
    if (!node->caption().isEmpty())
        write("caption", node->caption());
    // For the two sets and the frame width, a negative number counts as unset, just as 0 does.
    if (node->imageSet() > 0)
        write("imageset", UIUtil::intToString(node->imageSet()));
    if (node->tableSet() > 0)
        write("tableset", UIUtil::intToString(node->tableSet()));
    // A default-constructed size is -1 by -1 and invalid, so it is left out, while 0 by 0 is valid
    // and is written.
    if (node->printSize().isValid())
        write("printsize", UIUtil::sizeToString(node->printSize()));
    if (node->frameWidth() > 0)
        write("framewidth", UIUtil::intToString(node->frameWidth()));
    if (!m_allLayers)
        return;
    // The idea's lists run over its own slots, whose number comes from a different call than the
    // one visitDrawable uses, so the two groups of lists need not be equally long.
    const int layerCount = node->ideaLayerSlots();
    QVector<QVector3D> xyz;
    QVector<bool> centrals, showTitles;
    QVector<int> priorities, levels, requiredWords;
    QList<int> layouts, orientations;
    // Each pass appends exactly one value to each list, defaults included. Priorities 1, 3 and 1
    // must stay three entries: without the ones, the 3 would be read as layer 0.
    for (int i = 0; i < layerCount; ++i) {
        xyz.append(node->xyz(i));
        centrals.append(node->isCentralIdea(i));
        priorities.append(node->priority(i));
        levels.append(node->level(i));
        layouts.append(node->subtreeLayout(i));
        orientations.append(node->orientation(i));
        showTitles.append(node->showTitleInTextView(i));
        requiredWords.append(node->requiredWordCount(i));
    }
    write("xyzv", UIUtil::vector3DVectorToString(xyz));
    write("iscentralv", UIUtil::boolVectorToString(centrals));
    write("priorityv", UIUtil::intVectorToString(priorities));
    write("levelv", UIUtil::intVectorToString(levels));
    write("subtreestylev", Enums::subtreeLayoutListToKeys(layouts));
    write("orientationv", Enums::orientationListToKeys(orientations));
    write("showtitleintextviewv", UIUtil::boolVectorToString(showTitles));
    write("requiredwordcountv", UIUtil::intVectorToString(requiredWords));
}

// What a link adds does not depend on the layer; its per-layer lists all come from visitDrawable.
void XMLStreamNodeAttribWriter::visitLink(Document::LinkNode *node)
{
    visitDrawable(node);
    if (node->direction() != 0)
        write("direction", Enums::directionToKey(node->direction()));
    if (node->arrowStyle() != 0)
        write("arrowstyle", Enums::arrowStyleToKey(node->arrowStyle()));
    if (node->lineStyle() != 0)
        write("linestyle", Enums::lineStyleToKey(node->lineStyle()));
    // Written even when the link has no bend points, unlike the styles above.
    write("points", UIUtil::pointListToString(node->bendPoints()));
    if (node->isReference())
        write("isref", UIUtil::boolToString(true));
}

} // namespace Velto::Persistence
