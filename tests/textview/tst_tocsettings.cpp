// The "Table of Contents" page of the document settings: the rows of the idea kinds the variant offers,
// the level combos named after the text view style, clamped widths and a working copy that reaches the
// style only when applied or exported.
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "icons/pixmapdatabase.h"
#include "textview/settings/tocsettingsdialog.h"
#include "textview/settings/tocsettingssubdialogfactory.h"

#include "document/stylesignalcounter.h"

#include <QtTest>

#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::TOCStyle;
using Velto::FeatureMan::FeatureManager;
using Velto::TOCSettingsUI::TOCSettingsDialog;

namespace {

// Items are read in index order, so comparing the result with a list checks both the texts and
// their order.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// init() builds a new document before each test and cleanup() drops it afterwards. The pages are
// locals of the test methods, so they are gone before the document they point to.
class TestTOCSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoryOffersThePage();
    void rowsAndLevelsFollowVariantAndStyle();
    void untouchedPageChangesNothing();
    void pageRoundTripsThroughSettings();
    void widthsAreShownAndWrittenClamped_data();
    void widthsAreShownAndWrittenClamped();
    void indentDisablesColumnWidths();
    void hiddenWordCountKeepsItsLevel();

private:
    // Fetched from the current document on each call. The pointer must not be kept past cleanup().
    TOCStyle *style() const { return m_document->documentSettings()->tocStyle(); }

    std::unique_ptr<DocumentObj> m_document;
};

void TestTOCSettings::initTestCase()
{
    // Done once for the whole run. factoryOffersThePage() later expects a pixmap that is not null.
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
}

void TestTOCSettings::init()
{
    // Puts the full feature set back, because hiddenWordCountKeepsItsLevel() switches a feature
    // off and does not restore it itself.
    FeatureManager::overrideFeatures(FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet));
    m_document = std::make_unique<DocumentObj>();
}

void TestTOCSettings::cleanup()
{
    m_document.reset();
}

void TestTOCSettings::factoryOffersThePage()
{
    Velto::TOCSettingsUI::createFactory();
    // A repeated call has to get through without trouble.
    Velto::TOCSettingsUI::createFactory();
    Velto::TOCSettingsUI::TOCSettingsSubDialogFactory factory;
    QCOMPARE(factory.title(), QString("Table of Contents"));
    QCOMPARE(factory.order(), 6);
    QVERIFY(!factory.isOptionsPage());
    QVERIFY(!factory.pixmap().isNull());
    std::unique_ptr<Velto::VeltoUtil::SettingsSubDialog> page(
        factory.createPage(nullptr, m_document.get(), nullptr));
    QVERIFY(page);
    QCOMPARE(page->styleMask(), 16);
    QCOMPARE(page->helpPage(), QString("toc_settings.html"));
    QCOMPARE(page->widget()->windowTitle(), QString("Text View Style"));
}

void TestTOCSettings::rowsAndLevelsFollowVariantAndStyle()
{
    TOCSettingsDialog page(m_document.get());
    QStringList rows;
    // Column 0 holds the name of the idea kind. The check boxes used in
    // pageRoundTripsThroughSettings() sit in columns 1 and 2.
    for (int row = 0; row < page.ideaTypeTOCTW->rowCount(); ++row)
        rows << page.ideaTypeTOCTW->item(row, 0)->text();
    QCOMPARE(rows,
        QStringList({ "Text", "Table of Contents", "Reference List", "List of Tables", "List of Images" }));
    // The defaults: maximum level 3, word counts to level 1.
    QCOMPARE(page.maxTOCLevelCB->currentText(), QString("subsection 1"));
    QCOMPARE(page.showWordCountMaxLevelCB->currentText(), QString("chapter"));

    // Three names: the rest are numbered, and both combos follow the change at once.
    m_document->documentSettings()->textViewStyle()->setLevelTypes({ "Book", "Part", "Piece" });
    const QStringList expected { "Book", "Part", "Piece", "Level 4", "Level 5", "Level 6", "Level 7",
        "Level 8", "Level 9" };
    QCOMPARE(comboTexts(page.maxTOCLevelCB), expected);
    QCOMPARE(comboTexts(page.showWordCountMaxLevelCB), expected);
    // The combo index is the level itself, counted from 0: level 3 is the fourth entry, "Level 4",
    // and level 1 is the second, "Part". Renaming the levels must leave both choices where they
    // were.
    QCOMPARE(page.maxTOCLevelCB->currentText(), QString("Level 4"));
    QCOMPARE(page.showWordCountMaxLevelCB->currentText(), QString("Part"));
}

void TestTOCSettings::untouchedPageChangesNothing()
{
    // Neither value has an entry among the nine levels: 12 lies past the last one and -1 before
    // the first.
    style()->setMaxTOCLevel(12);
    style()->setShowWordCountMaxLevel(-1);
    TOCSettingsDialog page(m_document.get());
    QCOMPARE(page.maxTOCLevelCB->currentIndex(), -1);
    // Created after the page, so that only signals sent by apply() are counted.
    StyleSignalCounter changes(style());
    page.apply();
    QCOMPARE(changes.count(), 0);
    // The combo shows no entry, yet its index of -1 must not replace the stored 12.
    QCOMPARE(style()->maxTOCLevel(), 12);
}

void TestTOCSettings::pageRoundTripsThroughSettings()
{
    TOCSettingsDialog page(m_document.get());
    // Text, table of contents; hyperlink ideas have no row and keep their flags.
    style()->setIdeaTypeUsesLabel(Velto::Document::IdeaNodeTypes::IdeaNodeType(2), true);
    page.loadValues();
    // Column 1 is the label flag and column 2 the inclusion in the table of contents. Row 0 stands
    // for type 1 and row 1 for type 4, which is why the checks below ask for those numbers and not
    // for the rows.
    page.ideaTypeTOCTW->item(0, 1)->setCheckState(Qt::Unchecked);
    page.ideaTypeTOCTW->item(1, 2)->setCheckState(Qt::Checked);
    page.maxTOCLevelCB->setCurrentIndex(5);
    page.useFullLabelNumberInTOCCB->setChecked(true);
    page.titleWidthSB->setValue(60);

    // Export writes a settings object; the document's style is left alone until applied.
    Velto::Document::DocumentSettings exported(nullptr, nullptr, nullptr);
    page.writeSettings(&exported);
    QCOMPARE(exported.tocStyle()->maxTOCLevel(), 5);
    QVERIFY(!exported.tocStyle()->ideaTypeUsesLabel(1));
    QVERIFY(exported.tocStyle()->includeIdeaTypeInTOC(4));
    QVERIFY(exported.tocStyle()->ideaTypeUsesLabel(2));
    QCOMPARE(exported.tocStyle()->titleColumnWidthInTOC(), 60);
    // Still the default, since writeSettings() fills only the object it is given.
    QCOMPARE(style()->maxTOCLevel(), 3);

    page.apply();
    QCOMPARE(style()->maxTOCLevel(), 5);
    QVERIFY(style()->useFullLabelNumberInTOC());
    QVERIFY(!style()->ideaTypeUsesLabel(1));
    QVERIFY(style()->ideaTypeUsesLabel(2));

    // Import shows the other settings; reload the document's again.
    TOCSettingsDialog other(m_document.get());
    other.readSettings(&exported);
    QCOMPARE(other.maxTOCLevelCB->currentIndex(), 5);
    QCOMPARE(other.titleWidthSB->value(), 60);
    // A null pointer is accepted. The document holds 60 as well by now, because the first page was
    // applied.
    other.readSettings(nullptr);
    QCOMPARE(other.titleWidthSB->value(), 60);
}

void TestTOCSettings::widthsAreShownAndWrittenClamped_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("shownPageNumber");
    QTest::addColumn<int>("shownTitle");

    // Each row gives the two stored widths, then the two shown. The page number is held between 5
    // and 10, so 20 becomes 10 and 1 becomes 5; the title is held between 5 and 90, so 95 becomes
    // 90 and 2 becomes 5.
    QTest::newRow("too wide") << 20 << 95 << 10 << 90;
    QTest::newRow("too narrow") << 1 << 2 << 5 << 5;
    QTest::newRow("inside") << 7 << 50 << 7 << 50;
}

void TestTOCSettings::widthsAreShownAndWrittenClamped()
{
    QFETCH(int, pageNumber);
    QFETCH(int, title);
    QFETCH(int, shownPageNumber);
    QFETCH(int, shownTitle);
    // Both widths go into the style before the page is built, because the constructor loads them.
    style()->setPageNumberColumnWidthInTOC(pageNumber);
    style()->setTitleColumnWidthInTOC(title);
    TOCSettingsDialog page(m_document.get());
    QCOMPARE(page.pageNumberWidthSB->value(), shownPageNumber);
    QCOMPARE(page.titleWidthSB->value(), shownTitle);
    page.apply();
    // Unlike the levels in untouchedPageChangesNothing(), a width outside its range is written
    // back clamped even if nobody edited it: a stored 20 is 10 after apply().
    QCOMPARE(style()->pageNumberColumnWidthInTOC(), shownPageNumber);
    QCOMPARE(style()->titleColumnWidthInTOC(), shownTitle);
}

void TestTOCSettings::indentDisablesColumnWidths()
{
    TOCSettingsDialog page(m_document.get());
    page.show();
    QVERIFY(page.columWidthGB->isEnabled());
    // A simulated click also emits clicked(), which setChecked() would not.
    QTest::mouseClick(page.indentTOCLevelCB, Qt::LeftButton);
    QVERIFY(!page.columWidthGB->isEnabled());
    // Disabling the group only blocks the user. A value set from code is still accepted, and
    // apply() writes it although indenting is on.
    page.labelNumberWidthSB->setValue(30);
    page.apply();
    QVERIFY(style()->indentTOCLevel());
    QCOMPARE(style()->labelNumberColumnWidthInTOC(), 30);
}

void TestTOCSettings::hiddenWordCountKeepsItsLevel()
{
    auto features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(94, false);
    // The override has to be in place before the page is built, as the checks below look at the
    // page without any reload.
    FeatureManager::overrideFeatures(features);
    style()->setShowWordCountMaxLevel(4);
    TOCSettingsDialog page(m_document.get());
    // The page is never shown, so isVisible() would be false for all of its widgets. isHidden()
    // tells which ones were hidden explicitly.
    QVERIFY(page.showWordCountMaxLevelCB->isHidden());
    QVERIFY(page.showWordCountMaxLevelTL->isHidden());
    // Gives the hidden combo a value other than the stored 4, so that a write from it would be
    // noticed.
    page.showWordCountMaxLevelCB->setCurrentIndex(0);
    page.apply();
    QCOMPARE(style()->showWordCountMaxLevel(), 4);
}

// Supplies main(), which runs the private slots. The moc include below is needed because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestTOCSettings)
#include "tst_tocsettings.moc"
