#pragma once

#include "richtext/imgtag.h"
#include "widgets/links/imagelinkeditdialogclient.h"

class QWidget;

namespace Velto::TextEditUI {

// Shows the image-link dialog for one image of a rich-text editor: an editImageTag override makes one,
// runs it with the image's tag and takes the edited tag when the user accepted.
class TextImageDialog : public VeltoUtil::ImageLinkEditDialogClient
{
public:
    // The dialog is made at once with these arguments and belongs to parent.
    TextImageDialog(bool showFileName, bool showAlignment, bool showBorder,
        UIUtil::ResourceContainer *resources, QWidget *parent, bool modal = true, int windowFlags = 0);
    ~TextImageDialog() override;

    // True when the user accepted; tag() is then the edited tag.
    bool editImage(const UIUtil::XMLTag &tag);
    UIUtil::ImgTag tag() const { return m_tag; }

    UIUtil::ImgTag imgTag(bool *contained) override;
    void setImgTag(const UIUtil::ImgTag &tag) override;
    QString convertedFileName(qint32 kind, const QString &fileName) override;
    void imageStorageChanged(qint32 state) override;
    void saveImage() override;
    QString defaultFolder() override;
    QString documentFileName() override;

private:
    UIUtil::ImgTag m_tag;
};

} // namespace Velto::TextEditUI
