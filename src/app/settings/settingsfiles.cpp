/*
 * Saves chosen groups of document styles to an XML file and loads them back, with one dialog for
 * each direction. Both dialogs share a set of check boxes in which each box stands for one style
 * bit, and the combined mask decides what is written or read. Import parses the file once to
 * reject unusable ones, then shows what it contains, and changes the caller's settings only when
 * the user confirms. The caller keeps ownership of the settings object, which must live until the
 * dialog has closed.
 */
#include "app/settings/settingsfiles.h"

#include "app/env/appenv.h"
#include "document/styles/documentsettings.h"
#include "document/styles/stylebase.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "icons/pixmapdatabase.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

namespace Velto::SettingsUI {

using Document::StyleBase;

namespace {

constexpr int maxSettingsLines = 100000;
// Far above any real settings file; a larger one is not read at all.
constexpr qint64 maxSettingsFileBytes = 16 * 1024 * 1024;

// One check box of StyleBoxes. The text is the untranslated source string; it is translated when
// the box is made, so it follows the language in use at that time.
struct StyleBoxEntry
{
    const char *text;
    int bit;
    const char *icon;
    int feature; // 0: always offered
};

// The order of rows matters: box i is made from row i, and restrictTo pairs them again by index.
// The translation context written here must be the same as the one used in the StyleBoxes
// constructor, or the texts stay untranslated.
const StyleBoxEntry styleBoxEntries[] = {
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Idea Map Settings"), StyleBase::IdeaMapStyleMask,
        "MindMapView", 0 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Text View Settings"), StyleBase::TextViewStyleMask,
        "textedit", 144 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Presentation Settings"),
        StyleBase::PresentationStyleMask, "Presenter", 62 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Table of Contents Settings"),
        StyleBase::TOCStyleMask, "toc", 85 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Bibliography Settings"), StyleBase::BibStyleMask,
        "bibref", 152 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Images Settings"), StyleBase::ImageStyleMask,
        "imageref", 115 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Table Settings"), StyleBase::TableStyleMask,
        "tableref", 114 },
    { QT_TRANSLATE_NOOP("Velto::SettingsUI::StyleBoxes", "Web Export Settings"),
        StyleBase::WebExportStyleMask, "UploadToWeb", 37 },
};

bool featureOn(int feature)
{
    return feature == 0 || FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

// The file's lines, at most maxSettingsLines; none for a file that cannot be read or is too large.
QStringList readSettingsLines(const QString &fileName)
{
    const QFileInfo info(fileName);
    // The size is checked before anything is read, so an oversized file costs no memory. A file of
    // exactly 16777216 bytes is still accepted; a folder or a missing file is not.
    if (!info.isFile() || info.size() > maxSettingsFileBytes)
        return QStringList();
    QStringList lines = Util::readTextLinesUtf8(fileName, maxSettingsLines);
    // Holds the limit even if the reader returns more lines than it was asked for.
    while (lines.size() > maxSettingsLines)
        lines.removeLast();
    return lines;
}

// False for no lines as well as for malformed XML, so an unreadable file and a broken one end in
// the same message.
bool parseLines(const QStringList &lines, QDomDocument *document)
{
    return !lines.isEmpty() && document->setContent(lines.join(QLatin1Char('\n')));
}

} // namespace

// Makes a box for every row, including those whose feature is off, which are merely hidden; this
// keeps the list in step with the table. The boxes are children of `parent`, and the caller places
// them in a layout.
StyleBoxes::StyleBoxes(QWidget *parent)
{
    IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance();
    for (const StyleBoxEntry &entry : styleBoxEntries) {
        auto *box
            = new QCheckBox(QCoreApplication::translate("Velto::SettingsUI::StyleBoxes", entry.text), parent);
        // Stores the bit on the box itself, from where checkedMask reads it back.
        box->setProperty("styleBit", entry.bit);
        // Everything starts ticked, so by default all that is offered gets exported or imported.
        box->setChecked(true);
        if (pixmaps) {
            box->setIcon(pixmaps->pixmap(QLatin1String(entry.icon), QSize(24, 24)));
            box->setIconSize(QSize(24, 24));
        }
        box->setVisible(featureOn(entry.feature));
        m_boxes.append(box);
    }
}

// Combines the bits of the boxes that are both ticked and offered. With bits 1, 2 and 4, where 2
// is unticked and 4 is hidden, the result is 1; zero means nothing is selected.
int StyleBoxes::checkedMask() const
{
    int mask = 0;
    // isHidden, not isVisible: the dialog itself may not be shown yet.
    for (QCheckBox *box : m_boxes) {
        if (box->isChecked() && !box->isHidden())
            mask |= box->property("styleBit").toInt();
    }
    return mask;
}

// Shows only the styles in the mask. Hidden boxes stay ticked, which is harmless as checkedMask
// skips them. The feature test is repeated because setVisible would otherwise bring back a box
// whose feature is off.
void StyleBoxes::restrictTo(int mask)
{
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setVisible((mask & styleBoxEntries[i].bit) && featureOn(styleBoxEntries[i].feature));
}

ExportSettingsDialog::ExportSettingsDialog(Document::DocumentSettings *settings, QWidget *parent, bool modal)
    : QDialog(parent)
    , m_settings(settings)
    , m_title(new QLineEdit(this))
    , m_description(new QPlainTextEdit(this))
{
    setModal(modal);
    setWindowTitle(QStringLiteral("Save Settings..."));
    auto *layout = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(tr("Title:"), this));
    titleRow->addWidget(m_title);
    layout->addLayout(titleRow);

    auto *middleRow = new QHBoxLayout;
    auto *descriptionColumn = new QVBoxLayout;
    descriptionColumn->addWidget(new QLabel(tr("Description:"), this));
    descriptionColumn->addWidget(m_description);
    middleRow->addLayout(descriptionColumn);
    auto *group = new QGroupBox(tr("Settings to Export"), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_boxes = std::make_unique<StyleBoxes>(group);
    for (QCheckBox *box : m_boxes->boxes())
        groupLayout->addWidget(box);
    middleRow->addWidget(group);
    layout->addLayout(middleRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto *save = new QPushButton(tr("Save..."), this);
    auto *close = new QPushButton(tr("Close"), this);
    buttonRow->addWidget(save);
    buttonRow->addWidget(close);
    layout->addLayout(buttonRow);
    connect(save, &QPushButton::clicked, this, &ExportSettingsDialog::saveStyles);
    connect(close, &QPushButton::clicked, this, &ExportSettingsDialog::closeClicked);

    // Null settings are accepted here and leave the fields empty; saveStyles then reports a failed
    // save.
    if (settings) {
        m_title->setText(settings->title());
        m_description->setPlainText(settings->description());
    }
}

ExportSettingsDialog::~ExportSettingsDialog() = default;

// An empty selection or a cancelled file dialog returns early and leaves this dialog open for
// another try.
void ExportSettingsDialog::saveStyles()
{
    const int mask = m_boxes->checkedMask();
    if (mask == 0) {
        UIUtil::warningMessage(
            this, tr("No settings selected"), tr("No settings selected. Can not write empty settings file."));
        return;
    }
    // A name typed without a suffix gets one below: "mine" becomes "mine.xml", while "mine.txt"
    // stays as it is.
    QString fileName = UIUtil::FileDialog::getSaveFileName(
        false, this, tr("Export Settings"), settingsFileFolder(false), tr("XML File (*.xml)"));
    if (fileName.isEmpty())
        return;
    // The file name's own suffix decides; a "." in a folder name does not count.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1String(".xml");

    // The edited title and description must be in the settings object before settingsFileText
    // turns it into XML.
    if (m_settings) {
        m_settings->setTitle(m_title->text());
        m_settings->setDescription(m_description->toPlainText());
    }
    // The null test has to come first, since settingsFileText uses the pointer without checking
    // it.
    if (!m_settings || !Util::writeTextFile(fileName, settingsFileText(m_settings, mask))) {
        UIUtil::warningMessage(this, tr("Error saving file"),
            tr("Failed to save file %1.").arg(QDir::toNativeSeparators(fileName)));
    }
    accept();
}

void ExportSettingsDialog::closeClicked()
{
    reject();
}

// Reads the file into a scratch settings object to learn its title, its description and which
// styles it has. The parsed document is kept, so importClicked can read it again into the real
// settings with the user's selection.
ImportSettingsDialog::ImportSettingsDialog(Document::DocumentSettings *settings, const QStringList &lines,
    const QString &fileName, QWidget *parent, bool modal)
    : QDialog(parent)
    , m_settings(settings)
    , m_document(std::make_unique<QDomDocument>())
{
    setModal(modal);
    setWindowTitle(QStringLiteral("Import Settings..."));
    // The result is not tested because importSettingsFile has already parsed the same lines
    // successfully.
    parseLines(lines, m_document.get());
    Document::DocumentSettings inFile(nullptr, nullptr, nullptr);
    const int found = inFile.readXml(*m_document, StyleBase::AllStylesMask);

    auto *layout = new QVBoxLayout(this);
    // The label shows rich text, so the name is escaped; otherwise a "<" or "&" in it would be
    // taken for markup. The title and description from the file are escaped for the same reason.
    auto *fileLabel = new QLabel(QStringLiteral("File Name: <b>%1</b>").arg(fileName.toHtmlEscaped()), this);
    fileLabel->setObjectName(QStringLiteral("fileNameLabel"));
    layout->addWidget(fileLabel);

    auto *descriptionGroup = new QGroupBox(tr("Description"), this);
    auto *descriptionLayout = new QVBoxLayout(descriptionGroup);
    auto *titleLabel = new QLabel(
        QStringLiteral("Title: <b>%1</b>").arg(inFile.title().toHtmlEscaped()), descriptionGroup);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    auto *descriptionLabel = new QLabel(
        QStringLiteral("Description: <b>%1</b>").arg(inFile.description().toHtmlEscaped()), descriptionGroup);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel->setWordWrap(true);
    descriptionLayout->addWidget(titleLabel);
    descriptionLayout->addWidget(descriptionLabel);
    layout->addWidget(descriptionGroup);

    auto *stylesGroup = new QGroupBox(tr("Settings To Import"), this);
    auto *stylesLayout = new QVBoxLayout(stylesGroup);
    m_boxes = std::make_unique<StyleBoxes>(stylesGroup);
    // Offers only the styles the scratch read reported, so the user cannot pick one the file
    // lacks.
    m_boxes->restrictTo(found);
    for (QCheckBox *box : m_boxes->boxes())
        stylesLayout->addWidget(box);
    layout->addWidget(stylesGroup);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto *import = new QPushButton(tr("Import"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    buttonRow->addWidget(import);
    buttonRow->addWidget(cancel);
    layout->addLayout(buttonRow);
    connect(import, &QPushButton::clicked, this, &ImportSettingsDialog::importClicked);
    connect(cancel, &QPushButton::clicked, this, &ImportSettingsDialog::cancelClicked);
}

ImportSettingsDialog::~ImportSettingsDialog() = default;

void ImportSettingsDialog::importClicked()
{
    if (!m_settings)
        return;
    const int mask = m_boxes->checkedMask();
    if (mask == 0) {
        UIUtil::warningMessage(
            this, tr("No styles selected"), tr("Please select the styles you wish to import."));
        return;
    }
    // Keeps the mask readXml returns, not the ticked one, so that callers learn which styles were
    // really read.
    m_chosenMask = m_settings->readXml(*m_document, mask);
    accept();
}

void ImportSettingsDialog::cancelClicked()
{
    reject();
}

// Picks the folder where the file dialogs start. The user's styles folder is used if it is
// readable and not empty; otherwise import falls back to the program's styles and export to the
// user's documents.
QString settingsFileFolder(bool forImport)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    QString folder = env->userStylesFolder();
    if (folder.isEmpty() || !Util::isReadableFolder(folder) || Util::isEmptyFolder(folder))
        folder = forImport ? env->programStylesFolder() : env->userDocumentsFolder();
    if (Util::folderExists(folder)) {
        // Prefers a subfolder named after the interface language if there is one: with the code
        // "de", an existing "de" folder inside the chosen one is returned.
        const QDir language(QDir(folder).filePath(env->languageCode()));
        if (!env->languageCode().isEmpty() && language.exists())
            folder = language.absolutePath();
    }
    return folder;
}

// Builds the whole XML text in memory, leaving the file access and its failure to the caller. The
// settings must not be null.
QString settingsFileText(Document::DocumentSettings *settings, int mask)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    settings->writeXml(&writer, mask);
    writer.writeEndDocument();
    return text;
}

// Returns the bits of the styles read into `settings`. It returns 0, with the settings untouched,
// for null settings, a cancelled file dialog, a file that cannot be parsed or a dismissed import
// dialog.
int importSettingsFile(QWidget *parent, Document::DocumentSettings *settings)
{
    if (!settings)
        return 0;
    const QString fileName = UIUtil::FileDialog::getOpenFileName(false, parent,
        ImportSettingsDialog::tr("Import Settings File"), settingsFileFolder(true),
        ImportSettingsDialog::tr("XML File (*.xml)") + QLatin1String(";;")
            + ImportSettingsDialog::tr("All Files (*.*)"));
    if (fileName.isEmpty())
        return 0;
    const QStringList lines = readSettingsLines(fileName);
    // Used only to test the file before a dialog opens; the dialog parses the lines into a
    // document of its own.
    QDomDocument check;
    if (!parseLines(lines, &check)) {
        UIUtil::warningMessage(parent, ImportSettingsDialog::tr("Error"),
            ImportSettingsDialog::tr("Unable to find styles in '%1'.")
                .arg(QDir::toNativeSeparators(fileName)));
        return 0;
    }
    ImportSettingsDialog dialog(settings, lines, fileName, parent, true);
    return UIUtil::execDialog(&dialog) == QDialog::Accepted ? dialog.chosenMask() : 0;
}

// Returns nothing, as the dialog itself tells the user when saving fails.
void exportSettingsFile(QWidget *parent, Document::DocumentSettings *settings)
{
    if (!settings)
        return;
    ExportSettingsDialog dialog(settings, parent, true);
    UIUtil::execDialog(&dialog);
}

} // namespace Velto::SettingsUI
