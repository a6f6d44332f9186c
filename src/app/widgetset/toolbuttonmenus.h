#pragma once

#include "app/widgetset/action.h"
#include "widgets/toolbuttonmenu.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVector>

class QAction;

namespace Velto::VeltoWidgets {

class HighlighterPenAction;

// The bullet and numbered list styles. Codes are the toolkit's text-list styles (-1 disc ... -8 upper
// roman); the entries are checked one at a time through setStyle, never by the user's click alone.
class ListStyleToolButtonMenu : public UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    explicit ListStyleToolButtonMenu(QWidget *parent);

    // Enables or disables the button and each entry.
    void setEnabled(bool on);
    QList<QAction *> entries() const;

public slots:
    // -1 to -8 checks that entry alone and makes it the default; 0 unchecks all and makes the disc the
    // default; any other value changes nothing. Emits nothing.
    void setStyle(int code);

signals:
    void bulletDiscActivated();
    void bulletSquareActivated();
    void bulletCircleActivated();
    void decimalActivated();
    void alphaLowerActivated();
    void alphaUpperActivated();
    void romanLowerActivated();
    void romanUpperActivated();
    void styleActivated(int code);

private slots:
    void handleBulletDiscActivated();
    void handleBulletSquareActivated();
    void handleBulletCircleActivated();
    void handleDecimalActivated();
    void handleAlphaLowerActivated();
    void handleAlphaUpperActivated();
    void handleRomanLowerActivated();
    void handleRomanUpperActivated();

private:
    QPointer<Action> m_entries[8];
};

// The pen colours of the text highlighter, a transparent pen "none", then "Reset all...".
class HighlighterPenToolButtonMenu : public UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    HighlighterPenToolButtonMenu(QWidget *parent, int size);

    void setEnabled(bool on);
    QList<HighlighterPenAction *> pens() const;
    HighlighterPenAction *resetAction() const { return m_resetAction; }

public slots:
    // The first pen of this colour becomes the default; nothing when no pen has it.
    void setCurrentColor(const QColor &color);
    // The default pen's colour; transparent when the default is no pen.
    QColor currentColor() const;

signals:
    void applyHighlighterPen(const QColor &color);
    void resetHighlighterPen();

private:
    QPointer<HighlighterPenAction> m_resetAction;
    QList<QPointer<HighlighterPenAction>> m_pens;
};

// A choice among pictures with texts (the idea-status markers). Choosing an entry makes it the
// default and sends its index.
class PixmapVectorToolButtonMenu : public UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    struct Item
    {
        QPixmap picture;
        QString text;
    };

    PixmapVectorToolButtonMenu(QWidget *parent, const QString &title, int size);

    // Replaces the entries; the first becomes the default.
    void setItems(const QVector<Item> &items);
    void setEnabled(bool on);
    int entryCount() const { return m_entries.size(); }
    QAction *entry(int index) const;

public slots:
    // Makes entry i the default; out-of-range values do nothing. Emits nothing.
    void setCurrentIndex(int index);

signals:
    void clicked(int index);

private slots:
    void handleClicked();
    void handleTriggered(QAction *action);

private:
    QList<QPointer<QAction>> m_entries;
};

// Spell check, continuous checking and (optionally) the spell checker's options.
class SpellCheckerToolButtonMenu : public UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    SpellCheckerToolButtonMenu(QWidget *parent, bool withOptions);

    QAction *spellCheckAction() const { return m_spellCheck; }
    QAction *continuousAction() const { return m_continuous; }
    QAction *optionsAction() const { return m_options; }

public slots:
    // Accepted and ignored: the button stays usable.
    void setEnableSpellChecker(bool on);
    // Shows the state of continuous checking without emitting.
    void setEnableContinousSpellChecker(bool on);

signals:
    void spellCheckerTriggered();
    void continuousSpellCheckerEnabledToggled(bool on);
    void spellCheckerOptionsTriggered();

private:
    QPointer<Action> m_spellCheck;
    QPointer<Action> m_continuous;
    QPointer<Action> m_options;
};

} // namespace Velto::VeltoWidgets
