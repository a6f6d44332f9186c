#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace Velto::UIUtil {
class ImgTag;
class ResourceContainer;
} // namespace Velto::UIUtil

namespace Velto::VeltoUtil {

class ImageLinkEditDialog;

// What a rich-text editor implements to edit one image through ImageLinkEditDialog. The client makes
// its dialog once; the dialog edits a copy of the tag and hands it back only on OK.
class ImageLinkEditDialogClient
{
public:
    virtual ~ImageLinkEditDialogClient();

    // The tag to edit; `contained` (may be null) receives whether the document holds the image's bytes.
    virtual Velto::UIUtil::ImgTag imgTag(bool *contained) = 0;
    // Stores the tag the user accepted.
    virtual void setImgTag(const Velto::UIUtil::ImgTag &tag) = 0;
    // Hooks for editors that keep image files themselves; the dialog does not call them.
    virtual QString convertedFileName(qint32 kind, const QString &fileName) = 0;
    virtual void imageStorageChanged(qint32 state) = 0;
    virtual void saveImage() = 0;
    // The folder the picture chooser starts in.
    virtual QString defaultFolder() = 0;
    // The owning document's file path, the base of relative sources; empty when it has none.
    virtual QString documentFileName() = 0;

    // Makes the dialog once; it is a child of `parent` and is not deleted by the client.
    void createDialog(bool showFileName, bool showAlignment, bool showBorder,
        Velto::UIUtil::ResourceContainer *resources, QWidget *parent, bool modal = true,
        Qt::WindowFlags flags = Qt::WindowFlags());
    // Refills the dialog after the client's tag changed.
    void updateDialog();
    // 1 when the user accepted (the client then holds the edited tag), 0 otherwise or without a dialog.
    int execDialog();

    ImageLinkEditDialog *dialog() const { return m_dialog; }

private:
    ImageLinkEditDialog *m_dialog = nullptr;
};

} // namespace Velto::VeltoUtil
