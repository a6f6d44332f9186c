#pragma once

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <Qt>

class QWidget;

namespace Velto::VeltoUtil {

class HyperlinkEditDialog;

// What an editor implements to edit one hyperlink through HyperlinkEditDialog. The client makes its
// dialog once (at the end of its constructor), refills it when its values change, and runs it; only
// an accepted run writes the dialog's copy back through the setters.
class HyperlinkEditDialogClient
{
public:
    virtual ~HyperlinkEditDialogClient();

    virtual QString title() const = 0;
    virtual QUrl url() const = 0;
    // Whether the document holds the linked file's bytes, and those bytes.
    virtual bool fileContained() const = 0;
    virtual QByteArray fileBlob() const = 0;
    // The ideas a link may point to, with the text to list for each.
    virtual QMap<QUuid, QString> ideas() const = 0;
    virtual bool isLocked() const = 0;
    // Called after an accepted run, in this order.
    virtual void setTitle(const QString &title) = 0;
    virtual void setUrl(const QUrl &url) = 0;
    virtual void setFileContained(const bool &contained) = 0;
    virtual void setFileBlob(const QByteArray &bytes) = 0;
    // Start folder of the file chooser when no file name is set.
    virtual QString defaultFolder() const = 0;
    // The owning document's file, the base of relative file names; empty when it has none.
    virtual QString documentFileName() const = 0;
    // An object whose signals titleChanged(const QString &) and isLockedChanged(const QUuid &, bool)
    // the dialog follows; null for none.
    virtual QObject *notifier() const = 0;

    // Makes the dialog once; it is a child of `parent` and is not deleted by the client.
    void createDialog(bool showTitle, bool allowFileContained, bool allowIdeaLinks, QWidget *parent,
        bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());
    // Refills the dialog from the client.
    void updateDialog();
    // 1 when the user accepted (the client then holds the edited link), 0 otherwise or without a dialog.
    int execDialog();

    HyperlinkEditDialog *dialog() const;

private:
    // Guarded: the dialog goes with its parent widget.
    QPointer<HyperlinkEditDialog> m_dialog;
};

} // namespace Velto::VeltoUtil
