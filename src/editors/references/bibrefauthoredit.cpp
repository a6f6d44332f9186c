/*
 * Edits a list of persons as rows of a table and gives it back as text. The text is parsed into
 * the model when the dialog is built, the buttons and cell edits change the model, and
 * personList() turns it into text again. The handlers that add, delete or move first ask
 * currentPerson() for the row, then change the model, and after a success set the current cell
 * through makeCurrent(), which also updates the buttons.
 */
#include "editors/references/bibrefauthoredit.h"

#include "references/model/bibrefauthorsmodel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScroller>
#include <QTableView>
#include <QVBoxLayout>

namespace Velto::DocUI {

BibRefAuthorEdit::BibRefAuthorEdit(const QString &personList, QWidget *parent)
    : QDialog(parent)
    , m_model(new BibRefLib::BibRefAuthorsModel(this))
    , m_authorsTV(new QTableView(this))
    , m_addPB(new QPushButton(tr("&Add"), this))
    , m_deletePB(new QPushButton(tr("&Delete"), this))
    , m_moveUpPB(new QPushButton(tr("Move &Up"), this))
    , m_moveDownPB(new QPushButton(tr("Move &Down"), this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Person List"));
    resize(400, 300);
    m_authorsTV->setObjectName(QStringLiteral("authorsTV"));
    m_addPB->setObjectName(QStringLiteral("addPB"));
    m_deletePB->setObjectName(QStringLiteral("deletePB"));
    m_moveUpPB->setObjectName(QStringLiteral("moveUpPB"));
    m_moveDownPB->setObjectName(QStringLiteral("moveDownPB"));
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_addPB);
    buttons->addWidget(m_deletePB);
    buttons->addWidget(m_moveUpPB);
    buttons->addWidget(m_moveDownPB);
    buttons->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_authorsTV);
    row->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_model->setPersonListText(personList);
    QScroller::grabGesture(m_authorsTV->viewport(), QScroller::LeftMouseButtonGesture);
    m_authorsTV->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(m_addPB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleAddClicked);
    connect(m_deletePB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleDeleteClicked);
    connect(m_moveUpPB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleMoveUpClicked);
    connect(m_moveDownPB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleMoveDownClicked);

    m_authorsTV->setModel(m_model);
    m_authorsTV->horizontalHeader()->setStretchLastSection(true);
    m_authorsTV->verticalHeader()->hide();
    connect(m_authorsTV, &QTableView::activated, this, &BibRefAuthorEdit::handleItemActivated);
    connect(m_authorsTV, &QTableView::clicked, this, &BibRefAuthorEdit::handleItemActivated);

    // An empty list opens with one new person already being edited. This needs the model on the
    // table, since makeCurrent() and edit() work through the view.
    if (m_model->rowCount() == 0)
        handleAddClicked();
    // Needed for a list that has persons, where nothing has set the buttons yet.
    updateButtons();
}

BibRefAuthorEdit::~BibRefAuthorEdit() = default;

// Reads the model as it stands, whichever button closed the dialog: Cancel takes back none of the
// edits, so the caller must look at the dialog's result first.
QString BibRefAuthorEdit::personList() const
{
    return m_model->personListText();
}

// Gives -1 when no cell is current or when the current row lies at or past the number of persons.
int BibRefAuthorEdit::currentPerson() const
{
    const QModelIndex current = m_authorsTV->currentIndex();
    return current.isValid() && current.row() < m_model->rowCount() ? current.row() : -1;
}

void BibRefAuthorEdit::makeCurrent(int row, int column)
{
    m_authorsTV->setCurrentIndex(m_model->index(row, column));
    updateButtons();
}

// With three persons, row 0 can move down but not up, row 2 up but not down, and row 1 both ways.
// With no current person (-1) all three buttons are off.
void BibRefAuthorEdit::updateButtons()
{
    const int row = currentPerson();
    m_deletePB->setEnabled(row >= 0);
    m_moveUpPB->setEnabled(row > 0);
    m_moveDownPB->setEnabled(row >= 0 && row < m_model->rowCount() - 1);
}

void BibRefAuthorEdit::handleItemActivated(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_model->rowCount() || index.column() < 0 || index.column() > 2)
        return;
    makeCurrent(index.row(), index.column());
}

// With three persons and row 0 current the new one goes in at 0 and the others shift down; with
// row 2 current, or none, it goes in at 3, the end. If the model refuses the row, the current cell
// stays as it was.
void BibRefAuthorEdit::handleAddClicked()
{
    const int current = currentPerson();
    const int count = m_model->rowCount();
    // Above the current person, unless it is the last one; with none current, at the end.
    const int row = current >= 0 && current < count - 1 ? current : count;
    if (!m_model->insertRows(row, 1))
        return;
    makeCurrent(row);
    m_authorsTV->edit(m_model->index(row, 0));
}

void BibRefAuthorEdit::handleDeleteClicked()
{
    const int current = currentPerson();
    if (current < 0 || !m_model->removeRows(current, 1))
        return;
    // The count is read again after the removal. Deleting row 2 of three leaves two persons, and
    // qMin(2, 1) makes row 1 current; deleting row 0 keeps row 0, now the person that followed.
    // After the last person is gone there is no row to select, and just the buttons are updated.
    const int count = m_model->rowCount();
    if (count > 0)
        makeCurrent(qMin(current, count - 1));
    else
        updateButtons();
}

void BibRefAuthorEdit::handleMoveUpClicked()
{
    const int current = currentPerson();
    if (current <= 0 || !m_model->moveRows(QModelIndex(), current, 1, QModelIndex(), current - 1))
        return;
    // The current cell follows the moved person, so repeated clicks keep moving the same one.
    makeCurrent(current - 1);
}

void BibRefAuthorEdit::handleMoveDownClicked()
{
    const int current = currentPerson();
    // The row is checked before the model is asked: with three persons, rows 0 and 1 go on to
    // moveRows(), while row 2 and -1 stop here.
    if (current < 0 || current >= m_model->rowCount() - 1
        || !m_model->moveRows(QModelIndex(), current, 1, QModelIndex(), current + 1))
        return;
    makeCurrent(current + 1);
}

} // namespace Velto::DocUI
