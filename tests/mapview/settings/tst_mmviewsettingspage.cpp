/*
 * Tests the idea map page of the document settings dialog against a document that is created anew
 * for each run. The page works on a copy of the document's idea map style: edits stay in the page
 * until OK or Apply, and Cancel drops them. Scripted handlers stand in for the user in the
 * settings dialog and in the style, palette, font and colour dialogs opened from it, so they have
 * to be queued in the order in which those dialogs appear. Several tests store values the controls
 * cannot show and check that an untouched OK leaves them alone. The feature set is global and has
 * to be put back after a test changes it.
 */
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "app/windowcontainer.h"
#include "document/core/documentobj.h"
#include "document/core/nodetypes.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/stylesignalcounter.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "mapview/settings/mmviewideastyleeditdialog.h"
#include "mapview/settings/mmviewsettingsdialog.h"
#include "shapes/shapesfactory.h"
#include "widgets/colors/colorpalettedialog.h"
#include "widgets/colors/filltextcolorpalettedialog.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <functional>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaMapStyle;
using Velto::FeatureMan::FeatureManager;
using Velto::MMViewSettingsUI::MMViewIdeaStyleEditDialog;
using Velto::MMViewSettingsUI::MMViewSettingsDialog;
using Velto::SettingsUI::SettingsDialog;
using Velto::SettingsUI::SettingsUIManager;
using Velto::UIUtil::DialogScript;
namespace Kinds = Velto::Document::IdeaNodeTypes;

namespace {

// Filled through the pointer given to runSandboxedTest in main(), and used for TMPDIR in
// initTestCase().
QByteArray sandboxTmp;
// Has to match the order() of the page's factory; launchSettings() uses it to pick the page.
constexpr int pageOrder = 1;

// The standard button has to exist in the dialog's box, since button() returns null for one that
// was not added.
void press(SettingsDialog *dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->buttonBox()->button(which), Qt::LeftButton);
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList headerTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->columnCount(); ++i)
        texts.append(tree->headerItem()->text(i));
    return texts;
}

// The widget that Tab moves to from `widget`.
QWidget *nextTabStop(QWidget *widget)
{
    // The focus chain is a ring, so the loop ends at `widget` itself when nothing else accepts
    // Tab. Only the focus policy is examined, so a disabled widget still counts as a stop.
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The kind of a row is kept as user data of its first column, so rows are found by it and not by
// their translated text. The result is -1 if the kind is not in the table.
int rowOfKind(const QTreeWidget *tree, int kind)
{
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->data(0, Qt::UserRole).toInt() == kind)
            return row;
    }
    return -1;
}

} // namespace

class TestMMViewSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageInTheDocumentDialog();
    void ageWindow_data();
    void ageWindow();
    void valuesTheControlsCannotShowSurvive_data();
    void valuesTheControlsCannotShowSurvive();
    void untouchedOkChangesNothing();
    void featureAndKindGates_data();
    void featureAndKindGates();
    void ideaStyleTableAndEdit();
    void cancelledStyleEditDropsPaletteEdits();
    void styleDialogOnItsOwn();
    void unknownShapeName();
    void colourChoosers_data();
    void colourChoosers();
    void linkFontAndPalettes();
    void importAndExportUseTheCopy();

private:
    // Points into the current document, so it is valid only between init() and cleanup() and must
    // not be kept from one test to the next.
    IdeaMapStyle *style() const { return m_document->documentSettings()->ideaMapStyle(); }
    // Opens the document settings dialog on the page, works it and presses `finish`.
    void runPage(DialogScript &script, const std::function<void(MMViewSettingsDialog *)> &work,
        QDialogButtonBox::StandardButton finish = QDialogButtonBox::Ok);

    WindowContainer *m_container = nullptr;
    QMainWindow *m_window = nullptr;
    SettingsUIManager *m_manager = nullptr;
    DocumentObj *m_document = nullptr;
};

void TestMMViewSettingsPage::runPage(DialogScript &script,
    const std::function<void(MMViewSettingsDialog *)> &work, QDialogButtonBox::StandardButton finish)
{
    // Set only after the page was found. Checks inside the handler return from the lambda alone,
    // so without the flag a missing dialog or a wrong page would go unnoticed by the caller.
    bool ran = false;
    // This handler is queued first. `work` may queue more handlers on the same script for dialogs
    // that it opens from the page, and they then come after this one.
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<SettingsDialog *>(shown);
        QVERIFY(dialog);
        auto *page = dynamic_cast<MMViewSettingsDialog *>(dialog->currentPage());
        QVERIFY(page);
        ran = true;
        work(page);
        press(dialog, finish);
    });
    // The argument false asks for the document settings instead of the options dialog. The call
    // returns after the dialog has been closed, so the flag can be checked right away.
    m_manager->launchSettings(pageOrder, false, -1);
    QVERIFY(ran);
}

void TestMMViewSettingsPage::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
    // The full feature set is the baseline for the tests; featureAndKindGates() switches it and
    // has to return to this one.
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::ShapeLib::ShapesFactory::instance(QString());
    // The lambda captures `this` and reads m_document when called, so a single registration serves
    // the new document of each init(), and gives null between tests.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(
        [this](QObject *) -> Velto::DocLib::Doc * { return m_document; });
    Velto::MMViewSettingsUI::registerMMViewSettingsPage();
}

void TestMMViewSettingsPage::init()
{
    m_document = new DocumentObj;
    m_container = new WindowContainer;
    m_window = new QMainWindow;
    m_container->setDocWindow(m_window);
    m_manager = new SettingsUIManager(27, m_container);
    m_manager->connectManagers();
}

void TestMMViewSettingsPage::cleanup()
{
    // The manager goes first because it was built with a pointer to the container. The document
    // goes last, after the objects that can reach it through the resolver.
    delete m_manager;
    delete m_window;
    delete m_container;
    delete m_document;
    // The resolver stays installed between tests and must not hand out the deleted document.
    m_document = nullptr;
}

void TestMMViewSettingsPage::pageInTheDocumentDialog()
{
    // The manager connects again in every init(); still one factory.
    int factories = 0;
    for (auto *factory : Velto::VeltoUtil::SettingsSubDialogFactory::factories(false)) {
        if (factory->title() != "Ideamap View")
            continue;
        ++factories;
        QCOMPARE(factory->order(), 1);
        QVERIFY(!factory->isOptionsPage());
        QVERIFY(factory->isEnabled());
        QVERIFY(!factory->pixmap().isNull());
        // Values of this page live in the document, so its factory makes no settings container, in
        // contrast to the factory of the options page.
        QVERIFY(!factory->createSettingsContainer(nullptr, nullptr));
    }
    QCOMPARE(factories, 1);

    DialogScript script;
    runPage(script, [](MMViewSettingsDialog *page) {
        QCOMPARE(page->helpPage(), QString("ideamap_document_settings.html"));
        QCOMPARE(page->styleMask(), 1);
        QCOMPARE(page->tabWidget->currentIndex(), 0);
        QStringList tabs;
        for (int i = 0; i < page->tabWidget->count(); ++i)
            tabs << page->tabWidget->tabText(i);
        QCOMPARE(tabs, QStringList({ "I&dea Style", "L&ink Style", "Selected Item Style", "Labels" }));
        QCOMPARE(comboTexts(page->autoIdeaFillTextColorAlgorithmCB),
            QStringList({ "Chapter Dependent Color (Introduction, Chapter 1, Chapter 2, etc..)",
                "Use Level Dependent Color (Chapter, Section, Subsection, Paragraph, etc..)",
                "Do not change color automatically" }));
        // The list position is not the stored algorithm number: the first entry carries 2 as item
        // data. Reordering the list is harmless only while the item data moves along.
        QCOMPARE(page->autoIdeaFillTextColorAlgorithmCB->itemData(0).toInt(), 2);
        QCOMPARE(comboTexts(page->showModifiedAgeUnitCB), QStringList({ "Days", "Hours", "Mins" }));
        // The widths run from 1 to 9, so the width is the index plus one. The rows of
        // valuesTheControlsCannotShowSurvive_data() depend on this.
        QCOMPARE(comboTexts(page->defaultLinkLineWidthCB),
            QStringList({ "1", "2", "3", "4", "5", "6", "7", "8", "9" }));
        // No row is current when the page opens, so there is nothing to edit yet.
        QVERIFY(!page->editIdeaStylePB->isEnabled());
        // These limits decide what the page shows for larger stored values, such as 50 for an
        // arrow size of 80 and 20 for a selection width of 40.
        QCOMPARE(page->defaultLinkArrowSizeSB->maximum(), 50);
        QCOMPARE(page->activeItemLineWidthSB->maximum(), 20);
        // Tab order through the first controls of the first two tabs.
        QCOMPARE(nextTabStop(page->ideaStyleTW), static_cast<QWidget *>(page->editIdeaStylePB));
        QCOMPARE(nextTabStop(page->editIdeaStylePB),
            static_cast<QWidget *>(page->autoIdeaFillTextColorAlgorithmCB));
        QCOMPARE(nextTabStop(page->showLocksCB), static_cast<QWidget *>(page->showModifiedAgeCB));
    });
    MMViewSettingsDialog lone(nullptr);
    QCOMPARE(lone.windowTitle(), QString("Idea Map Style"));
    QCOMPARE(lone.size(), QSize(567, 560));
    // Without a document there is nothing to read or write.
    QVERIFY(lone.ideaStyleEntries().isEmpty());
    // With no document to take a palette from, the page has 16 black entries and not an empty
    // list.
    QCOMPARE(lone.fillColorPalette(), QVector<QColor>(16, Qt::black));
    // Both calls have to return quietly without a document; the test passes if they do not crash.
    lone.apply();
    lone.loadValues();
}

void TestMMViewSettingsPage::ageWindow_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("unit");
    // The page picks the largest unit that divides the minutes without a remainder. 3000 is not a
    // whole number of days (1440 each) but is 50 hours, while 90 is neither and stays in minutes.
    // Zero and negative windows are shown as 0 minutes.
    QTest::newRow("45 minutes") << 45 << 45 << "Mins";
    QTest::newRow("one hour") << 60 << 1 << "Hours";
    QTest::newRow("90 minutes stay minutes") << 90 << 90 << "Mins";
    QTest::newRow("1439 minutes") << 1439 << 1439 << "Mins";
    QTest::newRow("one day") << 1440 << 1 << "Days";
    QTest::newRow("3000 minutes are 50 hours") << 3000 << 50 << "Hours";
    QTest::newRow("none") << 0 << 0 << "Mins";
    QTest::newRow("a negative window") << -30 << 0 << "Mins";
    // 200 * 1440 is 288000 minutes. The box has to take the count of 200 and not stop at 99.
    QTest::newRow("beyond 99 days") << 200 * 1440 << 200 << "Days";
}

void TestMMViewSettingsPage::ageWindow()
{
    QFETCH(int, minutes);
    QFETCH(int, count);
    QFETCH(QString, unit);
    style()->setAgeNoOfMins(minutes);
    DialogScript script;
    runPage(script, [&](MMViewSettingsDialog *page) {
        QCOMPARE(page->showModifiedAgeNoOfUnitsSB->value(), count);
        QCOMPARE(page->showModifiedAgeUnitCB->currentText(), unit);
    });
    // An OK without an edit keeps the stored number even where the display differs: -30 was shown
    // as 0 and still has to be -30.
    QCOMPARE(style()->ageNoOfMins(), minutes);

    // A changed count is written in the unit shown.
    runPage(
        script, [&](MMViewSettingsDialog *page) { page->showModifiedAgeNoOfUnitsSB->setValue(count + 2); });
    // The second run shows the same unit, since the stored value did not change. For 3000 minutes
    // the box goes from 50 to 52 hours, which has to be written as 52 * 60 = 3120.
    const int unitMinutes = unit == "Days" ? 1440 : unit == "Hours" ? 60 : 1;
    QCOMPARE(style()->ageNoOfMins(), (count + 2) * unitMinutes);
}

void TestMMViewSettingsPage::valuesTheControlsCannotShowSurvive_data()
{
    // For the line width combo, `set` is the index chosen.
    QTest::addColumn<QString>("control");
    // A row reads: store `stored`, expect the control to show `shown`, then put `set` into the
    // control and expect `written` in the document.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("written");
    // A width of 12 is not in the list, so the combo stands at 1. Choosing index 3 selects the
    // entry "4", which is what has to be written.
    QTest::newRow("link line width 12") << "defaultLinkLineWidthCB" << 12 << 1 << 3 << 4;
    // Index 1 is chosen because the combo already stands at index 0, and setting the same index
    // again would not count as a change.
    QTest::newRow("link line width 0") << "defaultLinkLineWidthCB" << 0 << 1 << 1 << 2;
    QTest::newRow("arrow size 80") << "defaultLinkArrowSizeSB" << 80 << 50 << 7 << 7;
    QTest::newRow("selection width 0") << "activeItemLineWidthSB" << 0 << 1 << 3 << 3;
    // Shown at its maximum of 20, the box is set to 19, a real change that emits a signal.
    QTest::newRow("selection width 40") << "activeItemLineWidthSB" << 40 << 20 << 19 << 19;
    QTest::newRow("label size 150") << "labelNumberSizeSB" << 150 << 99 << 12 << 12;
    QTest::newRow("label size -3") << "labelNumberSizeSB" << -3 << 0 << 5 << 5;
}

void TestMMViewSettingsPage::valuesTheControlsCannotShowSurvive()
{
    QFETCH(QString, control);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, set);
    QFETCH(int, written);
    IdeaMapStyle *s = style();
    // Maps the name of a control to the getter and setter of the style value behind it, so that
    // one test body serves the four controls. A name used in the data rows needs an entry here:
    // value() would otherwise return empty functions, and calling one throws.
    const QMap<QString, std::pair<std::function<int()>, std::function<void(int)>>> values {
        { "defaultLinkLineWidthCB",
            { [s] { return s->defaultLinkLineWidth(); }, [s](int v) { s->setDefaultLinkLineWidth(v); } } },
        { "defaultLinkArrowSizeSB",
            { [s] { return s->defaultLinkArrowSize(); }, [s](int v) { s->setDefaultLinkArrowSize(v); } } },
        { "activeItemLineWidthSB",
            { [s] { return s->selectedItemLineWidth(); }, [s](int v) { s->setSelectedItemLineWidth(v); } } },
        { "labelNumberSizeSB", { [s] { return s->labelsSize(); }, [s](int v) { s->setLabelsSize(v); } } },
    };
    const auto [read, write] = values.value(control);
    write(stored);

    DialogScript script;
    runPage(script, [&](MMViewSettingsDialog *page) {
        // findChild() returns null if the named control is not a combo box, which sends the spin
        // boxes to the other branch.
        if (auto *combo = page->findChild<QComboBox *>(control))
            QCOMPARE(combo->currentText().toInt(), shown);
        else
            QCOMPARE(page->findChild<QSpinBox *>(control)->value(), shown);
    });
    QCOMPARE(read(), stored);

    // Once the user sets the control, its value is written.
    runPage(script, [&](MMViewSettingsDialog *page) {
        if (auto *combo = page->findChild<QComboBox *>(control))
            combo->setCurrentIndex(set);
        else
            page->findChild<QSpinBox *>(control)->setValue(set);
    });
    // For a combo this is the number in the chosen entry, not its index.
    QCOMPARE(read(), written);
}

void TestMMViewSettingsPage::untouchedOkChangesNothing()
{
    // Values the controls show in another unit or not at all.
    style()->setAgeNoOfMins(3000);
    // Outside the 1 to 9 of the combo, so the page cannot show it and has to leave it alone.
    style()->setDefaultLinkLineWidth(11);
    // An algorithm the list does not offer (a damaged file reads as -1).
    style()->setAutoIdeaFillTextColorAlgorithm(Velto::Global::Enums::AutoColorInvalid);
    style()->setDefaultIdeaShapeName(Kinds::Text, "nosuchshape");
    // Created after the preparing setters, so their signals are not counted and any count above
    // zero comes from the dialog.
    const StyleSignalCounter signalCount(style());
    DialogScript script;
    // Handled without runPage(), which presses just one button: here Apply and then OK act on the
    // same open page, and neither may write.
    script.handleDialog([](QDialog *dialog) {
        auto *page
            = dynamic_cast<MMViewSettingsDialog *>(qobject_cast<SettingsDialog *>(dialog)->currentPage());
        QVERIFY(page);
        // No entry carries the stored number, so the combo has no selection. Writing that state
        // back would still have to leave the algorithm at -1.
        QCOMPARE(page->autoIdeaFillTextColorAlgorithmCB->currentIndex(), -1);
        press(qobject_cast<SettingsDialog *>(dialog), QDialogButtonBox::Apply);
        press(qobject_cast<SettingsDialog *>(dialog), QDialogButtonBox::Ok);
    });
    m_manager->launchSettings(pageOrder, false, -1);
    // Only the settings dialog itself may have opened; neither button brought up a further one.
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(signalCount.count(), 0);
    QCOMPARE(style()->defaultIdeaShapeName(Kinds::Text), QString("nosuchshape"));
    QCOMPARE(style()->autoIdeaFillTextColorAlgorithm(), -1);
    QCOMPARE(style()->ageNoOfMins(), 3000);

    // Cancel drops edits.
    DialogScript second;
    runPage(
        second,
        [](MMViewSettingsDialog *page) {
            page->showSequenceCB->click();
            page->defaultLinkArrowSizeSB->setValue(33);
        },
        QDialogButtonBox::Cancel);
    // The counter has been running since before the first dialog, so zero covers the cancelled run
    // too, in which a check box and the arrow size were changed.
    QCOMPARE(signalCount.count(), 0);
}

void TestMMViewSettingsPage::featureAndKindGates_data()
{
    QTest::addColumn<int>("featureSet");
    QTest::newRow("junior") << int(FeatureManager::VeltoJuniorSet);
    QTest::newRow("tutor") << int(FeatureManager::VeltoTutorSet);
    QTest::newRow("scholar") << int(FeatureManager::VeltoScholarSet);
    QTest::newRow("master") << int(FeatureManager::VeltoMasterSet);
}

void TestMMViewSettingsPage::featureAndKindGates()
{
    QFETCH(int, featureSet);
    // The set is switched before the page is built, because the page decides in its constructor
    // which controls to hide.
    FeatureManager::create(featureSet);
    // Set to true so that a hidden box that wrote back an unchecked state would be noticed after
    // apply().
    style()->setShowWordCount(true);
    style()->setShowLocks(true);
    style()->setShowIdeaTypeLabel(Kinds::Table, true);
    {
        MMViewSettingsDialog page(m_document);
        // The expected side is asked from FeatureManager, so the same checks hold for each feature
        // set in the data rows. isHidden() is used because the page is not shown, which would make
        // isVisible() false throughout.
        QCOMPARE(!page.showWordCountCB->isHidden(), FeatureManager::isFeatureEnabled(94));
        QCOMPARE(!page.showLocksCB->isHidden(), FeatureManager::isFeatureEnabled(87));
        QCOMPARE(!page.showModifiedAgeUnitCB->isHidden(), FeatureManager::isFeatureEnabled(137));
        QCOMPARE(!page.modifiedAgeColorsGB->isHidden(), FeatureManager::isFeatureEnabled(137));
        QCOMPARE(!page.showLOTIdeasLabelCB->isHidden(), FeatureManager::isVariantFeature(32));
        QCOMPARE(!page.showBibIdeasLabelCB->isHidden(), FeatureManager::isVariantFeature(8));
        QCOMPARE(!page.showLOIIdeasLabelCB->isHidden(), FeatureManager::isVariantFeature(128));
        // One row per offered kind, in the variant's order.
        QList<int> rows;
        for (int row = 0; row < page.ideaStyleTW->topLevelItemCount(); ++row)
            rows << page.ideaStyleTW->topLevelItem(row)->data(0, Qt::UserRole).toInt();
        // Compares the order as well as the content, so both a missing kind and a swapped pair
        // fail.
        QCOMPARE(rows, FeatureManager::variantIdeaTypes());
        page.apply();
    }
    // Hidden boxes wrote back what they were read with.
    QVERIFY(style()->showWordCount());
    QVERIFY(style()->showLocks());
    QVERIFY(style()->showIdeaTypeLabel(Kinds::Table));
    // The feature set is global, and the tests after this one expect the full set from
    // initTestCase().
    FeatureManager::create(FeatureManager::VeltoMasterSet);
}

void TestMMViewSettingsPage::ideaStyleTableAndEdit()
{
    style()->setDefaultIdeaTitleAlignment(Kinds::Text, Velto::Global::Enums::TitleRight);
    style()->setDefaultIdeaShapeName(Kinds::Text, "ellipse");
    const QColor oldFill = style()->defaultIdeaFillColor(Kinds::Text);
    // Defined first but queued after the settings handler, because the edit dialog opens from
    // within the settings dialog.
    const DialogScript::DialogHandler editHandler = [&](QDialog *shown) {
        auto *dialog = qobject_cast<MMViewIdeaStyleEditDialog *>(shown);
        QVERIFY(dialog);
        QCOMPARE(
            dialog->windowTitle(), QString("Edit Style for %1").arg(Velto::Document::NodeTypes::typeName(1)));
        QCOMPARE(dialog->ideaTypeTL->text(),
            QString("Idea Type '%1'").arg(Velto::Document::NodeTypes::typeName(1)));
        QCOMPARE(dialog->titleAlignmentCB->currentText(), QString("right"));
        QCOMPARE(dialog->shapeName(), QString("ellipse"));
        QCOMPARE(dialog->fillColor(), oldFill);
        // Opens the colour chooser, which the script answers with the #123456 queued below.
        QTest::mouseClick(dialog->chooseFillColorPB, Qt::LeftButton);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user. The signal is emitted by hand so that the dialog takes over the new shape.
        dialog->ideaShapeCB->setCurrentIndex(dialog->ideaShapeCB->findData("rectangle"));
        emit dialog->ideaShapeCB->activated(dialog->ideaShapeCB->currentIndex());
        QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    DialogScript script;
    script.pickColor(QColor("#123456"));
    bool ran = false;
    script.handleDialog([&](QDialog *shown) {
        auto *settings = qobject_cast<SettingsDialog *>(shown);
        auto *page = dynamic_cast<MMViewSettingsDialog *>(settings->currentPage());
        QTreeWidget *tree = page->ideaStyleTW;
        QCOMPARE(headerTexts(tree),
            QStringList({ "Idea Type", "Shape", "Fill Color", "Fill Style", "Text Color", "Title Font",
                "Title Alignment" }));
        QVERIFY(!tree->rootIsDecorated());
        const int row = rowOfKind(tree, Kinds::Text);
        QCOMPARE(row, 0);
        QTreeWidgetItem *item = tree->topLevelItem(row);
        QCOMPARE(item->text(1), QString("ellipse"));
        QCOMPARE(item->icon(1).availableSizes().value(0), QSize(64, 64));
        QCOMPARE(item->text(6), QString("right"));
        // The sample stays empty until a row becomes current; the selection below has to fill it.
        QVERIFY(page->ideaStyleSampleL->pixmap(Qt::ReturnByValue).isNull());
        tree->setCurrentItem(item);
        QVERIFY(page->editIdeaStylePB->isEnabled());
        QVERIFY(!page->ideaStyleSampleL->pixmap(Qt::ReturnByValue).isNull());
        // A double-click edits like the button.
        const QPoint at = tree->visualItemRect(item).center();
        // Item views receive mouse events in their viewport, so the events go there and not to the
        // tree. The double-click returns after the edit dialog was closed by its handler, so the
        // next lines see the result.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        // The row is read again through currentItem(), so the check does not depend on the item
        // pointer taken before the edit.
        QCOMPARE(tree->currentItem()->text(1), QString("rectangle"));
        QCOMPARE(tree->currentItem()->text(2), QString("#123456"));
        QCOMPARE(page->ideaStyleEntry(Kinds::Text).fillColor, QColor("#123456"));
        // Nothing reaches the document before OK.
        QCOMPARE(style()->defaultIdeaShapeName(Kinds::Text), QString("ellipse"));
        // Set at the end, so a failed check anywhere above in this handler also fails the
        // QVERIFY(ran) outside.
        ran = true;
        press(settings, QDialogButtonBox::Ok);
    });
    script.handleDialog(editHandler);
    m_manager->launchSettings(pageOrder, false, -1);
    QVERIFY(ran);
    // The settings dialog and the edit dialog; the scripted colour choice is recorded separately
    // under colorRequests().
    QCOMPARE(script.dialogs().size(), 2);
    QCOMPARE(style()->defaultIdeaShapeName(Kinds::Text), QString("rectangle"));
    QCOMPARE(style()->defaultIdeaFillColor(Kinds::Text), QColor("#123456"));
    QCOMPARE(script.colorRequests().value(0).title, QString("Fill Color"));
}

void TestMMViewSettingsPage::cancelledStyleEditDropsPaletteEdits()
{
    const QVector<QColor> palette = style()->defaultFillColorPalette();
    DialogScript script;
    // Used up by the colour button of the palette editor, the innermost of the three dialogs.
    script.pickColor(Qt::magenta);
    runPage(script, [&](MMViewSettingsDialog *page) {
        page->ideaStyleTW->setCurrentItem(page->ideaStyleTW->topLevelItem(0));
        // Edit with the palette changed inside, then Cancel.
        script.handleDialog([](QDialog *shown) {
            auto *dialog = qobject_cast<MMViewIdeaStyleEditDialog *>(shown);
            QVERIFY(dialog);
            // The palette editor opens and closes within this click, so the edit dialog's own
            // palette already holds magenta in the next line.
            QTest::mouseClick(dialog->fillColorPalettePB, Qt::LeftButton);
            QVERIFY(dialog->fillColorPalette().contains(Qt::magenta));
            QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        script.handleDialog([](QDialog *shown) {
            auto *editor = qobject_cast<Velto::UIUtil::ColorPaletteDialogImpl *>(shown);
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), QString("Fill color palette"));
            editor->chooseColorPushButton->click();
            editor->buttonOk->click();
        });
        // The edit dialog opens the palette editor nested, so the handlers are queued in opening order.
        QTest::mouseClick(page->editIdeaStylePB, Qt::LeftButton);
        // Magenta was in the edit dialog's palette when it was cancelled, so an unchanged palette
        // here shows that the dialog worked on its own copy.
        QCOMPARE(page->fillColorPalette(), palette);
        // Edit with no current row does nothing.
        page->ideaStyleTW->setCurrentItem(nullptr);
        QTest::mouseClick(page->editIdeaStylePB, Qt::LeftButton);
    });
    QCOMPARE(style()->defaultFillColorPalette(), palette);
    // Settings, edit dialog and palette editor. The last click on Edit, made with no current row,
    // would have added a fourth.
    QCOMPARE(script.dialogs().size(), 3);
}

void TestMMViewSettingsPage::styleDialogOnItsOwn()
{
    // Without any values passed in, the dialog has to come up with usable defaults of its own,
    // including a drawn sample.
    MMViewIdeaStyleEditDialog dialog(nullptr, "Edit");
    QCOMPARE(dialog.fillColor(), QColor(Qt::white));
    QCOMPARE(dialog.textColor(), QColor(Qt::black));
    QCOMPARE(dialog.font().family(), QString("Arial"));
    QCOMPARE(dialog.shapeName(), QString("circle"));
    QCOMPARE(dialog.fillStyle(), 0);
    QCOMPARE(dialog.titleAlignment(), 0);
    QVERIFY(dialog.fillColorPalette().isEmpty());
    QVERIFY(dialog.sampleTitleLE->isHidden());
    QCOMPARE(dialog.sampleTitleLE->text(), QString("Sample Idea"));
    QCOMPARE(comboTexts(dialog.titleAlignmentCB),
        QStringList({ "on top (centered)", "underneath", "above", "left", "right", "invisible" }));
    QVERIFY(dialog.ideaShapeCB->findData("circle") >= 0);
    // The picture shape is left out of the list, so findData() gives -1.
    QCOMPARE(dialog.ideaShapeCB->findData("image"), -1);
    QCOMPARE(dialog.ideaFillStyleCB->count(), 17);
    // As with the colour algorithm, the position in the list is not the value: the first fill
    // style carries 14.
    QCOMPARE(dialog.ideaFillStyleCB->itemData(0).toInt(), 14);
    QVERIFY(!dialog.sampleIdeaTL->pixmap(Qt::ReturnByValue).isNull());

    // The picture shape is never offered, even when held; an unregistered name lists no fill styles.
    dialog.setShapeName("image");
    QCOMPARE(dialog.ideaShapeCB->currentIndex(), -1);
    dialog.setShapeName("nosuchshape");
    QCOMPARE(dialog.ideaShapeCB->currentIndex(), -1);
    QCOMPARE(dialog.ideaFillStyleCB->count(), 0);
    // The name is kept although the list has no entry for it, so a shape the program does not know
    // survives the dialog.
    QCOMPARE(dialog.shapeName(), QString("nosuchshape"));
    // Activating an index outside the list is ignored.
    emit dialog.ideaFillStyleCB->activated(3);
    QCOMPARE(dialog.fillStyle(), 0);

    DialogScript script;
    // Answers are used in the order queued for their kind: the first font request is answered with
    // a font, the second is cancelled, and the colour request is cancelled.
    script.pickFont(QFont("Liberation Serif", 15)).cancelFont().cancelColor();
    QTest::mouseClick(dialog.chooseFontPB, Qt::LeftButton);
    QCOMPARE(dialog.font(), QFont("Liberation Serif", 15));
    QCOMPARE(dialog.defaultFontLE->text(), QString("Liberation Serif,15pt"));
    QTest::mouseClick(dialog.chooseFontPB, Qt::LeftButton);
    // A cancelled chooser keeps the font picked before it and does not return to the default
    // Arial.
    QCOMPARE(dialog.font(), QFont("Liberation Serif", 15));
    QTest::mouseClick(dialog.chooseTextColorPB, Qt::LeftButton);
    QCOMPARE(dialog.textColor(), QColor(Qt::black));
    QCOMPARE(script.colorRequests().value(0).title, QString("Text Color"));
}

void TestMMViewSettingsPage::unknownShapeName()
{
    style()->setDefaultIdeaShapeName(Kinds::Text, "nosuchshape");
    MMViewSettingsDialog page(m_document);
    QTreeWidget *tree = page.ideaStyleTW;
    // A known shape first, so there is a picture to keep.
    tree->setCurrentItem(tree->topLevelItem(1));
    // The cache key identifies the content of a pixmap, so an equal key later means that the label
    // still holds the same picture.
    const qint64 before = page.ideaStyleSampleL->pixmap(Qt::ReturnByValue).cacheKey();
    QVERIFY(!page.ideaStyleSampleL->pixmap(Qt::ReturnByValue).isNull());
    QTreeWidgetItem *text = tree->topLevelItem(rowOfKind(tree, Kinds::Text));
    // The row itself stays in the table, with neither a name nor an icon for the shape.
    QVERIFY(text->text(1).isEmpty());
    QVERIFY(text->icon(1).isNull());
    tree->setCurrentItem(text);
    // Selecting a row whose shape cannot be drawn leaves the previous sample in place.
    QCOMPARE(page.ideaStyleSampleL->pixmap(Qt::ReturnByValue).cacheKey(), before);
}

void TestMMViewSettingsPage::colourChoosers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    // Selects the branch of the switch in colourChoosers() that reads the colour set by this
    // button, so the numbers have to match there.
    QTest::addColumn<int>("which");
    QTest::newRow("link text") << "chooseLinkTextColorPB"
                               << "Idea Text Color" << 0;
    QTest::newRow("link fill") << "chooseLinkFillColorPB"
                               << "Idea Fill Color" << 1;
    QTest::newRow("link line") << "chooseLinkLineColorPB"
                               << "Link Color" << 2;
    QTest::newRow("selection") << "chooseActiveItemColorPB"
                               << "Color of Selection Box" << 3;
    QTest::newRow("oldest") << "chooseModifiedAgeFromPB"
                            << "Idea Age Color for Oldest Idea" << 4;
    QTest::newRow("youngest") << "chooseModifiedAgeToPB"
                              << "Idea Age Color for Youngest Idea" << 5;
}

void TestMMViewSettingsPage::colourChoosers()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(int, which);
    // Reads the document on each call, so the same function gives the colour before, during and
    // after the dialog. The first age colour belongs to the oldest idea, the second to the
    // youngest.
    const auto colour = [this, which] {
        switch (which) {
        case 0:
            return style()->defaultLinkTextColor();
        case 1:
            return style()->defaultLinkFillColor();
        case 2:
            return style()->defaultLinkLineColor();
        case 3:
            return style()->selectedItemColor();
        case 4:
            return style()->ageColors().first;
        default:
            return style()->ageColors().second;
        }
    };
    const QColor before = colour();
    DialogScript script;
    // The first request is cancelled and the second answered, which tests both outcomes with one
    // button.
    script.cancelColor().pickColor(QColor("#abcdef"));
    runPage(script, [&](MMViewSettingsDialog *page) {
        // The two age colour buttons sit in a group that is enabled only while this box is
        // checked, and click() does nothing on a disabled button.
        if (!page->showModifiedAgeCB->isChecked())
            page->showModifiedAgeCB->click();
        QVERIFY(page->modifiedAgeColorsGB->isEnabled());
        page->findChild<QPushButton *>(button)->click();
        QCOMPARE(script.colorRequests().value(0).initialColor, before);
        // Applying after a cancelled chooser must not alter the colour.
        page->apply();
        QCOMPARE(colour(), before);
        page->findChild<QPushButton *>(button)->click();
        // The new colour is held by the page only; the document gets it from the OK that runPage()
        // presses.
        QCOMPARE(colour(), before);
    });
    QCOMPARE(script.colorRequests().size(), 2);
    QCOMPARE(script.colorRequests().value(1).title, title);
    QCOMPARE(colour(), QColor("#abcdef"));
}

void TestMMViewSettingsPage::linkFontAndPalettes()
{
    const QFont picked("Liberation Mono", 13);
    DialogScript script;
    // The first font request is cancelled and the second gives the new font, matching the two
    // clicks on the font button below.
    script.cancelFont().pickFont(picked);
    const QVector<QColor> fillPalette = style()->defaultFillColorPalette();
    runPage(script, [&](MMViewSettingsDialog *page) {
        // Queued inside `work`, because runPage() queues its own handler first; anything queued
        // earlier would be offered the settings dialog. The order here has to follow the palette
        // clicks further down: line, fill/text, fill.
        script.handleDialog([](QDialog *shown) {
            QCOMPARE(shown->windowTitle(), QString("Line color palette"));
            auto *editor = qobject_cast<Velto::UIUtil::ColorPaletteDialogImpl *>(shown);
            editor->chooseColorPushButton->click();
            editor->buttonOk->click();
        });
        // Scripted colours are used in order as well: dark green goes to the line palette and dark
        // red, queued below, to the fill/text palette.
        script.pickColor(Qt::darkGreen);
        script.handleDialog([](QDialog *shown) {
            QCOMPARE(shown->windowTitle(), QString("Fill/text color palette"));
            auto *editor = qobject_cast<Velto::UIUtil::FillTextColorPaletteDialogImpl *>(shown);
            QVERIFY(editor);
            editor->chooseFillColorPB->click();
            editor->buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        script.pickColor(Qt::darkRed);
        // Answers the third palette editor, the one for the link fill colours, with a cancel.
        script.rejectDialog();
        const QString before = page->linkFontLE->text();
        QTest::mouseClick(page->chooseLinkFontPB, Qt::LeftButton);
        QCOMPARE(page->linkFontLE->text(), before);
        QTest::mouseClick(page->chooseLinkFontPB, Qt::LeftButton);
        QCOMPARE(page->linkFontLE->text(), QString("Liberation Mono 13"));
        QTest::mouseClick(page->linkLineColorPalettePB, Qt::LeftButton);
        QTest::mouseClick(page->editAutoIdeaFillTextColorPalettePB, Qt::LeftButton);
        // A cancelled palette editor keeps the palette.
        QTest::mouseClick(page->linkFillColorPalettePB, Qt::LeftButton);
    });
    QCOMPARE(style()->defaultLinkFont(), picked);
    QCOMPARE(style()->defaultLineColorPalette().value(0), QColor(Qt::darkGreen));
    // An entry of this palette is a pair with the fill colour first, and the handler changed the
    // fill colour of the first entry.
    QCOMPARE(style()->autoIdeaFillTextColorPalette().value(0).first, QColor(Qt::darkRed));
    QCOMPARE(style()->defaultFillColorPalette(), fillPalette);
    // Index 0 is the settings dialog, 1 and 2 are the accepted palette editors, and 3 is the
    // rejected one.
    QCOMPARE(script.dialogs().value(3).title, QString("Fill color palette"));
}

void TestMMViewSettingsPage::importAndExportUseTheCopy()
{
    // Settings that belong to no document, used as the source of an import.
    Velto::Document::DocumentSettings imported(nullptr, nullptr, nullptr);
    imported.ideaMapStyle()->setLabelsSize(17);
    imported.ideaMapStyle()->setDefaultIdeaShapeName(Kinds::Text, "square");
    MMViewSettingsDialog page(m_document);
    // Loads the values into the page only. The check on style() below confirms that the document
    // has not changed.
    page.readSettings(&imported);
    QCOMPARE(page.labelNumberSizeSB->value(), 17);
    QCOMPARE(page.ideaStyleTW->topLevelItem(0)->text(1), QString("square"));
    QVERIFY(style()->labelsSize() != 17);

    // The opposite of the document's value, so the export below can be told apart from a copy of
    // the document.
    page.showSequenceCB->setChecked(!style()->showNumberLabels());
    Velto::Document::DocumentSettings exported(nullptr, nullptr, nullptr);
    page.writeSettings(&exported);
    // The export combines what was imported, such as the label size of 17, with what was edited in
    // the page since.
    QCOMPARE(exported.ideaMapStyle()->labelsSize(), 17);
    QCOMPARE(exported.ideaMapStyle()->showNumberLabels(), !style()->showNumberLabels());
    QCOMPARE(exported.ideaMapStyle()->defaultIdeaShapeName(Kinds::Text), QString("square"));

    // Reset drops everything unapplied.
    page.loadValues();
    // loadValues() reads the document again, so the import and the unapplied edit are both gone.
    QCOMPARE(page.labelNumberSizeSB->value(), style()->labelsSize());
    QCOMPARE(page.showSequenceCB->isChecked(), style()->showNumberLabels());
    // Null settings have to be ignored by both calls; reaching the end without a crash is the
    // check.
    page.readSettings(nullptr);
    page.writeSettings(nullptr);
}

// QApplication is needed because the tests create windows and dialogs.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestMMViewSettingsPage>(argc, argv, &sandboxTmp);
}

#include "tst_mmviewsettingspage.moc"
