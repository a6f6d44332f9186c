#pragma once

#include "widgets/links/hyperlinkeditwidget.h"

#include <QPointer>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocUI {

// The hyperlink widget over one hyperlink idea: every finished edit goes into the idea through its
// undoable setters, and the idea's changes (undo, edits elsewhere, its lock) show at once.
class HyperlinkIdeaEdit : public VeltoUtil::HyperlinkEditWidget
{
    Q_OBJECT

public:
    // The originator (the window's container) names the window when the link is followed; embedding
    // the file is offered only when a host is given.
    HyperlinkIdeaEdit(QObject *originator, Document::IdeaNode *idea, QWidget *host, bool showTitle);
    ~HyperlinkIdeaEdit() override;

    void setTitle(const QString &title) override;
    QString title() const override;
    void setUrl(const QUrl &url) override;
    QUrl url() const override;
    void setFileContained(bool contained) override;
    bool fileContained() const override;
    bool fileCanBeContained() const override;
    bool isLocked() const override;
    void setFileBlob(const QByteArray &bytes) override;
    QByteArray fileBlob() const override;
    QString defaultFolder() const override;
    QString documentFileName() const override;
    // Every other idea beside this one, as "title (kind)".
    QMap<QUuid, QString> ideas() const override;
    void launch() override;

private:
    QPointer<QObject> m_originator;
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Velto::DocUI
