// What the views ask an idea for by kind: its default, edit and close actions with their menu texts,
// its short type label, its icon and a small preview picture made from either.

#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"

#include <QBitmap>
#include <QHash>
#include <QPainter>

namespace Velto::Document {

// Answers per-kind questions by switching on subtype(), so a new kind needs a case in each switch
// or it falls to the empty or do-nothing default. Label and preview are worked out on first
// request and then kept on the idea; previewPixmap() builds on kindIcon() and falls back to
// typeLabel(). Neither kept value is checked against the current subtype or URL, so
// clearLabelCache() has to run when those change. Actions change nothing here: apart from the
// hyperlink's own path, they end in signals carrying the idea's id.
QString IdeaNode::typeLabel()
{
    // An empty string doubles as "not worked out yet", so a kind whose label is empty goes through
    // typeLabelText() on every call.
    if (m_rare.read().typeLabel.isEmpty())
        m_rare.write().typeLabel = typeLabelText();
    return m_rare.read().typeLabel;
}

// Tries the cheapest source first: the picture kept on this idea, the icon itself if it already
// has the size, the shared table, and only then drawing or scaling. One size is kept per idea, so
// asking alternately for 16x16 and 32x32 replaces the kept picture each time, though the shared
// table still spares the drawing.
QPixmap IdeaNode::previewPixmap(const QSize &size)
{
    const QPixmap &kept = kindContent().previewPixmap;
    if (!kept.isNull() && kept.size() == size)
        return kept;
    const QPixmap icon = kindIcon();
    // Nothing to keep: a null picture is made again at no cost.
    if (icon.isNull() && size.isEmpty())
        return icon;
    if (!icon.isNull() && icon.size() == size)
        return editKindContent().previewPixmap = icon;
    // A preview depends only on the kind's icon or label and the size: ideas of a kind share one
    // picture rather than each drawing and keeping its own.
    static QHash<QString, QPixmap> shared;
    // The prefix keeps label and icon entries apart, and the size is part of the key: label "T" at
    // 40x20 gives "label T 40x20". An icon with other contents has another cacheKey(), so it never
    // finds the old picture.
    const QString key = (icon.isNull() ? QStringLiteral("label ") + typeLabel()
                                       : QStringLiteral("icon ") + QString::number(icon.cacheKey()))
        + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
    const auto found = shared.constFind(key);
    if (found != shared.cend())
        return editKindContent().previewPixmap = *found;
    QPixmap made;
    if (icon.isNull()) {
        made = QPixmap(size);
        // A new QPixmap has undefined contents, so it must be filled before anything is drawn on
        // it.
        made.fill(Qt::transparent);
        {
            // The inner block ends the painter before the mask is set; QPixmap does not support
            // setMask() while it is being painted on.
            QPainter painter(&made);
            painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            const QRect area(QPoint(0, 0), size);
            painter.drawEllipse(area);
            painter.drawText(area, Qt::AlignCenter, typeLabel());
        }
        made.setMask(made.createHeuristicMask(true));
    } else {
        // Ignoring the aspect ratio gives exactly the requested size: a 32x16 icon asked for at
        // 16x16 is squeezed. Keeping the ratio would give 16x8, and the size test at the top would
        // then miss on every call.
        made = icon.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // The kinds are few; a bound keeps icons that come and go from piling up.
    if (shared.size() >= 256)
        shared.clear();
    // Emptying the table does not disturb ideas that hold its pictures, since QPixmap data is
    // implicitly shared and lives on with them.
    shared.insert(key, made);
    return editKindContent().previewPixmap = made;
}

// The text, list, table, image and reference helpers all forward to emitDoAction(), so receivers
// get the same signal for each and must look at the idea to tell the kinds apart.
void IdeaNode::doAction(int layer, const QUuid &originator)
{
    switch (subtype()) {
    case TextIdea:
        textAction(layer, originator);
        break;
    case HyperlinkIdea:
        hyperlinkAction(layer, originator);
        break;
    case TocIdea:
        tocAction(layer, originator);
        break;
    case BibliographyIdea:
        bibAction(layer, originator);
        break;
    case ReferenceIdea:
        bibRefAction(layer, originator);
        break;
    case ListOfTablesIdea:
        lotAction(layer, originator);
        break;
    case TableIdea:
        tableAction(layer, originator);
        break;
    case ListOfImagesIdea:
        loiAction(layer, originator);
        break;
    case ImageIdea:
        imageAction(layer, originator);
        break;
    default:
        break;
    }
}

QString IdeaNode::actionText() const
{
    switch (subtype()) {
    case TextIdea:
        return tr("&Edit Idea");
    case HyperlinkIdea:
        return tr("&Follow Hyperlink");
    case TocIdea:
        return tr("&Show Table of Contents");
    case BibliographyIdea:
        return tr("Show Reference &List");
    case ReferenceIdea:
        return tr("Edit &Reference");
    case TableIdea:
        return tr("Edit &Table");
    case ListOfTablesIdea:
        return tr("Show Tables &List");
    case ImageIdea:
        return tr("Edit &Image");
    case ListOfImagesIdea:
        return tr("Show Images &List");
    default:
        return QString();
    }
}

void IdeaNode::emitDoAction(int layer, const QUuid &originator)
{
    emit doActionSignal(id(), layer, originator);
}

void IdeaNode::textAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::tocAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::bibAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::bibRefAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::lotAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::tableAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::loiAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::imageAction(int layer, const QUuid &originator)
{
    emitDoAction(layer, originator);
}

void IdeaNode::editAction(int layer, const QUuid &originator)
{
    emit editActionSignal(id(), layer, originator);
}

// Differs from actionText() for hyperlinks, where following and editing are separate actions. An
// empty answer does not block editAction(), which emits for every kind.
QString IdeaNode::editActionText() const
{
    switch (subtype()) {
    case TextIdea:
        return tr("&Edit Idea");
    case HyperlinkIdea:
        return tr("Edit H&yperlink");
    case BibliographyIdea:
        return tr("Show Reference &List");
    case ReferenceIdea:
        return tr("Edit &Reference");
    default:
        return QString();
    }
}

void IdeaNode::closeAction(int layer, const QUuid &originator)
{
    emit closeActionSignal(id(), layer, originator);
}

// Not the same as having a body: a reference idea answers true here although isBibRefBodyEmpty()
// is also true for it.
bool IdeaNode::hasContents() const
{
    switch (subtype()) {
    case TextIdea:
        // The same text on every layer.
        return !isTextBodyEmpty(0);
    case BibliographyIdea:
    case ReferenceIdea:
        return true;
    default:
        return false;
    }
}

QPixmap IdeaNode::kindIcon() const
{
    const char *name = nullptr;
    switch (subtype()) {
    case TextIdea:
        name = "text";
        break;
    // The only icon that depends on more than the kind, so it is looked up by URL here instead of
    // through the fixed name below.
    case HyperlinkIdea:
        return NodeTypes::namedPixmap(hyperlinkPixmapName(url()));
    case TocIdea:
        name = "toc";
        break;
    case BibliographyIdea:
        name = "bib";
        break;
    case ReferenceIdea:
        name = "bibref";
        break;
    case TableIdea:
        name = "table";
        break;
    case ListOfTablesIdea:
        name = "listoftablerefs";
        break;
    case ImageIdea:
        name = "image";
        break;
    case ListOfImagesIdea:
        name = "listofimagerefs";
        break;
    default:
        return QPixmap();
    }
    return NodeTypes::namedPixmap(QString::fromLatin1(name));
}

// QUrl gives the scheme in lower case, so plain comparison is enough. A relative URL has an empty
// scheme and gets the general "hyperlink" name.
QString IdeaNode::hyperlinkPixmapName(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("file"))
        return QStringLiteral("filelink");
    if (scheme == QLatin1String("mailto"))
        return QStringLiteral("maillink");
    if (scheme == QLatin1String("http"))
        return QStringLiteral("weblink");
    return QStringLiteral("hyperlink");
}

// The second argument of tr() tells translators apart labels as short as "L" and "R"; it is never
// displayed.
QString IdeaNode::typeLabelText() const
{
    switch (subtype()) {
    case TextIdea:
        return tr("T", "Text Type Label");
    case HyperlinkIdea:
        return tr("L", "Hyperlink Type Label");
    case TocIdea:
        return tr("TOC", "Table of Contents Type Label");
    case BibliographyIdea:
        return tr("RL", "Reference List Type Label");
    case ReferenceIdea:
        return tr("R", "Reference Type Label");
    case ImageIdea:
        return tr("IMG", "Image Type Label");
    case ListOfImagesIdea:
        return tr("LOI", "List of Images Type Label");
    default:
        return QString();
    }
}

void IdeaNode::emitEditBodyTextAction(int layer)
{
    emit editBodyTextActionSignal(id(), layer);
}

// Leaves the shared preview table alone: its keys hold the label or icon, so a changed idea simply
// looks up another entry.
void IdeaNode::clearLabelCache()
{
    if (!m_rare.read().typeLabel.isEmpty())
        m_rare.write().typeLabel.clear();
    if (m_kindContent)
        m_kindContent->previewPixmap = QPixmap();
}

} // namespace Velto::Document
