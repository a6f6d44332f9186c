/*
 * Drives the website export page and checks what reaches the document's WebExportStyle. Most tests
 * go through runPage(), which hands the open dialog and its page to a lambda that ends by pressing
 * Ok or Cancel; the others build the page directly on the fixture's document. Header and footer
 * text travels from the style into an editor window, back into the page, and into the style only
 * when the page is applied. init() opens the fixture for each test and cleanup() closes it, so a
 * test sets up its style and features before it creates the page.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "document/styles/webexportstyle.h"
#include "options/websitesettingsdialog.h"
#include "textedit/findertoolbar.h"
#include "textedit/texteditmainwidget.h"
#include "textedit/texteditrc.h"
#include "textedit/texteditsettingscontainer.h"

#include "document/stylesignalcounter.h"
#include "foundation/settingssandbox.h"
#include "options/documentpagefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using Velto::Document::WebExportStyle;
using Velto::FeatureMan::FeatureManager;
using Velto::TextEditUI::TextEditMainWidget;
using Velto::UIUtil::DialogScript;
using WebPage = Velto::WebsiteSettingsUI::WebsiteSettingsDialog;
using SettingsDialog = Velto::SettingsUI::SettingsDialog;

namespace {

QByteArray sandboxTmp;
// runPage() passes this to the fixture to reach the page, and pageInTheDocumentDialog() compares
// it with the factory's own order().
constexpr int websiteOrder = 12;

// Clicks near the left edge at half height, where the indicator sits in a left-to-right layout.
// The default position is the widget's centre, which can miss the clickable part of a box that the
// layout has stretched. Unlike setChecked(), a mouse click has no effect on a disabled box, and
// openWindowFollowsFrames() relies on that.
void clickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

// The visible top-level editor windows with that title.
QList<TextEditMainWidget *> editorWindows(const QString &title)
{
    QList<TextEditMainWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<TextEditMainWidget *>(widget);
        // topLevelWidgets() also lists hidden windows, so an editor that was closed but still
        // exists has to be filtered out.
        if (editor && editor->isVisible() && editor->windowTitle() == title)
            found.append(editor);
    }
    return found;
}

} // namespace

class TestWebsitePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_fixture.open(); }
    void cleanup();

    void pageInTheDocumentDialog();
    void controlsShowAndStoreTheStyle();
    void openWindowFollowsFrames();
    void extraOptionsWithoutTheirTab();
    void untouchedOkAndCancelChangeNothing();
    void headerEditorWindow();
    void footerEditCancelled();
    void editorKeepsItsTextOverReload();
    void headerHtmlLoadsNothing();
    void editorFollowsFeaturesAndOptions();

private:
    // Asked afresh on each call, because the fixture is closed and opened again between tests.
    WebExportStyle *style() const { return m_fixture.settings()->webExportStyle(); }
    // A failed check inside work returns from the lambda only, not from the test method that
    // called runPage().
    void runPage(DialogScript &script, const std::function<void(SettingsDialog *, WebPage *)> &work)
    {
        m_fixture.runPage<WebPage>(script, websiteOrder, work);
    }

    DocumentPageFixture m_fixture;
};

void TestWebsitePage::initTestCase()
{
    DocumentPageFixture::setUpProgram();
    Velto::OptionsUI::registerVariableDefs();
    Velto::TextEditOptionsUI::registerTextEditOptions();
    // When initTestCase() fails, Qt Test runs none of the test functions, so
    // editorFollowsFeaturesAndOptions() can use the instance without testing it again.
    QVERIFY(Velto::VeltoBase::AppEnv::instance());
}

// Qt Test calls this after a failed test too, so a feature switched off by one test does not carry
// over into the next.
void TestWebsitePage::cleanup()
{
    m_fixture.close();
    DocumentPageFixture::restoreFeatures();
}

void TestWebsitePage::pageInTheDocumentDialog()
{
    DialogScript script;
    runPage(script, [](SettingsDialog *dialog, WebPage *page) {
        QVERIFY(dialog->titles().contains("Website Export"));
        QVERIFY(!dialog->buttons().at(dialog->titles().indexOf("Website Export"))->icon().isNull());
        QVERIFY(page->objectName().isEmpty());
        QCOMPARE(page->helpPage(), QString("website_settings.html"));
        QCOMPARE(page->styleMask(), 64);
        // The call answers false although a tab with index 2 exists: the tabs do not count as
        // sub-pages.
        QVERIFY(!page->setCurrentSubPage(2));
        QCOMPARE(page->windowTitle(), QString("Website Publishing Options"));
        QStringList tabs;
        for (int i = 0; i < page->tabWidget->count(); ++i)
            tabs.append(page->tabWidget->tabText(i));
        // The order matters beyond this check, since other tests select tabs by index and expect 2
        // to be Header/Footer.
        QCOMPARE(tabs, QStringList({ "General", "Hyperlinks and Images", "Header/Footer", "Extra Options" }));
        QCOMPARE(page->generateASCIIFileNamesCB->shortcut(), QKeySequence("Alt+A"));
        for (QSpinBox *spin : { page->imageWidthSpinBox, page->imageHeightSpinBox }) {
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 10000);
        }
        QCOMPARE(page->imageQualitySpinBox->minimum(), 0);
        QCOMPARE(page->imageQualitySpinBox->maximum(), 100);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Cancel);
    });

    // With the feature off the factory stays in the list and keeps its order, but reports itself
    // as disabled.
    DocumentPageFixture::setFeatures({ { 38, false } });
    for (auto *factory : Velto::VeltoUtil::SettingsSubDialogFactory::factories(false)) {
        if (factory->title() == "Website Export") {
            QCOMPARE(factory->order(), websiteOrder);
            QVERIFY(!factory->isEnabled());
        }
    }
}

void TestWebsitePage::controlsShowAndStoreTheStyle()
{
    WebExportStyle *own = style();
    own->setImageWidth(640);
    own->setImageHeight(480);
    own->setImageQuality(75);
    own->setAddLinks(true);
    own->setCopyImages(false);
    own->setIncludeIdeaTitle(true);
    // Created after setAddLinks(true), so the spy counts only what the dialog causes: one change
    // from true to false.
    QSignalSpy links(own, &WebExportStyle::addLinksChanged);
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, WebPage *page) {
        QCOMPARE(page->imageWidthSpinBox->value(), 640);
        QCOMPARE(page->imageHeightSpinBox->value(), 480);
        QCOMPARE(page->imageQualitySpinBox->value(), 75);
        QVERIFY(page->addLinksCheckBox->isChecked());
        QVERIFY(!page->copyImagesCheckBox->isChecked());
        QVERIFY(page->includeIdeaTitleCheckBox->isChecked());

        // The tab holding a box is brought to the front before the box is clicked, as a user would
        // have to do.
        page->tabWidget->setCurrentIndex(1);
        clickCheckBox(page->copyImagesCheckBox);
        page->tabWidget->setCurrentIndex(2);
        clickCheckBox(page->addLinksCheckBox);
        clickCheckBox(page->includeHeaderCheckBox);
        page->tabWidget->setCurrentIndex(0);
        // The boxes refuse what lies outside their ranges.
        page->imageWidthSpinBox->setFocus();
        // Selecting everything makes the typed digit replace 640 instead of being inserted into
        // it.
        page->imageWidthSpinBox->selectAll();
        QTest::keyClicks(page->imageWidthSpinBox, "0");
        QTest::keyClick(page->imageWidthSpinBox, Qt::Key_Tab);
        // Only the bound is checked. A lone 0 counts as unfinished input while typing and is
        // corrected once Tab takes the focus away, and the test leaves open which valid value
        // replaces it.
        QVERIFY(page->imageWidthSpinBox->value() >= 1);
        page->imageQualitySpinBox->setFocus();
        page->imageQualitySpinBox->selectAll();
        // The box takes 1 and 15 but refuses the last digit, because 150 is above the maximum of
        // 100.
        QTest::keyClicks(page->imageQualitySpinBox, "150");
        QTest::keyClick(page->imageQualitySpinBox, Qt::Key_Tab);
        QVERIFY(page->imageQualitySpinBox->value() <= 100);
        page->imageHeightSpinBox->setFocus();
        page->imageHeightSpinBox->selectAll();
        QTest::keyClicks(page->imageHeightSpinBox, "300");
        QTest::keyClick(page->imageHeightSpinBox, Qt::Key_Tab);
        // The box holds 300 by now while the style still has 480: edits stay in the page until Ok.
        QCOMPARE(own->imageHeight(), 480);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QVERIFY(!own->addLinks());
    QCOMPARE(links.count(), 1);
    QVERIFY(own->copyImages());
    QVERIFY(own->enableHeader());
    QCOMPARE(own->imageHeight(), 300);
    QVERIFY(own->imageWidth() >= 1);
    QVERIFY(own->imageQuality() <= 100);
}

void TestWebsitePage::openWindowFollowsFrames()
{
    // Both values are set before the dialog opens, so that the page starts with frames off and the
    // dependent box checked.
    style()->setFrames(false);
    style()->setOpenWindow(true);
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, WebPage *page) {
        // Disabled at first whatever the style says; the frames box decides from its first click.
        QVERIFY(!page->framesCheckBox->isChecked());
        QVERIFY(page->openWindowCheckBox->isChecked());
        QVERIFY(!page->openWindowCheckBox->isEnabled());
        // This click turns frames on, which keeps the other box disabled. The next one turns them
        // off again and enables it.
        clickCheckBox(page->framesCheckBox);
        QVERIFY(!page->openWindowCheckBox->isEnabled());
        clickCheckBox(page->framesCheckBox);
        QVERIFY(page->openWindowCheckBox->isEnabled());
        clickCheckBox(page->openWindowCheckBox);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QVERIFY(!style()->frames());
    // The stored value was true, so false shows that the last click landed on an enabled box.
    QVERIFY(!style()->openWindow());
}

// Switching the feature off takes the tab away, leaving 3 of 4, but its check boxes still exist
// and are still filled from the style. Were they not, pressing Ok would write their unchecked
// state over both options.
void TestWebsitePage::extraOptionsWithoutTheirTab()
{
    DocumentPageFixture::setFeatures({ { 40, false } });
    style()->setGenerateXML(true);
    style()->setASCIIFileNames(true);
    // Starts counting after the setters above, so that only signals caused by the dialog are seen.
    const StyleSignalCounter announced(style());
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, WebPage *page) {
        QCOMPARE(page->tabWidget->count(), 3);
        QCOMPARE(page->tabWidget->indexOf(page->extraOptionsTab), -1);
        QVERIFY(page->generateXMLCheckBox->isChecked());
        QVERIFY(page->generateASCIIFileNamesCB->isChecked());
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QVERIFY(style()->generateXML());
    QVERIFY(style()->ASCIIFileNames());
    QCOMPARE(announced.count(), 0);
}

void TestWebsitePage::untouchedOkAndCancelChangeNothing()
{
    // QTextDocument would write this short HTML back in a longer form. Ok must therefore return
    // the stored string itself as long as no editor was opened.
    style()->setHeaderText("<p>Class 7b</p>");
    const StyleSignalCounter announced(style());
    DialogScript untouched;
    runPage(untouched, [](SettingsDialog *dialog, WebPage *) {
        // Apply and Ok each get a chance to write the page, and neither may announce a change when
        // the values are equal.
        DocumentPageFixture::press(dialog, QDialogButtonBox::Apply);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(announced.count(), 0);

    DialogScript cancelled;
    runPage(cancelled, [](SettingsDialog *dialog, WebPage *page) {
        clickCheckBox(page->framesCheckBox);
        page->imageQualitySpinBox->setValue(10);
        DocumentPageFixture::press(dialog, QDialogButtonBox::Cancel);
    });
    // The counter has run since before the first dialog, so zero here covers both of them.
    QCOMPARE(announced.count(), 0);
    QCOMPARE(style()->headerText(), QString("<p>Class 7b</p>"));
}

void TestWebsitePage::headerEditorWindow()
{
    style()->setHeaderText("<p>Welcome</p>");
    // A QPointer becomes null when its object is destroyed, which lets the last check see that the
    // window has gone.
    QPointer<TextEditMainWidget> window;
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, WebPage *page) {
        page->tabWidget->setCurrentIndex(2);
        // No editor exists until the button is first clicked.
        QVERIFY(!page->headerEditor());
        QTest::mouseClick(page->editHeaderPushButton, Qt::LeftButton);
        const QList<TextEditMainWidget *> shown = editorWindows("Header text");
        QCOMPARE(shown.size(), 1);
        window = shown.first();
        QVERIFY(window->isWindow());
        QCOMPARE(window.data(), page->headerEditor());
        QVERIFY(!window->isReadOnly());
        QVERIFY(window->editor()->toPlainText().contains("Welcome"));

        QTextCursor cursor = window->editor()->textCursor();
        // A newly opened editor has its cursor at the start, so it is moved to the end for the
        // typed text to follow "Welcome".
        cursor.movePosition(QTextCursor::End);
        window->editor()->setTextCursor(cursor);
        QTest::keyClicks(window->editor(), " to 7b");
        // Closing keeps the text in the page, not yet in the document.
        window->close();
        // Closing only hides the window. It must not be deleted here, because the second click has
        // to bring the same object back.
        QVERIFY(!window->isVisible());
        QVERIFY(page->headerHtml().contains("Welcome to 7b"));
        QCOMPARE(style()->headerText(), QString("<p>Welcome</p>"));

        // A second click shows the same window with the text as left.
        QTest::mouseClick(page->editHeaderPushButton, Qt::LeftButton);
        QCOMPARE(editorWindows("Header text"), QList<TextEditMainWidget *>({ window.data() }));
        QVERIFY(window->editor()->toPlainText().contains("Welcome to 7b"));
        // The cursor is still behind "7b", so the mark lands at the end. The window stays open
        // this time, so Ok has to fetch the text from it.
        QTest::keyClicks(window->editor(), "!");
        DocumentPageFixture::press(dialog, QDialogButtonBox::Ok);
    });
    // Applying takes the open editor's text; the window goes with the page.
    QVERIFY(style()->headerText().contains("Welcome to 7b!"));
    QVERIFY(!window);
}

void TestWebsitePage::footerEditCancelled()
{
    style()->setFooterText("<p>School</p>");
    DialogScript script;
    runPage(script, [&](SettingsDialog *dialog, WebPage *page) {
        QTest::mouseClick(page->editFooterPushButton, Qt::LeftButton);
        const QList<TextEditMainWidget *> shown = editorWindows("Footer text");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first(), page->footerEditor());
        // The cursor is left at the start, so typing "Our " before "School" gives "Our School".
        QTest::keyClicks(shown.first()->editor(), "Our ");
        shown.first()->close();
        QVERIFY(page->footerHtml().contains("Our School"));
        DocumentPageFixture::press(dialog, QDialogButtonBox::Cancel);
    });
    // Closing the editor moved the text into the page, and Cancel then drops it before it reaches
    // the style.
    QCOMPARE(style()->footerText(), QString("<p>School</p>"));
}

// While an editor is open, its text takes precedence over HTML read in later. The page is built
// without the dialog so that readSettings(), writeSettings() and apply() can be called one at a
// time.
void TestWebsitePage::editorKeepsItsTextOverReload()
{
    style()->setHeaderText("<p>First</p>");
    WebPage page(m_fixture.document());
    QTest::mouseClick(page.editHeaderPushButton, Qt::LeftButton);
    TextEditMainWidget *window = page.headerEditor();
    QVERIFY(window);
    QTest::keyClicks(window->editor(), "Edited ");

    Velto::Document::DocumentSettings imported(nullptr, nullptr, nullptr);
    imported.webExportStyle()->setHeaderText("<p>Imported</p>");
    // Reading replaces the page's own HTML but leaves the open editor alone, so the two differ
    // from here on.
    page.readSettings(&imported);
    QCOMPARE(page.headerHtml(), QString("<p>Imported</p>"));
    Velto::Document::DocumentSettings exported(nullptr, nullptr, nullptr);
    page.writeSettings(&exported);
    // Writing takes the editor's "Edited First", not the "Imported" that headerHtml() has just
    // returned.
    QVERIFY(exported.webExportStyle()->headerText().contains("Edited First"));
    // writeSettings() fills only the object it is given; the document's own style changes with
    // apply() below.
    QCOMPARE(style()->headerText(), QString("<p>First</p>"));
    page.apply();
    QVERIFY(style()->headerText().contains("Edited First"));
}

void TestWebsitePage::headerHtmlLoadsNothing()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("badge.png");
    // A real, readable picture of a known size is needed: if it were loaded, it would show up as 8
    // by 8.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    // Both places take the same path, once bare and once as a file URL, so that both ways of
    // naming a local file are tried.
    const QString html = QString("<p>Logo <img src=\"%1\"> <img src=\"file://%1\"></p>").arg(picture);
    style()->setHeaderText(html);
    WebPage page(m_fixture.document());
    QTest::mouseClick(page.editHeaderPushButton, Qt::LeftButton);
    QTextDocument *shown = page.headerEditor()->editor()->document();
    QVERIFY(shown->toPlainText().startsWith("Logo"));
    // Laid out and painted, the picture still is not read: its place shows a stand-in.
    page.headerEditor()->editor()->viewport()->grab();
    for (const QString &name : { picture, "file://" + picture }) {
        const QVariant resource = shown->resource(QTextDocument::ImageResource, QUrl(name));
        // The size tells the cases apart: 8 by 8 would mean the file had been read, while a null
        // pixmap is 0 by 0 and passes.
        QVERIFY(qvariant_cast<QPixmap>(resource).size() != QSize(8, 8));
    }
    page.headerEditor()->close();
    // The page writes back the editor's own HTML, which still names the picture.
    QVERIFY(page.headerHtml().contains(picture));
}

void TestWebsitePage::editorFollowsFeaturesAndOptions()
{
    auto *options = Velto::VeltoBase::AppEnv::instance()
                        ->settingsContainer<Velto::TextEditOptionsUI::TextEditSettingsContainer>(
                            Velto::TextEditOptionsUI::TextEditSettingsContainer::containerId);
    QVERIFY(options);
    // Size and features are set before the page exists, and the editor opened from it has to
    // reflect them.
    options->setInitialSize(QSize(900, 700));
    DocumentPageFixture::setFeatures({ { 98, true }, { 11, true }, { 7, true } });
    {
        WebPage page(m_fixture.document());
        QTest::mouseClick(page.editHeaderPushButton, Qt::LeftButton);
        QCOMPARE(page.headerEditor()->size(), QSize(900, 700));
        QVERIFY(page.headerEditor()->finder());
        QVERIFY(page.headerEditor()->saveFilterList().contains("*.doc"));
    }
    options->setInitialSize(QSize(0, 0));
    DocumentPageFixture::setFeatures({ { 98, false }, { 11, false }, { 7, false } });
    WebPage page(m_fixture.document());
    // The second half uses the footer button, so that both editors are seen to follow the
    // features. It compares no size after the option was set to 0 by 0.
    QTest::mouseClick(page.editFooterPushButton, Qt::LeftButton);
    QVERIFY(!page.footerEditor()->finder());
    QVERIFY(!page.footerEditor()->saveFilterList().contains("*.doc"));
    QVERIFY(!page.footerEditor()->openFilterList().contains("*.rtf"));
}

int main(int argc, char **argv)
{
    // QApplication is named as the application type because the tests create widgets.
    return runSandboxedTest<QApplication, TestWebsitePage>(argc, argv, &sandboxTmp);
}

#include "tst_websitepage.moc"
