#pragma once

#include "ui_hyperlinkeditdialogbase.h"

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QUrl>
#include <QUuid>

namespace Velto::VeltoUtil {

class HyperlinkEditDialogClient;

// The dialog "Hyperlink": edits a copy of one hyperlink (title, kind, address and, for file links,
// the embedded bytes) and writes the copy back to its client only when the user accepts with OK.
// Made once per client by HyperlinkEditDialogClient::createDialog and shown many times.
class HyperlinkEditDialog : public QDialog, public Ui::HyperlinkEditDialogBase
{
    Q_OBJECT

public:
    HyperlinkEditDialog(HyperlinkEditDialogClient *client, bool showTitle, bool allowFileContained,
        bool allowIdeaLinks, QWidget *parent, bool modal, Qt::WindowFlags flags);

    // Refills every control and copy from the client.
    void updateFromClient();

public slots:
    void handleIsLockedChanged(const QUuid &idea, bool locked);
    void handleTitleChanged(const QString &title);

protected:
    // Stores the copies when the run was accepted; Cancel and the window's close button store nothing.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void fileTypeRBPressed();
    void webTypeRBPressed();
    void mailTypeRBPressed();
    void otherTypeRBPressed();
    void ideaTypeRBPressed();
    void browseClicked();
    void okClicked();
    void cancelClicked();
    void fileContainedClicked();
    void saveClicked();
    void onIdeaCBCurrentIndexChanged(int index);
    void activateClicked() { }
    void ideaActivated(int) { }

private:
    void kindChosen();
    void updateUrlPage();
    void buildUrl();
    void storeToClient();
    // The title an empty title field takes on OK: the address of the checked kind.
    QString titleFromPage() const;

    HyperlinkEditDialogClient *m_client;
    QUrl m_url;
    bool m_contained = false;
    QByteArray m_blob;
    QMap<QUuid, QString> m_ideas;
    bool m_showTitle;
    bool m_allowFileContained;
    bool m_allowIdeaLinks;
};

} // namespace Velto::VeltoUtil
