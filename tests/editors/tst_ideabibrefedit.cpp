/*
 * Drives the form for reference ideas, and the person-list dialog behind its author fields,
 * against a live document. The tests share one pattern: fill an idea, clear the undo stack, build
 * the editor over the idea, act on a widget or delegate, then compare the idea's stored value with
 * the number of undo steps. The step count is the main measure, because opening, cancelling or
 * retyping an equal value must add none while a real edit adds one. The helpers translate between
 * field keys, table rows and types, so no test depends on a fixed row.
 */
#include "app/env/appenv.h"
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "editors/references/bibrefauthoredit.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/references/ideabibreffieldsmodel.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "references/model/bibutils.h"
#include "richtext/openurl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using Velto::DocUI::BibRefAuthorEdit;
using Velto::DocUI::IdeaBibRefEdit;
using Velto::DocUI::IdeaBibRefFieldsModel;
using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// Its address goes to runSandboxedTest() in main, and initTestCase() copies its value into TMPDIR,
// so it has to hold the path before the first test function runs.
QByteArray sandboxTmp;

// The row of a field in the editor's table; -1 when the type does not list it.
int rowOf(IdeaBibRefEdit &edit, int key)
{
    for (int row = 0; row < edit.fieldsModel()->rowCount(); ++row)
        if (edit.fieldsModel()->fieldKey(row) == key)
            return row;
    return -1;
}

QRect cellRect(IdeaBibRefEdit &edit, int row, int column)
{
    QTableView *view = edit.fieldsView();
    // visualRect() answers in viewport coordinates for the current scroll position. Without the
    // scroll, a row further down would give a point outside the viewport and the simulated click
    // would miss it.
    view->scrollTo(edit.fieldsModel()->index(row, column));
    return view->visualRect(edit.fieldsModel()->index(row, column));
}

// The first type that lists the field.
int typeWith(int key)
{
    for (int type : BibUtils::refTypes())
        if (BibUtils::fieldsOfRefType(type, false).contains(key))
            return type;
    // Zero means that no type lists the field. accessDateThatIsNoDateIsKept() checks for it before
    // it uses the type.
    return 0;
}

} // namespace

// The reference editor and its person-list dialog over a live reference idea.
class TestIdeaBibRefEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openingWritesNothingAndPickingATypeIsOneStep();
    void typingAValueIsOneStepAndTheSameValueNone();
    void accessDateThatIsNoDateIsKept();
    void lockMakesTheEditorReadOnly();
    void personListFieldOpensThePersonList();
    void doubleClickedValueOpensThroughTheOpener();
    void hugeValuesShowShortened();
    void personListButtons();
    void addWithNoCurrentPersonAppends();
};

void TestIdeaBibRefEdit::initTestCase()
{
    // Set before the singletons below are created, so that temporary paths asked for from here on
    // come from the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::VeltoBase::AppEnv::instance();
}

void TestIdeaBibRefEdit::openingWritesNothingAndPickingATypeIsOneStep()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    QWidget host;
    // Declared after host, so it is destroyed before its parent. The other way round, host would
    // try to delete a child that lives on the stack.
    IdeaBibRefEdit edit(idea, &host, true, nullptr);
    // The stack is not cleared first here, so the zero covers adding the idea as well as building
    // the editor.
    QCOMPARE(document.undoStack()->count(), 0);
    QCOMPARE(edit.typeList()->currentIndex(), -1);
    QCOMPARE(edit.fieldsModel()->rowCount(), 0);
    QCOMPARE(edit.typeList()->count(), BibUtils::refTypes().size());
    QCOMPARE(edit.typeList()->itemText(0), BibUtils::refTypeDisplayName(BibUtils::refTypes().at(0)));

    edit.typeList()->setCurrentIndex(1);
    // The combo box lists the types in the order of refTypes(), so index 1 in the box and at(1) in
    // the list mean the same type.
    const int type = BibUtils::refTypes().at(1);
    QCOMPARE(idea->refType(), type);
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("change reference type"));
    QCOMPARE(edit.fieldsModel()->rowCount(), BibUtils::fieldsOfRefType(type, false).toVector().size());
    QCOMPARE(edit.typeList()->toolTip(), BibUtils::refTypeDescription(type));
    QCOMPARE(edit.typeHelpButton()->toolTip(), BibUtils::refTypeDescription(type));

    // Undo takes the rows back, and following it adds no step.
    document.undoStack()->undo();
    QCOMPARE(edit.typeList()->currentIndex(), -1);
    QCOMPARE(edit.fieldsModel()->rowCount(), 0);
    // QUndoStack::count() includes commands that have been undone, so the step made above still
    // counts as 1.
    QCOMPARE(document.undoStack()->count(), 1);
}

void TestIdeaBibRefEdit::typingAValueIsOneStepAndTheSameValueNone()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    const int type = typeWith(BibUtils::FieldAddress);
    idea->setRefType_p(type);
    // Whatever the setup recorded is dropped here, so the counts below speak for the edit alone.
    document.undoStack()->clear();
    QWidget host;
    IdeaBibRefEdit edit(idea, &host, false, nullptr);
    host.show();
    const int row = rowOf(edit, BibUtils::FieldAddress);
    QVERIFY(row >= 0);

    const QModelIndex valueIndex = edit.fieldsModel()->index(row, IdeaBibRefFieldsModel::ValueColumn);
    // The delegate is called by hand in the order a view would use: create the line edit, fill it,
    // hand its text to the model. setEditorData() is left out because the text is replaced anyway.
    QWidget *line = edit.fieldsView()->itemDelegate()->createEditor(
        edit.fieldsView()->viewport(), QStyleOptionViewItem(), valueIndex);
    // The cast is checked here, which makes the static_cast on the next line valid.
    QVERIFY(qobject_cast<QLineEdit *>(line));
    static_cast<QLineEdit *>(line)->setText(QStringLiteral("Berlin"));
    edit.fieldsView()->itemDelegate()->setModelData(line, edit.fieldsModel(), valueIndex);
    // The line edit is a child of the viewport and would otherwise stay there until the view goes.
    delete line;
    QCOMPARE(idea->refFieldValue(BibUtils::FieldAddress).toString(), QStringLiteral("Berlin"));
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("change reference field"));
    QCOMPARE(edit.fieldsModel()->index(row, IdeaBibRefFieldsModel::ValueColumn).data().toString(),
        QStringLiteral("Berlin"));

    // Setting an equal value reports success but records nothing: the result is true and the count
    // stays at 1.
    QVERIFY(edit.fieldsModel()->setData(
        edit.fieldsModel()->index(row, IdeaBibRefFieldsModel::ValueColumn), QStringLiteral("Berlin")));
    QCOMPARE(document.undoStack()->count(), 1);
    // Only values are editable.
    QVERIFY(!edit.fieldsModel()->setData(
        edit.fieldsModel()->index(row, IdeaBibRefFieldsModel::NameColumn), QStringLiteral("x")));
    QVERIFY(!(edit.fieldsModel()->flags(edit.fieldsModel()->index(row, IdeaBibRefFieldsModel::NameColumn))
        & Qt::ItemIsEditable));
}

void TestIdeaBibRefEdit::accessDateThatIsNoDateIsKept()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    const int type = typeWith(BibUtils::FieldAccessDate);
    QVERIFY(type);
    idea->setRefType_p(type);
    // Free text in a date field. A date edit cannot show it, so the test follows what happens to
    // it when a cell is opened and left again.
    idea->setRefFieldValue_p(BibUtils::FieldAccessDate, QStringLiteral("sometime last spring"));
    document.undoStack()->clear();
    QWidget host;
    IdeaBibRefEdit edit(idea, &host, false, nullptr);
    host.show();
    const int row = rowOf(edit, BibUtils::FieldAccessDate);
    const QModelIndex value = edit.fieldsModel()->index(row, IdeaBibRefFieldsModel::ValueColumn);
    QAbstractItemDelegate *delegate = edit.fieldsView()->itemDelegate();
    auto *dateEdit = qobject_cast<QDateEdit *>(
        delegate->createEditor(edit.fieldsView()->viewport(), QStyleOptionViewItem(), value));
    QVERIFY(dateEdit);
    delegate->setEditorData(dateEdit, value);
    // The date edit appears blank for text that is no date. The trim lets a blank made of spaces
    // pass as empty.
    QCOMPARE(dateEdit->text().trimmed(), QString());
    // Committing the untouched editor must not replace the text, or just opening the cell and
    // leaving it would lose what the user had stored.
    delegate->setModelData(dateEdit, edit.fieldsModel(), value);
    QCOMPARE(
        idea->refFieldValue(BibUtils::FieldAccessDate).toString(), QStringLiteral("sometime last spring"));
    QCOMPARE(document.undoStack()->count(), 0);

    // Once a date is really picked it replaces the text, is stored as a value that converts to
    // QDate, and counts as one step.
    dateEdit->setDate(QDate(2024, 5, 6));
    delegate->setModelData(dateEdit, edit.fieldsModel(), value);
    delete dateEdit;
    QCOMPARE(idea->refFieldValue(BibUtils::FieldAccessDate).toDate(), QDate(2024, 5, 6));
    QCOMPARE(document.undoStack()->count(), 1);
}

void TestIdeaBibRefEdit::lockMakesTheEditorReadOnly()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    // A type is needed so that the table has a row 0 to try the writes on.
    idea->setRefType_p(BibUtils::refTypes().at(0));
    QWidget host;
    IdeaBibRefEdit edit(idea, &host, true, nullptr);
    // The lock comes after the editor is built, so the widgets have to follow a change of state
    // and not just read it at construction.
    idea->setIsLocked(true);
    // Drops whatever locking itself recorded, so the zero below speaks for the two refused writes.
    document.undoStack()->clear();
    QVERIFY(edit.titleEdit()->isReadOnly());
    QVERIFY(!edit.typeList()->isEnabled());
    const QModelIndex value = edit.fieldsModel()->index(0, IdeaBibRefFieldsModel::ValueColumn);
    QVERIFY(!(edit.fieldsModel()->flags(value) & Qt::ItemIsEditable));
    // Both ways into the model are tried, the item interface and setFieldValue(). Their results
    // are ignored, since the undo count shows whether anything got through.
    edit.fieldsModel()->setData(value, QStringLiteral("x"));
    edit.fieldsModel()->setFieldValue(0, QStringLiteral("x"));
    QCOMPARE(document.undoStack()->count(), 0);

    idea->setIsLocked(false);
    QVERIFY(!edit.titleEdit()->isReadOnly());
    QVERIFY(edit.typeList()->isEnabled());
}

void TestIdeaBibRefEdit::personListFieldOpensThePersonList()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    idea->setRefType_p(typeWith(BibUtils::FieldAuthor));
    // Commas separate the parts of one person, and semicolons separate persons, as the lists in
    // personListButtons() show.
    idea->setRefFieldValue_p(BibUtils::FieldAuthor, QStringLiteral("Curie,Marie,M."));
    document.undoStack()->clear();
    QWidget host;
    IdeaBibRefEdit edit(idea, &host, false, nullptr);
    host.show();
    const int row = rowOf(edit, BibUtils::FieldAuthor);

    QString shownList;
    // The click further down does not return while the modal dialog is open. The zero timer is
    // therefore queued first, and it fires inside the dialog's own event loop, where the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [&shownList] {
        auto *dialog = qobject_cast<BibRefAuthorEdit *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Person List"));
        // Adding a person makes the list differ from the stored one, so accepting has something to
        // write. The text is read before accept() because the dialog is out of reach afterwards.
        dialog->findChild<QPushButton *>(QStringLiteral("addPB"))->click();
        shownList = dialog->personList();
        dialog->accept();
    });
    // A click on the name opens it too.
    QTest::mouseClick(edit.fieldsView()->viewport(), Qt::LeftButton, {},
        cellRect(edit, row, IdeaBibRefFieldsModel::NameColumn).center());
    QVERIFY(shownList.startsWith(QStringLiteral("Curie,Marie,M.")));
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("change reference field"));

    // Cancel changes nothing.
    QTimer::singleShot(0, [] { qobject_cast<QDialog *>(QApplication::activeModalWidget())->reject(); });
    QTest::mouseClick(edit.fieldsView()->viewport(), Qt::LeftButton, {},
        cellRect(edit, row, IdeaBibRefFieldsModel::ValueColumn).center());
    QCOMPARE(document.undoStack()->count(), 1);
}

void TestIdeaBibRefEdit::doubleClickedValueOpensThroughTheOpener()
{
    QList<QUrl> opened;
    // Stands in for the real opener, so the test can look at the URL and no browser is started.
    Velto::UIUtil::setUrlOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    int confirmations = 0;
    // Counts the questions and answers each with no.
    Velto::UIUtil::setUrlOpenConfirmation([&confirmations](const QUrl &) {
        ++confirmations;
        return false;
    });
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    idea->setRefType_p(typeWith(BibUtils::FieldAddress));
    document.undoStack()->clear();
    QWidget host;
    IdeaBibRefEdit edit(idea, &host, false, nullptr);
    host.show();
    const int row = rowOf(edit, BibUtils::FieldAddress);
    const QPoint at = cellRect(edit, row, IdeaBibRefFieldsModel::ValueColumn).center();

    idea->setRefFieldValue(BibUtils::FieldAddress, QStringLiteral("https://example.org/paper"));
    // The signal is emitted by hand with the index found under the cell's centre, so the handler
    // runs without depending on double-click timing.
    emit edit.fieldsView()->doubleClicked(edit.fieldsView()->indexAt(at));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).host(), QStringLiteral("example.org"));

    // A scheme that could run something asks first; declined, nothing opens.
    idea->setRefFieldValue(BibUtils::FieldAddress, QStringLiteral("ssh://example.org"));
    emit edit.fieldsView()->doubleClicked(edit.fieldsView()->indexAt(at));
    QCOMPARE(confirmations, 1);
    QCOMPARE(opened.size(), 1);
    // Both handlers capture local variables by reference and would outlive them if they stayed
    // installed.
    Velto::UIUtil::setUrlOpener(nullptr);
    Velto::UIUtil::setUrlOpenConfirmation(nullptr);
}

void TestIdeaBibRefEdit::hugeValuesShowShortened()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    idea->setRefType_p(typeWith(BibUtils::FieldAddress));
    // That is 2,097,152 characters, far more than a table cell should have to lay out.
    const QString huge(2 * 1024 * 1024, QLatin1Char('a'));
    idea->setRefFieldValue_p(BibUtils::FieldAddress, huge);
    document.undoStack()->clear();
    QWidget host;
    IdeaBibRefEdit edit(idea, &host, false, nullptr);
    host.show();
    const QModelIndex value
        = edit.fieldsModel()->index(rowOf(edit, BibUtils::FieldAddress), IdeaBibRefFieldsModel::ValueColumn);
    // The extra 1 leaves room for one character after the shortened text. The edit role below
    // still gives the full length, so editing cannot cut the stored value.
    QVERIFY(value.data().toString().size() <= IdeaBibRefFieldsModel::shownValueLength + 1);
    QCOMPARE(value.data(Qt::EditRole).toString().size(), huge.size());
    QVERIFY(QTest::qWaitForWindowExposed(&host));
}

void TestIdeaBibRefEdit::personListButtons()
{
    QWidget parent;
    BibRefAuthorEdit empty(QString(), &parent);
    // An empty list starts with one person whose last name is being edited.
    QCOMPARE(empty.authorsView()->model()->rowCount(), 1);
    QCOMPARE(empty.authorsView()->currentIndex().row(), 0);
    QCOMPARE(empty.authorsView()->currentIndex().column(), 0);

    // Three persons, each with an empty third part. In the notes below they are A, B and C.
    BibRefAuthorEdit dialog(QStringLiteral("A,Ann,;B,Ben,;C,Cat,"), &parent);
    auto *add = dialog.findChild<QPushButton *>(QStringLiteral("addPB"));
    auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("deletePB"));
    auto *up = dialog.findChild<QPushButton *>(QStringLiteral("moveUpPB"));
    auto *down = dialog.findChild<QPushButton *>(QStringLiteral("moveDownPB"));
    QAbstractItemModel *model = dialog.authorsView()->model();
    // With no current row there is nothing to remove or move. click() on a disabled button does
    // nothing, so the row count stays at 3.
    QVERIFY(!remove->isEnabled() && !up->isEnabled() && !down->isEnabled());
    remove->click();
    QCOMPARE(model->rowCount(), 3);

    // The dialog has to be on screen so that the cell rectangles used for the clicks are laid out.
    dialog.show();
    QTableView *view = dialog.authorsView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(0, 1)).center());
    QVERIFY(remove->isEnabled() && !up->isEnabled() && down->isEnabled());
    // A moves below B, which gives B, A, C. The current row follows the person from 0 to 1, so a
    // second press would move the same person on.
    down->click();
    QVERIFY(dialog.personList().startsWith(QStringLiteral("B,Ben")));
    QCOMPARE(view->currentIndex().row(), 1);
    QVERIFY(up->isEnabled());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(2, 0)).center());
    QVERIFY(!down->isEnabled());
    // C moves up from row 2, which gives B, C, A with C current in row 1.
    up->click();
    QCOMPARE(view->currentIndex().row(), 1);
    QVERIFY(dialog.personList().contains(QStringLiteral("C,Cat")));

    // Add goes above the current person, or after the last one.
    add->click();
    // The blank person takes row 1 and pushes C down: B, blank, C, A. Removing it restores the
    // three rows.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(model->index(1, 0).data().toString(), QString());
    remove->click();
    QCOMPARE(model->rowCount(), 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(2, 0)).center());
    // The last of the three rows is current, so the new person goes after it and becomes row 3.
    add->click();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(view->currentIndex().row(), 3);
}

void TestIdeaBibRefEdit::addWithNoCurrentPersonAppends()
{
    QStringList persons;
    // Builds Name0 to Name2999. With so many rows, an appended person that becomes current has the
    // zero-based row 3000.
    for (int i = 0; i < 3000; ++i)
        persons << QStringLiteral("Name%1,First,F.").arg(i);
    QWidget parent;
    BibRefAuthorEdit dialog(persons.join(QLatin1Char(';')), &parent);
    QCOMPARE(dialog.authorsView()->model()->rowCount(), 3000);
    // Nothing has been clicked, so there is no current person to insert above. The start of the
    // list must stay as it was.
    dialog.findChild<QPushButton *>(QStringLiteral("addPB"))->click();
    QCOMPARE(dialog.authorsView()->model()->rowCount(), 3001);
    QCOMPARE(dialog.authorsView()->currentIndex().row(), 3000);
    QVERIFY(dialog.personList().startsWith(QStringLiteral("Name0,First,F.;")));
}

int main(int argc, char **argv)
{
    // Hands over the address of sandboxTmp and not its value, because the path is not known before
    // the sandbox exists.
    return runSandboxedTest<QApplication, TestIdeaBibRefEdit>(argc, argv, &sandboxTmp);
}

#include "tst_ideabibrefedit.moc"
