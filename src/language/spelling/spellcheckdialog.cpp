/*
 * Builds the two-page dialog by hand and turns button clicks into an answer that waitForChoice()
 * can see. The caller fills the question with setChoice(), shows the choice page, waits, and then
 * reads choice(). Two members end a wait: the action in m_choice, set by the answer buttons, and
 * m_stopped, set by cancelling or closing. The slots return at once and merely change these
 * members, while the wait itself polls them between rounds of event processing.
 */
#include "language/spelling/spellcheckdialog.h"

#include "widgets/dialogscript.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

namespace Velto::SpellCheckerLib {

namespace {

// Looks texts up under the context "SpellCheckDialogBase". tr() would use the name of this class
// instead and miss translations filed under that context.
QString formText(const char *text)
{
    return QCoreApplication::translate("SpellCheckDialogBase", text);
}

QPushButton *choiceButton(QWidget *parent, const char *objectName, const char *text, const char *shortcut)
{
    auto *button = new QPushButton(formText(text), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setShortcut(QKeySequence(QLatin1String(shortcut)));
    button->setAutoDefault(false);
    return button;
}

} // namespace

SpellCheckDialog::SpellCheckDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellCheckDialogBase"));
    setWindowTitle(formText("Spell Checker"));
    resize(462, 282);
    setSizeGripEnabled(false);
    setModal(true);

    // Both pages live in one stack, so switching between question and log keeps the same window
    // open.
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_stack);

    m_logPage = new QWidget(m_stack);
    m_logPage->setObjectName(QStringLiteral("logPage"));
    auto *logLayout = new QVBoxLayout(m_logPage);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(formText("Progress:"), m_logPage));
    m_progress = new QProgressBar(m_logPage);
    m_progress->setObjectName(QStringLiteral("spellCheckProgressPB"));
    progressRow->addWidget(m_progress);
    m_cancel = new QPushButton(formText("C&ancel"), m_logPage);
    m_cancel->setObjectName(QStringLiteral("cancelPB"));
    progressRow->addWidget(m_cancel);
    logLayout->addLayout(progressRow);
    m_showDetails = new QCheckBox(formText("&Show Details"), m_logPage);
    m_showDetails->setObjectName(QStringLiteral("showDetailsCB"));
    logLayout->addWidget(m_showDetails);
    m_log = new QTextBrowser(m_logPage);
    m_log->setObjectName(QStringLiteral("spellCheckLogTB"));
    m_log->setReadOnly(true);
    logLayout->addWidget(m_log);
    m_stack->addWidget(m_logPage);

    m_choicePage = new QWidget(m_stack);
    m_choicePage->setObjectName(QStringLiteral("userChoicePage"));
    auto *choiceLayout = new QHBoxLayout(m_choicePage);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(formText("Misspelled word:"), m_choicePage), 0, 0);
    m_misspelled = new QLineEdit(m_choicePage);
    m_misspelled->setObjectName(QStringLiteral("misspelledWordLineEdit"));
    // The word is shown for reference; corrections go into the field below it.
    m_misspelled->setReadOnly(true);
    grid->addWidget(m_misspelled, 0, 1);
    grid->addWidget(new QLabel(formText("Replacement:"), m_choicePage), 1, 0);
    m_replacement = new QLineEdit(m_choicePage);
    m_replacement->setObjectName(QStringLiteral("replacementWordLineEdit"));
    grid->addWidget(m_replacement, 1, 1);
    auto *suggestionsLabel = new QVBoxLayout;
    suggestionsLabel->addWidget(new QLabel(formText("Suggestions:"), m_choicePage));
    suggestionsLabel->addStretch();
    grid->addLayout(suggestionsLabel, 2, 0);
    m_suggestions = new QListWidget(m_choicePage);
    m_suggestions->setObjectName(QStringLiteral("suggestionsListBox"));
    m_suggestions->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(m_suggestions, 2, 1);
    choiceLayout->addLayout(grid);
    auto *buttons = new QVBoxLayout;
    QPushButton *ignore = choiceButton(m_choicePage, "ignorePushButton", "&Ignore", "Alt+I");
    QPushButton *ignoreAll = choiceButton(m_choicePage, "ignoreAllPushButton", "I&gnore All", "Alt+G");
    QPushButton *add = choiceButton(m_choicePage, "addPushButton", "A&dd", "Alt+D");
    QPushButton *replace = choiceButton(m_choicePage, "replacePushButton", "R&eplace", "Alt+E");
    QPushButton *replaceAll = choiceButton(m_choicePage, "replaceAllPushButton", "Replace &All", "Alt+A");
    QPushButton *stop = choiceButton(m_choicePage, "stopPushButton", "&Stop", "Alt+S");
    for (QPushButton *button : { ignore, ignoreAll, add, replace, replaceAll, stop })
        buttons->addWidget(button);
    buttons->addStretch();
    choiceLayout->addLayout(buttons);
    m_stack->addWidget(m_choicePage);
    m_stack->setCurrentWidget(m_logPage);

    // One chain runs through both pages, and Qt passes over widgets that aren't visible. On the
    // choice page it alternates between fields and buttons instead of following the layout, so a
    // new widget has to be linked in at both ends.
    setTabOrder(m_cancel, m_showDetails);
    setTabOrder(m_showDetails, m_log);
    setTabOrder(m_log, m_misspelled);
    setTabOrder(m_misspelled, ignore);
    setTabOrder(ignore, m_replacement);
    setTabOrder(m_replacement, ignoreAll);
    setTabOrder(ignoreAll, m_suggestions);
    setTabOrder(m_suggestions, add);
    setTabOrder(add, replace);
    setTabOrder(replace, replaceAll);
    setTabOrder(replaceAll, stop);

    connect(m_cancel, &QPushButton::clicked, this, &SpellCheckDialog::handleCancelClicked);
    connect(m_showDetails, &QCheckBox::toggled, this, &SpellCheckDialog::handleShowDetailsToggled);
    connect(ignore, &QPushButton::clicked, this, &SpellCheckDialog::ignorePressed);
    connect(ignoreAll, &QPushButton::clicked, this, &SpellCheckDialog::ignoreAllPressed);
    connect(add, &QPushButton::clicked, this, &SpellCheckDialog::addPressed);
    connect(replace, &QPushButton::clicked, this, &SpellCheckDialog::replacePressed);
    connect(replaceAll, &QPushButton::clicked, this, &SpellCheckDialog::replaceAllPressed);
    connect(stop, &QPushButton::clicked, this, &SpellCheckDialog::stopPressed);
    // This connection also fills the replacement field when setChoice() selects the first row, not
    // just when the user moves through the list.
    connect(m_suggestions, &QListWidget::currentItemChanged, this, &SpellCheckDialog::suggestionHighlighted);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::suggestionSelected);
}

SpellCheckDialog::~SpellCheckDialog() = default;

void SpellCheckDialog::setChoice(const SpellCheckChoice &choice)
{
    m_choice = choice;
    m_misspelled->setText(choice.word);
    // The field is emptied before the list is filled, because selecting row 0 writes into it
    // through suggestionHighlighted(). With the suggestions "the" and "ten" it ends up holding
    // "the"; with none it stays empty instead of keeping the text of the previous question.
    m_replacement->clear();
    m_suggestions->clear();
    m_suggestions->addItems(choice.suggestions);
    if (m_suggestions->count() > 0) {
        m_suggestions->setCurrentRow(0);
        m_suggestions->item(0)->setSelected(true);
    }
}

void SpellCheckDialog::showChoicePage()
{
    m_stack->setCurrentWidget(m_choicePage);
    show();
}

void SpellCheckDialog::showLogPage()
{
    m_stack->setCurrentWidget(m_logPage);
    show();
}

void SpellCheckDialog::waitForChoice()
{
    // Clears any earlier answer, so that an action other than None can only come from this wait.
    // It has to follow setChoice(), which copies the caller's action.
    m_choice.action = SpellCheckChoice::None;
    if (UIUtil::DialogScript *script = UIUtil::DialogScript::active()) {
        UIUtil::DialogScript::DialogRecord record;
        record.className = QLatin1String(metaObject()->className());
        record.objectName = objectName();
        record.title = windowTitle();
        if (UIUtil::DialogScript::DialogHandler handler = script->takeDialogHandler(record))
            handler(this);
        // A script without a handler, or a handler that gave no answer, must not leave the check
        // waiting. close() runs closeEvent(), which records Stop.
        if (m_choice.action == SpellCheckChoice::None && !m_stopped)
            close();
        return;
    }
    // The pause of 10 ms keeps the loop from using a whole processor core, at the price of
    // noticing an answer up to that much later. If the dialog is already stopped, the loop isn't
    // entered and the action stays None.
    while (!m_stopped) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(10);
        if (m_choice.action != SpellCheckChoice::None)
            return;
    }
}

void SpellCheckDialog::appendToLog(const QString &text)
{
    m_log->append(text);
}

void SpellCheckDialog::setProgressMaximum(int maximum)
{
    // A maximum of 0 makes the range 0 to 0, which QProgressBar shows as a busy indicator.
    m_progress->setRange(0, maximum);
}

int SpellCheckDialog::progressValue() const
{
    return m_progress->value();
}

void SpellCheckDialog::setProgressValue(int value)
{
    // QProgressBar ignores values outside its range: with a maximum of 3, a step to 4 leaves the
    // bar at 3.
    m_progress->setValue(value);
}

// Setting the action is what releases waitForChoice(). The replacement is taken from the field at
// this moment, so text the user typed wins over the highlighted suggestion.
void SpellCheckDialog::answer(int action, bool withReplacement)
{
    m_choice.action = action;
    if (withReplacement)
        m_choice.replacement = m_replacement->text();
    showLogPage();
}

void SpellCheckDialog::replacePressed()
{
    answer(SpellCheckChoice::Replace, true);
}

void SpellCheckDialog::replaceAllPressed()
{
    answer(SpellCheckChoice::ReplaceAll, true);
}

void SpellCheckDialog::ignorePressed()
{
    answer(SpellCheckChoice::Ignore, false);
}

void SpellCheckDialog::ignoreAllPressed()
{
    answer(SpellCheckChoice::IgnoreAll, false);
}

void SpellCheckDialog::addPressed()
{
    answer(SpellCheckChoice::Add, true);
}

// Records the answer without setting m_stopped; the controller reacts to Stop by calling
// handleCancelClicked().
void SpellCheckDialog::stopPressed()
{
    answer(SpellCheckChoice::Stop, false);
}

void SpellCheckDialog::suggestionHighlighted(QListWidgetItem *current, QListWidgetItem *)
{
    // The list reports a null item when nothing is current; the field then keeps its text.
    if (current)
        m_replacement->setText(current->text());
}

void SpellCheckDialog::suggestionSelected(QListWidgetItem *item)
{
    if (!item)
        return;
    // Copied again because a double click on the row that is already current sends no change
    // signal, and the user may have edited the field since.
    m_replacement->setText(item->text());
    replacePressed();
}

// Raises the flag but neither hides the dialog nor touches the action. Nothing in this class
// clears the flag again.
void SpellCheckDialog::handleCancelClicked()
{
    m_stopped = true;
    emit cancelled();
}

void SpellCheckDialog::handleShowDetailsToggled(bool on)
{
    m_log->setVisible(on);
}

void SpellCheckDialog::closeEvent(QCloseEvent *event)
{
    // Both members are set, so code that tests just the action or just the flag sees the stop.
    // This happens before the signals, whose receivers may ask for either.
    m_choice.action = SpellCheckChoice::Stop;
    m_stopped = true;
    emit cancelled();
    emit closing();
    QDialog::closeEvent(event);
}

} // namespace Velto::SpellCheckerLib
