/*
 * Creates the dialog on the first request and forwards later calls to it. Without a dialog a
 * refill does nothing.
 */
#include "widgets/links/imagelinkeditdialogclient.h"

#include "widgets/links/imagelinkeditdialog.h"

namespace Velto::VeltoUtil {

ImageLinkEditDialogClient::~ImageLinkEditDialogClient() = default;

void ImageLinkEditDialogClient::createDialog(bool showFileName, bool showAlignment, bool showBorder,
    Velto::UIUtil::ResourceContainer *resources, QWidget *parent, bool modal, Qt::WindowFlags flags)
{
    // Later calls change nothing, even with other arguments. The dialog's constructor already asks
    // this client for its tag, so the implementing object must be ready to answer.
    if (!m_dialog)
        m_dialog = new ImageLinkEditDialog(
            this, showFileName, showAlignment, showBorder, resources, parent, modal, flags);
}

void ImageLinkEditDialogClient::updateDialog()
{
    if (m_dialog)
        m_dialog->updateFromClient();
}

int ImageLinkEditDialogClient::execDialog()
{
    return m_dialog ? m_dialog->exec() : 0;
}

} // namespace Velto::VeltoUtil
