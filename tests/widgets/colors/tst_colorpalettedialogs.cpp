/*
 * Drives two colour palette dialogs, one for single colours and one for fill and text pairs,
 * through simulated clicks and key presses, and checks the palettes they give back. A typical test
 * builds a dialog, hands it a palette, picks a row and changes its colour, then compares the list,
 * the sample and the returned palette. Where a colour chooser opens or an entry function runs a
 * dialog of its own, a DialogScript is given its answers beforehand and records the requests.
 */
#include "foundation/text/colornames.h"
#include "widgets/colors/colorpalettedialog.h"
#include "widgets/colors/filltextcolorpalettedialog.h"
#include "widgets/dialogscript.h"

#include <QtTest>

using namespace Velto::UIUtil;

namespace {

using Pairs = QList<QPair<QColor, QColor>>;

// Red climbs by 20 a step while green falls, so i = 0 gives (0, 255, 7) and i = 11 gives (220, 35,
// 7). The count has to pass 9 to show whether indexes sort as numbers, and may not pass 13, since
// i = 13 would ask for a red of 260.
QList<QColor> twelveColors()
{
    QList<QColor> colors;
    for (int i = 0; i < 12; ++i)
        colors << QColor(i * 20, 255 - i * 20, 7);
    return colors;
}

// Reads the rows from top to bottom as they are currently sorted, so the result changes with the
// sort order.
QStringList indexColumn(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// The point lies a few pixels in from the corner, so a thin border would not be read by mistake.
// The pixmap must be larger than 5 pixels each way.
QColor samplePixel(const QLabel *label)
{
    return label->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5);
}

// Uses a real click so that the dialog reacts as it would to the user. The row is the position in
// the sorted list, and the dialog should be shown first so that its items are laid out.
void clickOn(QTreeWidget *list, int row)
{
    // On the index, which stays in view however narrow the list is.
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left() + 20, rect.center().y()));
}

} // namespace

// Holds no data of its own: each test builds its own dialogs, so tests can run alone or in any
// order.
class TestColorPaletteDialogs : public QObject
{
    Q_OBJECT
private slots:
    void indexesSortAsNumbers();
    void paletteOrderWhateverTheSort();
    void namedAndUnnamedColors();
    void choosingAColour();
    void noneGivesTransparent();
    void emptyPalette();
    void entryFunctions();
    void pairDialog();
    void pairDialogChoosesAndEntry();
};

void TestColorPaletteDialogs::indexesSortAsNumbers()
{
    ColorPaletteDialogImpl dialog;
    // The dialog is not shown here, so isVisible would be false for any child; isHidden is true
    // only for one that was hidden explicitly.
    QVERIFY(dialog.helpPushButton->isHidden());
    dialog.setColorPalette(twelveColors());
    // The leading space keeps text order equal to number order: a space sorts before a digit, so "
    // 9" comes before "10", while a bare "9" would come after it.
    QCOMPARE(indexColumn(dialog.colorListView),
        QStringList({ " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12" }));
    QCOMPARE(dialog.indexLineEdit->text(), QString("1"));
    QVERIFY(dialog.indexLineEdit->isReadOnly());
    // The cast relies on the dialog filling its list with items of this type. Column 2 carries the
    // colour itself as its background, column 1 its text.
    auto *first = static_cast<ColorPaletteListItem *>(dialog.colorListView->topLevelItem(0));
    QCOMPARE(first->background(2).color(), twelveColors().first());
    QCOMPARE(first->text(1), colorToText(twelveColors().first()));
}

// Sorting is only a matter of display: with index 12 on top, colorPalette still returns the
// colours in the order they were given.
void TestColorPaletteDialogs::paletteOrderWhateverTheSort()
{
    ColorPaletteDialogImpl dialog;
    dialog.show();
    dialog.setColorPalette(twelveColors());
    // A click on the index header turns the sort around.
    QHeaderView *header = dialog.colorListView->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    QCOMPARE(dialog.colorListView->topLevelItem(0)->text(0), QString("12"));
    QCOMPARE(dialog.colorPalette(), twelveColors());
}

// The name combo box has one entry per known name. A current colour without a name adds one extra
// entry at the end, and moving to a named colour takes it away again.
void TestColorPaletteDialogs::namedAndUnnamedColors()
{
    const QStringList names = colorNames();
    ColorPaletteDialogImpl dialog;
    dialog.show();
    QComboBox *combo = dialog.colorNameComboBox;
    QCOMPARE(combo->count(), names.size());
    dialog.setColorPalette({ QColor(255, 0, 0), QColor("#123456"), QColor(0, 0, 255) });

    QCOMPARE(combo->currentText(), colorToText(QColor(255, 0, 0)));
    QCOMPARE(combo->count(), names.size());
    QCOMPARE(samplePixel(dialog.colorSamplePixmapLabel), QColor(255, 0, 0));

    clickOn(dialog.colorListView, 1);
    QCOMPARE(dialog.indexLineEdit->text(), QString("2"));
    QCOMPARE(combo->count(), names.size() + 1);
    // Entries count from 0, so with n names the extra one sits at index n.
    QCOMPARE(combo->currentIndex(), names.size());
    QCOMPARE(combo->currentText(), QString("#123456"));

    // Picking a name and then the extra entry again gives back the unnamed colour.
    combo->setFocus();
    // Keys take the user's path through the combo box, which emits activated; setCurrentIndex
    // would not.
    QTest::keyClick(combo, Qt::Key_Home);
    QCOMPARE(dialog.colorPalette().at(1), textToColor(names.first()));
    QTest::keyClick(combo, Qt::Key_End);
    QCOMPARE(dialog.colorPalette().at(1), QColor("#123456"));
    QCOMPARE(samplePixel(dialog.colorSamplePixmapLabel), QColor("#123456"));

    clickOn(dialog.colorListView, 2);
    QCOMPARE(combo->count(), names.size());
    QCOMPARE(combo->currentText(), colorToText(QColor(0, 0, 255)));
}

// Three clicks on the button meet a queue of two answers: the first is a cancel, the second picks
// #abcdef, and the third finds the queue empty.
void TestColorPaletteDialogs::choosingAColour()
{
    const QList<QColor> given = { Qt::red, Qt::green, Qt::blue };
    ColorPaletteDialogImpl dialog;
    dialog.show();
    dialog.setColorPalette(given);
    clickOn(dialog.colorListView, 1);
    {
        DialogScript script;
        script.cancelColor().pickColor(QColor("#abcdef"));
        QTest::mouseClick(dialog.chooseColorPushButton, Qt::LeftButton);
        QCOMPARE(dialog.colorPalette(), given);
        QTest::mouseClick(dialog.chooseColorPushButton, Qt::LeftButton);
        // A cancelled chooser is recorded too, hence two requests after one change of colour.
        QCOMPARE(script.colorRequests().size(), 2);
        QCOMPARE(script.colorRequests().at(0).title, QString("Choose Color"));
        QCOMPARE(script.colorRequests().at(0).initialColor, QColor(Qt::green));
        // A chooser the script has no answer for is cancelled.
        QTest::ignoreMessage(QtWarningMsg, "DialogScript: no answer for the colour chooser \"Choose Color\"");
        // The expected warning has to be registered before this click, and the test fails if it
        // does not come.
        QTest::mouseClick(dialog.chooseColorPushButton, Qt::LeftButton);
        QVERIFY(!script.colorRequests().last().answered);
    }
    // The unanswered third chooser has left the colour from the second in place.
    QCOMPARE(dialog.colorPalette(), QList<QColor>({ Qt::red, QColor("#abcdef"), Qt::blue }));
    QCOMPARE(dialog.colorNameComboBox->currentText(), QString("#abcdef"));
    QCOMPARE(samplePixel(dialog.colorSamplePixmapLabel), QColor("#abcdef"));
    QCOMPARE(dialog.colorListView->topLevelItem(1)->text(1), QString("#abcdef"));
}

void TestColorPaletteDialogs::noneGivesTransparent()
{
    ColorPaletteDialogImpl dialog;
    dialog.show();
    dialog.setColorPalette({ QColor(Qt::transparent) });
    QComboBox *combo = dialog.colorNameComboBox;
    QCOMPARE(combo->currentText(), colorToText(QColor(Qt::transparent)));
    combo->setFocus();
    // Home moves away first, so that End is a real choice of the last entry and the colour is made
    // anew from its name.
    QTest::keyClick(combo, Qt::Key_Home);
    QTest::keyClick(combo, Qt::Key_End);
    QCOMPARE(combo->currentText(), QString("none"));
    const QColor back = dialog.colorPalette().first();
    // Text that QColor cannot parse yields an invalid colour, so a transparent result has to be
    // valid as well as have alpha 0.
    QVERIFY(back.isValid());
    QCOMPARE(back.alpha(), 0);
}

// Without rows there is no current colour, so the controls are disabled and the slots behind them
// must do nothing.
void TestColorPaletteDialogs::emptyPalette()
{
    ColorPaletteDialogImpl dialog;
    dialog.show();
    dialog.setColorPalette({});
    QCOMPARE(dialog.colorListView->topLevelItemCount(), 0);
    QVERIFY(!dialog.chooseColorPushButton->isEnabled());
    QVERIFY(!dialog.colorNameComboBox->isEnabled());
    DialogScript script;
    // Called directly because a disabled button ignores clicks. The script would record a chooser
    // if one opened.
    dialog.chooseColor();
    dialog.colorNameActivated(3);
    QVERIFY(script.colorRequests().isEmpty());
    QVERIFY(dialog.colorPalette().isEmpty());
    // A palette given later is editable again.
    dialog.setColorPalette({ Qt::red });
    QVERIFY(dialog.chooseColorPushButton->isEnabled());

    FillTextColorPaletteDialogImpl pairs;
    pairs.setFillTextColorPalette({});
    QVERIFY(!pairs.chooseFillColorPB->isEnabled());
    QVERIFY(!pairs.textColorNameCB->isEnabled());
    pairs.chooseTextColor();
    pairs.fillColorNameActivated(0);
    QVERIFY(script.colorRequests().isEmpty());
    QVERIFY(pairs.fillTextColorPalette().isEmpty());

    // The handler must be in place before the entry function is called, since that call returns
    // only once its dialog is closed.
    script.handleDialog(
        [](QDialog *shown) { static_cast<ColorPaletteDialogImpl *>(shown)->buttonOk->click(); });
    QVERIFY(editColorPalette(nullptr, "Empty", QList<QColor>()).isEmpty());
}

// The entry functions return the edited palette after OK and the given one after Cancel or closing
// the window.
void TestColorPaletteDialogs::entryFunctions()
{
    const QList<QColor> given = { Qt::red, Qt::green, Qt::blue };
    DialogScript script;
    // One answer for each of the first two dialogs; the third changes its colour by name and needs
    // no chooser.
    script.pickColor(Qt::yellow).pickColor(Qt::yellow);

    QString title;
    script.handleDialog([&title](QDialog *shown) {
        auto *dialog = static_cast<ColorPaletteDialogImpl *>(shown);
        title = dialog->windowTitle();
        // The first row is current when the dialog opens, so yellow replaces red.
        dialog->chooseColorPushButton->click();
        dialog->buttonOk->click();
    });
    QCOMPARE(
        editColorPalette(nullptr, "Fill Colours", given), QList<QColor>({ Qt::yellow, Qt::green, Qt::blue }));
    QCOMPARE(title, QString("Fill Colours"));

    script.handleDialog([](QDialog *shown) {
        auto *dialog = static_cast<ColorPaletteDialogImpl *>(shown);
        // The colour is changed before Cancel, so getting the given palette back shows that the
        // edit was dropped.
        dialog->chooseColorPushButton->click();
        dialog->buttonCancel->click();
    });
    QCOMPARE(editColorPalette(nullptr, "Fill Colours", given), given);

    // Closing the window is a cancel too.
    script.handleDialog([](QDialog *shown) {
        static_cast<ColorPaletteDialogImpl *>(shown)->colorNameActivated(0);
        shown->close();
    });
    QCOMPARE(editColorPalette(nullptr, "Line Colours", given.toVector()), given.toVector());
}

// In a pair, first is the fill colour and second the text colour. Each has its own combo box, and
// changing one must not touch the other.
void TestColorPaletteDialogs::pairDialog()
{
    const Pairs given = { { Qt::yellow, Qt::black }, { QColor("#123456"), QColor(255, 255, 255) } };
    FillTextColorPaletteDialogImpl dialog;
    dialog.show();
    dialog.setFillTextColorPalette(given);
    QCOMPARE(indexColumn(dialog.colorListView), QStringList({ " 1", " 2" }));
    QCOMPARE(dialog.fillColorNameCB->currentText(), colorToText(Qt::yellow));
    QCOMPARE(dialog.textColorNameCB->currentText(), colorToText(Qt::black));

    clickOn(dialog.colorListView, 1);
    QCOMPARE(dialog.indexLE->text(), QString("2"));
    QCOMPARE(dialog.fillColorNameCB->currentText(), QString("#123456"));
    // Only the fill colour of this row lacks a name, so only its combo box gains the extra entry.
    QCOMPARE(dialog.fillColorNameCB->count(), colorNames().size() + 1);
    QCOMPARE(dialog.textColorNameCB->count(), colorNames().size());

    // The sample: the text colour on the fill colour.
    QCOMPARE(dialog.sampleLE->text(), QString("ABCDEFG...012345"));
    const QImage sample = dialog.sampleLE->grab().toImage();
    // Near the right edge, past the end of the sample text, only the fill colour should show.
    QCOMPARE(sample.pixelColor(sample.width() - 6, sample.height() / 2), QColor("#123456"));
    bool textSeen = false;
    // The text starts at the left, so half the width is enough. The match is exact, which blended
    // pixels at the edges of letters do not meet.
    for (int y = 0; y < sample.height() && !textSeen; ++y) {
        for (int x = 0; x < sample.width() / 2 && !textSeen; ++x)
            textSeen = sample.pixelColor(x, y) == QColor(255, 255, 255);
    }
    QVERIFY(textSeen);

    auto *item = static_cast<FillTextColorPaletteListItem *>(dialog.colorListView->topLevelItem(1));
    QCOMPARE(item->text(3), QString("ABCDEFG...012345"));
    QCOMPARE(item->background(3).color(), QColor("#123456"));
    QCOMPARE(item->foreground(3).color(), QColor(255, 255, 255));

    // Picking a text colour by name leaves the fill colour alone.
    dialog.textColorNameCB->setFocus();
    QTest::keyClick(dialog.textColorNameCB, Qt::Key_Home);
    QCOMPARE(dialog.fillTextColorPalette().at(1).first, QColor("#123456"));
    QCOMPARE(dialog.fillTextColorPalette().at(1).second, textToColor(colorNames().first()));
    QCOMPARE(dialog.fillTextColorPalette().at(0), given.at(0));
}

void TestColorPaletteDialogs::pairDialogChoosesAndEntry()
{
    const Pairs given = { { Qt::yellow, Qt::black }, { Qt::blue, Qt::white } };
    DialogScript script;
    // Answers are used in the order of the clicks below: red goes to the fill colour, green to the
    // text colour.
    script.pickColor(Qt::red).pickColor(Qt::green);
    script.handleDialog([](QDialog *shown) {
        auto *dialog = static_cast<FillTextColorPaletteDialogImpl *>(shown);
        dialog->chooseFillColorPB->click();
        dialog->chooseTextColorPB->click();
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    const Pairs edited = editFillTextColorPalette(nullptr, "Automatic Colours", given);
    QCOMPARE(edited, Pairs({ { Qt::red, Qt::green }, { Qt::blue, Qt::white } }));
    QCOMPARE(script.colorRequests().at(0).title, QString("Choose Fill Color"));
    QCOMPARE(script.colorRequests().at(0).initialColor, QColor(Qt::yellow));
    QCOMPARE(script.colorRequests().at(1).title, QString("Choose Text Color"));
    QCOMPARE(script.colorRequests().at(1).initialColor, QColor(Qt::black));

    script.handleDialog([](QDialog *shown) {
        static_cast<FillTextColorPaletteDialogImpl *>(shown)
            ->buttonBox->button(QDialogButtonBox::Cancel)
            ->click();
    });
    QCOMPARE(editFillTextColorPalette(nullptr, "Automatic Colours", given), given);
}

// The test class is declared in a source file, so its moc output has to be included here or the
// meta-object would be missing at link time.
QTEST_MAIN(TestColorPaletteDialogs)
#include "tst_colorpalettedialogs.moc"
