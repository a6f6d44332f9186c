#pragma once

#include "docman/properties/embeddedlistviewitem.h"

#include <QPointer>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocLib {

// A hyperlink idea that names a local file, which it may carry inside the document or only link to.
class EmbeddedHyperlinkItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    EmbeddedHyperlinkItem(QTreeWidget *tree, Document::IdeaNode *idea);
    ~EmbeddedHyperlinkItem() override;

    bool canSave() const override;
    // Writes the carried bytes to a chosen file.
    void save(QWidget *parent) override;
    bool canLoad() const override;
    // Embeds the linked file; false (after telling the user) when it cannot be read.
    bool load(QWidget *parent, bool all) override;
    bool canReplace() const override;
    // Links another file; a carried file is read first and changes nothing when it cannot be read.
    void replace(QWidget *parent) override;
    bool canClip() const override;
    bool canAdjust() const override;
    void clipImage() override;
    void adjustImage() override;

private:
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Velto::DocLib
