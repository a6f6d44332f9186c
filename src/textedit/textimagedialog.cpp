/*
 * Runs the image-link dialog around one image tag kept in m_tag. editImage() stores the caller's
 * tag, refreshes the dialog and runs it; imgTag() and setImgTag() are the way in and out for the
 * tag meanwhile. The storage and saving hooks are empty, and file names pass through unchanged.
 */
#include "textedit/textimagedialog.h"

#include "app/env/appenv.h"
#include "widgets/links/imagelinkeditdialog.h"
#include "widgets/messageboxes.h"

namespace Velto::TextEditUI {

TextImageDialog::TextImageDialog(bool showFileName, bool showAlignment, bool showBorder,
    UIUtil::ResourceContainer *resources, QWidget *parent, bool modal, int windowFlags)
{
    createDialog(
        showFileName, showAlignment, showBorder, resources, parent, modal, Qt::WindowFlags(windowFlags));
}

TextImageDialog::~TextImageDialog() = default;

bool TextImageDialog::editImage(const UIUtil::XMLTag &tag)
{
    m_tag = UIUtil::ImgTag(tag);
    if (!dialog())
        return false;
    // The dialog was made in the constructor, before this tag was known, so it has to load it now,
    // after m_tag is set.
    updateDialog();
    // Through the program's dialog runner, so that a script can answer it.
    return UIUtil::execDialog(dialog()) == QDialog::Accepted;
}

UIUtil::ImgTag TextImageDialog::imgTag(bool *contained)
{
    if (contained)
        *contained = false;
    return m_tag;
}

void TextImageDialog::setImgTag(const UIUtil::ImgTag &tag)
{
    m_tag = tag;
}

QString TextImageDialog::convertedFileName(qint32, const QString &fileName)
{
    return fileName;
}

void TextImageDialog::imageStorageChanged(qint32)
{ }

void TextImageDialog::saveImage()
{ }

QString TextImageDialog::defaultFolder()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->userDocumentsFolder() : QString();
}

QString TextImageDialog::documentFileName()
{
    return QString();
}

} // namespace Velto::TextEditUI
