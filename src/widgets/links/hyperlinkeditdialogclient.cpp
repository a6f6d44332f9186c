/*
 * Manages the one dialog of a client: it is made on demand, then refilled and run on request, and
 * each call copes with its absence.
 */
#include "widgets/links/hyperlinkeditdialogclient.h"

#include "widgets/links/hyperlinkeditdialog.h"
#include "widgets/messageboxes.h"

namespace Velto::VeltoUtil {

HyperlinkEditDialogClient::~HyperlinkEditDialogClient() = default;

void HyperlinkEditDialogClient::createDialog(bool showTitle, bool allowFileContained, bool allowIdeaLinks,
    QWidget *parent, bool modal, Qt::WindowFlags flags)
{
    // Later calls keep the first dialog and ignore their arguments, unless that dialog has been
    // deleted.
    if (!m_dialog)
        m_dialog = new HyperlinkEditDialog(
            this, showTitle, allowFileContained, allowIdeaLinks, parent, modal, flags);
}

void HyperlinkEditDialogClient::updateDialog()
{
    if (m_dialog)
        m_dialog->updateFromClient();
}

HyperlinkEditDialog *HyperlinkEditDialogClient::dialog() const
{
    return m_dialog;
}

int HyperlinkEditDialogClient::execDialog()
{
    return m_dialog ? Velto::UIUtil::execDialog(m_dialog) : 0;
}

} // namespace Velto::VeltoUtil
