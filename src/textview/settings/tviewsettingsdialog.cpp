/*
 * Edits a text view style through a working copy: readStyle() takes a style into the m_ fields and
 * font items, showValues() puts them on the widgets, collectValues() reads the widgets back and
 * writeStyle() writes the copy to a style. Colours, fonts, numbering and the paragraph structure
 * choices enter the copy as soon as the user picks them, so that samples and panels can follow;
 * the other widgets are gathered at apply or export. A value hidden by a disabled feature or cut
 * by a spin box's range is kept rather than replaced.
 */
#include "textview/settings/tviewsettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"
#include "richtext/cssstyle.h"
#include "widgets/dialogs/longmessagedialogimpl.h"
#include "widgets/messageboxes.h"
#include "widgets/text/fontdescription.h"
#include "widgets/text/paragraphstructurehighlighter.h"

#include <QScroller>
#include <QTextEdit>

#include <algorithm>

namespace Velto::TViewSettingsUI {

namespace {

constexpr int pastedFontFeature = 146;
constexpr int paragraphStructureFeature = 156;
constexpr int inTextReferencesFeature = 158;
constexpr int headerFooterFeature = 159;
// The widget tables in levelCombo() and levelNameField() list nine entries. A smaller count would
// not compile there, and a larger one would leave null pointers at the end.
constexpr int levelCount = Util::HeadingIdStyle::levelCount;
// The dash-dot underline marks the structure without colours.
constexpr int colourlessStructureStyle = 4;

bool featureOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

Document::TextViewStyle *textViewStyleOf(Document::DocumentSettings *settings)
{
    return settings ? settings->textViewStyle() : nullptr;
}

void fillSwatch(QLabel *swatch, const QColor &color)
{
    QPixmap pixmap(swatch->size());
    pixmap.fill(color);
    swatch->setPixmap(pixmap);
}

// The item data of the current item; `stored` when no item is current.
int currentData(const QComboBox *combo, int stored)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : stored;
}

// The nine level letters joined by ".", as the presets begin.
QString levelStylesText(const Util::HeadingIdStyle &numbering)
{
    // section() from field 1 drops the prefix before the first comma. What remains is compared
    // with the start of a preset, 17 characters for nine levels: nine letters and eight dots, such
    // as 1.1.1.1.1.1.1.1.1
    return numbering.toString().section(QLatin1Char(','), 1);
}

// Works on its own copy of the list. Empty names between others stay, because they hold the place
// of their level: "Chapter", "", "Section", "" becomes the first three.
QVector<QString> withoutTrailingEmpty(QVector<QString> names)
{
    while (!names.isEmpty() && names.constLast().isEmpty())
        names.removeLast();
    return names;
}

} // namespace

// ---- FontListItem

FontListItem::FontListItem(
    QTreeWidget *tree, const QString &name, const Document::TextViewStyle *style, int id)
    : QTreeWidgetItem(tree)
    , m_id(id)
    , m_name(name)
{
    setText(0, name);
    if (style)
        readStyle(style);
    // Until the font is next set, the style column shows a sample.
    setText(3, QStringLiteral("AaBbYyZz"));
}

FontListItem::~FontListItem() = default;

// The id picks the font and colour of the style: 0 is the normal text, -1 pasted text, -2 the
// header, -3 the footer, and 1 to 9 the headings. The style counts headings from 0, so heading 3
// reads index 2. writeStyle() must use the same mapping, or fonts would move between entries.
void FontListItem::readStyle(const Document::TextViewStyle *style)
{
    switch (m_id) {
    case 0:
        setItemFont(style->textViewTextFont());
        m_color = style->textViewTextColor();
        break;
    case -1:
        setItemFont(style->textViewPastedTextFont());
        m_color = style->textViewPastedTextColor();
        break;
    case -2:
        setItemFont(style->headerFont());
        m_color = style->headerColor();
        break;
    case -3:
        setItemFont(style->footerFont());
        m_color = style->footerColor();
        break;
    default:
        setItemFont(style->textViewHeadingFont(m_id - 1));
        m_color = style->textViewHeadingColor(m_id - 1);
        break;
    }
}

// Puts font and colour back in the place readStyle() took them from, by the same ids.
void FontListItem::writeStyle(Document::TextViewStyle *style) const
{
    switch (m_id) {
    case 0:
        style->setTextViewTextFont(m_font);
        style->setTextViewTextColor(m_color);
        break;
    case -1:
        style->setTextViewPastedTextFont(m_font);
        style->setTextViewPastedTextColor(m_color);
        break;
    case -2:
        style->setHeaderFont(m_font);
        style->setHeaderColor(m_color);
        break;
    case -3:
        style->setFooterFont(m_font);
        style->setFooterColor(m_color);
        break;
    default:
        style->setTextViewHeadingFont(m_id - 1, m_font);
        style->setTextViewHeadingColor(m_id - 1, m_color);
        break;
    }
}

// The list columns are rewritten together with the font, so the row describes what writeStyle()
// will store. The first call after construction also replaces the sample in column 3.
void FontListItem::setItemFont(const QFont &font)
{
    m_font = font;
    setText(1, UIUtil::primaryFontFamily(font));
    setText(2, QStringLiteral("  %1").arg(font.pointSize()));
    setText(3, UIUtil::fontToPrettyString(font));
}

QString FontListItem::fontDescription() const
{
    return UIUtil::fontToPrettyStringWithSize(m_font);
}

// ---- TViewSettingsDialog

TViewSettingsDialog::TViewSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setupUi(this);
    QScroller::grabGesture(scrollArea->viewport(), QScroller::TouchGesture);

    // Check boxes report through clicked(), which setChecked() does not emit. showValues()
    // therefore calls these three handlers itself after setting the boxes.
    connect(
        useIdeasColorCheckBox, &QCheckBox::clicked, this, &TViewSettingsDialog::ideaTitlesUseColorClicked);
    connect(
        includeIdeaTitlesCheckBox, &QCheckBox::clicked, this, &TViewSettingsDialog::includeIdeaTitlesClicked);
    connect(includeLabelNumbersCheckBox, &QCheckBox::clicked, this,
        &TViewSettingsDialog::includeLabelNumbersClicked);
    // valueChanged() is emitted for setValue() too, so showValues() blocks these two boxes while
    // it fills them.
    connect(ideaTitlesMaxLevelSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
        &TViewSettingsDialog::ideaTitlesMaxLevelChanged);
    connect(labelNumberMaxLevelSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
        &TViewSettingsDialog::labelNumberMaxLevelChanged);
    connect(
        chooseBackgroundColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseBackgroundColor);
    connect(chooseSelectionBackgroundColorPB, &QPushButton::clicked, this,
        &TViewSettingsDialog::chooseSelectionBackgroundColor);
    connect(chooseSelectionTextColorPB, &QPushButton::clicked, this,
        &TViewSettingsDialog::chooseSelectionTextColor);
    connect(chooseFindBackgroundColorPB, &QPushButton::clicked, this,
        &TViewSettingsDialog::chooseFindBackgroundColor);
    connect(chooseFindTextColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseFindTextColor);
    // Connected before the first setCurrentItem() further down, so that call fills the item panel
    // through this slot.
    connect(fontListView, &QTreeWidget::currentItemChanged, this,
        &TViewSettingsDialog::currentFontListItemChanged);
    connect(chooseItemFontPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseItemFontClicked);
    connect(chooseItemColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseItemColorClicked);
    // textEdited() and activated() answer to the user alone; the setText() and setCurrentIndex()
    // calls of showValues() and showNumbering() trigger neither, so showing a style does not mark
    // the numbering as changed.
    for (int level = 1; level <= levelCount; ++level) {
        connect(levelNameField(level), &QLineEdit::textEdited, this,
            &TViewSettingsDialog::documentLevelNomenclatureChanged);
        connect(levelCombo(level), qOverload<int>(&QComboBox::activated), this,
            [this, level](int index) { levelStyleActivated(level, index); });
    }
    connect(useEntireNumberCB, &QCheckBox::clicked, this, &TViewSettingsDialog::useEntireNumberClicked);
    connect(presetStyleCB, qOverload<int>(&QComboBox::activated), this,
        &TViewSettingsDialog::presetStyleSelected);
    connect(showParagraphStructureCB, &QCheckBox::clicked, this,
        &TViewSettingsDialog::showParagraphStructureClicked);
    connect(paragraphStructureStyleCB, qOverload<int>(&QComboBox::activated), this,
        &TViewSettingsDialog::paragraphStructureStyleActivated);
    connect(chooseTopicColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseTopicColorClicked);
    connect(chooseMainArgumentColorPB, &QPushButton::clicked, this,
        &TViewSettingsDialog::chooseMainArgumentColorClicked);
    connect(chooseConclusionColorPB, &QPushButton::clicked, this,
        &TViewSettingsDialog::chooseConclusionColorClicked);

    // Null without a document or its style; the items then start with default fonts.
    Document::TextViewStyle *style = documentStyle();
    // The tree owns the items; m_fontItems is the list that readStyle() and writeStyle() walk. A
    // feature that is off leaves its item out, so the style's font and colour for that text are
    // not written and stay as stored.
    m_fontItems.append(new FontListItem(fontListView, tr("Normal Text"), style, 0));
    if (featureOn(pastedFontFeature))
        m_fontItems.append(new FontListItem(fontListView, tr("Pasted Text"), style, -1));
    if (featureOn(headerFooterFeature)) {
        m_fontItems.append(new FontListItem(fontListView, tr("Header Text"), style, -2));
        m_fontItems.append(new FontListItem(fontListView, tr("Footer Text"), style, -3));
    }
    for (int level = 1; level <= levelCount; ++level)
        m_fontItems.append(new FontListItem(fontListView, tr("Heading %1").arg(level), style, level));
    for (int column = 0; column < fontListView->columnCount(); ++column) {
        fontListView->resizeColumnToContents(column);
        fontListView->setColumnWidth(column, fontListView->columnWidth(column) + 20);
    }
    fontListView->setSelectionMode(QAbstractItemView::SingleSelection);
    itemLineEdit->setReadOnly(true);
    itemFontLE->setReadOnly(true);
    itemSampleLineEdit->setText(QStringLiteral("AaBbYyZz"));
    // The signal of this call shows the first entry, normal text, in the item panel.
    fontListView->setCurrentItem(fontListView->topLevelItem(0));

    // The position of a label in this list is the numbering code: levelStyleActivated() passes the
    // combo index on as the style of a level, and showNumbering() uses the code as index.
    const QStringList labels = Util::numberStyleExamples();
    for (int level = 1; level <= levelCount; ++level)
        levelCombo(level)->addItems(labels);
    // The first 18 characters of a preset are its numbering pattern, parsed by
    // presetStyleSelected() and compared by selectMatchingPreset(), so a translation has to leave
    // them as they are and may change the words in brackets. The last entry has no pattern and
    // stands for numberings that match no preset; it has to stay last.
    m_presetNames = QStringList { tr("1.1.1.1.1.1.1.1.1. (numeric)"), tr("I.A.i.a.1.1.1.1.1. (american)"),
        tr("a.a.a.a.a.a.a.a.a. (alpha)"), tr("A.A.A.A.A.A.A.A.A. (ALPHA upper)"),
        tr("I.I.I.I.I.I.I.I.I. (Roman upper)"), tr("i.i.i.i.i.i.i.i.i. (Roman lower)"), tr("custom") };
    presetStyleCB->addItems(m_presetNames);

    if (featureOn(paragraphStructureFeature)) {
        // The enum value goes in as item data, so positions in the combo need not equal the
        // values.
        for (int value : Global::Enums::paragraphStructureStyleValues())
            paragraphStructureStyleCB->addItem(Global::Enums::paragraphStructureStyleLabel(value), value);
    } else {
        // removeTab() takes the page off the tab bar without deleting it, so showValues() may
        // still set its widgets.
        tabWidget->removeTab(tabWidget->indexOf(paragraphStructurePage));
    }
    // Needed before readStyle() runs below: updateParagraphExample() hands it the colours and
    // style and returns at once without it.
    m_highlighter = new UIUtil::ParagraphStructureHighlighter(paragraphStructureExampleTE);
    paragraphStructureExampleTE->setHtml(
        QStringLiteral(
            "<html><body style=\"%1\" ><p>This is a topic sentence. This is the main argument. There "
            "is another sentence in the main argument. This is the conclusion, leading to the "
            "next paragraph.</p><p>This is a the next topic sentence. This is the main argument "
            "for this topic. There is another sentence in the main argument. This is the "
            "conclusion.</p></body></html>")
            .arg(style ? UIUtil::fontToCssStyle(style->textViewTextFont()) : QString()));

    if (featureOn(inTextReferencesFeature)) {
        connect(inTextDirectRefMacroHelpPB, &QPushButton::clicked, this,
            &TViewSettingsDialog::showInTextDirectRefMacroHelp);
        connect(inTextIndirectRefMacroHelpPB, &QPushButton::clicked, this,
            &TViewSettingsDialog::showInTextDirectRefMacroHelp);
    } else {
        inTextReferencesGB->hide();
    }
    // toggled() also fires when showValues() changes the check box, but not when the box already
    // has the wanted state; showValues() sets the combo itself for that case.
    connect(insertPageBreakCB, &QCheckBox::toggled, pageBreakLevelCB, &QWidget::setEnabled);
    if (featureOn(headerFooterFeature))
        connect(helpHeaderFooterPB, &QPushButton::clicked, this, &TViewSettingsDialog::showHelpHeaderFooter);
    else
        headerFooterGB->hide();

    if (style)
        readStyle(style);
    showValues();
}

TViewSettingsDialog::~TViewSettingsDialog() = default;

// Null when the page has no document, when the object is no DocumentObj or when settings or style
// are missing; callers test for it.
Document::TextViewStyle *TViewSettingsDialog::documentStyle() const
{
    auto *object = qobject_cast<Document::DocumentObj *>(document());
    return object ? textViewStyleOf(object->documentSettings().data()) : nullptr;
}

// Levels count from 1 as in the names of the headings, so level 3 gives h3CB. The index is not
// checked: `level` has to be 1 to 9.
QComboBox *TViewSettingsDialog::levelCombo(int level) const
{
    QComboBox *const combos[levelCount] = { h1CB, h2CB, h3CB, h4CB, h5CB, h6CB, h7CB, h8CB, h9CB };
    return combos[level - 1];
}

// Same counting as levelCombo(): 1 to 9, without a check.
QLineEdit *TViewSettingsDialog::levelNameField(int level) const
{
    QLineEdit *const fields[levelCount] = { lt1LE, lt2LE, lt3LE, lt4LE, lt5LE, lt6LE, lt7LE, lt8LE, lt9LE };
    return fields[level - 1];
}

QString TViewSettingsDialog::helpPage() const
{
    return tr("document_settings.html", "the html page to be shown for document settings");
}

// The index counts the tabs now on the page; with the paragraph structure tab removed, a tab
// behind it answers to a number one lower. An index outside the range leaves the current tab and
// returns false.
bool TViewSettingsDialog::setCurrentSubPage(int index)
{
    if (index < 0 || index >= tabWidget->count())
        return false;
    tabWidget->setCurrentIndex(index);
    return true;
}

void TViewSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (Document::TextViewStyle *style = textViewStyleOf(settings)) {
        readStyle(style);
        showValues();
    }
}

void TViewSettingsDialog::loadValues()
{
    if (Document::TextViewStyle *style = documentStyle())
        readStyle(style);
    showValues();
}

// Export collects the widgets into the copy first, so unapplied edits are part of what `settings`
// receives.
void TViewSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (Document::TextViewStyle *style = textViewStyleOf(settings)) {
        collectValues();
        writeStyle(style);
    }
}

void TViewSettingsDialog::apply()
{
    collectValues();
    if (Document::TextViewStyle *style = documentStyle())
        writeStyle(style);
}

void TViewSettingsDialog::readStyle(const Document::TextViewStyle *style)
{
    m_includeLabelNumbers = style->includeLabelNumbersInText();
    m_includeIdeaTitles = style->includeIdeaTitlesInText();
    m_ideaTitlesMaxLevel = style->ideaTitlesMaxLevel();
    m_labelNumbersMaxLevel = style->labelNumbersMaxLevel();
    m_titlesUseColor = style->ideaTitlesUseColor();
    m_titlesUseTextColor = style->ideaTitlesUseTextColor();
    m_titlesUseFillColor = style->ideaTitlesUseFillColor();
    m_backgroundColor = style->textViewBackgroundColor();
    m_selectionBackgroundColor = style->textViewSelectionBackgroundColor();
    m_selectionTextColor = style->textViewSelectionTextColor();
    m_findBackgroundColor = style->textViewFindBackgroundColor();
    m_findTextColor = style->textViewFindTextColor();
    updateColorExample();
    // The text is kept next to its parsed form. While the user leaves the numbering alone,
    // writeStyle() hands back this very text, so a spelling that HeadingIdStyle might write
    // differently survives.
    m_numberingText = style->textViewHeadingStyle();
    // Parsing starts from a new object because a pattern without prefix leaves the
    // complete-numbering choice as it was; on the old object the previous style's choice could
    // carry over.
    m_numbering = Util::HeadingIdStyle();
    m_numbering.setStyle(m_numberingText);
    m_numberingChanged = false;
    m_paragraphIndent = style->textViewParagraphIndent();
    m_lineHeight = style->textViewLineHeight();
    m_insertPageBreak = style->insertPageBreak();
    m_pageBreakLevel = style->insertPageBreakLevel();
    m_levelNames = style->levelTypes();
    m_directRefMacro = style->inTextDirectRefMacro();
    m_indirectRefMacro = style->inTextIndirectRefMacro();
    for (FontListItem *item : qAsConst(m_fontItems))
        item->readStyle(style);
    m_showParagraphStructure = style->showParagraphStructure();
    m_paragraphStructureStyle = style->paragraphStructureStyle();
    const QVector<QColor> elements = style->paragraphStructureElementColors();
    // A style with fewer than three colours gets grey for the rest: with two stored, the
    // conclusion's colour at index 2 becomes grey.
    for (int element = 0; element < 3; ++element)
        m_elementColors[element] = element < elements.size() ? elements.at(element) : QColor(Qt::gray);
    updateParagraphExample();
    m_header[0] = style->headerLeft();
    m_header[1] = style->headerCentre();
    m_header[2] = style->headerRight();
    m_headerStartPage = style->headerStartPage();
    m_footer[0] = style->footerLeft();
    m_footer[1] = style->footerCentre();
    m_footer[2] = style->footerRight();
    m_footerStartPage = style->footerStartPage();
    m_swapLeftRight = style->swapHeaderFooterLeftRight();
    m_headerLine = style->headerAddHorizontalLine();
    m_footerLine = style->footerAddHorizontalLine();
    if (FontListItem *item = currentFontListItem())
        showItemPanel(item);
}

// Writes the copy and reads no widget, so collectValues() has to run before it for edits on the
// widgets to count. The copy itself stays unchanged.
void TViewSettingsDialog::writeStyle(Document::TextViewStyle *style)
{
    style->setIncludeLabelNumbersInText(m_includeLabelNumbers);
    style->setIncludeIdeaTitlesInText(m_includeIdeaTitles);
    style->setIdeaTitlesMaxLevel(m_ideaTitlesMaxLevel);
    style->setLabelNumbersMaxLevel(m_labelNumbersMaxLevel);
    style->setIdeaTitlesUseColor(m_titlesUseColor);
    style->setIdeaTitlesUseTextColor(m_titlesUseTextColor);
    style->setIdeaTitlesUseFillColor(m_titlesUseFillColor);
    style->setTextViewBackgroundColor(m_backgroundColor);
    style->setTextViewSelectionBackgroundColor(m_selectionBackgroundColor);
    style->setTextViewSelectionTextColor(m_selectionTextColor);
    style->setTextViewFindBackgroundColor(m_findBackgroundColor);
    style->setTextViewFindTextColor(m_findTextColor);
    style->setTextViewHeadingStyle(m_numberingChanged ? m_numbering.toString() : m_numberingText);
    style->setTextViewParagraphIndent(m_paragraphIndent);
    style->setTextViewLineHeight(m_lineHeight);
    style->setInsertPageBreak(m_insertPageBreak);
    style->setInsertPageBreakLevel(m_pageBreakLevel);
    style->setLevelTypes(m_levelNames);
    style->setInTextDirectRefMacro(m_directRefMacro);
    style->setInTextIndirectRefMacro(m_indirectRefMacro);
    for (const FontListItem *item : qAsConst(m_fontItems))
        item->writeStyle(style);
    style->setShowParagraphStructure(m_showParagraphStructure);
    style->setParagraphStructureStyle(Global::Enums::ParagraphStructureStyle(m_paragraphStructureStyle));
    for (int element = 0; element < 3; ++element)
        style->setParagraphStructureElementColor(element, m_elementColors[element]);
    style->setHeaderLeft(m_header[0]);
    style->setHeaderCentre(m_header[1]);
    style->setHeaderRight(m_header[2]);
    style->setHeaderStartPage(m_headerStartPage);
    style->setFooterLeft(m_footer[0]);
    style->setFooterCentre(m_footer[1]);
    style->setFooterRight(m_footer[2]);
    style->setFooterStartPage(m_footerStartPage);
    style->setSwapHeaderFooterLeftRight(m_swapLeftRight);
    style->setHeaderAddHorizontalLine(m_headerLine);
    style->setFooterAddHorizontalLine(m_footerLine);
}

void TViewSettingsDialog::collectValues()
{
    m_includeIdeaTitles = includeIdeaTitlesCheckBox->isChecked();
    m_includeLabelNumbers = includeLabelNumbersCheckBox->isChecked();
    m_ideaTitlesMaxLevel = spinValue(ideaTitlesMaxLevelSpinBox, m_ideaTitlesMaxLevel);
    m_labelNumbersMaxLevel = spinValue(labelNumberMaxLevelSpinBox, m_labelNumbersMaxLevel);
    m_titlesUseColor = useIdeasColorCheckBox->isChecked();
    m_titlesUseTextColor = useIdeasTextColorCheckBox->isChecked();
    m_titlesUseFillColor = useIdeasFillColorCheckBox->isChecked();
    m_insertPageBreak = insertPageBreakCB->isChecked();
    m_pageBreakLevel = currentData(pageBreakLevelCB, m_pageBreakLevel);
    m_paragraphIndent = spinValue(paragraphIndentSB, m_paragraphIndent);
    m_lineHeight = spinValue(lineHeightSB, m_lineHeight);
    // What a feature removed from the page is no choice of the user's: the stored values stay.
    if (featureOn(paragraphStructureFeature)) {
        m_showParagraphStructure = showParagraphStructureCB->isChecked();
        m_paragraphStructureStyle = currentData(paragraphStructureStyleCB, m_paragraphStructureStyle);
    }
    QVector<QString> names;
    for (int level = 1; level <= levelCount; ++level)
        names.append(levelNameField(level)->text());
    // Empty fields after the last name are no names: a three-name style keeps three names, and names
    // past the ninth, which no field shows, stay.
    names = withoutTrailingEmpty(names);
    // Three stored names fill three fields; the six empty ones are trimmed away, both sides
    // compare equal and m_levelNames stays untouched. mid() limits the comparison to the names
    // that have a field.
    if (names != withoutTrailingEmpty(m_levelNames.mid(0, levelCount)))
        m_levelNames = names;
    if (featureOn(inTextReferencesFeature)) {
        m_directRefMacro = inTextDirectRefMacroLE->text();
        m_indirectRefMacro = inTextIndirectRefMacroLE->text();
    }
    if (featureOn(headerFooterFeature)) {
        // Index 0 is left, 1 centre and 2 right in both arrays.
        m_header[0] = headerLeftLE->text();
        m_header[1] = headerCentreLE->text();
        m_header[2] = headerRightLE->text();
        m_headerStartPage = spinValue(headerStartPageSB, m_headerStartPage);
        m_footer[0] = footerLeftLE->text();
        m_footer[1] = footerCentreLE->text();
        m_footer[2] = footerRightLE->text();
        m_footerStartPage = spinValue(footerStartPageSB, m_footerStartPage);
        m_swapLeftRight = swapHeaderFooterLeftRightCB->isChecked();
        m_headerLine = headerAddHorizontalLineCB->isChecked();
        m_footerLine = footerAddHorizontalLineCB->isChecked();
    }
}

void TViewSettingsDialog::showValues()
{
    includeIdeaTitlesCheckBox->setChecked(m_includeIdeaTitles);
    includeLabelNumbersCheckBox->setChecked(m_includeLabelNumbers);
    {
        // With signals on, setting the first box would run ideaTitlesMaxLevelChanged() halfway
        // through, and the range change of the second could emit as well. The range and the two
        // level labels are therefore set directly, here and below.
        const QSignalBlocker titles(ideaTitlesMaxLevelSpinBox);
        const QSignalBlocker numbers(labelNumberMaxLevelSpinBox);
        ideaTitlesMaxLevelSpinBox->setValue(m_ideaTitlesMaxLevel);
        // The range comes before the value, since setValue() cuts to the current range. Label
        // numbers go no deeper than titles: a title level of 4 gives a maximum of 4, while a title
        // level of 0 still gives 1.
        labelNumberMaxLevelSpinBox->setMaximum(std::max(1, ideaTitlesMaxLevelSpinBox->value()));
        labelNumberMaxLevelSpinBox->setValue(m_labelNumbersMaxLevel);
    }
    useIdeasColorCheckBox->setChecked(m_titlesUseColor);
    useIdeasTextColorCheckBox->setChecked(m_titlesUseTextColor);
    useIdeasFillColorCheckBox->setChecked(m_titlesUseFillColor);
    insertPageBreakCB->setChecked(m_insertPageBreak);
    pageBreakLevelCB->setEnabled(m_insertPageBreak);
    showLevelName(ideaTitlesMaxLevelTypeLabel, ideaTitlesMaxLevelSpinBox->value());
    showLevelName(labelNumberMaxLevelTypeLabel, labelNumberMaxLevelSpinBox->value());

    includeIdeaTitlesClicked();
    includeLabelNumbersClicked();
    ideaTitlesUseColorClicked();

    fillSwatch(backgroundColorTL, m_backgroundColor);
    fillSwatch(selectionBackgroundColorTL, m_selectionBackgroundColor);
    fillSwatch(selectionTextColorTL, m_selectionTextColor);
    fillSwatch(findBackgroundColorTL, m_findBackgroundColor);
    fillSwatch(findTextColorTL, m_findTextColor);

    showNumbering();
    selectMatchingPreset();

    paragraphIndentSB->setValue(m_paragraphIndent);
    lineHeightSB->setValue(m_lineHeight);
    showParagraphStructureCB->setChecked(m_showParagraphStructure);
    // findData() gives -1 when the combo has no such item, as when the feature is off and the
    // combo was not filled; the combo then keeps what it shows.
    const int styleIndex = paragraphStructureStyleCB->findData(m_paragraphStructureStyle);
    if (styleIndex >= 0)
        paragraphStructureStyleCB->setCurrentIndex(styleIndex);
    fillSwatch(topicColorTL, m_elementColors[0]);
    fillSwatch(mainArgumentColorTL, m_elementColors[1]);
    fillSwatch(conclusionColorTL, m_elementColors[2]);
    paragraphStructureStyleCB->setEnabled(m_showParagraphStructure);
    // Reads the check box and the combo, so both have to be set by now.
    enableElementWidgets();
    updateParagraphExample();

    // Fields past the stored names are emptied, so no earlier text passes for a name.
    for (int level = 1; level <= levelCount; ++level)
        levelNameField(level)->setText(m_levelNames.value(level - 1));
    inTextDirectRefMacroLE->setText(m_directRefMacro);
    inTextIndirectRefMacroLE->setText(m_indirectRefMacro);
    QStringList names;
    for (const QString &name : qAsConst(m_levelNames))
        names << name;
    fillPageBreakLevelCB(names.mid(0, levelCount));

    headerLeftLE->setText(m_header[0]);
    headerCentreLE->setText(m_header[1]);
    headerRightLE->setText(m_header[2]);
    headerStartPageSB->setValue(m_headerStartPage);
    footerLeftLE->setText(m_footer[0]);
    footerCentreLE->setText(m_footer[1]);
    footerRightLE->setText(m_footer[2]);
    footerStartPageSB->setValue(m_footerStartPage);
    swapHeaderFooterLeftRightCB->setChecked(m_swapLeftRight);
    headerAddHorizontalLineCB->setChecked(m_headerLine);
    footerAddHorizontalLineCB->setChecked(m_footerLine);

    // Recorded last, when the boxes have cut the values to their ranges. spinValue() compares with
    // these numbers to tell an untouched box from an edited one.
    m_shownSpinValues.clear();
    for (const QSpinBox *box : { ideaTitlesMaxLevelSpinBox, labelNumberMaxLevelSpinBox, paragraphIndentSB,
             lineHeightSB, headerStartPageSB, footerStartPageSB })
        m_shownSpinValues.insert(box, box->value());
}

// A level deeper than the names takes the last name: with three names, level 7 gives min(7, 3) - 1
// = 2, the third. Level 0 or an empty list leaves the label's text as it was.
void TViewSettingsDialog::showLevelName(QLabel *label, int level)
{
    if (level > 0 && !m_levelNames.isEmpty())
        label->setText(m_levelNames.at(std::min(level, int(m_levelNames.size())) - 1));
}

// A stored 12 in a box that ends at 9 shows 9. While the box still shows 9 the answer is 12; set
// to 7, it is 7. A box missing from the map answers with its own value.
int TViewSettingsDialog::spinValue(const QSpinBox *box, int stored) const
{
    // A spin box shows a stored value brought into its range; as long as the user leaves it so, the
    // stored value is the answer.
    const auto shown = m_shownSpinValues.constFind(box);
    return shown != m_shownSpinValues.constEnd() && *shown == box->value() ? stored : box->value();
}

// ---- titles and level names

void TViewSettingsDialog::includeIdeaTitlesClicked()
{
    const bool on = includeIdeaTitlesCheckBox->isChecked();
    // The casts give the braced list one element type; labels, spin boxes and the group share
    // QWidget as base.
    for (QWidget *widget : { static_cast<QWidget *>(ideaTitlesMaxLevelTextLabel),
             static_cast<QWidget *>(ideaTitlesMaxLevelSpinBox),
             static_cast<QWidget *>(includeLabelNumbersCheckBox),
             static_cast<QWidget *>(labelNumberMaxLevelTextLabel),
             static_cast<QWidget *>(labelNumberMaxLevelSpinBox),
             static_cast<QWidget *>(ideaTitlesColorsButtonGroup) })
        widget->setEnabled(on);
}

void TViewSettingsDialog::includeLabelNumbersClicked()
{
    const bool on = includeLabelNumbersCheckBox->isChecked();
    labelNumberMaxLevelTextLabel->setEnabled(on);
    labelNumberMaxLevelSpinBox->setEnabled(on);
}

void TViewSettingsDialog::ideaTitlesUseColorClicked()
{
    const bool on = useIdeasColorCheckBox->isChecked();
    useIdeasTextColorCheckBox->setEnabled(on);
    useIdeasFillColorCheckBox->setEnabled(on);
}

// Lowering the maximum pulls the label-number box down with it and emits its valueChanged(), which
// renews the second label: with numbers at 5, a change of titles from 6 to 3 sets the number box
// to 3. Level 0 keeps the maximum at 1.
void TViewSettingsDialog::ideaTitlesMaxLevelChanged(int level)
{
    labelNumberMaxLevelSpinBox->setMaximum(std::max(1, level));
    showLevelName(ideaTitlesMaxLevelTypeLabel, level);
}

void TViewSettingsDialog::labelNumberMaxLevelChanged(int level)
{
    showLevelName(labelNumberMaxLevelTypeLabel, level);
}

// The page-break combo follows the typing at once. It is rebuilt from the nine fields, empty ones
// included, so positions keep matching levels; m_levelNames changes later, in collectValues().
void TViewSettingsDialog::documentLevelNomenclatureChanged(const QString &)
{
    QStringList names;
    for (int level = 1; level <= levelCount; ++level)
        names << levelNameField(level)->text();
    fillPageBreakLevelCB(names);
}

// Item data is the level counted from 1, unlike the position. After clear() the stored level is
// looked up again; with three names and a stored level of 5 findData() gives -1, no item is
// current, and collectValues() then keeps the 5.
void TViewSettingsDialog::fillPageBreakLevelCB(const QStringList &names)
{
    pageBreakLevelCB->clear();
    for (int at = 0; at < names.size(); ++at)
        pageBreakLevelCB->addItem(names.at(at), at + 1);
    pageBreakLevelCB->setCurrentIndex(pageBreakLevelCB->findData(m_pageBreakLevel));
}

// ---- numbering

void TViewSettingsDialog::levelStyleActivated(int level, int index)
{
    m_numbering.setLevelStyle(level - 1, index);
    m_numberingChanged = true;
    // One changed level can complete a preset or break it, so the preset combo is matched afresh.
    selectMatchingPreset();
}

// The presets describe level letters alone, so the preset combo needs no new match here.
void TViewSettingsDialog::useEntireNumberClicked()
{
    m_numbering.setAllLevels(useEntireNumberCB->isChecked());
    m_numberingChanged = true;
}

// Choosing the last entry changes nothing, as it has no pattern. For the others the first 18
// characters are parsed, nine letters with nine dots, so the first preset yields
// 1.1.1.1.1.1.1.1.1. without the words in brackets.
void TViewSettingsDialog::presetStyleSelected(int index)
{
    if (index < 0 || index >= m_presetNames.size() - 1)
        return;
    // The pattern without its prefix keeps the complete-numbering choice.
    m_numbering.setStyle(m_presetNames.at(index).left(18));
    m_numberingChanged = true;
    showNumbering();
}

void TViewSettingsDialog::showNumbering()
{
    for (int level = 1; level <= levelCount; ++level) {
        const int code = m_numbering.levelStyle(level - 1);
        QComboBox *combo = levelCombo(level);
        // A code without a label clears the combo instead of naming a wrong style.
        combo->setCurrentIndex(code >= 0 && code < combo->count() ? code : -1);
    }
    useEntireNumberCB->setChecked(m_numbering.allLevels());
}

// Compares 17 characters, one fewer than presetStyleSelected() parses, because levelStylesText()
// has no dot after the last letter. Without a match the index stays at the last entry, 6 of the
// seven.
void TViewSettingsDialog::selectMatchingPreset()
{
    const QString levels = levelStylesText(m_numbering);
    int match = m_presetNames.size() - 1;
    for (int at = 0; at < m_presetNames.size() - 1; ++at) {
        if (m_presetNames.at(at).left(17) == levels)
            match = at;
    }
    presetStyleCB->setCurrentIndex(match);
}

// ---- fonts

FontListItem *TViewSettingsDialog::currentFontListItem() const
{
    return dynamic_cast<FontListItem *>(fontListView->currentItem());
}

void TViewSettingsDialog::showItemPanel(const FontListItem *item)
{
    fillSwatch(itemColorTL, item->itemColor());
    itemLineEdit->setText(item->name());
    itemFontLE->setText(item->fontDescription());
    itemSampleLineEdit->setFont(item->itemFont());
    QPalette palette = itemSampleLineEdit->palette();
    // The colour goes into each colour group, so that the sample looks the same in an inactive
    // window or a disabled field.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setColor(QPalette::ColorGroup(group), QPalette::Text, item->itemColor());
    itemSampleLineEdit->setPalette(palette);
}

void TViewSettingsDialog::currentFontListItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (auto *item = dynamic_cast<FontListItem *>(current))
        showItemPanel(item);
}

// The choice goes into the list item, where writeStyle() finds it; the document's style is not
// touched here. A dialog that reports no choice leaves item and panel alone.
void TViewSettingsDialog::chooseItemFontClicked()
{
    FontListItem *item = currentFontListItem();
    if (!item)
        return;
    bool ok = false;
    const QFont font = UIUtil::chooseFont(item->itemFont(), this, QString(), &ok);
    if (!ok)
        return;
    item->setItemFont(font);
    showItemPanel(item);
    fontListView->resizeColumnToContents(1);
    fontListView->setColumnWidth(1, fontListView->columnWidth(1) + 20);
}

void TViewSettingsDialog::chooseItemColorClicked()
{
    FontListItem *item = currentFontListItem();
    if (!item)
        return;
    const QColor color = UIUtil::chooseColor(item->itemColor(), this, QStringLiteral("colordialog"));
    if (!color.isValid())
        return;
    item->setItemColor(color);
    showItemPanel(item);
}

// ---- editor colours

void TViewSettingsDialog::chooseEditorColor(QColor *color, QLabel *swatch, const QString &title)
{
    // `color` points at a field of the working copy, which gives the starting colour and takes the
    // new one.
    const QColor chosen = UIUtil::chooseColor(*color, this, title);
    if (!chosen.isValid())
        return;
    *color = chosen;
    fillSwatch(swatch, chosen);
    // The background colour appears in both samples, so both are redrawn whichever colour changed.
    updateParagraphExample();
    updateColorExample();
}

void TViewSettingsDialog::chooseBackgroundColor()
{
    chooseEditorColor(&m_backgroundColor, backgroundColorTL, tr("Background Color"));
}

void TViewSettingsDialog::chooseSelectionBackgroundColor()
{
    chooseEditorColor(
        &m_selectionBackgroundColor, selectionBackgroundColorTL, tr("Selected Text Background Color"));
}

void TViewSettingsDialog::chooseSelectionTextColor()
{
    chooseEditorColor(&m_selectionTextColor, selectionTextColorTL, tr("Selected Text Color"));
}

void TViewSettingsDialog::chooseFindBackgroundColor()
{
    chooseEditorColor(&m_findBackgroundColor, findBackgroundColorTL, tr("Find Text Background Color"));
}

void TViewSettingsDialog::chooseFindTextColor()
{
    chooseEditorColor(&m_findTextColor, findTextColorTL, tr("Find Text Color"));
}

// Shows three states of the editor's text in one sentence: plain, selected and found. The two
// phrases searched for are translated apart from the sentence, so their translations have to occur
// in it word for word; otherwise nothing is marked.
void TViewSettingsDialog::updateColorExample()
{
    if (!textEditExampleTE)
        return;
    textEditExampleTE->setStyleSheet(
        QStringLiteral(
            "QTextEdit { background-color: %1; selection-background-color: %2; selection-color: %3;}")
            .arg(UIUtil::htmlColorName(m_backgroundColor), UIUtil::htmlColorName(m_selectionBackgroundColor),
                UIUtil::htmlColorName(m_selectionTextColor)));
    textEditExampleTE->setHtml(QStringLiteral("<p>%1</p>")
                                   .arg(tr("This is an example text which shows the color scheme for normal "
                                           "text, selected text and text found using the find tool.")));
    QList<QTextEdit::ExtraSelection> selections;
    QTextDocument *text = textEditExampleTE->document();
    // Each search continues behind the match before it, and a null cursor ends the loop. Extra
    // selections colour the matches without changing the text or the real selection.
    for (QTextCursor found = text->find(tr("text found")); !found.isNull();
         found = text->find(tr("text found"), found)) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = found;
        selection.format.setBackground(m_findBackgroundColor);
        selection.format.setForeground(m_findTextColor);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(selection);
    }
    textEditExampleTE->setExtraSelections(selections);
    // find() searches forward from the cursor and selects its match; starting from the top lets it
    // reach the phrase, which then shows in the selection colours.
    textEditExampleTE->moveCursor(QTextCursor::Start);
    textEditExampleTE->find(tr("selected text"));
}

// ---- paragraph structure

void TViewSettingsDialog::updateParagraphExample()
{
    if (!m_highlighter)
        return;
    m_highlighter->setEnabled(m_showParagraphStructure);
    m_highlighter->setStyle(m_paragraphStructureStyle);
    for (int element = 0; element < 3; ++element)
        m_highlighter->setElementColor(element, m_elementColors[element]);
    if (!paragraphStructureExampleTE)
        return;
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Active, QPalette::Base, m_backgroundColor);
    palette.setBrush(QPalette::Inactive, QPalette::Base, m_backgroundColor);
    setPalette(palette);
    // The sheet is set on the whole page and so reaches the text edits below it; the colour sample
    // has a sheet of its own, which takes precedence there.
    setStyleSheet(
        QStringLiteral("QTextEdit { background-color: %1}").arg(UIUtil::htmlColorName(m_backgroundColor)));
}

// The state comes from the widgets; the copy just fills in when the combo has no current item.
// Swatches follow the style alone, while the buttons also need the structure switched on. Style 4
// works without colours, so it turns off both.
void TViewSettingsDialog::enableElementWidgets()
{
    const bool shown = showParagraphStructureCB->isChecked();
    const int style = currentData(paragraphStructureStyleCB, m_paragraphStructureStyle);
    const bool coloured = style != colourlessStructureStyle;
    for (QLabel *swatch : { topicColorTL, mainArgumentColorTL, conclusionColorTL })
        swatch->setEnabled(coloured);
    for (QPushButton *button : { chooseTopicColorPB, chooseMainArgumentColorPB, chooseConclusionColorPB })
        button->setEnabled(shown && coloured);
}

void TViewSettingsDialog::showParagraphStructureClicked()
{
    const bool on = showParagraphStructureCB->isChecked();
    m_showParagraphStructure = on;
    paragraphStructureStyleCB->setEnabled(on);
    enableElementWidgets();
    if (m_highlighter)
        m_highlighter->setEnabled(on);
}

void TViewSettingsDialog::paragraphStructureStyleActivated(int index)
{
    // The index is a position in the combo; the highlighter and the copy want the enum value
    // stored as item data.
    const int style = paragraphStructureStyleCB->itemData(index).toInt();
    m_paragraphStructureStyle = style;
    enableElementWidgets();
    if (m_highlighter)
        m_highlighter->setStyle(style);
}

// 0 is the topic sentence, 1 the main argument and 2 the conclusion, the order shared by the
// swatches, m_elementColors and the highlighter; other numbers would run past the arrays.
void TViewSettingsDialog::chooseElementColor(int element)
{
    QLabel *const swatches[3] = { topicColorTL, mainArgumentColorTL, conclusionColorTL };
    const QColor chosen = UIUtil::chooseColor(m_elementColors[element], this, QString());
    if (!chosen.isValid())
        return;
    m_elementColors[element] = chosen;
    fillSwatch(swatches[element], chosen);
    if (m_highlighter)
        m_highlighter->setElementColor(element, chosen);
}

void TViewSettingsDialog::chooseTopicColorClicked()
{
    chooseElementColor(0);
}

void TViewSettingsDialog::chooseMainArgumentColorClicked()
{
    chooseElementColor(1);
}

void TViewSettingsDialog::chooseConclusionColorClicked()
{
    chooseElementColor(2);
}

// ---- help

void TViewSettingsDialog::showHelpHeaderFooter()
{
    // The names between percent signs are meant for the reader; no arg() is applied to this text,
    // so they stay as written. The table opened in this first piece is closed after the rows.
    QString text
        = tr("<html><body>The header/footer macros allow you to define the text to be used when printing "
             "headers and footers. To change the font and colour see the <b>Text Style</b> tab in the "
             "document settings. The <b>Left</b>, <b>Centre</b> and <b>Right</b> fields are printed "
             "justified to the left, centre and right. You can use variables that depend on your "
             "document and the position of the header and footer in your text. Example "
             "\"&lt;i&gt;'Page %pageno% of %nopages%'&lt;/i&gt;\"<br><br>The following values can be "
             "used in the macro:<br><table>\n<tr><td>Variable</td><td>Value</td>\n");
    text += tr(
        "<tr><td>%author%</td><td>The name in the <b>Author</b> field in Document->Properties</td></tr>\n");
    text += tr(
        "<tr><td>%title%</td><td>The name in the <b>Title</b> field in Document->Properties</td></tr>\n");
    text += tr("<tr><td>%pageno%</td><td>The current page number.</td></tr>\n");
    text += tr("<tr><td>%nopages%</td><td>The total number of pages.</td></tr>\n");
    text += tr("<tr><td>%chapterid%</td><td>The current chapter identifier (i.e. the number).</td></tr>\n");
    text += tr("<tr><td>%chaptertitle%</td><td>The current chapter title.</td></tr>\n");
    text += tr("</table><br>\n");
    text += Document::DocumentSettings::fontTagsHelpText();
    text += QStringLiteral("</body></html>\n");
    UIUtil::LongMessageDialogImpl::showMessage(this, QMessageBox::NoIcon, tr("Header/Footer Macros"),
        tr("Header/Footer Macro Description"), text, QString(), QMessageBox::Ok, QMessageBox::Ok);
}

void TViewSettingsDialog::showInTextDirectRefMacroHelp()
{
    QString text
        = tr("<br>The in-text reference style is a macro which is used when you refer to sections of "
             "your own document. Reference enclosed in brackets are called \"indirect\", otherwise "
             "they are called \"direct\".<br><br>\nExample for direct reference: \"As discussed in "
             "[ideatitle] we have observed ...\"<br>\nExample for indirect reference: \"We have "
             "observed an increase in wealth ([ideatitle]) but in addition...\"<br>\n<br>\nThe "
             "following values can be used in the macro:<br><table>\n<tr><td>Variable</td><td>Value</td>\n");
    text += tr("<tr><td>%leveltype%</td><td>Level Type (e.g. Chapter, Section, etc..)</td></tr>\n");
    text += tr("<tr><td>%fullid%</td><td>Section identifier (e.g 2.3.1)</td></tr>\n");
    text += tr("<tr><td>%title%</td><td>Section title</td></tr>\n");
    text += QStringLiteral("<br></table>");
    text += Document::DocumentSettings::fontTagsHelpText();
    const QString title = tr("In-Text Reference Macro");
    UIUtil::LongMessageDialogImpl::showMessage(
        this, QMessageBox::NoIcon, title, title, text, QString(), QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace Velto::TViewSettingsUI
