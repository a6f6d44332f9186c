/*
 * Exercises the image reference page of the document settings dialog and checks when its edits
 * reach the document. A test prepares the document's style through style(), then runPage() hands
 * the dialog and the page to a function that clicks, types and closes the dialog with OK or
 * Cancel. Checks inside that function see the page's working copy, and checks after it see what
 * the document received. Counters on the style's signals show whether anything was written at all.
 * The last test does without the dialog and calls the page's read, write and apply steps directly.
 */
#include "document/styles/imagestyle.h"
#include "foundation/kernel/headingid.h"
#include "options/imagestylesettingsdialog.h"

#include "document/stylesignalcounter.h"
#include "foundation/settingssandbox.h"
#include "options/documentpagefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using Velto::Document::ImageSet;
using Velto::Document::ImageStyle;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using ImagePage = Velto::ImageStyleSettingsUI::ImageStyleSettingsDialog;
using SettingsDialog = Velto::SettingsUI::SettingsDialog;

namespace {

QByteArray sandboxTmp;
// Serves two purposes: runPage() selects the page by this number, and the first test compares it
// with the order the page's factory reports.
constexpr int imageOrder = 21;
// The image sets of a freshly opened document in list order. Tests address them by index: 1 is
// "diagram", 3 is "photo" and 5 is "map".
const QStringList defaultSetNames = { "figure", "diagram", "image", "photo", "plate", "map", "chart" };

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// A click goes to the middle of a widget by default, which in a wide check box can lie beyond its
// label and miss. A point 4 pixels from the left edge at half height hits the indicator.
void clickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

// Moves a combo with the arrow keys, as a person does, to the entry at `target`.
void chooseRow(QComboBox *combo, int target)
{
    // A failed check here returns from this helper alone. The failure is recorded, but the calling
    // test goes on.
    QVERIFY(combo->isEnabled());
    // The step limit ends the loop if a key press does not move the selection. Starting from index
    // 0 with target 2, two presses are sent and the second loop does nothing.
    for (int step = 0; step <= combo->count() && combo->currentIndex() < target; ++step)
        QTest::keyClick(combo, Qt::Key_Down);
    for (int step = 0; step <= combo->count() && combo->currentIndex() > target; ++step)
        QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), target);
}

} // namespace

class TestImageRefsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { DocumentPageFixture::setUpProgram(); }
    // Runs before each test function and each data row, paired with cleanup(), so that a style
    // changed by one test does not carry over to the next.
    void init() { m_fixture.open(); }
    void cleanup() { m_fixture.close(); }

    void pageInTheDocumentDialog();
    void showsTheDocumentStyle();
    void helpButtons_data();
    void helpButtons();
    void newSetsGetFreeNames();
    void editingASetWritesItAtOnce();
    void renamingTheDefaultSetRenamesTheDefault();
    void deletingSets();
    void untouchedOkChangesNothing_data();
    void untouchedOkChangesNothing();
    void cancelKeepsTheDocumentStyle();
    void outsideValuesAreKept();
    void importAndExportUseTheWorkingStyle();

private:
    // The document's own style, not the page's working copy. Before OK or Apply the two may
    // differ, and several tests compare them at that moment.
    ImageStyle *style() const { return m_fixture.settings()->imageStyle(); }
    // A failed check inside work returns from that function only, so the checks after runPage()
    // are still reached.
    void runPage(DialogScript &script, const std::function<void(SettingsDialog *, ImagePage *)> &work)
    {
        m_fixture.runPage<ImagePage>(script, imageOrder, work);
    }

    DocumentPageFixture m_fixture;
};

void TestImageRefsPage::pageInTheDocumentDialog()
{
    DialogScript script;
    runPage(script, [](SettingsDialog *dialog, ImagePage *page) {
        QVERIFY(dialog->titles().contains("Image Refs"));
        QVERIFY(dialog->titles().indexOf("Website Export") < dialog->titles().indexOf("Image Refs"));
        QVERIFY(!dialog->buttons().at(dialog->titles().indexOf("Image Refs"))->icon().isNull());
        QCOMPARE(page->helpPage(), QString("imagestyle_settings.html"));
        QCOMPARE(page->styleMask(), 32);
        // The page accepts no jump to sub-page 1, although it has a second tab.
        QVERIFY(!page->setCurrentSubPage(1));
        QVERIFY(page->mayShow());
        QCOMPARE(page->windowTitle(), QString("Image Reference Style"));
        QCOMPARE(page->tabWidget->tabText(0), QString("&In-Text Style"));
        QCOMPARE(page->tabWidget->tabText(1), QString("I&mage Sets"));
        QCOMPARE(page->inTextDirectLabel->text(), QString("In-Text &Direct Image Reference (Macro):"));
        // The buddy is what makes the label's shortcut letter move the focus to the field.
        QCOMPARE(page->inTextDirectLabel->buddy(), page->inTextDirectImageReferenceMacroLE);
        QCOMPARE(page->inCaptionEmptyMacroHelpPB->text(), QString("&Help..."));
        QCOMPARE(page->newImageSetTB->toolTip(), QString("Add image set"));
        QCOMPARE(page->deleteImageSetTB->toolTip(), QString("remove selected image set"));
        QVERIFY(!page->newImageSetTB->icon().isNull());
        DocumentPageFixture::press(dialog, QDialogButtonBox::Cancel);
    });

    // Without feature 115 (images) the page is not offered.
    DocumentPageFixture::setFeatures({ { 115, false } });
    // Counts the matches, because a loop that found no such factory would otherwise pass without
    // checking anything.
    int found = 0;
    for (auto *factory : Velto::VeltoUtil::SettingsSubDialogFactory::factories(false)) {
        if (factory->title() != "Image Refs")
            continue;
        ++found;
        QCOMPARE(factory->order(), imageOrder);
        QVERIFY(!factory->isEnabled());
        // A disabled factory must return null instead of a page, so a caller that skips
        // isEnabled() has to expect null.
        QVERIFY(!factory->createSettingsContainer(nullptr, nullptr));
    }
    QCOMPARE(found, 1);
    // The other tests need this page, so feature 115 has to be back before they open it.
    DocumentPageFixture::restoreFeatures();
}

void TestImageRefsPage::showsTheDocumentStyle()
{
    // The pointer is used before, during and after the dialog, so the test relies on OK filling
    // the existing style object instead of replacing it.
    ImageStyle *own = style();
    // A different text for each id reveals a field that is tied to the wrong string.
    for (int id = 0; id < ImageStyle::StringCount; ++id)
        own->setString(id, QString("text %1").arg(id));
    own->setNumberStyle(Velto::Util::NumberStyleRomanUpper);
    own->setDefaultImageSetName("plate");
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        const QLineEdit *fields[]
            = { page->inTextDirectImageReferenceMacroLE, page->inTextIndirectImageReferenceMacroLE,
                  page->inListImageReferenceMacroLE, page->inTextConcatLE, page->inTextLastConcatLE,
                  page->inCaptionMacroLE, page->inCaptionEmptyMacroLE };
        // Lists the ids in the order of the fields above, which is not the order of the ids: the
        // third field is the list macro with id 4, so it must show "text 4", and the caption
        // macros with ids 2 and 3 come last.
        const int shownIds[] = { 0, 1, 4, 5, 6, 2, 3 };
        for (int row = 0; row < 7; ++row)
            QCOMPARE(fields[row]->text(), QString("text %1").arg(shownIds[row]));

        for (QComboBox *combo : { page->imageReferencesNumberingSchemeCB, page->imageSetNumberingSchemeCB }) {
            QCOMPARE(combo->count(), 5);
            QCOMPARE(combo->itemText(0), QString("Arabic (1,2,...)"));
            QCOMPARE(combo->itemText(4), QString("Roman Upper Case (I,II,...)"));
            // The scheme number travels as item data and equals the row. Other tests rely on this
            // when they choose a scheme by its index.
            for (int i = 0; i < 5; ++i)
                QCOMPARE(combo->itemData(i).toInt(), i);
        }
        // The common scheme as the document has it, not the first entry.
        QCOMPARE(page->imageReferencesNumberingSchemeCB->currentData().toInt(), 4);
        QCOMPARE(comboTexts(page->defaultImageSetNameCB), defaultSetNames);
        QCOMPARE(page->defaultImageSetNameCB->currentText(), QString("plate"));
        QCOMPARE(page->imageSetsLW->count(), 7);
        QCOMPARE(page->imageSetsLW->item(0)->text(), QString("figure (general purpose figure)"));
        // Each row carries the index of its set, so the link does not depend on the text, which
        // changes while the user types.
        QCOMPARE(page->imageSetsLW->item(6)->data(Qt::UserRole).toInt(), 6);
        QVERIFY(!page->deleteImageSetTB->isEnabled());
        QVERIFY(page->imageSetNameLE->text().isEmpty());
        // No set is selected at first: the index is -1, the name field is empty and deleting is
        // disabled.
        QCOMPARE(page->currentImageSet(), -1);

        // The check box moves the choice between the common box and the set's own box.
        page->tabWidget->setCurrentIndex(1);
        QCheckBox *same = page->imageSetsHaveTheSameNumberingSchemeCB;
        QVERIFY(same->isChecked());
        QVERIFY(page->imageReferencesNumberingSchemeCB->isEnabled());
        QVERIFY(!page->imageSetNumberingSchemeCB->isEnabled());
        clickCheckBox(same);
        QVERIFY(!page->imageReferencesNumberingSchemeCB->isEnabled());
        QVERIFY(page->imageSetNumberingSchemeCB->isEnabled());
        clickCheckBox(same);
        QVERIFY(page->imageReferencesNumberingSchemeCB->isEnabled());

        // Typing into a set field while no set is shown changes nothing.
        DocumentPageFixture::typeInto(page->imageSetInTitleLE, "Stray");
        DocumentPageFixture::typeInto(page->inCaptionMacroLE, "Fig. %imageno%");
        // The document brought scheme 4, so this takes three steps up to reach 1.
        chooseRow(page->imageReferencesNumberingSchemeCB, 1);
        // The typed caption is in the working copy only; the document keeps "text 2" until OK is
        // pressed.
        QCOMPARE(own->string(ImageStyle::InCaptionMacro), QString("text 2"));
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(own->string(ImageStyle::InCaptionMacro), QString("Fig. %imageno%"));
    // A field left alone must come through OK with its old text.
    QCOMPARE(own->string(ImageStyle::InListMacro), QString("text 4"));
    QCOMPARE(own->numberStyle(), 1);
    QCOMPARE(own->defaultImageSet(), QString("plate"));
    for (const ImageSet &set : own->imageSets()) {
        QVERIFY(set.string(ImageSet::InTitle) != "Stray");
        // A common scheme reaches every set.
        QCOMPARE(set.numberStyle, 1);
    }
}

void TestImageRefsPage::helpButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("fragment");
    const QString macro = "In-Text Image Reference Macro";
    // The macro rows use this text as both window title and heading, while the two rows about
    // connecting text have a longer heading.
    QTest::newRow("direct") << "inTextDirectImageReferenceMacroHelpPB" << macro << macro
                            << "This field is for the the <b>direct</b> references.";
    QTest::newRow("indirect") << "inTextIndirectImageReferenceMacroHelpPB" << macro << macro
                              << "This field is for the the <b>indirect</b> references.";
    QTest::newRow("list") << "inListImageReferenceMacroHelpPB" << macro << macro
                          << "used in when the list of images are created";
    QTest::newRow("caption") << "inCaptionMacroHelpPB" << macro << macro << "when a caption has been set";
    QTest::newRow("empty caption") << "inCaptionEmptyMacroHelpPB" << macro << macro
                                   << "when no caption has been set";
    QTest::newRow("concat") << "inTextConcatHelpPB"
                            << "Text to connect two references"
                            << "Text to connect two references Description"
                            << "usually just a simple comma followed by space (\", \")";
    QTest::newRow("last concat") << "inTextLastConcatHelpPB"
                                 << "Text to connect last two references"
                                 << "Text to connect last two references Description"
                                 << "usually just the word \"and\" followed by space";
}

void TestImageRefsPage::helpButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QString, fragment);
    DialogScript script;
    // The answer must be queued before the page runs, since the help click opens a message box
    // that waits for it.
    script.answer(QMessageBox::Ok);
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        auto *help = page->findChild<QPushButton *>(button);
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Cancel);
    });
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord box = script.messageBoxes().first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, heading);
    QVERIFY2(box.longText.contains(fragment), qPrintable(box.longText));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The button's name decides what the help must contain. It is true for the five macro rows and
    // false for the two concat rows, so a new help button has to follow the same naming.
    const bool macro = button.contains("Macro");
    // Comparing with macro checks both directions: macro help must list each variable in a table
    // row, and the help for connecting text must list none of them.
    for (const char *variable : { "%imageset%", "%imageno%", "%title%", "%ref%" })
        QCOMPARE(box.longText.contains(QString("<tr><td>%1</td>").arg(variable)), macro);
    QCOMPARE(box.longText.contains(Velto::Document::DocumentSettings::fontTagsHelpText()), macro);
}

void TestImageRefsPage::newSetsGetFreeNames()
{
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        page->tabWidget->setCurrentIndex(1);
        // The first new set gets the plain name and the next ones a number. The list adds the
        // description in brackets, so an empty one shows as "new image set (1) ()".
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(page->newImageSetTB, Qt::LeftButton);
        const QStringList texts = listTexts(page->imageSetsLW);
        QCOMPARE(texts.mid(7),
            QStringList({ "new image set ()", "new image set (1) ()", "new image set (2) ()" }));
        // The newest set is shown, ready to be named.
        QCOMPARE(page->currentImageSet(), 9);
        QCOMPARE(page->imageSetsLW->currentRow(), 9);
        QCOMPARE(page->imageSetNameLE->text(), QString("new image set (2)"));
        // Asks the window for its focus widget, which gives an answer even if the window is not
        // the active one.
        QCOMPARE(page->window()->focusWidget(), page->imageSetNameLE);
        QVERIFY(page->deleteImageSetTB->isEnabled());
        // The default box offers the new sets at once.
        QCOMPARE(page->defaultImageSetNameCB->count(), 10);
        QCOMPARE(page->defaultImageSetNameCB->currentText(), QString("figure"));
        // The key is added at the end of the proposed name instead of replacing it, and the list
        // row must follow at once.
        QTest::keyClicks(page->imageSetNameLE, "!");
        QCOMPARE(page->imageSetsLW->item(9)->text(), QString("new image set (2)! ()"));
        // The document still has its seven sets, since the new ones exist only in the working
        // copy.
        QCOMPARE(style()->imageSetCount(), 7);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style()->imageSetNames().mid(7),
        QStringList({ "new image set", "new image set (1)", "new image set (2)!" }));
    const ImageSet added = style()->imageSet(7);
    QVERIFY(added.description().isEmpty());
    // A new set starts with empty texts, not with those of the set that was shown before.
    for (int id = 0; id < ImageSet::TextCount; ++id)
        QVERIFY(added.string(id).isEmpty());
    QCOMPARE(added.numberStyle, 0);
}

void TestImageRefsPage::editingASetWritesItAtOnce()
{
    // Without this the set's own scheme box would be disabled, and chooseRow() would fail its
    // first check.
    style()->setSameNumberStyles(false);
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        page->tabWidget->setCurrentIndex(1);
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 3);
        QCOMPARE(page->currentImageSet(), 3);
        QCOMPARE(page->imageSetNameLE->text(), QString("photo"));
        QCOMPARE(page->imageSetInTextInSentencePluralLE->text(), QString("photos"));
        QVERIFY(page->deleteImageSetTB->isEnabled());
        const QList<std::pair<QLineEdit *, QString>> edits = {
            { page->imageSetDescriptionLE, "snapshots" },
            { page->imageSetInTitleLE, "Snap" },
            { page->imageSetInTextBeginningOfSentenceSingularLE, "Snap" },
            { page->imageSetInTextBeginningOfSentencePluralLE, "Snaps" },
            { page->imageSetInTextInSentenceSingularLE, "snap" },
            { page->imageSetInTextInSentencePluralLE, "snaps" },
            { page->imageSetInListLE, "Snapshot" },
        };
        // Each text has to reach the working copy while typing. There is no separate step that
        // confirms a set before another one is selected.
        for (const auto &[field, text] : edits)
            DocumentPageFixture::typeInto(field, text);
        chooseRow(page->imageSetNumberingSchemeCB, 2);
        // This is a copy taken after the edits, so later changes on the page do not show in it.
        const ImageSet edited = page->workingStyle()->imageSet(3);
        QCOMPARE(edited.description(), QString("snapshots"));
        QCOMPARE(edited.string(ImageSet::InTitle), QString("Snap"));
        QCOMPARE(edited.string(ImageSet::InTextBeginPlural), QString("Snaps"));
        QCOMPARE(edited.string(ImageSet::InTextSingular), QString("snap"));
        QCOMPARE(edited.string(ImageSet::InList), QString("Snapshot"));
        QCOMPARE(edited.numberStyle, 2);
        QCOMPARE(page->imageSetsLW->item(3)->text(), QString("photo (snapshots)"));

        // Another set shows its own values; the edited one keeps its scheme.
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 0);
        QCOMPARE(page->imageSetInTitleLE->text(), QString("Figure"));
        QCOMPARE(page->imageSetNumberingSchemeCB->currentIndex(), 0);
        QCOMPARE(page->workingStyle()->imageSet(3).numberStyle, 2);
        // The document's set 3 still has its old description, although the working copy already
        // holds "snapshots".
        QCOMPARE(style()->imageSet(3).description(), QString("general purpose photo"));
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style()->imageSet(3).string(ImageSet::InTextPlural), QString("snaps"));
    QCOMPARE(style()->imageSet(3).numberStyle, 2);
    // Set 0 keeps scheme 0, so with separate schemes the choice made for set 3 must not spread.
    QCOMPARE(style()->imageSet(0).numberStyle, 0);
    QVERIFY(!style()->sameNumberStyles());
}

void TestImageRefsPage::renamingTheDefaultSetRenamesTheDefault()
{
    // The default is held as a name, not as an index, so renaming the set has to carry the default
    // along or it would name a set that no longer exists.
    style()->setDefaultImageSetName("map");
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        page->tabWidget->setCurrentIndex(1);
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 5);
        DocumentPageFixture::typeInto(page->imageSetNameLE, "atlas");
        QCOMPARE(page->defaultImageSetNameCB->currentText(), QString("atlas"));
        // The renamed entry keeps its place in the box, so index 5 still belongs to the same set.
        QCOMPARE(page->defaultImageSetNameCB->itemText(5), QString("atlas"));
        // Renaming another set leaves the default alone.
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 0);
        DocumentPageFixture::typeInto(page->imageSetNameLE, "fig");
        QCOMPARE(page->defaultImageSetNameCB->currentText(), QString("atlas"));
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style()->defaultImageSet(), QString("atlas"));
    QCOMPARE(style()->imageSetNames().at(0), QString("fig"));
    QCOMPARE(style()->imageSetNames().at(5), QString("atlas"));
}

void TestImageRefsPage::deletingSets()
{
    style()->setDefaultImageSetName("diagram");
    DialogScript script;
    // The answers are used in order: the first click on delete is refused, the second confirmed.
    script.answer(QMessageBox::No).answer(QMessageBox::Yes);
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        page->tabWidget->setCurrentIndex(1);
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 1);
        QTest::mouseClick(page->deleteImageSetTB, Qt::LeftButton);
        QCOMPARE(page->imageSetsLW->count(), 7);
        // A refused deletion leaves the set selected, which the second click depends on.
        QCOMPARE(page->currentImageSet(), 1);
        QTest::mouseClick(page->deleteImageSetTB, Qt::LeftButton);
        QCOMPARE(page->imageSetsLW->count(), 6);
        // After a deletion no neighbour is selected. The page returns to its state without a set,
        // so that a further click cannot delete another one.
        QCOMPARE(page->currentImageSet(), -1);
        QVERIFY(!page->deleteImageSetTB->isEnabled());
        QVERIFY(page->imageSetNameLE->text().isEmpty());
        // The indexes held by the rows close up after a deletion: "image" moves from 2 to 1. Stale
        // numbers would make the page edit the wrong set.
        QCOMPARE(page->imageSetsLW->item(1)->data(Qt::UserRole).toInt(), 1);
        // The deleted default gives way to the first set left.
        QVERIFY(!comboTexts(page->defaultImageSetNameCB).contains("diagram"));
        QCOMPARE(page->defaultImageSetNameCB->currentText(), QString("figure"));
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(script.messageBoxes().size(), 2);
    const DialogScript::MessageBoxRecord question = script.messageBoxes().first();
    QCOMPARE(question.title, QString("Delete Image Set?"));
    QCOMPARE(question.text, QString("Do you want to delete image set 'diagram'?"));
    QCOMPARE(question.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    // No is the default button, so pressing Enter by habit keeps the set.
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QVERIFY(!style()->hasImageSet("diagram"));
    QCOMPARE(style()->defaultImageSet(), QString("figure"));
}

// Both modes are covered because the common scheme is written to the sets in one of them, which
// could touch values nobody edited.
void TestImageRefsPage::untouchedOkChangesNothing_data()
{
    QTest::addColumn<bool>("sameScheme");
    QTest::newRow("one scheme for all sets") << true;
    QTest::newRow("a scheme per set") << false;
}

void TestImageRefsPage::untouchedOkChangesNothing()
{
    QFETCH(bool, sameScheme);
    style()->setSameNumberStyles(sameScheme);
    // Attached after the setup line above, so that the signal from preparing the style is not
    // counted.
    const StyleSignalCounter announced(style());
    DialogScript script;
    runPage(script, [](SettingsDialog *dialog, ImagePage *page) {
        page->tabWidget->setCurrentIndex(1);
        // Selecting a set fills its fields by program, and this must not be taken for an edit by
        // the user.
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 2);
        // Apply and OK each write the page back, so two writes have to pass without a signal.
        DocumentPageFixture::press(dialog, QDialogButtonBox::Apply);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(announced.count(), 0);

    // Only the changed value announces itself.
    const StyleSignalCounter later(style());
    QSignalSpy strings(style(), &ImageStyle::stringChanged);
    DialogScript edit;
    runPage(edit, [](SettingsDialog *dialog, ImagePage *page) {
        DocumentPageFixture::typeInto(page->inTextConcatLE, " + ");
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    // Three characters are typed, but the document is written once at OK, so there is one signal
    // for the string.
    QCOMPARE(strings.count(), 1);
    QCOMPARE(strings.first().at(0).toInt(), int(ImageStyle::InTextConcat));
    // The total over the watched signals is also 1, so no untouched value was announced along with
    // the changed one.
    QCOMPARE(later.count(), 1);
}

void TestImageRefsPage::cancelKeepsTheDocumentStyle()
{
    const StyleSignalCounter announced(style());
    DialogScript script;
    // Confirms the deletion further down, so that Cancel has a removed set to take back as well as
    // an added one.
    script.answer(QMessageBox::Yes);
    runPage(script, [](SettingsDialog *dialog, ImagePage *page) {
        DocumentPageFixture::typeInto(page->inListImageReferenceMacroLE, "%imageno%");
        page->tabWidget->setCurrentIndex(1);
        QTest::mouseClick(page->newImageSetTB, Qt::LeftButton);
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 0);
        QTest::mouseClick(page->deleteImageSetTB, Qt::LeftButton);
        clickCheckBox(page->imageSetsHaveTheSameNumberingSchemeCB);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Cancel);
    });
    // No signal at all means that the document was not touched in between, which is stronger than
    // finding the old values at the end.
    QCOMPARE(announced.count(), 0);
    QCOMPARE(style()->imageSetNames(), defaultSetNames);
}

void TestImageRefsPage::outsideValuesAreKept()
{
    // A default naming no set, and schemes the boxes do not offer, as a damaged file may bring them.
    style()->setDefaultImageSetName("vanished");
    style()->setNumberStyle(Velto::Util::NumberStyle(9));
    // Works on a copy, so the changed set has to be put back with setImageSet().
    ImageSet odd = style()->imageSet(1);
    odd.numberStyle = 7;
    style()->setImageSet(1, odd);
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, ImagePage *page) {
        QCOMPARE(page->defaultImageSetNameCB->currentText(), QString("figure"));
        // The boxes offer the schemes 0 to 4, so 9 has no entry and the box shows no selection.
        QCOMPARE(page->imageReferencesNumberingSchemeCB->currentIndex(), -1);
        page->tabWidget->setCurrentIndex(1);
        DocumentPageFixture::clickListEntry(page->imageSetsLW, 1);
        QCOMPARE(page->imageSetNumberingSchemeCB->currentIndex(), -1);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    // An empty selection must not be written back. The odd common value 9 stays, and it does not
    // spread to set 1, which keeps its own 7.
    QCOMPARE(style()->numberStyle(), 9);
    QCOMPARE(style()->imageSet(1).numberStyle, 7);
    // The box's first entry is what the dialog showed as the default.
    QCOMPARE(style()->defaultImageSet(), QString("figure"));
}

void TestImageRefsPage::importAndExportUseTheWorkingStyle()
{
    // Made without a document behind it, so the settings serve as a plain container for what is
    // read and written.
    Velto::Document::DocumentSettings imported(nullptr, nullptr, nullptr);
    imported.imageStyle()->setString(ImageStyle::InListMacro, "imported list");
    ImagePage page(m_fixture.document());
    // Loads the imported style into the page's working copy. The check after next shows that the
    // document itself is not changed by this.
    page.readSettings(&imported);
    QCOMPARE(page.inListImageReferenceMacroLE->text(), QString("imported list"));
    QVERIFY(style()->string(ImageStyle::InListMacro) != "imported list");

    DocumentPageFixture::typeInto(page.inTextConcatLE, " ; ");
    Velto::Document::DocumentSettings exported(nullptr, nullptr, nullptr);
    page.writeSettings(&exported);
    QCOMPARE(exported.imageStyle()->string(ImageStyle::InTextConcat), QString(" ; "));
    // The export holds the imported text together with the edit made afterwards, because it is
    // taken from the working copy.
    QCOMPARE(exported.imageStyle()->string(ImageStyle::InListMacro), QString("imported list"));
    QVERIFY(style()->string(ImageStyle::InTextConcat) != " ; ");
    // Only this call brings the working copy into the document; writing the export left it as it
    // was.
    page.apply();
    QCOMPARE(style()->string(ImageStyle::InTextConcat), QString(" ; "));
}

int main(int argc, char **argv)
{
    // The sandbox path is received through the last argument, as in the other page tests that use
    // this helper.
    return runSandboxedTest<QApplication, TestImageRefsPage>(argc, argv, &sandboxTmp);
}

#include "tst_imagerefspage.moc"
