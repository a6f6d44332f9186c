/*
 * Builds a find bar and turns its button and menu entries into one findClicked signal carrying the
 * text and the mode bits. The three find slots differ only in the action and bits they pass to
 * search, which reads the box and the two tick entries at that moment. A text new to the box goes
 * to the shared FindStringsSingleton, whose stringsChanged comes back through
 * handleStringsChanged, so the boxes are refilled before findClicked is emitted. The searching
 * itself is left to the receiver of that signal.
 */
#include "textedit/findertoolbar.h"

#include "icons/icondatabase.h"
#include "textedit/findstringssingleton.h"
#include "widgets/focus/widgetactivationswitcherqueue.h"
#include "widgets/toolbuttonmenu.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace Velto::FindMan {

namespace {

// Without an icon database the result is a null icon, so callers need no check of their own.
QIcon finderIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

} // namespace

FinderToolBar::FinderToolBar(QWidget *parent, const QString &title, bool withClose, int iconSize)
    : QToolBar(parent)
    , m_withClose(withClose)
    , m_iconSize(iconSize)
{
    setWindowTitle(title);
    setIconSize(QSize(iconSize, iconSize));
    FindStringsSingleton *shared = FindStringsSingleton::instance();
    connect(shared, &FindStringsSingleton::stringsChanged, this, &FinderToolBar::handleStringsChanged);

    m_textBox = new QComboBox(this);
    m_textBox->setObjectName(QStringLiteral("findcombo"));
    m_textBox->setToolTip(QStringLiteral("Text to find"));
    m_textBox->setEditable(true);
    m_textBox->addItems(shared->strings());
    // Filling an empty combo box selects its first entry; index -1 undoes that, so the bar opens
    // with no text.
    m_textBox->setCurrentIndex(-1);
    m_textBox->setFocusPolicy(Qt::ClickFocus);
    m_textBox->setMinimumContentsLength(10);
    m_textBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Typing here must not take the find manager away from the view being searched.
    UIUtil::WidgetActivationSwitcherQueue::instance()->addIgnoredWidget(m_textBox, true);
    addWidget(m_textBox);

    m_searchButton = new UIUtil::ToolButtonMenu(this);
    addWidget(m_searchButton);

    if (withClose) {
        m_closeButton = new QToolButton(this);
        m_closeButton->setIcon(finderIcon(QStringLiteral("closetoolbar"), iconSize));
        m_closeButton->setIconSize(QSize(iconSize, iconSize));
        m_closeButton->setText(tr("Close"));
        m_closeButton->setWhatsThis(tr("Close the find toolbar."));
        m_closeButton->setToolTip(tr("Click to close the find toolbar."));
        connect(m_closeButton, &QToolButton::clicked, this, &FinderToolBar::hideToolBar);
        addWidget(m_closeButton);
    }

    QMenu *menu = m_searchButton->buttonMenu();
    const auto entry
        = [&](const QString &icon, const QString &text, const QString &whatsThis, const QString &toolTip) {
              // QMenu::addAction does not take ownership, so the toolbar is the parent that
              // deletes the action.
              auto *action = new QAction(text, this);
              if (!icon.isEmpty())
                  action->setIcon(finderIcon(icon, iconSize));
              action->setWhatsThis(whatsThis);
              action->setToolTip(toolTip);
              menu->addAction(action);
              return action;
          };
    m_findAll = entry(QStringLiteral("search"), tr("Find All"),
        tr("Click to find all occurrences of the text."), tr("Find all occurrences"));
    m_findNext = entry(QStringLiteral("searchnext"), tr("Find Next"), tr("Find next occurrence of the text."),
        tr("Find next occurrence"));
    m_findPrevious = entry(QStringLiteral("searchprevious"), tr("Find Previous"),
        tr("Find previous occurrence of the text."), tr("Find previous occurrence"));
    m_clear = entry(QStringLiteral("delete"), tr("Clear"), tr("Clear the list."), tr("Clear the list"));
    m_caseSensitive = entry(QString(), tr("Case sensitive?"), tr("If ticked, search will be case sensitive."),
        tr("Case sensitive search?"));
    m_caseSensitive->setCheckable(true);
    m_wholeWords = entry(QString(), tr("Whole words only?"), tr("If ticked, only whole words will be found."),
        tr("Find only whole words?"));
    m_wholeWords->setCheckable(true);
    connect(m_findAll, &QAction::triggered, this, &FinderToolBar::findAll);
    connect(m_findNext, &QAction::triggered, this, &FinderToolBar::findNext);
    connect(m_findPrevious, &QAction::triggered, this, &FinderToolBar::findPrevious);
    connect(m_clear, &QAction::triggered, this, &FinderToolBar::clear);
    m_searchButton->setDefaultAction(m_findNext);
}

FinderToolBar::~FinderToolBar() = default;

QToolButton *FinderToolBar::searchButton() const
{
    return m_searchButton;
}

void FinderToolBar::setFindEnabled(bool enabled)
{
    // The members are QPointers and turn null once the child is deleted, hence the checks.
    if (m_searchButton && m_findAll)
        m_findAll->setEnabled(enabled);
    if (m_textBox)
        m_textBox->setEnabled(enabled);
}

// The caller fixes the Forward and All bits in direction; the option bits are added here. Find
// Next with whole words ticked sends 4 | 1 = 5, Find All with both options 12 | 3 = 15, and Find
// Previous with neither 0. An empty text is not added to the shared list but is still sent.
void FinderToolBar::search(QAction *used, int direction)
{
    const QString text = m_textBox ? m_textBox->currentText() : QString();
    // Case counts, so "Foo" is new although "foo" is listed. addString may refill this very box
    // before it returns; text was read beforehand and is unaffected.
    if (m_textBox && m_textBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        FindStringsSingleton::instance()->addString(text);
    int how = direction;
    if (m_wholeWords && m_wholeWords->isChecked())
        how |= WholeWords;
    if (m_caseSensitive && m_caseSensitive->isChecked())
        how |= CaseSensitive;
    if (m_searchButton && used) {
        // setDefaultAction drops the menu; the entries stay in it.
        QMenu *menu = m_searchButton->buttonMenu();
        m_searchButton->setDefaultAction(used);
        m_searchButton->setMenu(menu);
    }
    emit findClicked(text, how);
}

void FinderToolBar::findAll()
{
    search(m_findAll, Forward | All);
}

void FinderToolBar::findNext()
{
    search(m_findNext, Forward);
}

void FinderToolBar::findPrevious()
{
    // Backwards has no bit of its own: it is the absence of Forward.
    search(m_findPrevious, 0);
}

void FinderToolBar::clear()
{
    if (m_textBox) {
        m_textBox->clear();
        m_textBox->clearEditText();
    }
    emit clearClicked();
}

void FinderToolBar::hideToolBar()
{
    hide();
}

void FinderToolBar::setFocus()
{
    if (m_textBox)
        m_textBox->setFocus(Qt::OtherFocusReason);
}

// Refills the box but keeps the text standing in it, even one the shared list lacks: with "foo"
// typed and only "bar" arriving, the entries become bar and foo, with foo current at index 1.
void FinderToolBar::handleStringsChanged(const QStringList &strings)
{
    if (!m_textBox)
        return;
    // Must be read before clear(), which also empties the edit field.
    const QString current = m_textBox->currentText();
    // Keeps listeners of the box from seeing the passing states of the refill.
    const QSignalBlocker blocker(m_textBox);
    m_textBox->clear();
    m_textBox->addItems(strings);
    if (!strings.contains(current, Qt::CaseSensitive))
        m_textBox->addItem(current);
    m_textBox->setCurrentIndex(m_textBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_textBox->setEditText(current);
}

} // namespace Velto::FindMan
