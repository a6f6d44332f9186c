#pragma once

#include "docman/properties/embeddedlistviewitem.h"
#include "richtext/imgtag.h"

#include <QPointer>

namespace Velto::Document {
class IdeaNode;
class Node;
} // namespace Velto::Document

namespace Velto::DocLib {

// One picture tag in the text of a text idea. Its source names a blob of the document's resources
// (embedded) or a file, absolute or beside the document (linked); Load embeds a linked picture.
class EmbeddedTextImageItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    // `index` counts the idea's picture tags from 0.
    EmbeddedTextImageItem(QTreeWidget *tree, Document::IdeaNode *idea, int index, Document::Node *resources);
    ~EmbeddedTextImageItem() override;

    bool canSave() const override;
    void save(QWidget *parent) override;
    bool canLoad() const override;
    // Stores the linked picture as a PNG blob and points the tag at it (undoable). With `all` a
    // picture that does not load asks whether to go on; false stops.
    bool load(QWidget *parent, bool all) override;
    bool canReplace() const override;
    void replace(QWidget *parent) override;
    bool canClip() const override;
    bool canAdjust() const override;
    // Gives the embedded picture a transparent background, in its blob.
    void clipImage() override;
    void adjustImage() override;

    bool linkedFileFound() const { return m_linkedFileFound; }
    UIUtil::ImgTag tag() const { return m_tag; }

private:
    void readTag();
    // The picture a source names, shown in the entry; a null image (and a placeholder) when none loads.
    QImage resolveImage(const QString &src);
    QString linkedPath(const QString &src) const;

    QPointer<Document::IdeaNode> m_idea;
    int m_index;
    QPointer<Document::Node> m_resources;
    bool m_linkedFileFound = false;
    UIUtil::ImgTag m_tag;
    QString m_tagText;
};

} // namespace Velto::DocLib
