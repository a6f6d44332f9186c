/*
 * Edits a link inside text as a working copy of its anchor tag: setLink() parses the tag and fills
 * the dialog, the setters change only that copy, and the caller takes the result from anchor()
 * after exec(). The static editLink() runs this whole sequence. The idea and document are only
 * read, for the list of link targets and the file name.
 */
#include "editors/links/ideatextlinkdialog.h"

#include "app/env/appenv.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"

#include <QUrl>

using Velto::Document::IdeaNode;
using Velto::Document::Node;

namespace Velto::DocUI {

IdeaTextLinkDialog::IdeaTextLinkDialog(QWidget *parent, bool modal, Qt::WindowFlags flags)
{
    createDialog(true, false, true, parent, modal, flags);
}

IdeaTextLinkDialog::~IdeaTextLinkDialog() = default;

void IdeaTextLinkDialog::setLink(const UIUtil::XMLTag &tag, IdeaNode *idea, Document::DocumentObj *document)
{
    // The tag is rebuilt from its text, so edits here do not touch the caller's tag.
    m_anchor = UIUtil::UuidAnchorTag(tag.toString());
    m_idea = idea;
    m_document = document;
    // Comes last because the getters that supply the dialog's values read the three members set
    // above.
    updateDialog();
}

int IdeaTextLinkDialog::exec()
{
    return execDialog();
}

UIUtil::AnchorTag IdeaTextLinkDialog::editLink(
    QWidget *parent, const UIUtil::AnchorTag &tag, IdeaNode *idea, Document::DocumentObj *document)
{
    IdeaTextLinkDialog dialog(parent);
    dialog.setLink(tag, idea, document);
    // Only a result of 1, the accepted code of Qt dialogs, yields the edited anchor; any other
    // result returns the tag as it was passed in.
    if (dialog.exec() == 1)
        return UIUtil::AnchorTag(dialog.anchor().toString());
    return tag;
}

QString IdeaTextLinkDialog::title() const
{
    return m_anchor.text;
}

QUrl IdeaTextLinkDialog::url() const
{
    return m_anchor.url();
}

bool IdeaTextLinkDialog::fileContained() const
{
    return false;
}

QByteArray IdeaTextLinkDialog::fileBlob() const
{
    return QByteArray();
}

QMap<QUuid, QString> IdeaTextLinkDialog::ideas() const
{
    QMap<QUuid, QString> result;
    // Both an idea and a document are needed, otherwise the list stays empty. The idea serves only
    // as this condition and is not left out of the list.
    Node *ideasNode = m_idea && m_document ? m_document->documentNode() : nullptr;
    if (!ideasNode)
        return result;
    const QVector<Node *> children = ideasNode->childNodes();
    for (Node *child : children) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->state() != Node::Deleted)
            result.insert(idea->id(), idea->title());
    }
    return result;
}

bool IdeaTextLinkDialog::isLocked() const
{
    return false;
}

void IdeaTextLinkDialog::setTitle(const QString &title)
{
    m_anchor.setText(title);
}

void IdeaTextLinkDialog::setUrl(const QUrl &url)
{
    m_anchor.setUrl(url);
}

// The value is dropped, in line with fileContained(), which reports false for every link.
void IdeaTextLinkDialog::setFileContained(const bool &)
{ }

void IdeaTextLinkDialog::setFileBlob(const QByteArray &)
{ }

QString IdeaTextLinkDialog::defaultFolder() const
{
    return VeltoBase::AppEnv::instance()->userDocumentsFolder();
}

QString IdeaTextLinkDialog::documentFileName() const
{
    return m_document ? m_document->fileName() : QString();
}

QObject *IdeaTextLinkDialog::notifier() const
{
    return nullptr;
}

} // namespace Velto::DocUI
