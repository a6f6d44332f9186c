/*
 * Builds a tree dialog in code and leaves its result, a phrase text and a group path, for the
 * caller to read once the dialog has ended. The constructor sets up the controls, attaches the
 * model and expands the starting groups before it connects the signals. From then on clicks and
 * expansions write m_phrase and m_path, and Insert or a double-click on a phrase accepts. The
 * model is not owned; once it is gone the item handlers do nothing.
 */
#include "tools/phrasebank/phrasebankdialogimpl.h"

#include "app/env/appenv.h"
#include "richtext/openurl.h"
#include "tools/phrasebank/phrasebanktreemodel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace Velto::PhraseBankMan {

void Ui::PhraseBankDialogBase::setupUi(QDialog *dialog)
{
    // The constructor names the dialog before calling this, so this name is for a dialog that has
    // none.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PhraseBankDialogBase"));
    dialog->resize(500, 400);
    dialog->setSizeGripEnabled(false);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    treeView = new QTreeView(dialog);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setAutoExpandDelay(-1);
    treeView->setWordWrap(false);
    verticalLayout->addWidget(treeView);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    insertPB = new QPushButton(dialog);
    insertPB->setObjectName(QStringLiteral("insertPB"));
    horizontalLayout->addWidget(insertPB);
    cancelPB = new QPushButton(dialog);
    cancelPB->setObjectName(QStringLiteral("cancelPB"));
    horizontalLayout->addWidget(cancelPB);
    verticalLayout->addLayout(horizontalLayout);
    retranslateUi(dialog);
}

void Ui::PhraseBankDialogBase::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("PhraseBankDialogBase", "Phrase Bank"));
    insertPB->setText(QCoreApplication::translate("PhraseBankDialogBase", "&Insert"));
    cancelPB->setText(QCoreApplication::translate("PhraseBankDialogBase", "&Cancel"));
}

PhraseBankDialogImpl::PhraseBankDialogImpl(QWidget *parent, PhraseBankTreeModel *model, const QString &path)
    : QDialog(parent, Qt::Tool)
    , m_model(model)
{
    setObjectName(QStringLiteral("PhraseBankDialogImpl"));
    setModal(true);
    setupUi(this);
    treeView->setModel(model);
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
        treeView->setFont(env->textFieldFont());
    treeView->setAnimated(true);
    treeView->header()->hide();
    // Only what can be inserted counts, so an empty bank says 0.
    setWindowTitle(tr("Phrase Bank (%1 phrases)").arg(model ? model->phraseCount() : 0));
    if (model && !path.isEmpty()) {
        // The first index is the hidden root.
        const QModelIndexList indexes = model->indexesForPath(path);
        for (int i = 1; i < indexes.size(); ++i)
            treeView->expand(indexes.at(i));
    }
    // Connected after the starting groups are expanded, so that expansion does not reach
    // handleExpanded: m_path stays empty until the user clicks or opens a group.
    connect(treeView, &QTreeView::doubleClicked, this, &PhraseBankDialogImpl::handleItemDoubleClicked);
    connect(treeView, &QTreeView::clicked, this, &PhraseBankDialogImpl::handleItemClicked);
    connect(treeView, &QTreeView::activated, this, &PhraseBankDialogImpl::handleItemActivated);
    connect(treeView, &QTreeView::expanded, this, &PhraseBankDialogImpl::handleExpanded);
    connect(insertPB, &QPushButton::clicked, this, &PhraseBankDialogImpl::handleInsertClicked);
    connect(cancelPB, &QPushButton::clicked, this, &QDialog::close);
}

PhraseBankDialogImpl::~PhraseBankDialogImpl() = default;

void PhraseBankDialogImpl::handleItemActivated(const QModelIndex &index)
{
    handleItemClicked(index);
}

void PhraseBankDialogImpl::handleItemDoubleClicked(const QModelIndex &index)
{
    const PhraseBankTreeItem *item = m_model ? PhraseBankTreeModel::itemOf(index) : nullptr;
    if (!item || item->childCount() > 0 || item->isLabel())
        return;
    // A phrase ends the dialog; an item with a valid URL opens it and leaves the dialog and
    // m_phrase as they were. Groups and labels were turned away above.
    if (!item->url().isValid()) {
        m_phrase = item->text();
        accept();
        return;
    }
    UIUtil::openUrl(item->url().toString());
}

void PhraseBankDialogImpl::handleItemClicked(const QModelIndex &index)
{
    const PhraseBankTreeItem *item = m_model ? PhraseBankTreeModel::itemOf(index) : nullptr;
    if (!item)
        return;
    // Links and labels turn Insert off but change neither m_phrase nor m_path. A group sets m_path
    // and keeps the old m_phrase, which the button then cannot insert until a phrase is clicked
    // again.
    if (item->url().isValid() || item->isLabel()) {
        insertPB->setEnabled(false);
    } else if (item->childCount() > 0) {
        m_path = item->path();
        insertPB->setEnabled(false);
    } else {
        m_phrase = item->text();
        insertPB->setEnabled(true);
    }
}

// Opening a group from the keyboard brings no click, so the path is taken here as well.
void PhraseBankDialogImpl::handleExpanded(const QModelIndex &index)
{
    const PhraseBankTreeItem *item = m_model ? PhraseBankTreeModel::itemOf(index) : nullptr;
    if (item)
        m_path = item->path();
}

void PhraseBankDialogImpl::handleInsertClicked()
{
    // Insert starts out enabled, so it can be pressed before a phrase was chosen; the dialog then
    // stays open.
    if (!m_phrase.isEmpty())
        accept();
}

} // namespace Velto::PhraseBankMan
