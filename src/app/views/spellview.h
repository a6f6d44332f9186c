#pragma once

#include "app/views/spellcheckjob.h"

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Velto::VeltoBase {
class Container;
}
namespace Velto::VeltoWidgets {
class SpellCheckerToolButtonMenu;
}

namespace Velto::SpellMan {

class SpellView;

// What a view needs of its window's spell manager. The manager lives in the language module above
// the views' shell, so the container hands it out through this interface.
class SpellManagerIF
{
public:
    // "S&pell" in a view's context menu, unless `suppress` or the view has nothing to check.
    virtual void addContextMenuActions(SpellView *view, QMenu *menu, bool suppress) = 0;
    // True when the shared checker has a dictionary.
    virtual bool spellCheckerReady() = 0;
    // Writes the words added since the last save to the personal word list.
    virtual void saveAddedWords() = 0;
    // Runs the dictionary look-up on `word` over `parent`: the word to insert, empty when none.
    virtual QString runDictionaryDialog(QWidget *parent, const QString &word) = 0;
    // A view's own spell button: its check runs over `view` (a SpellView), its continuous switch is
    // the shared checker's. Nothing by default.
    virtual void attachSpellButton(QObject *view, VeltoWidgets::SpellCheckerToolButtonMenu *button)
    {
        Q_UNUSED(view)
        Q_UNUSED(button)
    }

protected:
    // Never deleted through the interface.
    ~SpellManagerIF() = default;
};

// A view that can be spell-checked as a whole: a job whose chunks are the view's editors. The view
// holds the window's container only through a guarded pointer: a view that outlives it reaches no
// manager.
class SpellView : public SpellCheckerLib::SpellCheckJob
{
public:
    explicit SpellView(VeltoBase::Container *container);
    ~SpellView() override;

    // The job, by default one without chunks; views that can be checked override all four.
    std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> nextChunk(const QVariant &jobPosition) override;
    QVariant startJob() override;
    void finishJob(bool stopped) override;
    // True when the view currently has something to check.
    virtual bool canCheckSpelling() { return false; }

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);
    // Asks the window's spell manager for the view's context-menu entries.
    void addContextMenuActions(QMenu *menu, bool suppress);
    bool spellCheckerReady() const;

    // The spell-check entries of the context menu, told whether the view holds back its managers'
    // entries.
    virtual void addSpellMenuEntries(QMenu *menu, bool suppress);

private:
    SpellManagerIF *spellManager() const;

    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpellMan
