/*
 * Fills the form's fields from a private ImageStyle, m_style, and carries the user's changes back
 * into it by two paths. Edits of an image set go in as they are typed, through m_current, the
 * index of the set on show. The macros, the check box and the shared numbering scheme wait for
 * storeControls(), which apply() and writeSettings() call before they hand m_style on.
 * loadControls() goes the other way once m_style has been replaced. List rows and the sets in
 * m_style must stay in step, so adding or deleting a set rebuilds the list.
 */
#include "options/imagestylesettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/headingid.h"
#include "icons/icondatabase.h"
#include "widgets/dialogs/longmessagedialogimpl.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace Velto::ImageStyleSettingsUI {

using Document::ImageSet;
using Document::ImageStyle;

namespace {

using Form = Ui::ImageStyleSettingsDialogBase;

// The macro fields of the first tab, in row order, with the style text each one shows.
const std::pair<QLineEdit * Form::*, int> imageMacroRows[] = {
    { &Form::inTextDirectImageReferenceMacroLE, ImageStyle::InTextDirectMacro },
    { &Form::inTextIndirectImageReferenceMacroLE, ImageStyle::InTextIndirectMacro },
    { &Form::inListImageReferenceMacroLE, ImageStyle::InListMacro },
    { &Form::inTextConcatLE, ImageStyle::InTextConcat },
    { &Form::inTextLastConcatLE, ImageStyle::InTextLastConcat },
    { &Form::inCaptionMacroLE, ImageStyle::InCaptionMacro },
    { &Form::inCaptionEmptyMacroLE, ImageStyle::InCaptionEmptyMacro },
};

// The six words of a set, with the field that edits each.
const std::pair<QLineEdit * Form::*, int> imageSetWordRows[] = {
    { &Form::imageSetInTitleLE, ImageSet::InTitle },
    { &Form::imageSetInTextBeginningOfSentenceSingularLE, ImageSet::InTextBeginSingular },
    { &Form::imageSetInTextBeginningOfSentencePluralLE, ImageSet::InTextBeginPlural },
    { &Form::imageSetInTextInSentenceSingularLE, ImageSet::InTextSingular },
    { &Form::imageSetInTextInSentencePluralLE, ImageSet::InTextPlural },
    { &Form::imageSetInListLE, ImageSet::InList },
};

QString imageSetEntryText(const ImageSet &set)
{
    // The two-argument arg() replaces both places in one pass, so a set name that itself contains
    // "%2" is not expanded again. A set "Plate" with an empty description gives "Plate ()".
    return QStringLiteral("%1 (%2)").arg(set.name(), set.description());
}

// The label is what the user sees; the code goes into the item's data. An entry's position
// therefore says nothing about its scheme, and readers must go through findData(), itemData() or
// currentData().
void fillSchemeCombo(QComboBox *combo)
{
    for (int code : Util::numberStyleCodes())
        combo->addItem(Util::numberStyleLabel(code), code);
}

// A scheme that no entry carries (from a damaged or newer file) shows no entry.
void showScheme(QComboBox *combo, int scheme)
{
    // findData() gives -1 for an unknown code, and setCurrentIndex(-1) leaves the box without a
    // selection. storeControls() tests for that state.
    combo->setCurrentIndex(combo->findData(scheme));
}

// Gives an empty icon when there is no icon database. A tool button without an icon falls back to
// its text, the "..." set in retranslateUi().
QIcon imagePageIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

} // namespace

ImageStyleSettingsDialog::ImageStyleSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    // Has to come first: the control pointers used below are assigned in setupUi().
    setupUi(this);
    newImageSetTB->setIcon(imagePageIcon("plus"));
    deleteImageSetTB->setIcon(imagePageIcon("minus"));

    // Owned by the page through its parent. Without a document style to copy from, the page shows
    // the values of this fresh ImageStyle.
    m_style = new ImageStyle(this);
    // Both boxes need their entries before loadControls() runs, because showScheme() can select
    // only a scheme that is already listed.
    fillSchemeCombo(imageReferencesNumberingSchemeCB);
    fillSchemeCombo(imageSetNumberingSchemeCB);

    connect(inTextDirectImageReferenceMacroHelpPB, &QPushButton::clicked, this,
        &ImageStyleSettingsDialog::inTextDirectImageReferenceMacroHelpClicked);
    connect(inTextIndirectImageReferenceMacroHelpPB, &QPushButton::clicked, this,
        &ImageStyleSettingsDialog::inTextIndirectImageReferenceMacroHelpClicked);
    connect(inListImageReferenceMacroHelpPB, &QPushButton::clicked, this,
        &ImageStyleSettingsDialog::inListImageReferenceMacroHelpClicked);
    connect(
        inTextConcatHelpPB, &QPushButton::clicked, this, &ImageStyleSettingsDialog::inTextConcatHelpClicked);
    connect(inTextLastConcatHelpPB, &QPushButton::clicked, this,
        &ImageStyleSettingsDialog::inTextLastConcatHelpClicked);
    connect(inCaptionMacroHelpPB, &QPushButton::clicked, this,
        &ImageStyleSettingsDialog::inCaptionMacroHelpClicked);
    connect(inCaptionEmptyMacroHelpPB, &QPushButton::clicked, this,
        &ImageStyleSettingsDialog::inCaptionEmptyMacroHelpClicked);
    // clicked() is emitted for the user's clicks but not for setChecked(), so loadControls() has
    // to call enableNumberingCombos() itself.
    connect(imageSetsHaveTheSameNumberingSchemeCB, &QCheckBox::clicked, this,
        &ImageStyleSettingsDialog::imageSetsHaveTheSameNumberingSchemeClicked);
    connect(newImageSetTB, &QToolButton::clicked, this, &ImageStyleSettingsDialog::newImageSetClicked);
    connect(deleteImageSetTB, &QToolButton::clicked, this, &ImageStyleSettingsDialog::deleteImageSetClicked);
    connect(imageSetsLW, &QListWidget::itemClicked, this, &ImageStyleSettingsDialog::imageSetActivated);
    // activated() reports the user's choice only. Refilling the box in fillDefaultImageSetCombo()
    // therefore does not come back here as a new default.
    connect(defaultImageSetNameCB, qOverload<int>(&QComboBox::activated), this,
        &ImageStyleSettingsDialog::defaultImageSetChosen);
    // Only the user's edits reach the set; showing a set fills the fields silently.
    connect(
        imageSetNameLE, &QLineEdit::textEdited, this, &ImageStyleSettingsDialog::handleImageSetNameChanged);
    connect(imageSetDescriptionLE, &QLineEdit::textEdited, this,
        &ImageStyleSettingsDialog::handleImageSetDescriptionChanged);
    for (const auto &[field, textId] : imageSetWordRows) {
        // A lambda cannot capture a structured binding in C++17, hence the plain copy of the id.
        const int id = textId;
        connect(this->*field, &QLineEdit::textEdited, this,
            [this, id](const QString &text) { changeImageSetText(id, text); });
    }
    // Unlike textEdited(), this signal also fires when code changes the index. Code that moves
    // this box while a set is on show must block its signals, as showImageSet() does.
    connect(imageSetNumberingSchemeCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &ImageStyleSettingsDialog::handleImageSetNumberingSchemeChanged);

    if (ImageStyle *own = documentStyle())
        m_style->assign(own);
    loadControls();
}

ImageStyleSettingsDialog::~ImageStyleSettingsDialog() = default;

// Null when the page has no DocumentObj, the document has no settings, or the settings have no
// image style. Callers must test the result.
ImageStyle *ImageStyleSettingsDialog::documentStyle() const
{
    // The "this->" is needed: the new local variable already hides the method of the same name
    // within its own initializer.
    auto *document = qobject_cast<Document::DocumentObj *>(this->document());
    if (!document)
        return nullptr;
    const QPointer<Document::DocumentSettings> settings = document->documentSettings();
    return settings ? settings->imageStyle() : nullptr;
}

void ImageStyleSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->imageStyle())
        return;
    m_style->assign(settings->imageStyle());
    loadControls();
}

// Drops edits that were not applied. If the document has no style, the working copy and the fields
// stay as they are.
void ImageStyleSettingsDialog::loadValues()
{
    if (ImageStyle *own = documentStyle()) {
        m_style->assign(own);
        loadControls();
    }
}

void ImageStyleSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->imageStyle())
        return;
    // Must precede assign(): the macros and the shared numbering scheme are still only in the
    // controls until this call.
    storeControls();
    settings->imageStyle()->assign(m_style);
}

void ImageStyleSettingsDialog::apply()
{
    ImageStyle *own = documentStyle();
    if (!own)
        return;
    storeControls();
    own->assign(m_style);
}

QString ImageStyleSettingsDialog::helpPage() const
{
    return tr("imagestyle_settings.html", "the html page to be shown for image style settings");
}

// Shows the whole working copy again and ends with no set selected. It has to follow each
// replacement of m_style's contents, since m_current and the list rows would otherwise refer to
// the old sets.
void ImageStyleSettingsDialog::loadControls()
{
    for (const auto &[field, textId] : imageMacroRows)
        (this->*field)->setText(m_style->string(textId));
    imageSetsHaveTheSameNumberingSchemeCB->setChecked(m_style->sameNumberStyles());
    // Shown as stored, so that OK does not turn the document's scheme into the first entry.
    showScheme(imageReferencesNumberingSchemeCB, m_style->numberStyle());
    // Reads the check box, so it has to come after setChecked() above.
    enableNumberingCombos();
    fillImageSetList();
    fillDefaultImageSetCombo();
    clearImageSetEditors();
}

// Collects what is not written while the user edits. Names, descriptions, words and schemes of the
// sets are already in m_style and are not touched here.
void ImageStyleSettingsDialog::storeControls()
{
    for (const auto &[field, textId] : imageMacroRows)
        m_style->setString(textId, (this->*field)->text());
    m_style->setSameNumberStyles(imageSetsHaveTheSameNumberingSchemeCB->isChecked());
    // Without an entry (a scheme the table lacks) the stored scheme stays.
    if (imageReferencesNumberingSchemeCB->currentIndex() >= 0) {
        m_style->setNumberStyle(Util::NumberStyle(imageReferencesNumberingSchemeCB->currentData().toInt()));
    }
    // The box is empty when the style has no sets; the stored default name then stays unchanged.
    if (defaultImageSetNameCB->currentIndex() >= 0)
        m_style->setDefaultImageSetName(defaultImageSetNameCB->currentText());
}

// Leaves exactly one of the two scheme boxes usable: the shared one when the box is ticked, the
// one of the selected set when it is not. The disabled one keeps its value.
void ImageStyleSettingsDialog::enableNumberingCombos()
{
    const bool same = imageSetsHaveTheSameNumberingSchemeCB->isChecked();
    imageReferencesNumberingSchemeCB->setEnabled(same);
    imageSetNumberingSchemeCB->setEnabled(!same);
}

void ImageStyleSettingsDialog::fillImageSetList()
{
    imageSetsLW->clear();
    const QList<ImageSet> sets = m_style->imageSets();
    for (int i = 0; i < sets.size(); ++i) {
        auto *item = new QListWidgetItem(imageSetEntryText(sets.at(i)), imageSetsLW);
        // The index leads from a clicked entry back to its set. rewriteImageSetEntry() uses the
        // row number for the same purpose, so the list must not be sorted.
        item->setData(Qt::UserRole, i);
    }
}

void ImageStyleSettingsDialog::fillDefaultImageSetCombo()
{
    defaultImageSetNameCB->clear();
    defaultImageSetNameCB->addItems(m_style->imageSetNames());
    // The comparison respects case: a default of "figure" does not select "Figure". Without a
    // match the first entry stays selected, as Qt selects it when items enter an empty box, and
    // storeControls() then stores that name.
    const int index = defaultImageSetNameCB->findText(
        m_style->defaultImageSet(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        defaultImageSetNameCB->setCurrentIndex(index);
}

void ImageStyleSettingsDialog::defaultImageSetChosen(int index)
{
    // Into the copy at once, so that refilling the box after a set changes keeps the choice.
    if (index >= 0)
        m_style->setDefaultImageSetName(defaultImageSetNameCB->itemText(index));
}

void ImageStyleSettingsDialog::clearImageSetEditors()
{
    // Silently: clearing the fields must not reach the set that was shown.
    m_current = -1;
    for (QLineEdit *field : { imageSetNameLE, imageSetDescriptionLE, imageSetInTitleLE,
             imageSetInTextBeginningOfSentenceSingularLE, imageSetInTextBeginningOfSentencePluralLE,
             imageSetInTextInSentenceSingularLE, imageSetInTextInSentencePluralLE, imageSetInListLE })
        field->clear();
    {
        const QSignalBlocker blocker(imageSetNumberingSchemeCB);
        imageSetNumberingSchemeCB->setCurrentIndex(0);
    }
    deleteImageSetTB->setEnabled(false);
}

// False after clearImageSetEditors(), which sets m_current to -1, and also for an index beyond the
// last set. The edit handlers ask this before they read or write a set.
bool ImageStyleSettingsDialog::hasCurrentSet() const
{
    return m_current >= 0 && m_current < m_style->imageSetCount();
}

// Makes the set current and fills its editors. An index out of range changes nothing, so a caller
// that wants empty fields in that case clears them first, as imageSetActivated() does.
void ImageStyleSettingsDialog::showImageSet(int index)
{
    if (index < 0 || index >= m_style->imageSetCount())
        return;
    const ImageSet set = m_style->imageSet(index);
    m_current = index;
    deleteImageSetTB->setEnabled(true);
    const QSignalBlocker nameBlocker(imageSetNameLE);
    const QSignalBlocker descriptionBlocker(imageSetDescriptionLE);
    imageSetNameLE->setText(set.name());
    imageSetDescriptionLE->setText(set.description());
    for (const auto &[field, textId] : imageSetWordRows) {
        const QSignalBlocker blocker(this->*field);
        (this->*field)->setText(set.string(textId));
    }
    // m_current already names this set, so without the blocker a change of index would run
    // handleImageSetNumberingSchemeChanged() and write to the set while it is merely being shown.
    const QSignalBlocker blocker(imageSetNumberingSchemeCB);
    showScheme(imageSetNumberingSchemeCB, set.numberStyle);
}

void ImageStyleSettingsDialog::imageSetActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    clearImageSetEditors();
    showImageSet(item->data(Qt::UserRole).toInt());
    imageSetsLW->setCurrentItem(item);
}

void ImageStyleSettingsDialog::rewriteImageSetEntry(int index)
{
    if (QListWidgetItem *item = imageSetsLW->item(index))
        item->setText(imageSetEntryText(m_style->imageSet(index)));
}

// Runs at each keystroke. The set is copied, changed and put back, after which the list entry and
// the default box are brought up to date.
void ImageStyleSettingsDialog::handleImageSetNameChanged(const QString &text)
{
    if (!hasCurrentSet())
        return;
    ImageSet set = m_style->imageSet(m_current);
    const QString oldName = set.name();
    set.setName(text);
    m_style->setImageSet(m_current, set);
    rewriteImageSetEntry(m_current);
    // The default is kept by name, so it has to follow the renaming. With "Figure" as default,
    // typing an "s" after it makes the default "Figures"; otherwise it would name a set that is
    // gone.
    if (m_style->defaultImageSet() == oldName)
        m_style->setDefaultImageSetName(text);
    fillDefaultImageSetCombo();
}

void ImageStyleSettingsDialog::handleImageSetDescriptionChanged(const QString &text)
{
    if (!hasCurrentSet())
        return;
    ImageSet set = m_style->imageSet(m_current);
    set.setDescription(text);
    m_style->setImageSet(m_current, set);
    rewriteImageSetEntry(m_current);
}

// Serves the six word fields; the lambdas in the constructor supply the text id. The list shows
// none of these words, so its entry needs no rewriting.
void ImageStyleSettingsDialog::changeImageSetText(int textId, const QString &text)
{
    if (!hasCurrentSet())
        return;
    ImageSet set = m_style->imageSet(m_current);
    set.setString(textId, text);
    m_style->setImageSet(m_current, set);
}

void ImageStyleSettingsDialog::handleImageSetNumberingSchemeChanged(int index)
{
    if (index < 0 || !hasCurrentSet())
        return;
    ImageSet set = m_style->imageSet(m_current);
    set.numberStyle = imageSetNumberingSchemeCB->itemData(index).toInt();
    m_style->setImageSet(m_current, set);
}

void ImageStyleSettingsDialog::newImageSetClicked()
{
    clearImageSetEditors();
    const QString base = tr("new image set");
    QString name = base;
    // Counts up until the name is free. If "new image set" and "new image set (1)" exist, n = 1
    // gives a name that is taken and n = 2 gives "new image set (2)".
    for (int n = 1; m_style->hasImageSet(name); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    ImageSet set;
    set.setName(name);
    m_style->addImageSet(set);
    fillImageSetList();
    fillDefaultImageSetCombo();
    // Relies on addImageSet() having put the new set at the end.
    const int index = m_style->imageSetCount() - 1;
    // Called directly because setCurrentRow() below does not emit itemClicked().
    showImageSet(index);
    imageSetsLW->setCurrentRow(index);
    imageSetNameLE->setFocus();
}

void ImageStyleSettingsDialog::deleteImageSetClicked()
{
    if (!hasCurrentSet())
        return;
    const QString name = m_style->imageSet(m_current).name();
    // No is the default button, so pressing Enter keeps the set.
    if (UIUtil::questionMessage(this, tr("Delete Image Set?"),
            tr("Do you want to delete image set '%1'?").arg(name),
            QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_style->removeImageSet(m_current);
    // The default must name a set that is left.
    if (!m_style->hasImageSet(m_style->defaultImageSet())) {
        const QStringList names = m_style->imageSetNames();
        m_style->setDefaultImageSetName(names.isEmpty() ? QString() : names.first());
    }
    // m_current is stale after the removal: with three sets and index 1 deleted, it would now
    // point at the former third set. The list is rebuilt for the same reason, as the later sets
    // have moved down by one.
    clearImageSetEditors();
    fillImageSetList();
    fillDefaultImageSetCombo();
}

void ImageStyleSettingsDialog::imageSetsHaveTheSameNumberingSchemeClicked()
{
    enableNumberingCombos();
}

void ImageStyleSettingsDialog::showHelp(const QString &title, const QString &heading, const QString &body)
{
    UIUtil::LongMessageDialogImpl::showMessage(
        this, QMessageBox::NoIcon, title, heading, body, QString(), QMessageBox::Ok, QMessageBox::Ok);
}

// Puts the introduction in front of the table of macro variables and the help on font tags. The
// parts are appended rather than merged with arg(), so the percent signs of the variables stay
// literal text.
void ImageStyleSettingsDialog::imageReferenceMacroHelp(const QString &introduction)
{
    QString body = introduction;
    body += tr("<br>\nThe following values can be used in the macro:<br><table>\n"
               "<tr><td>Variable</td><td>Value</td>\n");
    body += tr("<tr><td>%imageset%</td><td>Image Set (e.g. Figure, Diagram, Plate etc..)</td>\n");
    body += tr("<tr><td>%imageno%</td><td>Image number (e.g 3)</td>\n");
    body += tr("<tr><td>%title%</td><td>Image title</td>\n");
    body += tr("<tr><td>%ref%</td><td>Bibliographic reference data</td>\n");
    body += QStringLiteral("<br></table>");
    body += Document::DocumentSettings::fontTagsHelpText();
    const QString title = tr("In-Text Image Reference Macro");
    showHelp(title, title, body);
}

namespace {

QString imageInTextIntroduction(const QString &which)
{
    // A free function has no tr() of its own; the dialog's tr() keeps the text in the same
    // translation context as the rest of the page.
    return ImageStyleSettingsDialog::tr(
        "<br>The in-text reference style is a macro which is used when you refer to images of your own "
        "document. Reference enclosed in brackets are called \"indirect\", otherwise they are called "
        "\"direct\".<br><br>\nExample for direct reference: \"On the left side of [imagetitle] one can see "
        "that ...\"<br>\nExample for indirect reference: \"The artist appeals to our emotions in his "
        "painting "
        "([imagetitle]) ...\"<br><br>\n%1<br>\n")
        .arg(which);
}

} // namespace

void ImageStyleSettingsDialog::inTextDirectImageReferenceMacroHelpClicked()
{
    imageReferenceMacroHelp(
        imageInTextIntroduction(tr("This field is for the the <b>direct</b> references.")));
}

void ImageStyleSettingsDialog::inTextIndirectImageReferenceMacroHelpClicked()
{
    imageReferenceMacroHelp(
        imageInTextIntroduction(tr("This field is for the the <b>indirect</b> references.")));
}

void ImageStyleSettingsDialog::inListImageReferenceMacroHelpClicked()
{
    imageReferenceMacroHelp(tr("<br>The in-list reference style is a macro which is used in when the list of "
                               "images are created.<br>\n"));
}

void ImageStyleSettingsDialog::inCaptionMacroHelpClicked()
{
    imageReferenceMacroHelp(tr("<br>The in-caption reference style is a macro which is used underneath the "
                               "image when a caption has been set.<br>\n"));
}

void ImageStyleSettingsDialog::inCaptionEmptyMacroHelpClicked()
{
    imageReferenceMacroHelp(tr("<br>The in-caption reference style is a macro which is used underneath the "
                               "image when no caption has been set.<br>\n"));
}

// Goes straight to showHelp(), as does the next method: a joining text is not described as a
// macro, so the table of variables is left out.
void ImageStyleSettingsDialog::inTextConcatHelpClicked()
{
    showHelp(tr("Text to connect two references"), tr("Text to connect two references Description"),
        tr("<html><body>The text to be used to connect two references, usually just a simple comma followed "
           "by space (\", \"). </body></html>\n"));
}

void ImageStyleSettingsDialog::inTextLastConcatHelpClicked()
{
    showHelp(tr("Text to connect last two references"), tr("Text to connect last two references Description"),
        tr("<html><body>The text to be used to connect the last two references in a list of references, "
           "usually just the word \"and\" followed by space (\"and \").</body></html>\n"));
}

} // namespace Velto::ImageStyleSettingsUI
