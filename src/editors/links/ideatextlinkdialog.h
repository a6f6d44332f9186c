#pragma once

#include "richtext/uuidanchortag.h"
#include "widgets/links/hyperlinkeditdialogclient.h"

#include <QPointer>

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document

namespace Velto::DocUI {

// Edits one link of a rich text (an "a" tag) in the hyperlink dialog. It changes nothing in the
// document: it edits its own copy of the tag, and the caller writes an accepted result back.
class IdeaTextLinkDialog : public VeltoUtil::HyperlinkEditDialogClient
{
public:
    // The dialog is made at once as a child of parent and goes with it.
    IdeaTextLinkDialog(QWidget *parent, bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());
    ~IdeaTextLinkDialog() override;

    // The tag to edit, and the idea whose text holds it with that idea's document (either may be
    // null: then no idea is offered as target).
    void setLink(const UIUtil::XMLTag &tag, Document::IdeaNode *idea, Document::DocumentObj *document);
    // 1 when the user accepted.
    int exec();
    // The edited tag.
    const UIUtil::UuidAnchorTag &anchor() const { return m_anchor; }

    // Runs the dialog over a copy of tag: the edited tag when accepted, else tag unchanged.
    static UIUtil::AnchorTag editLink(QWidget *parent, const UIUtil::AnchorTag &tag, Document::IdeaNode *idea,
        Document::DocumentObj *document);

    QString title() const override;
    QUrl url() const override;
    bool fileContained() const override;
    QByteArray fileBlob() const override;
    // Every idea of the document, the editing one included.
    QMap<QUuid, QString> ideas() const override;
    bool isLocked() const override;
    void setTitle(const QString &title) override;
    void setUrl(const QUrl &url) override;
    void setFileContained(const bool &contained) override;
    void setFileBlob(const QByteArray &bytes) override;
    QString defaultFolder() const override;
    QString documentFileName() const override;
    QObject *notifier() const override;

private:
    UIUtil::UuidAnchorTag m_anchor;
    QPointer<Document::IdeaNode> m_idea;
    QPointer<Document::DocumentObj> m_document;
};

} // namespace Velto::DocUI
