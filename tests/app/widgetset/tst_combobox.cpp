/*
 * Exercises ComboBox and FontComboBox, two captioned wrappers around Qt's combo boxes, through
 * their own calls and through the inner widgets that comboBox() and fontComboBox() hand out.
 * main() gives the address of sandboxTmp to the sandbox runner, and initTestCase() copies its
 * value into TMPDIR before it sets up features, option definitions and AppEnv. The test functions
 * build their own widgets but share the text label option in AppEnv, which the caption test
 * switches on and then off again.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/widgetset/combobox.h"
#include "app/widgetset/fontcombobox.h"
#include "foundation/features/featuremanager.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::VeltoBase::AppEnv;
using Velto::VeltoWidgets::ComboBox;
using Velto::VeltoWidgets::FontComboBox;

namespace {

QByteArray sandboxTmp;

} // namespace

// Qt Test runs initTestCase() first and then the other private slots in the order they are
// declared.
class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void captionFollowsTheOption();
    void neverTakesTheFocus();
    void silentSelection();
    void stringListsAndSearch();
    void pixmapItems();
    void editableBox();
    void fontChooser();
};

void TestComboBox::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    // The caption test expects hidden captions at its start, so the option has to be off before it
    // runs.
    AppEnv::instance()->setUsesTextLabel(false);
}

void TestComboBox::captionFollowsTheOption()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new ComboBox(QStringLiteral("Current Layer"), 24, &window);
    auto *fonts = new FontComboBox(QStringLiteral("Font"), 24, &window);
    layout->addWidget(box);
    layout->addWidget(fonts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *caption = box->findChild<QLabel *>();
    QCOMPARE(box->labelText(), QStringLiteral("Current Layer"));
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    QVERIFY(!caption->isVisible());
    QVERIFY(!fonts->findChild<QLabel *>()->isVisible());
    // With the caption hidden the height is just the 24 passed to the constructor plus the
    // layout's margins. Once the caption shows, the hint has to exceed that same sum.
    const QMargins margins = box->layout()->contentsMargins();
    QCOMPARE(box->sizeHint().height(), 24 + margins.top() + margins.bottom());

    AppEnv::instance()->setUsesTextLabel(true);
    QVERIFY(caption->isVisible());
    QVERIFY(fonts->findChild<QLabel *>()->isVisible());
    QVERIFY(box->sizeHint().height() > 24 + margins.top() + margins.bottom());
    AppEnv::instance()->setUsesTextLabel(false);
    QVERIFY(!caption->isVisible());

    // The label is destroyed behind the box's back. labelText() must then give an empty string,
    // and the toggle below passes simply by returning without using the dead label.
    delete caption;
    QCOMPARE(box->labelText(), QString());
    box->usesLabelsToggled(true);
}

void TestComboBox::neverTakesTheFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new QLineEdit(&window);
    auto *box = new ComboBox(QStringLiteral("Zoom"), 24, &window);
    auto *fonts = new FontComboBox(QStringLiteral("Font"), 24, &window);
    layout->addWidget(view);
    layout->addWidget(box);
    layout->addWidget(fonts);
    box->insertStringList({ QStringLiteral("50%"), QStringLiteral("100%") }, 0);
    window.show();
    // A widget has focus only in the active window, and activation arrives through the event loop,
    // hence the wait after setFocus().
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QVERIFY(QTest::qWaitFor([view] { return view->hasFocus(); }));

    QCOMPARE(box->comboBox()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(fonts->fontComboBox()->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(box->comboBox(), Qt::LeftButton);
    // The click may open a popup, which would catch the next mouse click if it stayed open.
    box->comboBox()->hidePopup();
    QTest::mouseClick(fonts->fontComboBox(), Qt::LeftButton);
    fonts->fontComboBox()->hidePopup();
    // Asks the window for its own focus child, which stays valid even if a popup took activation
    // away for a while.
    QCOMPARE(window.focusWidget(), view);
}

void TestComboBox::silentSelection()
{
    ComboBox box(QStringLiteral("Style"), 16, nullptr);
    box.insertStringList({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }, 0);
    QSignalSpy activated(&box, QOverload<int>::of(&ComboBox::activated));
    // A QComboBox selects its first item when an empty list is filled, so the spies are attached
    // after the filling. One listens to the wrapper, the other to the inner box.
    QSignalSpy changed(box.comboBox(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    box.setCurrentItemSilently(2);
    QCOMPARE(box.currentItem(), 2);
    QCOMPARE(box.currentText(), QStringLiteral("three"));
    QCOMPARE(changed.count(), 0);
    box.setCurrentItem(1);
    QCOMPARE(changed.count(), 1);
    // Neither way of selecting from code may look like a choice by the user: setCurrentItem()
    // reports a changed index but no activation.
    QCOMPARE(activated.count(), 0);

    FontComboBox fonts(QStringLiteral("Font"), 16, nullptr);
    // Row 1 is selected below, so the machine needs at least two font families.
    QVERIFY(fonts.count() > 1);
    QSignalSpy fontChanged(&fonts, &FontComboBox::currentFontChanged);
    fonts.setCurrentItemSilently(1);
    QCOMPARE(fonts.currentItem(), 1);
    QCOMPARE(fontChanged.count(), 0);
    // Inserting at row 0 moves the selected font down a row, yet the font itself is the same and
    // no change may be reported.
    fonts.insertItemSilently(QStringLiteral("Quiet"), 0);
    QCOMPARE(fontChanged.count(), 0);
    QCOMPARE(fonts.text(0), QStringLiteral("Quiet"));
}

void TestComboBox::stringListsAndSearch()
{
    ComboBox box(QStringLiteral("Size"), 16, nullptr);
    // A count of 0 means reading up to the null pointer, so 8, 10 and 12 are added and 99 is not
    // reached.
    const char *sizes[] = { "8", "10", "12", nullptr, "99" };
    box.insertStrList(sizes, 0, 0);
    QCOMPARE(box.count(), 3);
    box.insertStrList(nullptr, 0, 0);
    // With an explicit count of 3 the null entry is skipped instead of ending the list. Two items
    // go in at row 1, giving 8, 14, déjà, 10, 12; the bytes e9 and e0 are read as Latin-1.
    const char *withHole[] = { "14", nullptr, "d\xe9j\xe0" };
    box.insertStrList(withHole, 3, 1);
    QCOMPARE(box.count(), 5);
    QCOMPARE(box.text(0), QStringLiteral("8"));
    QCOMPARE(box.text(1), QStringLiteral("14"));
    QCOMPARE(box.text(2), QString::fromUtf8("d\xc3\xa9j\xc3\xa0"));
    QCOMPARE(box.text(4), QStringLiteral("12"));

    box.insertItem(QStringLiteral("Heading"));
    QCOMPARE(box.findItem(QStringLiteral("Heading"), true), 5);
    QCOMPARE(box.findItem(QStringLiteral("Head"), true), -1);
    // A mere beginning of an item's text is no match, whichever value the flag has.
    QCOMPARE(box.findItem(QStringLiteral("Head"), false), -1);
    QCOMPARE(box.findItem(QStringLiteral("12"), false), 4);

    box.setCurrentItem(5);
    // Renames the selected item, unlike QComboBox::setCurrentText(), which on a box that is not
    // editable looks for an item with that text.
    box.setCurrentText(QStringLiteral("Title"));
    QCOMPARE(box.text(5), QStringLiteral("Title"));
    box.removeItem(0);
    QCOMPARE(box.count(), 5);
    box.clear();
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.currentItem(), -1);
}

void TestComboBox::pixmapItems()
{
    ComboBox box(QStringLiteral("Layer"), 16, nullptr);
    QPixmap wide(40, 10);
    wide.fill(Qt::red);
    box.insertItem(wide, QStringLiteral("Red"), QVariant(7));
    QCOMPARE(box.comboBox()->maximumWidth(), 64);
    // insertItem() stores a 16 by 16 icon, the size given to the constructor, though the pixmap is
    // 40 by 10. changeItem() further down keeps the pixmap's own size.
    QCOMPARE(box.comboBox()->itemIcon(0).availableSizes().value(0), QSize(16, 16));
    box.setCurrentItem(0);
    QCOMPARE(box.currentData(), QVariant(7));
    box.insertItem(wide, QVariant(QStringLiteral("blue")));
    QCOMPARE(box.itemData(1, Qt::UserRole), QVariant(QStringLiteral("blue")));
    QCOMPARE(box.text(1), QString());
    box.changeItem(wide, QVariant(3), 1);
    QCOMPARE(box.itemData(1, Qt::UserRole), QVariant(3));
    QCOMPARE(box.comboBox()->itemIcon(1).availableSizes().value(0), QSize(40, 10));
}

void TestComboBox::editableBox()
{
    ComboBox box(QStringLiteral("Find"), 16, nullptr);
    QVERIFY(!box.editable());
    box.setEditable(true);
    QVERIFY(box.editable());
    // Typing needs the focus, so an editable box accepts it by click; switching editing off must
    // restore Qt::NoFocus.
    QCOMPARE(box.comboBox()->focusPolicy(), Qt::ClickFocus);
    QSignalSpy edited(&box, &ComboBox::currentTextEdited);
    QTest::keyClicks(box.comboBox()->lineEdit(), QStringLiteral("ab"));
    // One signal per key: first with "a", then with "ab".
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.last().first().toString(), QStringLiteral("ab"));
    box.setEditable(false);
    QCOMPARE(box.comboBox()->focusPolicy(), Qt::NoFocus);
}

void TestComboBox::fontChooser()
{
    FontComboBox fonts(QStringLiteral("Font"), 24, nullptr);
    QCOMPARE(fonts.fontComboBox()->maximumHeight(), 24);
    QVERIFY(!fonts.fontComboBox()->isEditable());
    QSignalSpy changed(&fonts, &FontComboBox::currentFontChanged);
    // Exactly one signal is expected below, which requires that the last family is not the current
    // one already.
    const QString other = fonts.text(fonts.count() - 1);
    fonts.setCurrentFont(QFont(other));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QFont>().family(), fonts.fontComboBox()->currentFont().family());

    QFont big = fonts.font();
    big.setPointSize(30);
    QFont captionFont = fonts.findChild<QLabel *>()->font();
    // Qt passes a widget's font on to its children, so the caption would grow to 30 points too if
    // setFont() did not hold it back.
    fonts.setFont(big);
    QCOMPARE(fonts.font().pointSize(), 30);
    QCOMPARE(fonts.findChild<QLabel *>()->font(), captionFont);
}

// Replaces QTEST_MAIN because the runner needs the address of sandboxTmp.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestComboBox>(argc, argv, &sandboxTmp);
}

#include "tst_combobox.moc"
