// The "Text View" page of the document settings: the form's tabs, fonts and feature-dependent parts,
// the numbering presets, the level names, the examples and a working copy that reaches the style only
// when applied or exported, leaving an untouched style as it was.
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "textview/settings/tviewsettingsdialog.h"
#include "textview/settings/tviewsettingssubdialogfactory.h"
#include "widgets/dialogscript.h"

#include "document/stylesignalcounter.h"

#include <QtTest>

#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::DocumentSettings;
using Velto::Document::TextViewStyle;
using Velto::FeatureMan::FeatureManager;
using Velto::TViewSettingsUI::FontListItem;
using Velto::TViewSettingsUI::TViewSettingsDialog;

namespace {

// Reads the top-level rows from top to bottom. Column 0 is the item's name; the point size is in
// column 2.
QStringList fontItemNames(const TViewSettingsDialog &page)
{
    QStringList names;
    for (int row = 0; row < page.fontListView->topLevelItemCount(); ++row)
        names << page.fontListView->topLevelItem(row)->text(0);
    return names;
}

// Uses the object names of the tab pages rather than the tab texts, so the result does not depend
// on wording or on the "&" shortcut marks.
QStringList tabNames(const TViewSettingsDialog &page)
{
    QStringList names;
    for (int tab = 0; tab < page.tabWidget->count(); ++tab)
        names << page.tabWidget->widget(tab)->objectName();
    return names;
}

} // namespace

// Each test works on a document of its own with all the page's optional parts switched on, unless
// it calls setFeatures() itself. Pages are built after the features and most style values are set,
// because the constructor reads both. A test that changes the style later calls loadValues() to
// bring the page up to date.
class TestTViewSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoryOffersThePage();
    void formHasItsTabsRangesAndOrder();
    void featuresShapeThePage_data();
    void featuresShapeThePage();
    void presetsSetTheLevelsAndCustomFollows();
    void untouchedPageChangesNothing();
    void levelNamesKeepTheirCount();
    void pageRoundTripsThroughSettings();
    void titleLevelsLimitTheNumberLevel();
    void examplesFollowTheColoursAtOnce();
    void helpBoxesExplainTheMacros();

private:
    // Looked up in the current document on each call, so it must be used only between init() and
    // cleanup().
    TextViewStyle *style() const { return m_document->documentSettings()->textViewStyle(); }
    void setFeatures(const QList<int> &off);

    std::unique_ptr<DocumentObj> m_document;
};

void TestTViewSettings::initTestCase()
{
    // Icons, pixmaps and the feature manager are created once and shared by all tests. Only the
    // feature override and the document are renewed for each test.
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
}

void TestTViewSettings::init()
{
    // Brings back the parts that an earlier test switched off, since the override outlives that
    // test.
    setFeatures({});
    m_document = std::make_unique<DocumentObj>();
}

void TestTViewSettings::cleanup()
{
    // Pages are locals of the test methods and have been destroyed by now, so none is left
    // pointing to the document.
    m_document.reset();
}

void TestTViewSettings::setFeatures(const QList<int> &off)
{
    // Starts from the master set on each call, so calls do not add up. The second loop runs last
    // and therefore wins: with { 146 } the features 144, 156, 158 and 159 stay on and 146 is off.
    auto features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    // Every part of the page, unless a row turns one off.
    for (int feature : { 144, 146, 156, 158, 159 })
        features.setFeature(feature, true);
    for (int feature : off)
        features.setFeature(feature, false);
    FeatureManager::overrideFeatures(features);
}

void TestTViewSettings::factoryOffersThePage()
{
    Velto::TViewSettingsUI::createFactory();
    // The second call must be harmless.
    Velto::TViewSettingsUI::createFactory();
    Velto::TViewSettingsUI::TViewSettingsSubDialogFactory factory;
    QCOMPARE(factory.title(), QString("Text View"));
    QCOMPARE(factory.order(), 3);
    QVERIFY(!factory.isOptionsPage());
    QVERIFY(!factory.pixmap().isNull());
    QVERIFY(factory.isEnabled());
    std::unique_ptr<Velto::VeltoUtil::SettingsSubDialog> page(
        factory.createPage(nullptr, m_document.get(), nullptr));
    QVERIFY(page);
    QCOMPARE(page->styleMask(), 2);
    QCOMPARE(page->helpPage(), QString("document_settings.html"));
    QVERIFY(page->setCurrentSubPage(3));
    // An index without a tab is refused and the current tab stays: the line below still finds 3.
    QVERIFY(!page->setCurrentSubPage(-1));
    // The cast relies on the factory creating a TViewSettingsDialog behind the general page type.
    QCOMPARE(static_cast<TViewSettingsDialog *>(page.get())->tabWidget->currentIndex(), 3);

    // Feature 144 governs the page as a whole. The same factory object has to change its answer,
    // so isEnabled() must look at the features when it is called and not when the factory is
    // built.
    setFeatures({ 144 });
    QVERIFY(!factory.isEnabled());
}

void TestTViewSettings::formHasItsTabsRangesAndOrder()
{
    TViewSettingsDialog page(m_document.get());
    QCOMPARE(page.windowTitle(), QString("Text View Style"));
    QStringList texts;
    for (int tab = 0; tab < page.tabWidget->count(); ++tab)
        texts << page.tabWidget->tabText(tab);
    // tabText() returns the shortcut marks too, so the "&" characters are part of the comparison.
    QCOMPARE(texts,
        QStringList(
            { "&Titles/Numbering", "Print Style", "Text St&yle", "&Editor Colors", "Paragraph &Structure" }));
    QCOMPARE(page.tabWidget->currentIndex(), 0);
    // A value outside a box's range shows as the nearest bound.
    page.lineHeightSB->setValue(600);
    QCOMPARE(page.lineHeightSB->value(), 500);
    QCOMPARE(page.lineHeightSB->singleStep(), 25);
    page.headerStartPageSB->setValue(0);
    QCOMPARE(page.headerStartPageSB->value(), 1);
    QCOMPARE(page.footerStartPageSB->maximum(), 9999);
    QCOMPARE(page.paragraphIndentSB->maximum(), 99);
    QCOMPARE(page.ideaTitlesMaxLevelSpinBox->maximum(), 99);
    QCOMPARE(page.itemColorTL->size(), QSize(32, 32));
    QCOMPARE(page.presetStyleTL->buddy(), page.presetStyleCB);
    QVERIFY(page.itemLineEdit->isReadOnly() && page.itemFontLE->isReadOnly());
    QCOMPARE(page.itemSampleLineEdit->text(), QString("AaBbYyZz"));
    QCOMPARE(page.h1CB->count(), 5);
    QCOMPARE(page.h1CB->itemText(3), QString("i,ii,..."));

    // The tab order runs through the form as the user meets it.
    const QStringList expected { "lt1LE", "lt2LE", "lt3LE", "lt4LE", "lt5LE", "lt6LE", "lt7LE", "lt8LE",
        "lt9LE", "includeIdeaTitlesCheckBox", "ideaTitlesMaxLevelSpinBox", "includeLabelNumbersCheckBox",
        "labelNumberMaxLevelSpinBox", "useIdeasColorCheckBox", "useIdeasTextColorCheckBox",
        "useIdeasFillColorCheckBox", "presetStyleCB", "h1CB", "h9CB", "useEntireNumberCB",
        "swapHeaderFooterLeftRightCB", "fontListView", "paragraphStructureExampleTE" };
    QStringList order;
    // The focus chain is a ring. The walk stops once all the names are found, or at the latest
    // when it is back at lt1LE. Without that second stop a missing name would keep it going round
    // for ever.
    for (QWidget *next = page.lt1LE; order.size() < expected.size() && next;
         next = next->nextInFocusChain()) {
        // Spin boxes and scroll areas put their own parts in the chain.
        if (expected.contains(next->objectName()) && !order.contains(next->objectName()))
            order << next->objectName();
        if (next->nextInFocusChain() == page.lt1LE)
            break;
    }
    QCOMPARE(order, expected);
}

void TestTViewSettings::featuresShapeThePage_data()
{
    // The first column lists the features to switch off, the second the first three entries
    // expected in the font list, and the flags tell which parts of the page remain.
    QTest::addColumn<QList<int>>("off");
    QTest::addColumn<QStringList>("firstItems");
    QTest::addColumn<bool>("structureTab");
    QTest::addColumn<bool>("references");
    QTest::addColumn<bool>("headerFooter");

    QTest::newRow("all on") << QList<int>() << QStringList({ "Normal Text", "Pasted Text", "Header Text" })
                            << true << true << true;
    // Without feature 146 "Pasted Text" leaves the list and the entries behind it move up, so
    // "Footer Text" comes third.
    QTest::newRow("no pasted font") << QList<int>({ 146 })
                                    << QStringList({ "Normal Text", "Header Text", "Footer Text" }) << true
                                    << true << true;
    // Feature 159 removes both the header and the footer font, so "Heading 1" follows directly
    // after "Pasted Text".
    QTest::newRow("no header and footer")
        << QList<int>({ 159 }) << QStringList({ "Normal Text", "Pasted Text", "Heading 1" }) << true << true
        << false;
    QTest::newRow("no paragraph structure")
        << QList<int>({ 156 }) << QStringList({ "Normal Text", "Pasted Text", "Header Text" }) << false
        << true << true;
    QTest::newRow("no in-text references")
        << QList<int>({ 158 }) << QStringList({ "Normal Text", "Pasted Text", "Header Text" }) << true
        << false << true;
}

void TestTViewSettings::featuresShapeThePage()
{
    QFETCH(QList<int>, off);
    QFETCH(QStringList, firstItems);
    QFETCH(bool, structureTab);
    QFETCH(bool, references);
    QFETCH(bool, headerFooter);
    // Replaces the full set from init() before the page is built.
    setFeatures(off);
    // What a removed part shows stays in the style whatever the hidden widgets hold.
    style()->setHeaderLeft(QStringLiteral("Kept"));
    style()->setTextViewPastedTextColor(Qt::red);
    style()->setShowParagraphStructure(true);
    style()->setParagraphStructureStyle(Velto::Global::Enums::ParagraphUnderlineColor);
    TViewSettingsDialog page(m_document.get());
    QCOMPARE(fontItemNames(page).mid(0, 3), firstItems);
    QCOMPARE(fontItemNames(page).last(), QString("Heading 9"));
    QCOMPARE(tabNames(page).contains("paragraphStructurePage"), structureTab);
    // When the tab is removed its combo still exists as a member and can be asked, but it has not
    // been filled.
    QCOMPARE(page.paragraphStructureStyleCB->count(), structureTab ? 5 : 0);
    // The page is not shown here, so only isHidden() can tell a part that was hidden on purpose
    // from the rest.
    QCOMPARE(page.inTextReferencesGB->isHidden(), !references);
    QCOMPARE(page.headerFooterGB->isHidden(), !headerFooter);

    // The widgets are changed in each row of the table, also where they are hidden. apply() has to
    // decide by feature which of them it writes.
    page.headerLeftLE->setText(QStringLiteral("Typed"));
    page.inTextDirectRefMacroLE->setText(QStringLiteral("%title%"));
    page.showParagraphStructureCB->setChecked(false);
    // Remembered before apply() so that the row without references can compare with the default
    // without spelling it out.
    const QString direct = style()->inTextDirectRefMacro();
    page.apply();
    // With feature 159 off the text typed into the hidden field is ignored and "Kept" survives.
    QCOMPARE(style()->headerLeft(), QString(headerFooter ? "Typed" : "Kept"));
    QCOMPARE(style()->inTextDirectRefMacro(), references ? QString("%title%") : direct);
    // The style started with true. With the tab present the cleared box writes false; without it
    // the stored true stays.
    QCOMPARE(style()->showParagraphStructure(), !structureTab);
    // The same value is expected in each row: with the tab the combo shows the stored style and
    // writes it back, without it the empty combo must not touch it.
    QCOMPARE(style()->paragraphStructureStyle(), int(Velto::Global::Enums::ParagraphUnderlineColor));
    // Nothing edits this colour, so it must also survive where feature 146 has removed its font
    // entry.
    QCOMPARE(style()->textViewPastedTextColor(), QColor(Qt::red));
}

void TestTViewSettings::presetsSetTheLevelsAndCustomFollows()
{
    TViewSettingsDialog page(m_document.get());
    // Six presets at 0 to 5, then "custom" as the last entry at 6.
    QCOMPARE(page.presetStyleCB->count(), 7);
    QCOMPARE(page.presetStyleCB->currentText(), QString("1.1.1.1.1.1.1.1.1. (numeric)"));
    page.show();

    // The american preset keeps the complete-numbering box.
    page.presetStyleCB->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the user.
    // The test emits it to run the page's reaction.
    emit page.presetStyleCB->activated(1);
    const QStringList american { "I,II,...", "A,B,...", "i,ii,...", "a,b,...", "1,2,...", "1,2,...",
        "1,2,...", "1,2,...", "1,2,..." };
    // Collected level by level from the nine combos, to match the order of the expected list.
    QStringList shown;
    for (QComboBox *combo :
        { page.h1CB, page.h2CB, page.h3CB, page.h4CB, page.h5CB, page.h6CB, page.h7CB, page.h8CB, page.h9CB })
        shown << combo->currentText();
    QCOMPARE(shown, american);
    QVERIFY(page.useEntireNumberCB->isChecked());
    page.apply();
    // The stored form is a word for the complete-numbering box, a comma, then one sign per level
    // joined by dots. "I,II,..." is stored as I, "A,B,..." as A, and the last five levels as 1.
    QCOMPARE(style()->textViewHeadingStyle(), QString("all,I.A.i.a.1.1.1.1.1"));
    QTest::mouseClick(page.useEntireNumberCB, Qt::LeftButton);
    page.apply();
    // Clearing the box changes only the word in front, from "all" to "drop". The nine signs stay.
    QCOMPARE(style()->textViewHeadingStyle(), QString("drop,I.A.i.a.1.1.1.1.1"));

    // One level off the presets: custom; back again: the preset. Choosing custom changes nothing.
    page.h2CB->setCurrentIndex(0);
    emit page.h2CB->activated(0);
    QCOMPARE(page.presetStyleCB->currentText(), QString("custom"));
    // The preset combo already stands on "custom", so only the signal is sent. The levels must
    // stay as they are, as custom has no numbering of its own to apply.
    emit page.presetStyleCB->activated(6);
    QCOMPARE(page.h2CB->currentIndex(), 0);
    page.h2CB->setCurrentIndex(2);
    emit page.h2CB->activated(2);
    QCOMPARE(page.presetStyleCB->currentIndex(), 1);

    // A letter outside the table: no current item in its combo, and custom.
    style()->setTextViewHeadingStyle(QStringLiteral("all,1.x.1.1.1.1.1.1.1"));
    // The style was changed behind the open page, so it has to be read again.
    page.loadValues();
    QCOMPARE(page.h2CB->currentIndex(), -1);
    QCOMPARE(page.presetStyleCB->currentText(), QString("custom"));
}

void TestTViewSettings::untouchedPageChangesNothing()
{
    // A new style's start pages are 0; these values all lie outside their boxes' ranges.
    style()->setTextViewParagraphIndent(150);
    style()->setTextViewLineHeight(50);
    style()->setInsertPageBreakLevel(12);
    // The number level may not exceed the title level set on the next line, so this 7 is shown as
    // 4.
    style()->setLabelNumbersMaxLevel(7);
    style()->setIdeaTitlesMaxLevel(4);
    // Names two levels instead of nine. Writing back what the nine combos show would lengthen it,
    // and the counters below would notice.
    style()->setTextViewHeadingStyle(QStringLiteral("all,1.1"));
    TViewSettingsDialog page(m_document.get());
    QCOMPARE(page.headerStartPageSB->value(), 1);
    QCOMPARE(page.paragraphIndentSB->value(), 99);
    QCOMPARE(page.lineHeightSB->value(), 100);
    QCOMPARE(page.labelNumberMaxLevelSpinBox->value(), 4);
    QCOMPARE(page.pageBreakLevelCB->currentIndex(), -1);
    // Both counters start after the page is built, so they see only what apply() causes, first on
    // the style and then on the settings that own it.
    StyleSignalCounter changes(style());
    QSignalSpy modified(m_document->documentSettings().data(), &DocumentSettings::textViewStyleChanged);
    page.apply();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(modified.count(), 0);
    // The box shows 1, its minimum, while the style keeps 0. The shown value alone is therefore no
    // reason to write.
    QCOMPARE(style()->headerStartPage(), 0);
    QCOMPARE(style()->textViewLineHeight(), 50);

    // What the user changes is written, clamped as shown.
    page.lineHeightSB->setValue(150);
    page.apply();
    QCOMPARE(style()->textViewLineHeight(), 150);
    // The check is made for each value separately: changing the line height must not carry the
    // clamped 99 into the paragraph indent.
    QCOMPARE(style()->textViewParagraphIndent(), 150);
}

void TestTViewSettings::levelNamesKeepTheirCount()
{
    style()->setLevelTypes({ "Book", "Part", "Piece" });
    // Levels count from 1 here, so 2 is "Part". The combos on the table of contents page count
    // from 0.
    style()->setInsertPageBreakLevel(2);
    TViewSettingsDialog page(m_document.get());
    QCOMPARE(page.lt3LE->text(), QString("Piece"));
    QCOMPARE(page.lt4LE->text(), QString());
    // As long as no name is edited the list has one entry per name in the style, not one per
    // field.
    QCOMPARE(page.pageBreakLevelCB->count(), 3);
    QCOMPARE(page.pageBreakLevelCB->currentText(), QString("Part"));
    page.apply();
    // The six empty fields must not be added as empty names.
    QCOMPARE(style()->levelTypes(), QVector<QString>({ "Book", "Part", "Piece" }));

    // Typing a name rebuilds the page-break list from the nine fields and keeps the chosen level.
    page.lt2LE->setFocus();
    // Selects the old name so that the typed text replaces "Part" instead of being added to it.
    page.lt2LE->selectAll();
    // Key clicks pass through the line edit as typing does, so textEdited() is emitted. setText()
    // would not emit it.
    QTest::keyClicks(page.lt2LE, "Volume");
    QCOMPARE(page.pageBreakLevelCB->count(), 9);
    QCOMPARE(page.pageBreakLevelCB->currentText(), QString("Volume"));
    QTest::keyClicks(page.lt5LE, "Verse");
    page.apply();
    // The empty fourth name stays, because "Verse" must remain the fifth level. The empty fields
    // after the last name are dropped, which makes five entries out of nine fields.
    QCOMPARE(style()->levelTypes(), QVector<QString>({ "Book", "Volume", "Piece", "", "Verse" }));

    // A shorter style read later empties the fields past its names.
    style()->setLevelTypes({ "One" });
    page.loadValues();
    QCOMPARE(page.lt2LE->text(), QString());
    QCOMPARE(page.lt5LE->text(), QString());
}

void TestTViewSettings::pageRoundTripsThroughSettings()
{
    TViewSettingsDialog page(m_document.get());
    page.includeIdeaTitlesCheckBox->setChecked(false);
    page.lineHeightSB->setValue(200);
    page.paragraphIndentSB->setValue(0);
    page.insertPageBreakCB->setChecked(true);
    // Index 2 is level 3, the number expected in the export below.
    page.pageBreakLevelCB->setCurrentIndex(2);
    page.inTextIndirectRefMacroLE->setText(QStringLiteral("(%fullid%)"));
    page.headerLeftLE->setText(QStringLiteral("%title%"));
    page.footerRightLE->setText(QStringLiteral("Page %pageno% of %nopages%"));
    page.footerStartPageSB->setValue(3);
    page.swapHeaderFooterLeftRightCB->setChecked(false);
    page.headerAddHorizontalLineCB->setChecked(true);
    // With all features on, the list begins with the normal, pasted, header and footer texts,
    // followed by "Heading 1" at 4 and "Heading 2" at 5. The cast gives null if the row is not a
    // FontListItem.
    auto *heading = dynamic_cast<FontListItem *>(page.fontListView->topLevelItem(5));
    QVERIFY(heading);
    QCOMPARE(heading->name(), QString("Heading 2"));
    heading->setItemFont(QFont(QStringLiteral("Liberation Serif"), 17));
    heading->setItemColor(Qt::darkGreen);
    // Column 2 follows the new font at once. The size is padded on the left, here with two spaces
    // before 17.
    QCOMPARE(heading->text(2), QString("  17"));

    // Export writes a settings object; the document's style is left alone until applied.
    DocumentSettings exported(nullptr, nullptr, nullptr);
    page.writeSettings(&exported);
    const TextViewStyle *out = exported.textViewStyle();
    QVERIFY(!out->includeIdeaTitlesInText());
    QCOMPARE(out->textViewLineHeight(), 200);
    QCOMPARE(out->textViewParagraphIndent(), 0);
    QVERIFY(out->insertPageBreak());
    QCOMPARE(out->insertPageBreakLevel(), 3);
    QCOMPARE(out->inTextIndirectRefMacro(), QString("(%fullid%)"));
    QCOMPARE(out->headerLeft(), QString("%title%"));
    QCOMPARE(out->footerRight(), QString("Page %pageno% of %nopages%"));
    QCOMPARE(out->footerStartPage(), 3);
    QVERIFY(!out->swapHeaderFooterLeftRight());
    QVERIFY(out->headerAddHorizontalLine());
    // Heading fonts and colours are indexed from 0, so "Heading 2" is 1.
    QCOMPARE(out->textViewHeadingFont(1).pointSize(), 17);
    QCOMPARE(out->textViewHeadingColor(1), QColor(Qt::darkGreen));
    QCOMPARE(style()->textViewLineHeight(), 100);

    // Import into a fresh page shows the exported values; apply brings them into the document.
    TViewSettingsDialog other(m_document.get());
    other.readSettings(&exported);
    QCOMPARE(other.lineHeightSB->value(), 200);
    QCOMPARE(other.footerRightLE->text(), QString("Page %pageno% of %nopages%"));
    // The item's data holds the level itself, while its index is one lower.
    QCOMPARE(other.pageBreakLevelCB->currentData().toInt(), 3);
    // Null leaves the page as it is. The document still has 100 at this point, so a reload would
    // show up here.
    other.readSettings(nullptr);
    QCOMPARE(other.lineHeightSB->value(), 200);
    other.apply();
    QCOMPARE(style()->textViewLineHeight(), 200);
    QCOMPARE(style()->footerStartPage(), 3);
    QCOMPARE(style()->textViewHeadingColor(1), QColor(Qt::darkGreen));
    // Applying through the page has to mark the document's settings as changed.
    QVERIFY(m_document->documentSettings()->isDirty());

    // Reload returns to the document's values, dropping unapplied edits.
    other.lineHeightSB->setValue(300);
    // The 300 was never applied, so the page returns to the 200 that the document has held since
    // apply().
    other.loadValues();
    QCOMPARE(other.lineHeightSB->value(), 200);
}

void TestTViewSettings::titleLevelsLimitTheNumberLevel()
{
    // Both start at 5 so that lowering the first has something to pull down. The label counts
    // levels from 1, which makes 5 "subsection 2" and 2 "chapter".
    style()->setIdeaTitlesMaxLevel(5);
    style()->setLabelNumbersMaxLevel(5);
    TViewSettingsDialog page(m_document.get());
    QCOMPARE(page.ideaTitlesMaxLevelTypeLabel->text(), QString("subsection 2"));
    page.ideaTitlesMaxLevelSpinBox->setValue(2);
    // The title level is the upper bound of the number level. Going from 5 to 2 lowers the maximum
    // of the second box, and its value drops from 5 to 2 with it.
    QCOMPARE(page.labelNumberMaxLevelSpinBox->maximum(), 2);
    QCOMPARE(page.labelNumberMaxLevelSpinBox->value(), 2);
    QCOMPARE(page.ideaTitlesMaxLevelTypeLabel->text(), QString("chapter"));
    QCOMPARE(page.labelNumberMaxLevelTypeLabel->text(), QString("chapter"));
    page.apply();
    // The number box was never edited directly, but its value did change, so it is written.
    QCOMPARE(style()->labelNumbersMaxLevel(), 2);

    page.show();
    // The box starts out checked, so one click clears it and disables what depends on it.
    QTest::mouseClick(page.includeIdeaTitlesCheckBox, Qt::LeftButton);
    QVERIFY(!page.ideaTitlesMaxLevelSpinBox->isEnabled());
    QVERIFY(!page.ideaTitlesColorsButtonGroup->isEnabled());
}

void TestTViewSettings::examplesFollowTheColoursAtOnce()
{
    Velto::UIUtil::DialogScript script;
    // The answer must be given before the click, because the click does not return until the
    // colour has been chosen. The script is declared before the page and so outlives it.
    script.pickColor(QColor(Qt::magenta));
    TViewSettingsDialog page(m_document.get());
    QTest::mouseClick(page.chooseSelectionTextColorPB, Qt::LeftButton);
    // Magenta is #ff00ff. The colour goes into the example's style sheet at once, before anything
    // is applied.
    QVERIFY(page.textEditExampleTE->styleSheet().contains(QStringLiteral("selection-color: #ff00ff")));
    // The example keeps a piece of text selected, as the selection colours would not be visible
    // otherwise.
    QCOMPARE(page.textEditExampleTE->textCursor().selectedText(), QString("selected text"));
    QCOMPARE(page.textEditExampleTE->extraSelections().size(), 1);
    // Only applying writes it.
    QCOMPARE(style()->textViewSelectionTextColor(), QColor(Qt::white));
    page.apply();
    QCOMPARE(style()->textViewSelectionTextColor(), QColor(Qt::magenta));

    // The dash-dot underline takes no colours.
    page.showParagraphStructureCB->setChecked(true);
    // setChecked() does not emit clicked(), so the page's handler is called directly.
    page.showParagraphStructureClicked();
    QVERIFY(page.chooseTopicColorPB->isEnabled());
    // Looks the entry up by its data, so the test does not depend on its position in the combo.
    const int dashDot = page.paragraphStructureStyleCB->findData(4);
    page.paragraphStructureStyleCB->setCurrentIndex(dashDot);
    // Emitted by hand, since changing the index from code does not send activated().
    emit page.paragraphStructureStyleCB->activated(dashDot);
    QVERIFY(!page.chooseTopicColorPB->isEnabled());
}

void TestTViewSettings::helpBoxesExplainTheMacros()
{
    Velto::UIUtil::DialogScript script;
    TViewSettingsDialog page(m_document.get());
    // One answer for each box. Both have to be queued before the first click, as each click waits
    // until its box is closed.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    QTest::mouseClick(page.helpHeaderFooterPB, Qt::LeftButton);
    QTest::mouseClick(page.inTextIndirectRefMacroHelpPB, Qt::LeftButton);
    // The boxes are recorded in the order they were opened: header and footer first, then the
    // in-text reference.
    const auto boxes = script.messageBoxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).title, QString("Header/Footer Macros"));
    QCOMPARE(boxes.at(0).text, QString("Header/Footer Macro Description"));
    QVERIFY(boxes.at(0).longText.contains(QStringLiteral("%chaptertitle%")));
    QCOMPARE(boxes.at(1).title, QString("In-Text Reference Macro"));
    // The macro names are looked for in the long text, as the short text only carries the heading.
    QVERIFY(boxes.at(1).longText.contains(QStringLiteral("%leveltype%")));
}

// Runs the slots above; rows from a "_data" slot are fed to the test of the same name one by one.
QTEST_MAIN(TestTViewSettings)
#include "tst_tviewsettings.moc"
