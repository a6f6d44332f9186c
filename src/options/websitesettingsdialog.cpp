/*
 * Edits a document's web export style: check boxes and image numbers on a form, and header and
 * footer texts in separate editor windows. Loading copies the style into the form and into two
 * HTML strings; storing copies everything back. A text document and its editor are made only when
 * the user first asks to edit that text, and from then on the text document, not the string,
 * supplies what is stored. Two tables pair each form control with its style getter and setter, so
 * loading and storing cover the same values.
 */
#include "options/websitesettingsdialog.h"

#include "app/env/appenv.h"
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/webexportstyle.h"
#include "foundation/features/featuremanager.h"
#include "textedit/findertoolbar.h"
#include "textedit/texteditmainwidget.h"
#include "textedit/texteditrc.h"
#include "textedit/texteditsettingscontainer.h"

#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace Velto::WebsiteSettingsUI {

using Document::WebExportStyle;

namespace {

// The export and import numbers switch abilities of the text editor on or off, the extra options
// number decides whether that tab stays, and the find number whether the editor keeps its finder
// bar.
constexpr int exportDocFeature = 11;
constexpr int importRtfFeature = 7;
constexpr int importDocFeature = 10;
constexpr int extraOptionsFeature = 40;
constexpr int findFeature = 98;

bool websiteFeature(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

using Form = Ui::WebsiteSettingsDialogBase;

// The check boxes with the style value each one shows, read and written alike.
struct FlagRow
{
    // A pointer to a member of the form class, not to a widget. The table can therefore be
    // constant and shared, and each dialog applies it to itself with this->*row.box.
    QCheckBox *Form::*box;
    bool (WebExportStyle::*get)() const;
    void (WebExportStyle::*set)(bool);
};

// A new check box needs only a row here to be both loaded and stored. The getter and setter of a
// row must belong to the same value, or storing would overwrite another one.
const FlagRow websiteFlagRows[] = {
    { &Form::includeHeaderCheckBox, &WebExportStyle::enableHeader, &WebExportStyle::setEnableHeader },
    { &Form::includeFooterCheckBox, &WebExportStyle::enableFooter, &WebExportStyle::setEnableFooter },
    { &Form::copyImagesCheckBox, &WebExportStyle::copyImages, &WebExportStyle::setCopyImages },
    { &Form::copyFilesCheckBox, &WebExportStyle::copyFiles, &WebExportStyle::setCopyFiles },
    { &Form::generateXMLCheckBox, &WebExportStyle::generateXML, &WebExportStyle::setGenerateXML },
    { &Form::generateASCIIFileNamesCB, &WebExportStyle::ASCIIFileNames, &WebExportStyle::setASCIIFileNames },
    { &Form::includeIdeaTitleCheckBox, &WebExportStyle::includeIdeaTitle,
        &WebExportStyle::setIncludeIdeaTitle },
    { &Form::addLinksCheckBox, &WebExportStyle::addLinks, &WebExportStyle::setAddLinks },
    { &Form::openWindowCheckBox, &WebExportStyle::openWindow, &WebExportStyle::setOpenWindow },
    { &Form::framesCheckBox, &WebExportStyle::frames, &WebExportStyle::setFrames },
};

struct NumberRow
{
    QSpinBox *Form::*spin;
    int (WebExportStyle::*get)() const;
    void (WebExportStyle::*set)(int);
};

const NumberRow websiteNumberRows[] = {
    { &Form::imageWidthSpinBox, &WebExportStyle::imageWidth, &WebExportStyle::setImageWidth },
    { &Form::imageQualitySpinBox, &WebExportStyle::imageQuality, &WebExportStyle::setImageQuality },
    { &Form::imageHeightSpinBox, &WebExportStyle::imageHeight, &WebExportStyle::setImageHeight },
};

// The document of a header or footer. Its HTML comes from a document file, so it loads nothing the
// HTML names: every picture shows as a grey square. A null answer would not do, as the text layout
// then reads a picture's file by its name itself.
class WebsitePageTextDocument : public QTextDocument
{
public:
    explicit WebsitePageTextDocument(QObject *parent)
        : QTextDocument(parent)
    { }

protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        // Other kinds of resource, such as style sheets, get an invalid QVariant and so add
        // nothing to the text.
        if (type != QTextDocument::ImageResource)
            return QVariant();
        // A new pixmap has undefined contents, so it must be filled before it is shown.
        QPixmap placeholder(16, 16);
        placeholder.fill(Qt::lightGray);
        return placeholder;
    }
};

} // namespace

WebsiteSettingsDialog::WebsiteSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setupUi(this);
    connect(editHeaderPushButton, &QPushButton::clicked, this, &WebsiteSettingsDialog::editHeader);
    connect(editFooterPushButton, &QPushButton::clicked, this, &WebsiteSettingsDialog::editFooter);
    connect(framesCheckBox, &QCheckBox::clicked, this, &WebsiteSettingsDialog::mouseControlClicked);
    // The tab goes; its boxes stay (hidden), so their values are still written back as loaded.
    if (!websiteFeature(extraOptionsFeature))
        tabWidget->removeTab(tabWidget->indexOf(extraOptionsTab));
    openWindowCheckBox->setEnabled(false);
    loadFrom(documentStyle());
}

WebsiteSettingsDialog::~WebsiteSettingsDialog()
{
    // Deleted here, while the text documents they show still exist; those are children of this
    // page too and go later, in the base class destructor. Deleting a null editor, one never
    // opened, does nothing.
    delete m_header.editor.data();
    delete m_footer.editor.data();
}

TextEditUI::TextEditMainWidget *WebsiteSettingsDialog::headerEditor() const
{
    return m_header.editor;
}

TextEditUI::TextEditMainWidget *WebsiteSettingsDialog::footerEditor() const
{
    return m_footer.editor;
}

// Looks the style up anew on each call instead of keeping a pointer. The result is null when the
// page has no document, one of another class, or one without settings; loadFrom and storeInto
// accept that and do nothing.
WebExportStyle *WebsiteSettingsDialog::documentStyle() const
{
    auto *document = qobject_cast<Document::DocumentObj *>(this->document());
    if (!document)
        return nullptr;
    const QPointer<Document::DocumentSettings> settings = document->documentSettings();
    return settings ? settings->webExportStyle() : nullptr;
}

// Works on the settings passed in, whereas loadValues and apply use those of the page's own
// document. The same split holds for writeSettings.
void WebsiteSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (settings)
        loadFrom(settings->webExportStyle());
}

void WebsiteSettingsDialog::loadValues()
{
    loadFrom(documentStyle());
}

void WebsiteSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (settings)
        storeInto(settings->webExportStyle());
}

void WebsiteSettingsDialog::apply()
{
    storeInto(documentStyle());
}

QString WebsiteSettingsDialog::helpPage() const
{
    return tr("website_settings.html", "the web page to be shown for website settings");
}

void WebsiteSettingsDialog::loadFrom(const WebExportStyle *style)
{
    if (!style)
        return;
    // An open editor keeps its text: apply takes the header from it.
    m_header.html = style->headerText();
    m_footer.html = style->footerText();
    for (const FlagRow &row : websiteFlagRows)
        (this->*row.box)->setChecked((style->*row.get)());
    // A value outside a box's range shows as the nearest one the box allows.
    for (const NumberRow &row : websiteNumberRows)
        (this->*row.spin)->setValue((style->*row.get)());
}

// Text that was never opened for editing goes back exactly as it was loaded, because a pass
// through QTextDocument would rewrite its HTML. Once a text document exists, its present content
// counts, so edits in a window that is still open are stored too.
QString WebsiteSettingsDialog::currentHtml(const PageText &text)
{
    return text.document ? text.document->toHtml() : text.html;
}

void WebsiteSettingsDialog::storeInto(WebExportStyle *style)
{
    if (!style)
        return;
    style->setHeaderText(currentHtml(m_header));
    style->setFooterText(currentHtml(m_footer));
    for (const FlagRow &row : websiteFlagRows)
        (style->*row.set)((this->*row.box)->isChecked());
    // The number stored is the one the box holds. If a box ended at 100, a style value of 120
    // would load as 100 and be written back as 100.
    for (const NumberRow &row : websiteNumberRows)
        (style->*row.set)((this->*row.spin)->value());
}

// Makes the text document on first use and returns the same one afterwards. The HTML is parsed
// only at that moment; later changes to text.html do not reach the document.
QTextDocument *WebsiteSettingsDialog::textDocument(PageText &text)
{
    if (!text.document) {
        text.document = new WebsitePageTextDocument(this);
        text.document->setHtml(text.html);
    }
    return text.document;
}

// Makes the editor if there is none, otherwise brings the existing window forward with its text as
// the user left it. The closing argument is the slot that saves this particular text, which lets
// header and footer share the code.
void WebsiteSettingsDialog::openEditor(
    PageText &text, const QString &title, void (WebsiteSettingsDialog::*closing)())
{
    if (!text.editor) {
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        // Without an application environment the file dialogs are not restricted, and the stored
        // window size below is skipped as well.
        const bool restricted = env && env->restrictFileDialog();
        text.editor = new TextEditUI::TextEditMainWidget(nullptr, textDocument(text), -1, true, true,
            websiteFeature(exportDocFeature), websiteFeature(importRtfFeature),
            websiteFeature(importDocFeature), QString(), restricted, this);
        // A window of its own, but one that belongs to the page: the settings dialog is modal and
        // would otherwise block every other window's input.
        text.editor->setWindowFlag(Qt::Window);
        if (!websiteFeature(findFeature)) {
            // The window keeps guarded pointers to its tool bars, so the bar can simply go.
            delete text.editor->finder();
            text.editor->layoutContents(0);
        }
        text.editor->setWindowTitle(title);
        using TextEditOptionsUI::TextEditSettingsContainer;
        if (auto *options = env
                ? env->settingsContainer<TextEditSettingsContainer>(TextEditSettingsContainer::containerId)
                : nullptr) {
            const QSize size = options->initialSize();
            // Both sides must be positive. A stored size of 800 by 0, for instance, is ignored and
            // the window keeps its default size.
            if (size.width() > 0 && size.height() > 0)
                text.editor->resize(size);
        }
        // Connected only where the editor is made, so that reopening the same window does not add
        // a second call of the slot.
        connect(text.editor, &TextEditUI::TextEditMainWidget::closing, this, closing);
    }
    text.editor->show();
    text.editor->raise();
    text.editor->activateWindow();
    text.editor->setFocus();
}

void WebsiteSettingsDialog::keepEditedText(PageText &text)
{
    // Brings the string level with the edited document when the window closes. The document stays
    // alive, and a reopened editor continues from it.
    text.html = textDocument(text)->toHtml();
}

void WebsiteSettingsDialog::editHeader()
{
    openEditor(m_header, tr("Header text"), &WebsiteSettingsDialog::headerEditClosing);
}

void WebsiteSettingsDialog::editFooter()
{
    openEditor(m_footer, tr("Footer text"), &WebsiteSettingsDialog::footerEditClosing);
}

void WebsiteSettingsDialog::headerEditClosing()
{
    keepEditedText(m_header);
}

void WebsiteSettingsDialog::footerEditClosing()
{
    keepEditedText(m_footer);
}

void WebsiteSettingsDialog::mouseControlClicked()
{
    // A disabled box keeps its check mark, and storeInto still writes that value to the style.
    openWindowCheckBox->setEnabled(!framesCheckBox->isChecked());
}

} // namespace Velto::WebsiteSettingsUI
