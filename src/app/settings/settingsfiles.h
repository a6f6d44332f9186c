#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QDomDocument;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace Velto::Document {
class DocumentSettings;
}

// Settings files: some or all of a document's styles with a title and a description, written as one
// "DocumentSettings" element in UTF-8 XML, so that other documents can take the same look.
namespace Velto::SettingsUI {

// The style boxes both dialogs show, in their order; a box counts only when checked and visible.
class StyleBoxes
{
public:
    // Boxes whose feature is off are hidden.
    explicit StyleBoxes(QWidget *parent);
    const QList<QCheckBox *> &boxes() const { return m_boxes; }
    // The bits of the boxes that are checked and visible.
    int checkedMask() const;
    // Shows only the boxes whose bit is in `mask` (and whose feature is on).
    void restrictTo(int mask);

private:
    QList<QCheckBox *> m_boxes;
};

class ExportSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    ExportSettingsDialog(Document::DocumentSettings *settings, QWidget *parent, bool modal);
    ~ExportSettingsDialog() override;

    QLineEdit *titleEdit() const { return m_title; }
    QPlainTextEdit *descriptionEdit() const { return m_description; }
    const StyleBoxes &styleBoxes() const { return *m_boxes; }

public slots:
    void saveStyles();
    void closeClicked();

private:
    QPointer<Document::DocumentSettings> m_settings;
    QLineEdit *m_title;
    QPlainTextEdit *m_description;
    std::unique_ptr<StyleBoxes> m_boxes;
};

class ImportSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    ImportSettingsDialog(Document::DocumentSettings *settings, const QStringList &lines,
        const QString &fileName, QWidget *parent, bool modal);
    ~ImportSettingsDialog() override;

    // The styles read by Import, 0 before.
    int chosenMask() const { return m_chosenMask; }
    const StyleBoxes &styleBoxes() const { return *m_boxes; }

public slots:
    void importClicked();
    void cancelClicked();

private:
    QPointer<Document::DocumentSettings> m_settings;
    std::unique_ptr<QDomDocument> m_document;
    int m_chosenMask = 0;
    std::unique_ptr<StyleBoxes> m_boxes;
};

// The folder the settings choosers start in: the user styles folder, else (when it is unusable or
// empty) the installation's styles folder for an import or the user documents folder for an export;
// its sub-folder named by the interface language when there is one.
QString settingsFileFolder(bool forImport);

// The XML text of a settings file holding the styles of `mask`.
QString settingsFileText(Document::DocumentSettings *settings, int mask);

// Chooses a file and runs the import dialog for it; the mask of the styles read, 0 when nothing was.
int importSettingsFile(QWidget *parent, Document::DocumentSettings *settings);
// Runs the export dialog for `settings` until it closes.
void exportSettingsFile(QWidget *parent, Document::DocumentSettings *settings);

} // namespace Velto::SettingsUI
