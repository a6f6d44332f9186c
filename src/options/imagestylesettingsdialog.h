#pragma once

#include "app/settings/settingssubdialog.h"
#include "options/imagestylesettingsdialogbase.h"

#include <QWidget>

class QListWidgetItem;

namespace Velto::Document {
class ImageStyle;
}

namespace Velto::ImageStyleSettingsUI {

// The "Image Refs" page of a document's settings dialog: the macros with which the text, captions and
// the list of images refer to images, the texts joining several references, and the image sets with
// their own words and numbering. The page edits a working copy of the document's image style; the
// document's style takes it only in apply(), through the style's setters, so Cancel leaves the
// document as it was and only changed values announce themselves. Nothing goes on the undo stack.
class ImageStyleSettingsDialog : public QWidget,
                                 public Ui::ImageStyleSettingsDialogBase,
                                 public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    explicit ImageStyleSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~ImageStyleSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // Import: the working copy takes the image style of `settings`.
    void readSettings(Document::DocumentSettings *settings) override;
    // The working copy takes the document's style again.
    void loadValues() override;
    // Export: the image style of `settings` takes the page's values.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 32; }
    bool setCurrentSubPage(int) override { return false; }

    const Document::ImageStyle *workingStyle() const { return m_style; }
    // The index of the set being edited, -1 when none.
    int currentImageSet() const { return m_current; }

private slots:
    void inTextDirectImageReferenceMacroHelpClicked();
    void inTextIndirectImageReferenceMacroHelpClicked();
    void inListImageReferenceMacroHelpClicked();
    void inTextConcatHelpClicked();
    void inTextLastConcatHelpClicked();
    void inCaptionMacroHelpClicked();
    void inCaptionEmptyMacroHelpClicked();
    void imageSetsHaveTheSameNumberingSchemeClicked();
    void newImageSetClicked();
    void deleteImageSetClicked();
    void imageReferenceMacroHelp(const QString &introduction);
    void imageSetActivated(QListWidgetItem *item);
    void defaultImageSetChosen(int index);
    void handleImageSetNameChanged(const QString &text);
    void handleImageSetDescriptionChanged(const QString &text);
    void handleImageSetNumberingSchemeChanged(int index);

private:
    Document::ImageStyle *documentStyle() const;
    void loadControls();
    void storeControls();
    void enableNumberingCombos();
    void fillImageSetList();
    void fillDefaultImageSetCombo();
    void clearImageSetEditors();
    void showImageSet(int index);
    bool hasCurrentSet() const;
    // Puts one of the current set's six words into the working copy.
    void changeImageSetText(int textId, const QString &text);
    void rewriteImageSetEntry(int index);
    void showHelp(const QString &title, const QString &heading, const QString &body);

    Document::ImageStyle *m_style;
    int m_current = -1;
};

} // namespace Velto::ImageStyleSettingsUI
