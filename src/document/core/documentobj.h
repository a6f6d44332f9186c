#pragma once

#include "document/core/doc.h"
#include "document/core/rootnodeholder.h"
#include "document/undo/opstackcontainer.h"
#include "richtext/resourcecontainer.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QDomNode;

namespace Velto::Util {
class XmlNode;
}

namespace Velto::Document {

class CanvasNode;
class DocumentSettings;
class DocumentSettingsWatcher;
class DocumentUndoStack;
class IdeaNode;
class LayeredNode;
class LinkNode;
class Node;
class RootNode;
class TreeRepairQueue;

// The document every view, exporter and manager works on: the node tree with its fixed skeleton
// (root, "document" with its "canvas", "resources"), the document settings, the undo stack and the
// resource store. It receives the change flags that climb the tree: from them it keeps the content
// version and the dirty flag and announces changes, once per batch, through documentChanged().
class DocumentObj : public DocLib::Doc,
                    public OpMan::OpStackContainer,
                    public UIUtil::ResourceContainer,
                    public RootNodeHolder
{
    Q_OBJECT

public:
    // Change flag bits the document counts and announces.
    enum ChangeBits
    {
        MajorChange = 0x1000,
        MinorChange = 0x2000,
        PatchChange = 0x4000,
        AnyChange = 0x7000,
        OpenBatch = 0x10000,
        CloseBatch = 0x20000,
    };

    explicit DocumentObj(QObject *owner = nullptr);
    ~DocumentObj() override;

    using DocLib::Doc::owner;

    static DocumentObj *asDocumentObj(DocLib::Doc *doc);
    // How many ideas the checks after undo and redo steps have walked over tree by tree so far in this
    // process.
    static quint64 ideasVisitedAfterSteps();

    // Creates whatever part of the skeleton is missing (recorded on the undo stack when it is idle).
    void ensureStructure();
    void ensureStructureIfIncomplete();
    // The skeleton on a clean document with an empty undo stack and version 0.0.0.
    void initNewDocument();
    CanvasNode *createCanvas();
    // Reads the document from its parsed file: the attributes of the top element (not with optionC), the root
    // and "resources" node elements and the settings element; then the nodes take the ids of their
    // elements where no other node has them, the references read are remapped, the nodes complete
    // themselves and the consistency pass runs. The elements are checked before
    // anything changes; a failure is thrown as Util::Exception and leaves the document as it was.
    // The options go to the node readers.
    virtual void readXml(const Util::XmlNode &document, int optionA, int optionB, int optionC);
    // The same read of a DOM, taken into a tree first; for callers that hold one.
    void readXml(const QDomNode &document, int optionA, int optionB, int optionC);
    void initCanvas();
    bool hasCanvas() const;

    Node *rootNode() const override;
    RootNode *root() const;
    LayeredNode *documentNode() const;
    Node *resourcesNode() const;
    CanvasNode *canvasNode() const;
    QPointer<DocumentSettings> documentSettings();
    DocumentSettingsWatcher *documentSettingsWatcher();
    bool isValidLayer(int layer) const;

    // Clean, and no idea holds more than an empty title.
    bool isUnchanged() const override;
    int ideaCount() const override;
    int shapeCount() const override;
    // Blobs whose suffix names an image format the reader knows (in any letter case).
    int embeddedImageCount() const override;
    int embeddedImageBytes() const override;
    // The title of the first central idea of layer 0 in tree order, else the caption.
    QString documentTitle() const override;
    // The own word counts of the ideas of the document node.
    virtual int totalWordCount() const;
    bool canRecordOperations() const override;
    // Relays stack changes; the state turns every node live when it becomes 2.
    void setState(int state);
    int state() const { return m_documentState; }
    virtual void stateChanged(int oldState, int newState);
    void emitDocumentChanged();

    // The resources: a blob under "resources" and an entry in the store under the name it got.
    QString addImage(const QString &name, const QImage &image) override;
    QString addData(const QString &name, const QByteArray &bytes) override;
    virtual void addImageToCache(const QString &name, const QImage &image);
    virtual void addDataToCache(const QString &name, const QByteArray &bytes);
    // An image entry whose picture make() draws when the name is first looked up (or the store is
    // copied): a read publishes every picture, and most are never shown as text. An entry added
    // under the name later replaces it.
    void addImageToCacheLater(const QString &name, std::function<QImage()> make);
    using ResourceContainer::hasResource;
    using ResourceContainer::resource;
    QVariant resource(int type, const QString &name) override;
    void addResource(int type, const QString &name, const QVariant &value) override;
    bool hasResource(int type, const QString &name) override;
    void copyResourcesTo(QTextDocument *document, const QSize &maxImageSize) override;

    VeltoUtil::OperationStack *opStack() override;
    DocumentUndoStack *undoStack() const;
    void connectStack() override;
    // Repairs what edits and files can leave inconsistent: duplicate ids among the document node's
    // children, links without two ends, loops of tree links, trees without or with several central
    // ideas, neighbour sequences and word counts. Only when the stack is idle, unless forced. Each
    // step walks the document once.
    void checkConsistency(bool force) override;
    // After an undo or redo: the same repairs, on the trees of the nodes the step reached only. Every
    // other tree was left consistent by the check after the step before. Layer changes, a loop of tree
    // links or an id taken twice fall back to the whole pass.
    // A step that changed only words or positions leaves links, central ideas and liveness alone: the
    // word counts above the ideas it reached, or the sequence of their trees, are all that can change.
    void checkConsistencyAfterStep(
        const QVector<QPointer<Node>> &nodes, bool wholeDocument, int changes) override;
    // The same after edits of any kind (a paste of nodes).
    void checkConsistencyAfterStep(const QVector<QPointer<Node>> &nodes, bool wholeDocument);
    void clearStack() override;
    // The tree repairs that wait for the end of the current macro.
    TreeRepairQueue *treeRepairs() const { return m_treeRepairs; }

public slots:
    void setFileName(const QString &name) override;
    void setIsDirty(bool dirty) override;
    void setSafe() override;
    // Removes, in one undo step, the shapes no idea uses and the embedded images nothing names.
    void cleanUp() override;
    void ensureMainIdeaIsVisible();
    void handleDocumentSettingsDirtyChanged(bool dirty);

signals:
    void documentChanged(int flags);
    void undoStackChanged();

private slots:
    void handleNodeChanged(int flags);
    void handleCanRedoChanged(bool);
    void handleCanUndoChanged(bool);
    void handleCleanChanged(bool);
    void handleIndexChanged(int);
    void handleRedoTextChanged(const QString &);
    void handleUndoTextChanged(const QString &);
    void settleTreeRepairs();

private:
    bool isUndoing() const;
    // Raises (or, while undoing, lowers) the content version for the first change bit of the flags.
    void countChange(int flags);
    void checkLayerConsistency(LayeredNode *document, int layer);
    // False, before any repair but that of loose links, when the full pass of the layer must run.
    // `settled`: the upkeep the queued repairs ran just before (TreeRepairQueue::settle), which a tree
    // the check leaves as it was needs no second time.
    bool checkReachedTrees(LayeredNode *document, int layer, const QVector<Node *> &reached,
        const QHash<QPair<const IdeaNode *, int>, int> *settled = nullptr);
    // The repairs after a step whose operations changed only words or positions; false when the trees
    // reached need the whole check.
    bool checkAfterNarrowStep(LayeredNode *document, const QVector<Node *> &reached, int changes);
    // The repairs after a step that linked one new text leaf to an idea of a tree, or took one away,
    // with its link; false, before any repair, for every other step.
    bool checkAfterLeafStep(
        LayeredNode *document, const QVector<Node *> &reached, const QVector<Node *> &gone, int changes);
    bool checkAfterLeafTakenAway(
        LayeredNode *document, const QVector<Node *> &reached, const QVector<Node *> &gone, int changes);
    // The repairs of the order below `parent` and the counts above it once `leaf` (null when taken
    // away) and its `link` came or went and the step reached the parent's `siblings` too.
    bool checkAroundLeaf(LayeredNode *document, const QVector<Node *> &reached, IdeaNode *parent,
        IdeaNode *leaf, LinkNode *link, const QVector<IdeaNode *> &siblings, int changes);
    void settleImage(const QString &name);

    QPointer<DocumentSettingsWatcher> m_settingsWatcher;
    QPointer<DocumentSettings> m_documentSettings;
    int m_batchFlags = 0;
    int m_batchDepth = 0;
    int m_documentState = 0;
    // Set while the nodes turn live: their announcements are not counted.
    bool m_quiet = false;
    QPointer<DocumentUndoStack> m_undoStack;
    QPointer<RootNode> m_rootNode;
    TreeRepairQueue *m_treeRepairs;
    QHash<QString, std::function<QImage()>> m_imagesToDraw;
};

} // namespace Velto::Document
