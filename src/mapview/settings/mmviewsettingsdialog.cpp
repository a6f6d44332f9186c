/*
 * Lets the user edit the idea-map style kept with a document, working on a copy in the page's
 * members. readStyle() fills the copy and updateControls() shows it; collectControls() takes the
 * plain controls back and writeStyle() passes the copy to the style, so collecting has to come
 * before writing. Colours, fonts, palettes and the per-type styles bypass the collecting, as their
 * dialogs change the copy directly. Number controls that still show what updateControls() gave
 * them leave the copy alone, which keeps values they cannot display. The factory at the end offers
 * the page to the settings manager.
 */
#include "mapview/settings/mmviewsettingsdialog.h"

#include "app/settings/settingsuimanager.h"
#include "document/core/documentobj.h"
#include "document/core/nodetypes.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/colornames.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "mapview/settings/mmviewideastyleeditdialog.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapesfactory.h"
#include "widgets/colors/colorpalettedialog.h"
#include "widgets/colors/filltextcolorpalettedialog.h"
#include "widgets/messageboxes.h"
#include "widgets/text/fontdescription.h"

#include <QCoreApplication>
#include <QScroller>

#include <algorithm>
#include <climits>
#include <memory>

namespace Velto::MMViewSettingsUI {

using Document::IdeaMapStyle;
using FeatureMan::FeatureManager;
using Global::Enums;
using ShapeLib::ShapesFactory;
using Kind = Document::IdeaNodeTypes::IdeaNodeType;

namespace {

// This one decides whether the factory offers the page at all; the next three decide whether
// single controls on it are visible.
constexpr int editIdeaMapFeature = 101;
constexpr int showWordCountFeature = 94;
constexpr int lockIdeasFeature = 87;
constexpr int showModifiedAgeFeature = 137;
constexpr int styleSampleSize = 64;
// Length of the all-black palettes the page starts with, in use until a style is read.
constexpr int paletteSize = 16;

// The kinds of the idea-type label check boxes, in the order of the page's flags.
constexpr int labelKinds[8] = { 1, 4, 16, 8, 128, 256, 32, 64 };

// Minutes of the age units, largest first.
constexpr int ageUnitMinutes[3] = { 1440, 60, 1 };

MMViewSettingsSubDialogFactory *mapSettingsFactory = nullptr;

// Entry i belongs to labelKinds[i] and m_ideaTypeLabels[i], so the orders must change together:
// entry 3 is the Bib box and kind 8. Being pointers to members, the entries name no object and are
// applied with this->*.
QCheckBox *Ui::MMViewSettingsDialogBase::*const labelBoxes[8] = {
    &Ui::MMViewSettingsDialogBase::showTextIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showTOCIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showBibRefIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showBibIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showImageIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showLOIIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showTableIdeasLabelCB,
    &Ui::MMViewSettingsDialogBase::showLOTIdeasLabelCB,
};

} // namespace

MMViewSettingsDialog::MMViewSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setupUi(this);
    connect(chooseLinkTextColorPB, &QPushButton::clicked, this,
        &MMViewSettingsDialog::chooseDefaultLinkTextColor);
    connect(chooseLinkFillColorPB, &QPushButton::clicked, this,
        &MMViewSettingsDialog::chooseDefaultLinkFillColor);
    connect(chooseLinkFontPB, &QPushButton::clicked, this, &MMViewSettingsDialog::chooseDefaultLinkFont);
    connect(chooseLinkLineColorPB, &QPushButton::clicked, this,
        &MMViewSettingsDialog::chooseDefaultLinkLineColor);
    connect(
        linkFillColorPalettePB, &QPushButton::clicked, this, &MMViewSettingsDialog::chooseFillColorPalette);
    connect(
        linkLineColorPalettePB, &QPushButton::clicked, this, &MMViewSettingsDialog::chooseLineColorPalette);
    connect(ideaStyleTW, &QTreeWidget::currentItemChanged, this,
        &MMViewSettingsDialog::ideaStyleCurrentItemChanged);
    connect(editIdeaStylePB, &QPushButton::clicked, this, &MMViewSettingsDialog::editIdeaStyle);
    // The item and column of the signal are not needed: the first press of a double click has
    // already made the row current, and editIdeaStyle() works on the current row.
    connect(ideaStyleTW, &QTreeWidget::itemDoubleClicked, this, &MMViewSettingsDialog::editIdeaStyle);
    connect(
        chooseActiveItemColorPB, &QPushButton::clicked, this, &MMViewSettingsDialog::chooseSelectedItemColor);
    connect(editAutoIdeaFillTextColorPalettePB, &QPushButton::clicked, this,
        &MMViewSettingsDialog::editAutoIdeaFillTextColorPalette);
    connect(showModifiedAgeCB, &QCheckBox::clicked, this, &MMViewSettingsDialog::showModifiedAgeCBClicked);
    connect(chooseModifiedAgeFromPB, &QPushButton::clicked, this,
        &MMViewSettingsDialog::chooseModifiedAgeFromColor);
    connect(
        chooseModifiedAgeToPB, &QPushButton::clicked, this, &MMViewSettingsDialog::chooseModifiedAgeToColor);

    editIdeaStylePB->setEnabled(false);
    ideaStyleSampleL->clear();
    QScroller::grabGesture(ideaStyleTW->viewport(), QScroller::TouchGesture);

    // Newest algorithm first.
    autoIdeaFillTextColorAlgorithmCB->clear();
    // Each item goes in at index 0, so values 1, 2, 3 would end up listed as 3, 2, 1. The position
    // therefore says nothing about the value, which travels as item data.
    for (int algorithm : Enums::autoIdeaFillTextColorAlgorithmValues())
        autoIdeaFillTextColorAlgorithmCB->insertItem(
            0, Enums::autoIdeaFillTextColorAlgorithmLabel(algorithm), algorithm);

    const IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    const int toolIconSize = icons ? icons->iconSize() : 32;
    defaultLinkLineWidthCB->setMinimumHeight(toolIconSize);
    QFont widthFont = defaultLinkLineWidthCB->font();
    // setPixelSize() needs a size above zero, hence the lower bound; an icon size of 32 gives 16.
    widthFont.setPixelSize(std::max(1, toolIconSize / 2));
    defaultLinkLineWidthCB->setFont(widthFont);
    // m_lineWidths grows in step with the list, so index 0 is width 1 and index 8 is width 9;
    // updateControls() and collectControls() translate through it.
    for (int width = 1; width <= 9; ++width) {
        defaultLinkLineWidthCB->addItem(
            QIcon(ShapeLib::lineWidthPixmap(styleSampleSize, width)), QStringLiteral("%1").arg(width));
        m_lineWidths.append(width);
    }

    m_fillColorPalette = QVector<QColor>(paletteSize, QColor(Qt::black));
    m_lineColorPalette = QVector<QColor>(paletteSize, QColor(Qt::black));

    showWordCountCB->setVisible(FeatureManager::isFeatureEnabled(showWordCountFeature));
    showLocksCB->setVisible(FeatureManager::isFeatureEnabled(lockIdeasFeature));
    const bool ages = FeatureManager::isFeatureEnabled(showModifiedAgeFeature);
    // The casts give the braced list a single element type, without which the range loop could not
    // deduce it.
    for (QWidget *age :
        { static_cast<QWidget *>(showModifiedAgeCB), static_cast<QWidget *>(showModifiedAgeNoOfUnitsSB),
            static_cast<QWidget *>(showModifiedAgeUnitCB), static_cast<QWidget *>(modifiedAgeColorsGB) })
        age->setVisible(ages);

    // The order must match ageUnitMinutes, because updateControls() selects by index, while
    // collectControls() multiplies by the minutes kept as item data.
    showModifiedAgeUnitCB->addItem(tr("Days"), 1440);
    showModifiedAgeUnitCB->addItem(tr("Hours"), 60);
    showModifiedAgeUnitCB->addItem(tr("Mins"), 1);

    // Hiding a label box does not drop its setting: updateControls() still sets the box and
    // collectControls() reads it back, so the document's value for a kind this variant lacks
    // survives.
    const bool bibliographies = FeatureManager::isVariantFeature(Document::IdeaNodeTypes::Bib);
    showBibRefIdeasLabelCB->setVisible(bibliographies);
    showBibIdeasLabelCB->setVisible(bibliographies);
    const bool images = FeatureManager::isVariantFeature(Document::IdeaNodeTypes::Image);
    showImageIdeasLabelCB->setVisible(images);
    showLOIIdeasLabelCB->setVisible(images);
    const bool tables = FeatureManager::isVariantFeature(Document::IdeaNodeTypes::Table);
    showTableIdeasLabelCB->setVisible(tables);
    showLOTIdeasLabelCB->setVisible(tables);

    // Without a style the members keep their initial values, and the controls show those.
    if (IdeaMapStyle *style = documentStyle())
        readStyle(style);
    updateControls();
}

MMViewSettingsDialog::~MMViewSettingsDialog() = default;

IdeaMapStyle *MMViewSettingsDialog::documentStyle() const
{
    // The this-> is needed because the local variable of the same name is already in scope inside
    // its own initializer. A missing document, or one of another class, gives null.
    auto *document = qobject_cast<Document::DocumentObj *>(this->document());
    if (!document)
        return nullptr;
    // The settings are looked up anew on each call instead of being cached, so the page does not
    // hold on to a style whose settings have been replaced or deleted.
    const QPointer<Document::DocumentSettings> settings = document->documentSettings();
    return settings ? settings->ideaMapStyle() : nullptr;
}

void MMViewSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    // Shows the settings handed in, not the document's own; without a style the copy and the
    // controls stay as they are.
    if (!settings || !settings->ideaMapStyle())
        return;
    readStyle(settings->ideaMapStyle());
    updateControls();
}

void MMViewSettingsDialog::loadValues()
{
    // Reading again drops edits not yet written. Without a style updateControls() still runs and
    // puts the controls back to what the copy holds.
    if (IdeaMapStyle *style = documentStyle())
        readStyle(style);
    updateControls();
}

void MMViewSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    // Tested before collecting, so a call without a target leaves the copy untouched.
    if (!settings || !settings->ideaMapStyle())
        return;
    collectControls();
    writeStyle(settings->ideaMapStyle());
}

void MMViewSettingsDialog::apply()
{
    collectControls();
    if (IdeaMapStyle *style = documentStyle())
        writeStyle(style);
}

QString MMViewSettingsDialog::helpPage() const
{
    return tr("ideamap_document_settings.html", "web page for the ideamap settings");
}

void MMViewSettingsDialog::readStyle(const IdeaMapStyle *style)
{
    m_showNumberLabels = style->showNumberLabels();
    m_showWordCount = style->showWordCount();
    m_showLocks = style->showLocks();
    m_showModifiedAge = style->showModifiedAge();
    m_ageNoOfMins = style->ageNoOfMins();
    // The first colour is the oldest, the second the youngest; writeStyle() builds the pair in the
    // same order.
    m_ageOldestColor = style->ageColors().first;
    m_ageYoungestColor = style->ageColors().second;
    m_selectedItemColor = style->selectedItemColor();
    m_selectedItemLineWidth = style->selectedItemLineWidth();
    for (int i = 0; i < 8; ++i)
        m_ideaTypeLabels[i] = style->showIdeaTypeLabel(labelKinds[i]);
    m_labelsSize = style->labelsSize();
    m_linkFillColor = style->defaultLinkFillColor();
    m_linkTextColor = style->defaultLinkTextColor();
    m_linkFont = style->defaultLinkFont();
    m_linkLineWidth = style->defaultLinkLineWidth();
    m_linkArrowSize = style->defaultLinkArrowSize();
    m_linkLineColor = style->defaultLinkLineColor();
    m_fillColorPalette = style->defaultFillColorPalette();
    m_lineColorPalette = style->defaultLineColorPalette();
    m_autoPalette = style->autoIdeaFillTextColorPalette();
    m_autoColorAlgorithm = style->autoIdeaFillTextColorAlgorithm();

    // Emptied first because readStyle() runs again whenever settings are loaded. One entry is made
    // for each idea type the running variant lists; other types are neither shown in the table nor
    // written back.
    m_entries.clear();
    for (int kind : FeatureManager::variantIdeaTypes()) {
        IdeaStyleEntry entry;
        entry.kind = kind;
        entry.shapeName = style->defaultIdeaShapeName(kind);
        entry.fillColor = style->defaultIdeaFillColor(kind);
        entry.fillStyle = style->defaultIdeaFillStyle(kind);
        entry.textColor = style->defaultIdeaTextColor(kind);
        entry.font = style->defaultIdeaFont(kind);
        entry.titleAlignment = style->defaultIdeaTitleAlignment(kind);
        m_entries.append(entry);
    }
}

void MMViewSettingsDialog::writeStyle(IdeaMapStyle *style) const
{
    style->setShowNumberLabels(m_showNumberLabels);
    style->setShowWordCount(m_showWordCount);
    style->setShowLocks(m_showLocks);
    style->setShowModifiedAge(m_showModifiedAge);
    style->setAgeNoOfMins(m_ageNoOfMins);
    style->setAgeColors(qMakePair(m_ageOldestColor, m_ageYoungestColor));
    style->setSelectedItemColor(m_selectedItemColor);
    style->setSelectedItemLineWidth(m_selectedItemLineWidth);
    for (int i = 0; i < 8; ++i)
        style->setShowIdeaTypeLabel(Kind(labelKinds[i]), m_ideaTypeLabels[i]);
    style->setLabelsSize(m_labelsSize);
    style->setDefaultLinkFillColor(m_linkFillColor);
    style->setDefaultLinkTextColor(m_linkTextColor);
    style->setDefaultLinkFont(m_linkFont);
    style->setDefaultLinkLineWidth(m_linkLineWidth);
    style->setDefaultLinkLineColor(m_linkLineColor);
    style->setDefaultLinkArrowSize(m_linkArrowSize);
    style->setDefaultFillColorPalette(m_fillColorPalette);
    style->setDefaultLineColorPalette(m_lineColorPalette);
    style->setAutoIdeaFillTextColorPalette(m_autoPalette);
    // A value no enumerator names cannot be passed on; the style keeps what it has.
    if (Enums::autoIdeaFillTextColorAlgorithmValues().contains(m_autoColorAlgorithm))
        style->setAutoIdeaFillTextColorAlgorithm(Enums::AutoIdeaFillTextColorAlgorithm(m_autoColorAlgorithm));
    const QList<int> fillStyles = Enums::fillStyleValues();
    const QList<int> titleLocations = Enums::titleLocationValues();
    // The fill style and the title location are checked against the known values before the cast.
    // An unknown number is skipped and the style keeps its own, while the rest of the entry is
    // still written.
    for (const IdeaStyleEntry &entry : m_entries) {
        const Kind kind = Kind(entry.kind);
        style->setDefaultIdeaShapeName(kind, entry.shapeName);
        style->setDefaultIdeaFillColor(kind, entry.fillColor);
        if (fillStyles.contains(entry.fillStyle))
            style->setDefaultIdeaFillStyle(kind, Enums::FillStyle(entry.fillStyle));
        style->setDefaultIdeaTextColor(kind, entry.textColor);
        style->setDefaultIdeaFont(kind, entry.font);
        if (titleLocations.contains(entry.titleAlignment))
            style->setDefaultIdeaTitleAlignment(kind, Enums::TitleLocation(entry.titleAlignment));
    }
}

bool MMViewSettingsDialog::touched(const QObject *control, int value) const
{
    // A control without a note answers INT_MIN, so it counts as changed for any value but INT_MIN
    // itself.
    return m_shown.value(control, INT_MIN) != value;
}

// For the spin boxes the callers read the value back first, so a number cut to the box's range is
// noted as cut, and the untouched box does not overwrite the wider original.
void MMViewSettingsDialog::remember(const QObject *control, int value)
{
    m_shown.insert(control, value);
}

void MMViewSettingsDialog::updateControls()
{
    showSequenceCB->setChecked(m_showNumberLabels);
    showWordCountCB->setChecked(m_showWordCount);
    showLocksCB->setChecked(m_showLocks);
    showModifiedAgeCB->setChecked(m_showModifiedAge);

    // The largest unit that divides the window exactly, so the controls show it without loss.
    int unitIndex = 2;
    // 2880 is shown as 2 days, 120 as 2 hours and 90 as 90 minutes, since 90 divides by neither
    // 1440 nor 60. Zero would divide by 1440 as well, so it skips the search, as negative numbers
    // do, and stays with minutes.
    if (m_ageNoOfMins > 0) {
        for (int i = 0; i < 3; ++i) {
            if (m_ageNoOfMins % ageUnitMinutes[i] == 0) {
                unitIndex = i;
                break;
            }
        }
    }
    showModifiedAgeUnitCB->setCurrentIndex(unitIndex);
    // A negative window shows as 0, and the copy keeps the negative number while both age controls
    // match their notes.
    showModifiedAgeNoOfUnitsSB->setValue(std::max(0, m_ageNoOfMins) / ageUnitMinutes[unitIndex]);
    remember(showModifiedAgeUnitCB, unitIndex);
    remember(showModifiedAgeNoOfUnitsSB, showModifiedAgeNoOfUnitsSB->value());

    updateAgeColorLabels();
    // setChecked() emits no clicked(), so showModifiedAgeCBClicked() has not run and its work is
    // repeated here.
    modifiedAgeColorsGB->setEnabled(showModifiedAgeCB->isChecked());

    fillColorSwatch(activeItemColorL, m_selectedItemColor);
    activeItemLineWidthSB->setValue(m_selectedItemLineWidth);
    remember(activeItemLineWidthSB, activeItemLineWidthSB->value());

    for (int i = 0; i < 8; ++i)
        (this->*labelBoxes[i])->setChecked(m_ideaTypeLabels[i]);
    labelNumberSizeSB->setValue(m_labelsSize);
    remember(labelNumberSizeSB, labelNumberSizeSB->value());

    fillColorSwatch(linkFillColorL, m_linkFillColor);
    fillColorSwatch(linkTextColorL, m_linkTextColor);
    fillColorSwatch(linkLineColorL, m_linkLineColor);
    updateLinkFontText();

    // A width outside the list falls back to the first entry: a stored 12 shows as 1, index 0 is
    // noted, and the 12 remains while that entry stays selected.
    defaultLinkLineWidthCB->setCurrentIndex(0);
    const int widthIndex = m_lineWidths.indexOf(m_linkLineWidth);
    if (widthIndex >= 0)
        defaultLinkLineWidthCB->setCurrentIndex(widthIndex);
    remember(defaultLinkLineWidthCB, defaultLinkLineWidthCB->currentIndex());

    defaultLinkArrowSizeSB->setValue(m_linkArrowSize);
    remember(defaultLinkArrowSizeSB, defaultLinkArrowSizeSB->value());

    // findData() gives -1 for an unknown algorithm, which leaves the box without a choice;
    // collectControls() passes over -1.
    autoIdeaFillTextColorAlgorithmCB->setCurrentIndex(
        autoIdeaFillTextColorAlgorithmCB->findData(m_autoColorAlgorithm));
    remember(autoIdeaFillTextColorAlgorithmCB, autoIdeaFillTextColorAlgorithmCB->currentIndex());

    // -1 stands for no idea type, so no row is made current.
    fillIdeaStyleTree(-1);
}

void MMViewSettingsDialog::collectControls()
{
    m_showNumberLabels = showSequenceCB->isChecked();
    m_showWordCount = showWordCountCB->isChecked();
    m_showLocks = showLocksCB->isChecked();
    m_showModifiedAge = showModifiedAgeCB->isChecked();
    // A change of either control recomputes the window from both: 3 with hours selected gives 3 *
    // 60 = 180 minutes.
    if (touched(showModifiedAgeNoOfUnitsSB, showModifiedAgeNoOfUnitsSB->value())
        || touched(showModifiedAgeUnitCB, showModifiedAgeUnitCB->currentIndex()))
        m_ageNoOfMins = showModifiedAgeNoOfUnitsSB->value() * showModifiedAgeUnitCB->currentData().toInt();
    for (int i = 0; i < 8; ++i)
        m_ideaTypeLabels[i] = (this->*labelBoxes[i])->isChecked();
    if (touched(labelNumberSizeSB, labelNumberSizeSB->value()))
        m_labelsSize = labelNumberSizeSB->value();
    const int widthIndex = defaultLinkLineWidthCB->currentIndex();
    if (touched(defaultLinkLineWidthCB, widthIndex) && widthIndex >= 0 && widthIndex < m_lineWidths.size())
        m_linkLineWidth = m_lineWidths.at(widthIndex);
    if (touched(defaultLinkArrowSizeSB, defaultLinkArrowSizeSB->value()))
        m_linkArrowSize = defaultLinkArrowSizeSB->value();
    const int algorithmIndex = autoIdeaFillTextColorAlgorithmCB->currentIndex();
    if (touched(autoIdeaFillTextColorAlgorithmCB, algorithmIndex) && algorithmIndex >= 0)
        m_autoColorAlgorithm = autoIdeaFillTextColorAlgorithmCB->itemData(algorithmIndex).toInt();
    if (touched(activeItemLineWidthSB, activeItemLineWidthSB->value()))
        m_selectedItemLineWidth = activeItemLineWidthSB->value();
}

void MMViewSettingsDialog::fillIdeaStyleTree(int kind)
{
    ideaStyleTW->clear();
    QTreeWidgetItem *current = nullptr;
    for (const IdeaStyleEntry &entry : qAsConst(m_entries)) {
        auto *item = new QTreeWidgetItem(ideaStyleTW);
        item->setText(0, Document::NodeTypes::typeName(entry.kind));
        // Selection and editing find the entry through the kind kept in the row, not through the
        // row's position.
        item->setData(0, Qt::UserRole, entry.kind);
        // An unknown shape name leaves the cell empty, while the entry keeps the name.
        if (const ShapeLib::Shape *shape = ShapesFactory::findShape(entry.shapeName)) {
            item->setIcon(1, QIcon(ShapeLib::shapeIconPixmap(styleSampleSize, shape)));
            item->setText(1, shape->name());
        }
        item->setIcon(2, QIcon(ShapeLib::colourBarPixmap(styleSampleSize, entry.fillColor, 1)));
        item->setText(2, UIUtil::colorToText(entry.fillColor));
        item->setIcon(3, QIcon(ShapeLib::fillStylePixmap(styleSampleSize, entry.fillStyle, entry.fillColor)));
        item->setText(3, Enums::fillStyleLabel(entry.fillStyle));
        item->setIcon(4, QIcon(ShapeLib::colourBarPixmap(styleSampleSize, entry.textColor, 1)));
        item->setText(4, UIUtil::colorToText(entry.textColor));
        item->setText(5, UIUtil::fontToPrettyStringWithSize(entry.font));
        item->setText(6, Enums::titleLocationLabel(entry.titleAlignment));
        if (entry.kind == kind)
            current = item;
    }
    // Making the row current triggers ideaStyleCurrentItemChanged(), which draws the sample for
    // it.
    if (current)
        ideaStyleTW->setCurrentItem(current);
}

IdeaStyleEntry MMViewSettingsDialog::ideaStyleEntry(int kind) const
{
    for (const IdeaStyleEntry &entry : m_entries) {
        if (entry.kind == kind)
            return entry;
    }
    // A default-made entry stands for a kind that is not in the list; showIdeaStyleSample() takes
    // kind -1 as that case.
    return IdeaStyleEntry();
}

void MMViewSettingsDialog::setIdeaStyleEntry(const IdeaStyleEntry &entry)
{
    // Changes the page's copy; the document gets the entry when writeStyle() runs. A kind that is
    // not in the list changes nothing.
    for (IdeaStyleEntry &own : m_entries) {
        if (own.kind == entry.kind)
            own = entry;
    }
}

void MMViewSettingsDialog::showIdeaStyleSample(int kind)
{
    const IdeaStyleEntry entry = ideaStyleEntry(kind);
    if (entry.kind == -1)
        return;
    // Before the page is first laid out the label may still be smaller than its minimum.
    const QImage image
        = ideaStyleSampleImage(ShapesFactory::findShape(entry.shapeName), entry.fillColor, entry.textColor,
            entry.fillStyle, entry.font, ideaStyleSampleL->size().expandedTo(ideaStyleSampleL->minimumSize()),
            tr("Sample Idea"), entry.titleAlignment);
    if (!image.isNull())
        ideaStyleSampleL->setPixmap(QPixmap::fromImage(image));
}

void MMViewSettingsDialog::ideaStyleCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (!current) {
        ideaStyleSampleL->clear();
        return;
    }
    showIdeaStyleSample(current->data(0, Qt::UserRole).toInt());
    editIdeaStylePB->setEnabled(true);
}

void MMViewSettingsDialog::editIdeaStyle()
{
    const QTreeWidgetItem *row = ideaStyleTW->currentItem();
    if (!row)
        return;
    // Read out now because the row itself is deleted when fillIdeaStyleTree() rebuilds the table.
    const int kind = row->data(0, Qt::UserRole).toInt();
    IdeaStyleEntry entry = ideaStyleEntry(kind);
    const QString name = Document::NodeTypes::typeName(kind);
    // Owned here although it has a parent: the unique_ptr deletes it on each way out, and a
    // destroyed QObject leaves its parent's list of children, so it is not deleted twice.
    auto dialog = std::make_unique<MMViewIdeaStyleEditDialog>(this, tr("Edit Style for %1").arg(name));
    dialog->setIdeaTypeText(tr("Idea Type '%1'").arg(name));
    dialog->setFillColor(entry.fillColor);
    dialog->setTextColor(entry.textColor);
    dialog->setFillColorPalette(m_fillColorPalette);
    dialog->setFont(entry.font);
    dialog->setShapeName(entry.shapeName);
    dialog->setFillStyle(entry.fillStyle);
    dialog->setTitleAlignment(entry.titleAlignment);
    dialog->updateControls();
    // Cancelling ends here, before anything is copied back, the palette included.
    if (UIUtil::execDialog(dialog.get()) != QDialog::Accepted)
        return;
    // The palette is not part of the entry. It is the page's one fill palette, the same that
    // chooseFillColorPalette() edits, so a change made for one idea type shows up for the others.
    m_fillColorPalette = dialog->fillColorPalette();
    entry.font = dialog->font();
    entry.fillColor = dialog->fillColor();
    entry.textColor = dialog->textColor();
    entry.shapeName = dialog->shapeName();
    entry.fillStyle = dialog->fillStyle();
    entry.titleAlignment = dialog->titleAlignment();
    // The entry must be stored before the refill, because the table is built from m_entries.
    // Passing the kind selects the edited row again and so brings back its sample.
    setIdeaStyleEntry(entry);
    ideaStyleSampleL->clear();
    fillIdeaStyleTree(kind);
}

void MMViewSettingsDialog::updateLinkFontText()
{
    linkFontLE->setFont(m_linkFont);
    linkFontLE->setText(QStringLiteral("%1 %2").arg(m_linkFont.family()).arg(m_linkFont.pointSize()));
}

void MMViewSettingsDialog::updateAgeColorLabels()
{
    // The "from" side is the oldest idea and the "to" side the youngest, matching the two choosers
    // below.
    fillColorSwatch(modifiedAgeFromColorL, m_ageOldestColor);
    fillColorSwatch(modifiedAgeToColorL, m_ageYoungestColor);
}

namespace {

// A cancelled chooser answers an invalid colour and leaves the copy alone.
bool takeChosenColor(QWidget *parent, const QString &title, QColor *color)
{
    // The callers pass the address of a member, so an accepted colour is in the page's copy at
    // once and reaches the document with the next writeStyle(). The result tells them whether to
    // repaint the swatch.
    const QColor chosen = UIUtil::chooseColor(*color, parent, title);
    if (!chosen.isValid())
        return false;
    *color = chosen;
    return true;
}

} // namespace

void MMViewSettingsDialog::chooseDefaultLinkTextColor()
{
    if (takeChosenColor(this, tr("Idea Text Color"), &m_linkTextColor))
        fillColorSwatch(linkTextColorL, m_linkTextColor);
}

void MMViewSettingsDialog::chooseDefaultLinkFillColor()
{
    if (takeChosenColor(this, tr("Idea Fill Color"), &m_linkFillColor))
        fillColorSwatch(linkFillColorL, m_linkFillColor);
}

void MMViewSettingsDialog::chooseDefaultLinkLineColor()
{
    if (takeChosenColor(this, tr("Link Color"), &m_linkLineColor))
        fillColorSwatch(linkLineColorL, m_linkLineColor);
}

void MMViewSettingsDialog::chooseSelectedItemColor()
{
    if (takeChosenColor(this, tr("Color of Selection Box"), &m_selectedItemColor))
        fillColorSwatch(activeItemColorL, m_selectedItemColor);
}

void MMViewSettingsDialog::chooseModifiedAgeFromColor()
{
    if (takeChosenColor(this, tr("Idea Age Color for Oldest Idea"), &m_ageOldestColor))
        updateAgeColorLabels();
}

void MMViewSettingsDialog::chooseModifiedAgeToColor()
{
    if (takeChosenColor(this, tr("Idea Age Color for Youngest Idea"), &m_ageYoungestColor))
        updateAgeColorLabels();
}

void MMViewSettingsDialog::chooseDefaultLinkFont()
{
    bool ok = false;
    // A QFont has no invalid state that could report a cancelled choice, as a QColor has, so a
    // separate flag does it.
    const QFont font = UIUtil::chooseFont(m_linkFont, this, QString(), &ok);
    if (ok)
        m_linkFont = font;
    updateLinkFontText();
}

void MMViewSettingsDialog::chooseFillColorPalette()
{
    // The editor gets the present palette and its answer replaces it; no swatch is repainted for
    // it.
    m_fillColorPalette = UIUtil::editColorPalette(this, tr("Fill color palette"), m_fillColorPalette);
}

void MMViewSettingsDialog::chooseLineColorPalette()
{
    m_lineColorPalette = UIUtil::editColorPalette(this, tr("Line color palette"), m_lineColorPalette);
}

void MMViewSettingsDialog::editAutoIdeaFillTextColorPalette()
{
    // The member is a vector while the editor takes and returns a list, hence the two conversions.
    m_autoPalette
        = UIUtil::editFillTextColorPalette(this, tr("Fill/text color palette"), m_autoPalette.toList())
              .toVector();
}

void MMViewSettingsDialog::showModifiedAgeCBClicked()
{
    modifiedAgeColorsGB->setEnabled(showModifiedAgeCB->isChecked());
}

MMViewSettingsSubDialogFactory::MMViewSettingsSubDialogFactory()
{
    mapSettingsFactory = this;
}

MMViewSettingsSubDialogFactory::~MMViewSettingsSubDialogFactory()
{
    // Cleared only by the instance it points to, so the end of another one does not lead create()
    // to make a second factory.
    if (mapSettingsFactory == this)
        mapSettingsFactory = nullptr;
}

QString MMViewSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::MMViewSettingsUI::MMViewSettingsSubDialogFactory", "Ideamap View");
}

QPixmap MMViewSettingsSubDialogFactory::pixmap() const
{
    return IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("MindMapView"));
}

bool MMViewSettingsSubDialogFactory::isEnabled() const
{
    return FeatureManager::isFeatureEnabled(editIdeaMapFeature);
}

VeltoUtil::SettingsSubDialog *MMViewSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    // The container is ignored, since this page takes its values from the document's style. A
    // given parent widget deletes the page.
    return new MMViewSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *MMViewSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    // There is no container to make, because the values belong to a document and not to the
    // settings store.
    return nullptr;
}

// The constructor records the new factory in mapSettingsFactory, so a further call changes
// nothing.
void MMViewSettingsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!mapSettingsFactory)
        new MMViewSettingsSubDialogFactory();
}

void registerMMViewSettingsPage()
{
    // Hands over the function instead of a finished factory, so the manager decides when the
    // factory is made.
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&MMViewSettingsSubDialogFactory::create);
}

} // namespace Velto::MMViewSettingsUI
