/*
 * Shows one dictionary word at a time in a modal dialog and lets the user move on by search, by
 * link or through the history. Searches and link clicks go through goTo(), which records the word
 * being left; the back and forward buttons move words between the two stacks instead. All of them
 * end in showWord(), which fills the controls from the model and sets m_currentWord, the word that
 * execWord() hands back after an insert. The controls are built by setupUi(), which has to run
 * before anything touches them.
 */
#include "language/dictionary/dictionarydialogimpl.h"

#include "app/env/appenv.h"
#include "icons/icondatabase.h"
#include "language/dictionary/dictionarymodel.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Velto::SpellMan {

DictionaryBrowser::DictionaryBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // With links not opened by the browser itself, a click just emits anchorClicked, which the
    // dialog answers by showing the word.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant DictionaryBrowser::loadResource(int, const QUrl &)
{
    return QVariant();
}

void Ui::DictionaryDialogBase::setupUi(QDialog *form)
{
    // DictionaryDialogImpl names itself before calling this, so the name here goes only to a form
    // that has none.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DictionaryDialogBase"));
    form->resize(535, 280);
    form->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(form);
    auto *top = new QHBoxLayout();
    backTB = new QToolButton(form);
    backTB->setObjectName(QStringLiteral("backTB"));
    forwardTB = new QToolButton(form);
    forwardTB->setObjectName(QStringLiteral("forwardTB"));
    currentWordLE = new QLineEdit(form);
    currentWordLE->setObjectName(QStringLiteral("currentWordLE"));
    searchPB = new QPushButton(form);
    searchPB->setObjectName(QStringLiteral("searchPB"));
    top->addWidget(backTB);
    top->addWidget(forwardTB);
    top->addWidget(currentWordLE);
    top->addWidget(searchPB);
    layout->addLayout(top);
    textBrowser = new DictionaryBrowser(form);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    layout->addWidget(textBrowser);
    auto *bottom = new QHBoxLayout();
    bottom->addStretch(1);
    insertPB = new QPushButton(form);
    insertPB->setObjectName(QStringLiteral("insertPB"));
    cancelPB = new QPushButton(form);
    cancelPB->setObjectName(QStringLiteral("cancelPB"));
    bottom->addWidget(insertPB);
    bottom->addWidget(cancelPB);
    layout->addLayout(bottom);
    QWidget::setTabOrder(backTB, forwardTB);
    QWidget::setTabOrder(forwardTB, currentWordLE);
    QWidget::setTabOrder(currentWordLE, searchPB);
    QWidget::setTabOrder(searchPB, textBrowser);
    QWidget::setTabOrder(textBrowser, insertPB);
    QWidget::setTabOrder(insertPB, cancelPB);
    // The texts come last because retranslateUi() uses the buttons made above.
    retranslateUi(form);
}

void Ui::DictionaryDialogBase::retranslateUi(QDialog *form)
{
    const char *context = "DictionaryDialogBase";
    form->setWindowTitle(QCoreApplication::translate(context, "Dictionary"));
    searchPB->setText(QCoreApplication::translate(context, "&Search"));
    insertPB->setText(QCoreApplication::translate(context, "&Insert"));
    cancelPB->setText(QCoreApplication::translate(context, "&Cancel"));
}

DictionaryDialogImpl::DictionaryDialogImpl(QWidget *parent, DictionaryModel *model, const QString &word)
    : QDialog(parent, Qt::Tool)
    , m_model(model)
{
    setObjectName(QStringLiteral("DictionaryDialogImpl"));
    setModal(true);
    setupUi(this);
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance()) {
        currentWordLE->setFont(env->textFieldFont());
        textBrowser->setFont(env->textFieldFont());
    }
    if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance()) {
        backTB->setIcon(icons->icon(QStringLiteral("backgreen")));
        forwardTB->setIcon(icons->icon(QStringLiteral("forwardgreen")));
        searchPB->setIcon(icons->icon(QStringLiteral("search")));
    }
    // Set after setupUi(), whose plain title would otherwise replace this one. The count is of
    // distinct keys, so two spellings that differ only in case count once.
    setWindowTitle(tr("Dictionary (%1 words)").arg(m_model ? m_model->wordCount() : 0));
    connect(textBrowser, &QTextBrowser::anchorClicked, this, &DictionaryDialogImpl::handleAnchorClicked);
    connect(insertPB, &QPushButton::clicked, this, &DictionaryDialogImpl::handleInsertClicked);
    connect(cancelPB, &QPushButton::clicked, this, &QDialog::close);
    connect(searchPB, &QPushButton::clicked, this, &DictionaryDialogImpl::handleSearchClicked);
    connect(backTB, &QToolButton::clicked, this, &DictionaryDialogImpl::handleBackClicked);
    connect(forwardTB, &QToolButton::clicked, this, &DictionaryDialogImpl::handleForwardClicked);
    showWord(word);
}

DictionaryDialogImpl::~DictionaryDialogImpl() = default;

QString DictionaryDialogImpl::execWord()
{
    // The modal loop handles arbitrary events, and the dialog may be deleted in the meantime. The
    // guard then turns null, and m_currentWord is not read from a dead object.
    const QPointer<DictionaryDialogImpl> self(this);
    const bool accepted = UIUtil::execDialog(this) == QDialog::Accepted;
    return self && accepted ? m_currentWord : QString();
}

// Leaves the history alone, so callers must save the old m_currentWord before the call. A word
// that is not found still becomes the current one, together with the message in the browser.
void DictionaryDialogImpl::showWord(const QString &word)
{
    currentWordLE->setText(word);
    if (m_model && m_model->contains(word))
        textBrowser->setHtml(m_model->lookUp(word));
    else
        textBrowser->setPlainText(tr("No definition or word found"));
    m_currentWord = word;
}

// Opens a new branch of the history. From "cat" to "dog", the back stack gets "cat" and the
// forward stack is emptied, since its words followed from a path now left.
void DictionaryDialogImpl::goTo(const QString &word)
{
    if (!m_model)
        return;
    m_back.push(m_currentWord);
    m_forward.clear();
    showWord(word);
    updateButtons();
}

void DictionaryDialogImpl::handleSearchClicked()
{
    goTo(currentWordLE->text());
}

void DictionaryDialogImpl::handleAnchorClicked(const QUrl &url)
{
    // The link target is a word in URL form: "ad hoc" arrives as "ad%20hoc" and is decoded to its
    // blank again before the look-up.
    goTo(QUrl::fromPercentEncoding(url.toEncoded()));
}

void DictionaryDialogImpl::handleInsertClicked()
{
    // An empty result of execWord() means that nothing was chosen, so the dialog stays open when
    // there is no word to insert.
    if (!m_currentWord.isEmpty())
        accept();
}

void DictionaryDialogImpl::handleBackClicked()
{
    if (m_back.isEmpty())
        return;
    // The current word is pushed before showWord() overwrites it. With "cat" on the back stack and
    // "dog" shown, "dog" goes to the forward stack and "cat" is shown.
    m_forward.push(m_currentWord);
    showWord(m_back.pop());
    updateButtons();
}

void DictionaryDialogImpl::handleForwardClicked()
{
    if (m_forward.isEmpty())
        return;
    m_back.push(m_currentWord);
    showWord(m_forward.pop());
    updateButtons();
}

void DictionaryDialogImpl::updateButtons()
{
    // top() may not be called on an empty stack, hence the test before each tooltip. The tooltip
    // names the word the button leads to.
    backTB->setEnabled(!m_back.isEmpty());
    backTB->setToolTip(m_back.isEmpty() ? QString() : m_back.top());
    forwardTB->setEnabled(!m_forward.isEmpty());
    forwardTB->setToolTip(m_forward.isEmpty() ? QString() : m_forward.top());
}

} // namespace Velto::SpellMan
