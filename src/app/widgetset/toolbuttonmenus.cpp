/*
 * Builds drop-down tool buttons for list styles, highlighter pens, picture lists and spell
 * checking. Each constructor fills the button's menu with actions, keeps pointers to them and
 * makes one the default action, which serves as the button's face. User choices leave as signals,
 * while the setters bring face and check marks in line with outside state. The stored order
 * matters: list-style rows, signals and slots are matched by index, and picture entries report
 * their index.
 */
#include "app/widgetset/toolbuttonmenus.h"

#include "app/widgetset/action.h"
#include "app/widgetset/coloractions.h"
#include "foundation/text/valuetext.h"

#include <QMenu>

namespace Velto::VeltoWidgets {

namespace {

// One list-style entry. A nonzero `bullet` is the character put in place of %1 in `menuText`; zero
// means the text has no marker. A null `whatsThis` falls back to the finished menu text.
struct ListStyleRow
{
    // Negative style number, the one styleActivated reports and setStyle accepts. It does not
    // follow the row order: row 1 is -3 and row 2 is -2.
    int code;
    const char *iconName;
    const char *menuText;
    const char *whatsThis;
    ushort bullet;
};

// In menu order.
const ListStyleRow listStyleRows[8] = {
    { -1, "listbulletdisc", QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "Bullets (%1)"),
        nullptr, 0x25CF },
    { -3, "listbulletsquare",
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "Bullets (%1)"), nullptr, 0x25A0 },
    { -2, "listbulletcircle",
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "Bullets (%1)"), nullptr, 0x25CB },
    { -4, "listdecimal", QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (&1,2,3)"),
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (1,2,3)"), 0 },
    { -5, "listalphalower",
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (&a,b,c)"),
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (a,b,c)"), 0 },
    { -6, "listalphaupper",
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (A,&B,C)"),
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (A,B,C)"), 0 },
    { -7, "listromanlower",
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (&i,ii,iii)"),
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (i,ii,iii)"), 0 },
    { -8, "listromanupper",
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "Lis&t (I,II,III)"),
        QT_TRANSLATE_NOOP("Velto::VeltoWidgets::ListStyleToolButtonMenu", "List (I,II,III)"), 0 },
};

// The choice actions belong to the button's parent, which outlives a rebuilt button; a button without
// a parent keeps them itself.
QObject *actionOwner(QWidget *button)
{
    return button->parentWidget() ? static_cast<QObject *>(button->parentWidget()) : button;
}

// The closing null ends the list and also yields a pen of its own, the transparent one, so eight
// colours make nine pens.
const char *const penColors[]
    = { "#ffff00", "#00ff00", "#0000ff", "#ff00ff", "#ff0000", "#808080", "#c0c0c0", "#000000", nullptr };

} // namespace

ListStyleToolButtonMenu::ListStyleToolButtonMenu(QWidget *parent)
    : UIUtil::ToolButtonMenu(parent)
{
    buttonMenu()->setTitle(tr("List Style"));
    using Signal = void (ListStyleToolButtonMenu::*)();
    // Both arrays are indexed by table row. Reordering listStyleRows without them would tie an
    // entry to another style's signal.
    const Signal signalsInOrder[8]
        = { &ListStyleToolButtonMenu::bulletDiscActivated, &ListStyleToolButtonMenu::bulletSquareActivated,
              &ListStyleToolButtonMenu::bulletCircleActivated, &ListStyleToolButtonMenu::decimalActivated,
              &ListStyleToolButtonMenu::alphaLowerActivated, &ListStyleToolButtonMenu::alphaUpperActivated,
              &ListStyleToolButtonMenu::romanLowerActivated, &ListStyleToolButtonMenu::romanUpperActivated };
    const Signal slotsInOrder[8] = { &ListStyleToolButtonMenu::handleBulletDiscActivated,
        &ListStyleToolButtonMenu::handleBulletSquareActivated,
        &ListStyleToolButtonMenu::handleBulletCircleActivated,
        &ListStyleToolButtonMenu::handleDecimalActivated, &ListStyleToolButtonMenu::handleAlphaLowerActivated,
        &ListStyleToolButtonMenu::handleAlphaUpperActivated,
        &ListStyleToolButtonMenu::handleRomanLowerActivated,
        &ListStyleToolButtonMenu::handleRomanUpperActivated };

    for (int i = 0; i < 8; ++i) {
        const ListStyleRow &row = listStyleRows[i];
        // The table marks its texts for translation under this class's full name, which is the
        // context tr looks in; renaming the class means changing the table too.
        QString text = tr(row.menuText);
        if (row.bullet)
            text = text.arg(QChar(row.bullet));
        auto *action = new Action(databaseIcon(QLatin1String(row.iconName)), text, actionOwner(this));
        action->setWhatsThis(row.whatsThis ? tr(row.whatsThis) : text);
        action->setToolTip(tr("List Style"));
        action->setCheckable(true);
        buttonMenu()->addAction(action);
        // Connected before the slot, so a choice emits the style's own signal first and
        // styleActivated second.
        connect(action, &QAction::triggered, this, signalsInOrder[i]);
        connect(action, &QAction::triggered, this, slotsInOrder[i]);
        m_entries[i] = action;
    }
    setDefaultAction(m_entries[0]);
}

// Keeps menu positions: an action that has been deleted appears as null rather than being left
// out.
QList<QAction *> ListStyleToolButtonMenu::entries() const
{
    QList<QAction *> list;
    for (const QPointer<Action> &entry : m_entries)
        list.append(entry.data());
    return list;
}

void ListStyleToolButtonMenu::setEnabled(bool on)
{
    UIUtil::ToolButtonMenu::setEnabled(on);
    // The actions have an enabled state of their own and usually belong to the parent widget, so
    // disabling the button alone would not reach them.
    for (const QPointer<Action> &entry : m_entries) {
        if (entry)
            entry->setEnabled(on);
    }
}

void ListStyleToolButtonMenu::setStyle(int code)
{
    // Codes run from -8 to 0. Anything else leaves marks and face as they are.
    if (code > 0 || code < -8)
        return;
    // Remains -1 for code 0, which has no row: no entry is then checked and the face falls back to
    // the first one. Code -3 finds row 1, the square bullet.
    int chosen = -1;
    for (int i = 0; i < 8; ++i) {
        if (listStyleRows[i].code == code)
            chosen = i;
    }
    for (int i = 0; i < 8; ++i)
        setActionCheckedSilently(m_entries[i], i == chosen);
    QAction *defaultEntry = m_entries[chosen >= 0 ? chosen : 0];
    if (defaultEntry) {
        // Keeps the button's own signals quiet while the face changes, since this follows outside
        // state and is not a choice by the user.
        const bool blocked = blockSignals(true);
        setDefaultAction(defaultEntry);
        blockSignals(blocked);
    }
}

// This slot and the seven after it turn one entry each into its style number. The numbers repeat
// the `code` column of listStyleRows and must change together with it, or setStyle would mark a
// different entry from the one chosen.
void ListStyleToolButtonMenu::handleBulletDiscActivated()
{
    emit styleActivated(-1);
}

void ListStyleToolButtonMenu::handleBulletSquareActivated()
{
    emit styleActivated(-3);
}

void ListStyleToolButtonMenu::handleBulletCircleActivated()
{
    emit styleActivated(-2);
}

void ListStyleToolButtonMenu::handleDecimalActivated()
{
    emit styleActivated(-4);
}

void ListStyleToolButtonMenu::handleAlphaLowerActivated()
{
    emit styleActivated(-5);
}

void ListStyleToolButtonMenu::handleAlphaUpperActivated()
{
    emit styleActivated(-6);
}

void ListStyleToolButtonMenu::handleRomanLowerActivated()
{
    emit styleActivated(-7);
}

void ListStyleToolButtonMenu::handleRomanUpperActivated()
{
    emit styleActivated(-8);
}

HighlighterPenToolButtonMenu::HighlighterPenToolButtonMenu(QWidget *parent, int size)
    : UIUtil::ToolButtonMenu(parent)
{
    buttonMenu()->setTitle(tr("Text Highlighter"));
    // The loop has no condition because the null entry still has to produce its pen; the break
    // comes after that pen is in the menu.
    for (const char *const *entry = penColors;; ++entry) {
        auto *pen = new HighlighterPenAction(this, size);
        const QColor color = *entry ? UIUtil::stringToColor(QLatin1String(*entry)) : QColor(Qt::transparent);
        pen->setColor(color);
        if (color.alpha() == 0)
            pen->setText(tr("none"));
        // Connected first so that the face, and with it currentColor, already shows the new colour
        // when applyHighlighterPen follows.
        connect(pen, &HighlighterPenAction::triggered, this, &HighlighterPenToolButtonMenu::setCurrentColor);
        connect(
            pen, &HighlighterPenAction::triggered, this, &HighlighterPenToolButtonMenu::applyHighlighterPen);
        m_pens.append(pen);
        buttonMenu()->addAction(pen);
        if (!*entry)
            break;
    }
    // Kept out of m_pens, so it takes no part in the colour lookups of setCurrentColor and
    // currentColor.
    m_resetAction = new HighlighterPenAction(this, size);
    m_resetAction->setTitle(tr("Reset all..."));
    connect(m_resetAction, &QAction::triggered, this, &HighlighterPenToolButtonMenu::resetHighlighterPen);
    buttonMenu()->addAction(m_resetAction);
    setDefaultAction(m_pens.first());
}

QList<HighlighterPenAction *> HighlighterPenToolButtonMenu::pens() const
{
    QList<HighlighterPenAction *> list;
    for (const QPointer<HighlighterPenAction> &pen : m_pens)
        list.append(pen.data());
    return list;
}

void HighlighterPenToolButtonMenu::setEnabled(bool on)
{
    UIUtil::ToolButtonMenu::setEnabled(on);
    for (const QPointer<HighlighterPenAction> &pen : m_pens) {
        if (pen)
            pen->setEnabled(on);
    }
}

void HighlighterPenToolButtonMenu::setCurrentColor(const QColor &color)
{
    for (const QPointer<HighlighterPenAction> &pen : m_pens) {
        // QColor compares alpha as well, so opaque black and the transparent pen stay distinct. A
        // colour without a pen leaves the face unchanged.
        if (pen && pen->color() == color) {
            setDefaultAction(pen);
            return;
        }
    }
}

// Reads the colour from the pen that is the default action, so no separate field can fall out of
// step. Transparent is the answer both for the "none" pen and when no pen is the face.
QColor HighlighterPenToolButtonMenu::currentColor() const
{
    for (const QPointer<HighlighterPenAction> &pen : m_pens) {
        if (pen && pen == defaultAction())
            return pen->color();
    }
    return QColor(Qt::transparent);
}

PixmapVectorToolButtonMenu::PixmapVectorToolButtonMenu(QWidget *parent, const QString &title, int size)
    : UIUtil::ToolButtonMenu(parent)
{
    buttonMenu()->setTitle(title);
    // At least one pixel each way, as a pixmap of size zero would be null and could not be filled.
    QPixmap blank(qMax(size, 1), qMax(size, 1));
    blank.fill(Qt::transparent);
    // Gives the button a face before setItems is called. It is listed in m_entries but not added
    // to the menu.
    auto *placeholder = new QAction(QIcon(blank), title, this);
    m_entries.append(placeholder);
    setDefaultAction(placeholder);
    // Names QToolButton's signal on purpose: this class emits its own clicked(int) from
    // handleTriggered, and connecting that one would feed back into handleClicked.
    connect(this, &QToolButton::clicked, this, &PixmapVectorToolButtonMenu::handleClicked);
    connect(buttonMenu(), &QMenu::triggered, this, &PixmapVectorToolButtonMenu::handleTriggered);
}

// Replaces all entries; the position in `items` becomes the index used by entry, setCurrentIndex
// and clicked. The first item becomes the face, while an empty list leaves the default action as
// it was.
void PixmapVectorToolButtonMenu::setItems(const QVector<Item> &items)
{
    m_entries.clear();
    buttonMenu()->clear();
    for (const Item &item : items) {
        auto *action = new QAction(QIcon(item.picture), item.text, this);
        m_entries.append(action);
        buttonMenu()->addAction(action);
    }
    if (!m_entries.isEmpty())
        setDefaultAction(m_entries.first());
}

QAction *PixmapVectorToolButtonMenu::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).data() : nullptr;
}

void PixmapVectorToolButtonMenu::setEnabled(bool on)
{
    UIUtil::ToolButtonMenu::setEnabled(on);
    for (const QPointer<QAction> &action : m_entries) {
        if (action)
            action->setEnabled(on);
    }
}

// Changes the face without emitting clicked(int). An index out of range, or one whose action is
// gone, is ignored.
void PixmapVectorToolButtonMenu::setCurrentIndex(int index)
{
    if (index >= 0 && index < m_entries.size() && m_entries.at(index))
        setDefaultAction(m_entries.at(index));
}

void PixmapVectorToolButtonMenu::handleClicked()
{
    // A click on the face counts as choosing the menu's default action; if the menu has none,
    // handleTriggered drops the null.
    handleTriggered(buttonMenu()->defaultAction());
}

void PixmapVectorToolButtonMenu::handleTriggered(QAction *action)
{
    if (!action)
        return;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).data() == action) {
            // The face changes before the signal, so receivers already see the new default action.
            setDefaultAction(action);
            emit clicked(i);
            // Leaving right after the signal matters: a receiver may call setItems, which replaces
            // the list being walked here.
            return;
        }
    }
}

SpellCheckerToolButtonMenu::SpellCheckerToolButtonMenu(QWidget *parent, bool withOptions)
    : UIUtil::ToolButtonMenu(parent)
{
    buttonMenu()->setTitle(tr("Spell Checking"));

    m_spellCheck
        = new Action(databaseIcon(QStringLiteral("spellcheck")), tr("Sp&ell Check"), actionOwner(this));
    m_spellCheck->setToolTip(tr("Spell Checking"));
    m_spellCheck->setWhatsThis(tr("Check Spelling"));
    buttonMenu()->addAction(m_spellCheck);
    connect(m_spellCheck, &QAction::triggered, this, &SpellCheckerToolButtonMenu::spellCheckerTriggered);

    m_continuous = new Action(databaseIcon(QStringLiteral("spellcheckcontinuous")),
        tr("&Highlight Misspelled Words"), actionOwner(this));
    m_continuous->setToolTip(tr("Spell Checking"));
    m_continuous->setWhatsThis(
        tr("When this option is enabled, the program will underline any misspelled words."));
    m_continuous->setCheckable(true);
    // Checked before toggled is connected, so construction does not report a change.
    m_continuous->setChecked(true);
    buttonMenu()->addAction(m_continuous);
    // Uses toggled rather than triggered, so a change of the check mark made by code is reported
    // as well unless signals are held back.
    connect(m_continuous, &QAction::toggled, this,
        &SpellCheckerToolButtonMenu::continuousSpellCheckerEnabledToggled);

    if (withOptions) {
        m_options = new Action(
            databaseIcon(QStringLiteral("optionswrench")), tr("Spell Checker &Options"), actionOwner(this));
        m_options->setWhatsThis(tr("Opens the spell checker options."));
        buttonMenu()->addAction(m_options);
        connect(
            m_options, &QAction::triggered, this, &SpellCheckerToolButtonMenu::spellCheckerOptionsTriggered);
    }
    setDefaultAction(m_spellCheck);
}

void SpellCheckerToolButtonMenu::setEnableSpellChecker(bool)
{ }

// Brings the check mark in line with a setting changed elsewhere, through the silent helper rather
// than setChecked, whose toggled signal would report the change back.
void SpellCheckerToolButtonMenu::setEnableContinousSpellChecker(bool on)
{
    setActionCheckedSilently(m_continuous, on);
}

} // namespace Velto::VeltoWidgets
