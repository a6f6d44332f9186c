/*
 * Moves a table-of-contents style between a document and the widgets of a settings page by way of
 * a working copy in the m_ fields. readStyle() fills the copy from a style and showValues() puts
 * it on the widgets; collectValues() goes back from widgets to copy and writeStyle() from copy to
 * style. Loading, importing, exporting and applying are pairs of these steps. Kinds without a row
 * on the page keep their values in the copy, so a round trip hands them back unchanged.
 */
#include "textview/settings/tocsettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/core/nodetypes.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "foundation/features/featuremanager.h"

#include <QComboBox>
#include <QTableWidgetItem>

namespace Velto::TOCSettingsUI {

namespace {

constexpr int showWordCountFeature = 94;
// Both level combos are filled with this many items, with levels 0 to 8 as item data.
constexpr int levelCount = 9;

Document::DocumentSettings *settingsOf(QObject *document)
{
    auto *object = qobject_cast<Document::DocumentObj *>(document);
    return object ? object->documentSettings().data() : nullptr;
}

// A level without an item leaves the combo without a current item.
void selectLevel(QComboBox *combo, int level)
{
    combo->setCurrentIndex(combo->findData(level));
}

// The level of the current item; `stored` when there is none, so an untouched page changes nothing.
int currentLevel(const QComboBox *combo, int stored)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : stored;
}

// Creates the cell the first time and returns the same one afterwards, so repeated showValues()
// calls change its check mark and nothing else. The idea kind travels as the item's type, which
// collectValues() uses as the key when it reads the marks back. The table owns the item once it is
// set.
QTableWidgetItem *checkCell(QTableWidget *table, int row, int column, int kind)
{
    QTableWidgetItem *cell = table->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem(QString(), kind);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        table->setItem(row, column, cell);
    }
    return cell;
}

} // namespace

TOCSettingsDialog::TOCSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
    , m_kinds(Document::NodeTypes::types())
{
    setupUi(this);
    // A document without a style leaves these starting values: no kind listed, none labelled.
    for (int kind : qAsConst(m_kinds)) {
        m_included.insert(kind, false);
        m_usesLabel.insert(kind, false);
    }
    for (int kind : qAsConst(m_kinds)) {
        // Kinds passed over here get no row, but they stay in m_kinds and in both maps, so
        // writeStyle() returns to the style what readStyle() took from it.
        if (!FeatureMan::FeatureManager::isVariantFeature(kind) || Document::NodeTypes::isObjectType(kind))
            continue;
        const int row = ideaTypeTOCTW->rowCount();
        ideaTypeTOCTW->insertRow(row);
        // Column 0 carries the kind as its item type; showValues() reads it there to make the two
        // check cells of the row.
        auto *name = new QTableWidgetItem(Document::NodeTypes::typeName(kind), kind);
        name->setFlags(Qt::ItemIsEnabled);
        ideaTypeTOCTW->setItem(row, 0, name);
    }
    connect(indentTOCLevelCB, &QCheckBox::clicked, this, &TOCSettingsDialog::indentTOCLevelClicked);
    if (Document::DocumentSettings *settings = settingsOf(document))
        connect(settings, &Document::DocumentSettings::textViewStyleChanged, this,
            &TOCSettingsDialog::handleTextViewStyleChanged);
    // collectValues() looks at the combo's hidden state, so hiding it here also keeps the stored
    // word-count level from being replaced.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(showWordCountFeature)) {
        showWordCountMaxLevelTL->hide();
        showWordCountMaxLevelCB->hide();
    }
    if (Document::TOCStyle *style = documentStyle())
        readStyle(style);
    // The combos need their items before showValues() can select a level in them. Without document
    // settings they get none here, and currentLevel() can then fall back on the copy.
    handleTextViewStyleChanged();
    showValues();
    ideaTypeTOCTW->resizeColumnsToContents();
}

TOCSettingsDialog::~TOCSettingsDialog() = default;

Document::TOCStyle *TOCSettingsDialog::documentStyle() const
{
    Document::DocumentSettings *settings = settingsOf(document());
    return settings ? settings->tocStyle() : nullptr;
}

QString TOCSettingsDialog::helpPage() const
{
    return tr("toc_settings.html", "the html page to be shown for table of contents settings");
}

void TOCSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->tocStyle())
        return;
    readStyle(settings->tocStyle());
    showValues();
}

// Without a document style the copy stays as it is and is merely shown again, which drops what was
// changed on the widgets since.
void TOCSettingsDialog::loadValues()
{
    if (Document::TOCStyle *style = documentStyle())
        readStyle(style);
    showValues();
}

void TOCSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->tocStyle())
        return;
    collectValues();
    writeStyle(settings->tocStyle());
}

void TOCSettingsDialog::apply()
{
    collectValues();
    if (Document::TOCStyle *style = documentStyle())
        writeStyle(style);
}

void TOCSettingsDialog::readStyle(const Document::TOCStyle *style)
{
    for (int kind : qAsConst(m_kinds)) {
        m_included[kind] = style->includeIdeaTypeInTOC(kind);
        m_usesLabel[kind] = style->ideaTypeUsesLabel(kind);
    }
    m_maxLevel = style->maxTOCLevel();
    m_indent = style->indentTOCLevel();
    m_dropTrailingDot = style->dropTrailingDot();
    m_fullLabelNumber = style->useFullLabelNumberInTOC();
    m_labelNumberWidth = style->labelNumberColumnWidthInTOC();
    m_titleWidth = style->titleColumnWidthInTOC();
    m_pageNumberWidth = style->pageNumberColumnWidthInTOC();
    m_wordCountLevel = style->showWordCountMaxLevel();
}

void TOCSettingsDialog::writeStyle(Document::TOCStyle *style) const
{
    style->setMaxTOCLevel(m_maxLevel);
    style->setIndentTOCLevel(m_indent);
    style->setDropTrailingDotInTOC(m_dropTrailingDot);
    style->setUseFullLabelNumberInTOC(m_fullLabelNumber);
    style->setLabelNumberColumnWidthInTOC(m_labelNumberWidth);
    style->setTitleColumnWidthInTOC(m_titleWidth);
    style->setPageNumberColumnWidthInTOC(m_pageNumberWidth);
    style->setShowWordCountMaxLevel(m_wordCountLevel);
    for (int kind : m_kinds) {
        // The two setters for kinds take the enum, while m_kinds and the maps use plain ints.
        const auto type = Document::IdeaNodeTypes::IdeaNodeType(kind);
        style->setIncludeIdeaTypeInTOC(type, m_included.value(kind));
        style->setIdeaTypeUsesLabel(type, m_usesLabel.value(kind));
    }
}

void TOCSettingsDialog::collectValues()
{
    m_maxLevel = currentLevel(maxTOCLevelCB, m_maxLevel);
    // A hidden combo is no choice of the user's.
    if (!showWordCountMaxLevelCB->isHidden())
        m_wordCountLevel = currentLevel(showWordCountMaxLevelCB, m_wordCountLevel);
    m_indent = indentTOCLevelCB->isChecked();
    m_dropTrailingDot = dropTrailingDotInTOCCB->isChecked();
    m_fullLabelNumber = useFullLabelNumberInTOCCB->isChecked();
    m_labelNumberWidth = labelNumberWidthSB->value();
    m_titleWidth = titleWidthSB->value();
    m_pageNumberWidth = pageNumberWidthSB->value();
    // Column 1 holds the label mark and column 2 the inclusion mark; a missing cell leaves its map
    // entry alone.
    for (int row = 0; row < ideaTypeTOCTW->rowCount(); ++row) {
        if (QTableWidgetItem *uses = ideaTypeTOCTW->item(row, 1))
            m_usesLabel[uses->type()] = uses->checkState() == Qt::Checked;
        if (QTableWidgetItem *included = ideaTypeTOCTW->item(row, 2))
            m_included[included->type()] = included->checkState() == Qt::Checked;
    }
}

void TOCSettingsDialog::showValues()
{
    selectLevel(maxTOCLevelCB, m_maxLevel);
    indentTOCLevelCB->setChecked(m_indent);
    dropTrailingDotInTOCCB->setChecked(m_dropTrailingDot);
    useFullLabelNumberInTOCCB->setChecked(m_fullLabelNumber);
    labelNumberWidthSB->setValue(m_labelNumberWidth);
    titleWidthSB->setValue(m_titleWidth);
    pageNumberWidthSB->setValue(m_pageNumberWidth);
    selectLevel(showWordCountMaxLevelCB, m_wordCountLevel);
    // setChecked() emits no clicked(), so the column-width group is brought in line by hand.
    indentTOCLevelClicked();
    for (int row = 0; row < ideaTypeTOCTW->rowCount(); ++row) {
        const QTableWidgetItem *name = ideaTypeTOCTW->item(row, 0);
        if (!name)
            continue;
        const int kind = name->type();
        checkCell(ideaTypeTOCTW, row, 1, kind)
            ->setCheckState(m_usesLabel.value(kind) ? Qt::Checked : Qt::Unchecked);
        checkCell(ideaTypeTOCTW, row, 2, kind)
            ->setCheckState(m_included.value(kind) ? Qt::Checked : Qt::Unchecked);
    }
}

void TOCSettingsDialog::indentTOCLevelClicked()
{
    columWidthGB->setEnabled(!indentTOCLevelCB->isChecked());
}

void TOCSettingsDialog::handleTextViewStyleChanged()
{
    Document::DocumentSettings *settings = settingsOf(document());
    if (!settings)
        return;
    const Document::TextViewStyle *textStyle = settings->textViewStyle();
    QStringList names;
    if (textStyle) {
        for (const QString &name : textStyle->levelTypes()) {
            if (names.size() < levelCount)
                names << name;
        }
    }
    // Fills up to nine names: with three stored names, size() is 3 on the first pass, which adds
    // "Level 4", and the last pass adds "Level 9".
    while (names.size() < levelCount)
        names << tr("Level %1").arg(names.size() + 1);
    // Item data is the level counted from 0, so "Level 4" has data 3. clear() drops the selection,
    // which is why the copy's levels are selected again afterwards.
    for (QComboBox *combo : { maxTOCLevelCB, showWordCountMaxLevelCB }) {
        combo->clear();
        for (int level = 0; level < levelCount; ++level)
            combo->addItem(names.at(level), level);
    }
    selectLevel(maxTOCLevelCB, m_maxLevel);
    selectLevel(showWordCountMaxLevelCB, m_wordCountLevel);
}

} // namespace Velto::TOCSettingsUI
