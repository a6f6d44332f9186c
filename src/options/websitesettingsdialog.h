#pragma once

#include "app/settings/settingssubdialog.h"
#include "options/websitesettingsdialogbase.h"

#include <QPointer>
#include <QWidget>

class QTextDocument;

namespace Velto::Document {
class WebExportStyle;
}
namespace Velto::TextEditUI {
class TextEditMainWidget;
}

namespace Velto::WebsiteSettingsUI {

// The "Website Export" page of a document's settings dialog: the size and quality of the map picture,
// frames, copies of images and linked files, titles and links on each page, and the page header and
// footer, which the user writes in the program's text editor window. The page holds its own copies of
// the header and footer; the document's web-export style takes them and the controls only in apply(),
// through the style's setters, so Cancel leaves the document as it was and only changed values
// announce themselves. Nothing goes on the undo stack.
class WebsiteSettingsDialog : public QWidget,
                              public Ui::WebsiteSettingsDialogBase,
                              public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    explicit WebsiteSettingsDialog(QObject *document, QWidget *parent = nullptr);
    // The editor windows are top-level windows and go with the page.
    ~WebsiteSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // Import: the controls and the held header and footer take the web-export style of `settings`.
    void readSettings(Document::DocumentSettings *settings) override;
    void loadValues() override;
    // Export: the web-export style of `settings` takes the page's values.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 64; }
    bool setCurrentSubPage(int) override { return false; }

    // The header and footer as the page holds them (the editors' text once an editor was closed).
    QString headerHtml() const { return m_header.html; }
    QString footerHtml() const { return m_footer.html; }
    // Null until the button opened the editor.
    TextEditUI::TextEditMainWidget *headerEditor() const;
    TextEditUI::TextEditMainWidget *footerEditor() const;

private slots:
    void editHeader();
    void editFooter();
    void headerEditClosing();
    void footerEditClosing();
    void mouseControlClicked();

private:
    // One of the two texts with its editor window and the document the window edits.
    struct PageText
    {
        QString html;
        QPointer<QTextDocument> document;
        QPointer<TextEditUI::TextEditMainWidget> editor;
    };

    Document::WebExportStyle *documentStyle() const;
    void loadFrom(const Document::WebExportStyle *style);
    void storeInto(Document::WebExportStyle *style);
    QTextDocument *textDocument(PageText &text);
    void openEditor(PageText &text, const QString &title, void (WebsiteSettingsDialog::*closing)());
    void keepEditedText(PageText &text);
    static QString currentHtml(const PageText &text);

    PageText m_header;
    PageText m_footer;
};

} // namespace Velto::WebsiteSettingsUI
