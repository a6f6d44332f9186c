/*
 * Binds the hyperlink editing widget to one idea: the base class reads and writes through the
 * virtual getters and setters here, which forward to the idea, while the idea's signals drive the
 * base class handlers so that outside changes reach the fields. The idea and the originator are
 * held as guarded pointers that turn null when the object is destroyed. From then on getters
 * return empty values, setters do nothing and the widget counts as locked.
 */
#include "editors/links/hyperlinkideaedit.h"

#include "app/container/container.h"
#include "app/env/appenv.h"
#include "document/core/doc.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"

using Velto::Document::IdeaNode;
using Velto::Document::Node;

namespace Velto::DocUI {

namespace {
constexpr int editEmbeddedFilesFeature = 33;
}

HyperlinkIdeaEdit::HyperlinkIdeaEdit(QObject *originator, IdeaNode *idea, QWidget *host, bool showTitle)
    : VeltoUtil::HyperlinkEditWidget(showTitle, false, host != nullptr)
    , m_originator(originator)
    , m_idea(idea)
{
    // Without an idea nothing is filled in or connected.
    if (!idea)
        return;
    setWindowTitle(idea->title());
    updateFromClient();
    // The idea emits this signal to collect values still being edited, so setSafe gets the chance
    // to hand over a pending edit.
    connect(idea, &Node::getMyValuesFromClients, this, &HyperlinkEditWidget::setSafe);
    connect(idea, qOverload<const QString &>(&Node::titleChanged), this,
        &HyperlinkEditWidget::handleTitleChanged);
    connect(idea, &IdeaNode::urlChanged, this, &HyperlinkEditWidget::handleUrlChanged);
    connect(idea, &IdeaNode::isLockedChanged, this, &HyperlinkEditWidget::handleIsLockedChanged);
    connect(idea, &IdeaNode::fileContainedChanged, this, &HyperlinkEditWidget::handleFileContainedChanged);
    // The parent's children are the possible link targets, so one being added or deleted changes
    // what ideas() returns. An idea without a parent has an empty list and needs no connection.
    if (Node *parent = idea->parentNode()) {
        connect(parent, &Node::childRegistered, this, &HyperlinkEditWidget::handleIdeasChanged);
        connect(parent, &Node::childDeleted, this, &HyperlinkEditWidget::handleIdeasChanged);
    }
}

HyperlinkIdeaEdit::~HyperlinkIdeaEdit() = default;

void HyperlinkIdeaEdit::setTitle(const QString &title)
{
    // An unchanged title is not written, so leaving the field without an edit makes no setter
    // call.
    if (m_idea && title != m_idea->title())
        m_idea->setTitle(title);
}

QString HyperlinkIdeaEdit::title() const
{
    return m_idea ? m_idea->title() : QString();
}

void HyperlinkIdeaEdit::setUrl(const QUrl &url)
{
    if (m_idea)
        m_idea->setURL(url);
}

QUrl HyperlinkIdeaEdit::url() const
{
    return m_idea ? m_idea->url() : QUrl();
}

void HyperlinkIdeaEdit::setFileContained(bool contained)
{
    if (m_idea)
        m_idea->setFileContained(contained);
}

bool HyperlinkIdeaEdit::fileContained() const
{
    return m_idea && m_idea->fileContained();
}

bool HyperlinkIdeaEdit::fileCanBeContained() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(editEmbeddedFilesFeature);
}

bool HyperlinkIdeaEdit::isLocked() const
{
    // A deleted idea takes no edits.
    return !m_idea || m_idea->isLocked();
}

void HyperlinkIdeaEdit::setFileBlob(const QByteArray &bytes)
{
    if (m_idea)
        m_idea->setFileBlob(bytes);
}

QByteArray HyperlinkIdeaEdit::fileBlob() const
{
    return m_idea ? m_idea->fileBlob() : QByteArray();
}

QString HyperlinkIdeaEdit::defaultFolder() const
{
    return VeltoBase::AppEnv::instance()->userDocumentsFolder();
}

QString HyperlinkIdeaEdit::documentFileName() const
{
    DocLib::Doc *document = m_idea ? m_idea->document() : nullptr;
    return document ? document->fileName() : QString();
}

QMap<QUuid, QString> HyperlinkIdeaEdit::ideas() const
{
    QMap<QUuid, QString> result;
    Node *parent = m_idea ? m_idea->parentNode() : nullptr;
    if (!parent)
        return result;
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        IdeaNode *other = IdeaNode::toIdeaNode(child);
        // Skips children that are not ideas, the edited idea itself, and ideas marked deleted,
        // which can still be in the parent's child list.
        if (!other || other == m_idea || other->state() == Node::Deleted)
            continue;
        // A title "Map" of type "Image" gives "Map (Image)". Passing both strings to one arg()
        // call keeps a "%2" inside a title from being replaced by the type name.
        result.insert(other->id(), QStringLiteral("%1 (%2)").arg(other->title(), other->typeName()));
    }
    return result;
}

void HyperlinkIdeaEdit::launch()
{
    if (!m_idea)
        return;
    // The cast gives null when the originator is gone or is not a container; the action then runs
    // with a null id.
    auto *container = qobject_cast<VeltoBase::Container *>(m_originator.data());
    m_idea->doAction(0, container ? container->containerId() : QUuid());
}

} // namespace Velto::DocUI
