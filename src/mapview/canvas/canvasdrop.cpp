// Drag and drop on an empty spot of the map, and pasting nodes of the node clipboard format.

#include "document/core/node.h"
#include "document/ideas/headingidbatch.h"
#include "document/undo/operationhandle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "io/fill/documentfragment.h"
#include "io/native/nodeclipboard.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvaspaste.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace Velto::MMView {

namespace {

constexpr int DropAddHyperlinkIdeasFeature = 112;

bool dropOption(const char *name)
{
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    const QVariant value = store ? store->value(QLatin1String(name)) : QVariant();
    return !value.isValid() || value.toString().isEmpty() || value.toBool();
}

bool dropOffersData(const QMimeData *data)
{
    return data
        && (data->hasImage() || data->hasText() || data->hasUrls()
            || Document::NodeClipboard::hasNodes(data));
}

// Without hyperlink ideas only the first local file of a drop is taken, as an image or animation.
void dropFirstLocalFile(Canvas *canvas, const QList<QUrl> &urls, const QPointF &pos)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (!file.isFile() || !file.isReadable() || file.size() > pasteMaxBytes)
            return;
        const QString path = file.absoluteFilePath();
        const QString name = file.completeBaseName();
        if (UIUtil::isAnimatedImage(path)) {
            QFile in(path);
            if (in.open(QIODevice::ReadOnly))
                canvas->addMovie(in.readAll(), pos, name, false);
            return;
        }
        QImage image = QImageReader(path).read();
        if (image.isNull())
            return;
        if (image.text(QStringLiteral("Title")).isEmpty())
            image.setText(QStringLiteral("Title"), name);
        canvas->addImage(image, pos, name, false, urls.size() == 1);
        return;
    }
}

// The scene's drag events carry the accepted flag apart from the drop action.
void dropAccept(QGraphicsSceneDragDropEvent *event)
{
    event->acceptProposedAction();
    event->accept();
}

} // namespace

void Canvas::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (itemUnder(event->scenePos())) {
        QGraphicsScene::dragEnterEvent(event);
        return;
    }
    if (!refusesEdits() && dropOffersData(event->mimeData()))
        dropAccept(event);
    else
        event->ignore();
}

void Canvas::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (refusesEdits()) {
        event->ignore();
        return;
    }
    if (itemUnder(event->scenePos())) {
        QGraphicsScene::dragMoveEvent(event);
        return;
    }
    dropAccept(event);
}

void Canvas::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (itemUnder(event->scenePos())) {
        QGraphicsScene::dropEvent(event);
        return;
    }
    if (refusesEdits()) {
        event->ignore();
        return;
    }
    selectedItemsTitleEditCloseAction();
    deselectAll();
    if (QGraphicsView *view = firstView())
        view->setFocus(Qt::OtherFocusReason);

    const QMimeData *data = event->mimeData();
    const QPointF pos = event->scenePos();
    if (!data) {
        QGraphicsScene::dropEvent(event);
    } else if (data->hasImage()) {
        if (!dropOption("enabledropimages")) {
            QGraphicsScene::dropEvent(event);
            return;
        }
        addImage(qvariant_cast<QImage>(data->imageData()), pos, QString(), false, false);
        dropAccept(event);
    } else if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (!FeatureMan::FeatureManager::isFeatureEnabled(DropAddHyperlinkIdeasFeature)) {
            const bool anyLocal
                = std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
            if (!anyLocal) {
                QGraphicsScene::dropEvent(event);
                return;
            }
            dropFirstLocalFile(this, urls, pos);
            dropAccept(event);
        } else if (dropOption("enabledropdocuments")) {
            addUrls(urls, pos);
            dropAccept(event);
        } else {
            QGraphicsScene::dropEvent(event);
        }
    } else if (data->hasText()) {
        pasteText(data->text(), pos);
        dropAccept(event);
    } else if (Document::NodeClipboard::hasNodes(data)) {
        pasteNodes(data, pos);
        dropAccept(event);
    } else {
        QGraphicsScene::dropEvent(event);
    }
}

namespace {

// The children of `documentNode` among a paste's new `ids`, in their order, given the nodes found for
// the added ids when their items were made.
QVector<Document::Node *> pastedChildren(const Document::Node *documentNode, const QList<QUuid> &ids,
    const QVector<QUuid> &added, const QVector<Document::Node *> &addedNodes)
{
    QVector<Document::Node *> nodes;
    nodes.reserve(ids.size());
    // The paste adds its children in the order it answers their ids, after the shapes that are no
    // children: the nodes found for the items are taken in step while the ids agree, and looked up
    // again only from where they part.
    int next = 0;
    for (const QUuid &id : ids) {
        Document::Node *node = nullptr;
        if (next >= 0 && next < addedNodes.size() && added.at(next) == id) {
            node = addedNodes.at(next);
            ++next;
            if (node && node->state() == Document::Node::Deleted)
                node = nullptr;
        } else {
            if (next > 0)
                next = -1;
            node = documentNode->childById(id);
        }
        if (node)
            nodes.append(node);
    }
    return nodes;
}

} // namespace

void Canvas::selectPastedNodes(const QVector<Document::Node *> &nodes)
{
    if (!m_documentNode)
        return;
    if (nodes.isEmpty()) {
        m_documentNode->clearSelection();
        return;
    }
    {
        const QSignalBlocker quiet(m_documentNode);
        m_documentNode->clearSelection();
    }
    const QScopedValueRollback<bool> selecting(m_selectingPaste, true);
    m_documentNode->selectChildrenAtOnce(nodes);
}

bool Canvas::pasteNodes(const QMimeData *data, const QPointF &pos)
{
    if (refusesEdits() || !m_documentNode)
        return false;
    // Freed as soon as it is copied: the map items of the paste then take the memory the fragment's nodes
    // held, rather than fresh pages, whose first use costs more than freeing the fragment.
    std::unique_ptr<Document::Node> fragment(new Document::Node());
    bool pasted = false;
    Document::DocumentObj *document = m_documentNode->documentObj();
    if (document && Document::NodeClipboard::readNodes(data, fragment.get())) {
        const QPointF p = unprojectPoint(pos);
        const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("paste idea nodes"));
        QList<QUuid> ids;
        // The added nodes as found when their items were made, each with its id.
        QVector<QUuid> added;
        QVector<Document::Node *> addedNodes;
        QVector<Document::Node *> pastedNodes;
        {
            // The pasted nodes get their items once they are complete, ideas before the links
            // between them, as they were added.
            const QPointer<Canvas> self(this);
            m_heldNewNodes = &added;
            const auto release = qScopeGuard([&] {
                if (!self)
                    return;
                m_heldNewNodes = nullptr;
                addedNodes.reserve(added.size());
                for (const QUuid &id : qAsConst(added))
                    addedNodes.append(m_documentNode ? m_documentNode->childById(id) : nullptr);
                // The pasted nodes are selected before their items are made, as one change: each
                // selected one by one would be announced to every listener of the map on its own, and
                // an item made for a selected node stands among the selected ones at once instead of
                // being moved there from where it was first put. Shapes added to the resources are no
                // children here and stay unselected, as before.
                pastedNodes = pastedChildren(m_documentNode, ids, added, addedNodes);
                selectPastedNodes(pastedNodes);
                const QScopedValueRollback<bool> selecting(m_selectingPaste, true);
                const Document::HeadingIdBatch numbering;
                showHeldPriorities();
                for (Document::Node *child : qAsConst(addedNodes)) {
                    if (child && child->state() != Document::Node::Deleted)
                        child->acceptMutable(*this);
                }
            });
            ids = Document::insertDocumentFragment(document, fragment.get(), layer(), p.x(), p.y(), nullptr);
            fragment.reset();
        }
        pasted = !ids.isEmpty();
        // A paste this large keeps the program busy past the glide of the map's bounds, whose first
        // step would jump to its end just after the map painted the paste: a second paint of the
        // whole map. The bounds are placed now, for that one paint.
        if (pastedNodes.size() >= CanvasCreationFade::ManyItems)
            endSceneRectGlide();
    }
    return pasted;
}

} // namespace Velto::MMView
