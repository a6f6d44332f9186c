#pragma once

#include "richtext/imgtag.h"
#include "widgets/links/imagelinkeditdialogbase.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>

class QImage;

namespace Velto::UIUtil {
class ResourceContainer;
}

namespace Velto::VeltoUtil {

class ImageLinkEditDialogClient;

// "Image Parameters": edits a copy of one img tag of a rich text (source, visible size with an
// optional fixed aspect ratio, alignment, border) and hands it to the client only on OK.
// Made by ImageLinkEditDialogClient::createDialog.
class ImageLinkEditDialog : public QDialog, public Ui::ImageLinkEditDialogBase
{
    Q_OBJECT

public:
    ImageLinkEditDialog(ImageLinkEditDialogClient *client, bool showFileName, bool showAlignment,
        bool showBorder, Velto::UIUtil::ResourceContainer *resources, QWidget *parent, bool modal,
        Qt::WindowFlags flags);

    // Refills the controls from the client's tag.
    void updateFromClient();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void browseClicked();
    void okClicked();
    void cancelClicked();
    void widthChanged(int width);
    void heightChanged(int height);
    void copyImageToClipboardClicked();
    void fileSaveClicked() { }
    void fileContainedClicked() { }

private:
    // Shows the picture in the preview and sets the size boxes; returns its size (invalid for none).
    QSize showImage(const QImage &image);
    QString resolvedFileName() const;
    QImage imageFromFile() const;

    ImageLinkEditDialogClient *m_client;
    bool m_showFileName;
    bool m_showAlignment;
    bool m_showBorder;
    Velto::UIUtil::ImgTag m_tag;
    Velto::UIUtil::ResourceContainer *m_resources;
    QSize m_referenceSize { 0, 0 };
    QList<int> m_alignmentValues;
    QStringList m_alignmentTexts;
};

} // namespace Velto::VeltoUtil
