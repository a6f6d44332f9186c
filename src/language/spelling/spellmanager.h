#pragma once

#include "app/container/manager.h"
#include "app/views/spellview.h"
#include "document/core/docguard.h"

#include <QPointer>
#include <QStringList>

class QAction;

namespace Velto::VeltoWidgets {
class SpellCheckerToolButtonMenu;
}

namespace Velto::SpellCheckerLib {
class SpellChecker;
}

namespace Velto::SpellMan {

class DictionaryModel;

// The words of one word-list file, by its suffix: "txt" and "dic" the first tab field of each line,
// "csv" the first field of each row, native documents the titles of their text ideas; nothing for
// other suffixes, unreadable files and files over the size limit.
QStringList readWordFile(const QString &path);
// The subject words as the checker takes them: letters, digits and blanks only, single characters
// dropped, cut into words, words with "-" or "_" or a leading digit dropped.
QStringList prepareSubjectWords(const QStringList &entries);
// The personal words: like the subject words, but inner apostrophes and hyphens stay ("don't",
// "Jean-Luc").
QStringList preparePersonalWords(const QStringList &entries);

// Spelling in one document window: the spell tool button and its menu entries, the interactive check
// of the focused view, the dictionary and word lists of the process's checker, and the personal word
// list file.
class SpellManager : public VeltoBase::Manager, public DocLib::DocGuard, public SpellManagerIF
{
    Q_OBJECT

public:
    static constexpr int managerId = 12;
    // Word-list files the user fills themselves; larger ones are skipped.
    static constexpr qint64 LargestWordFile = 64 * 1024 * 1024;
    static constexpr int WordFileLineLimit = 100001;
    static constexpr int PersonalListLineLimit = 10001;

    SpellManager(int managerId, VeltoBase::Container *container);
    ~SpellManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    // The window goes: the added words are saved.
    void windowClosing() override { shutdown(); }
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;
    void shutdown();

    // The shared checker; selects the dictionary and loads the word lists first when it has none.
    SpellCheckerLib::SpellChecker *spellChecker();
    // "<dictionaries folder>/<name>/<name>" when that folder exists; empty otherwise.
    QString dictionaryPath() const;
    // The focused spell view, null when none has the focus.
    QObject *spellView() const { return m_spellView.data(); }
    VeltoWidgets::SpellCheckerToolButtonMenu *spellButton() const;
    QAction *dictionaryAction() const;

    // SpellManagerIF
    void addContextMenuActions(SpellView *view, QMenu *menu, bool suppress) override;
    bool spellCheckerReady() override;
    QString runDictionaryDialog(QWidget *parent, const QString &word) override;
    void attachSpellButton(QObject *view, VeltoWidgets::SpellCheckerToolButtonMenu *button) override;

    // The subject dictionaries' words for the look-up, loaded first when there are none.
    DictionaryModel *dictionaryModel();
    // Reads the chosen subject dictionaries into the model afresh.
    void loadSubjectDictionaries();
    // The focused dictionary view, null when none has the focus.
    QObject *dictionaryView() const { return m_dictionaryView.data(); }

public slots:
    void abort() { }
    void variableChanged(int containerId);
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);
    void updateButtons() override;
    void startSpell();
    void saveAddedWords() override;
    void showSpellOptions();
    // Looks up the focused dictionary view's selection; offers to choose subject dictionaries while
    // none has words.
    void openDictionary();

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void selectDictionary();
    void loadWordLists();
    void forgetSpellView();
    // The interactive check over `view`, when it is still there.
    void runSpellCheck(QObject *view);
    void forgetDictionaryView();
    bool hasDictionaryWords() const;

    QPointer<QObject> m_spellView;
    QPointer<QObject> m_dictionaryView;
    QPointer<DictionaryModel> m_dictionaryModel;
    QPointer<SpellCheckerLib::SpellChecker> m_checker;
    QPointer<VeltoWidgets::SpellCheckerToolButtonMenu> m_spellButton;
    QPointer<QAction> m_dictionaryAction;
};

// Puts the spelling settings into the environment and lets the settings dialog pass a changed
// user-interface language on to them. Called once at start-up.
void registerSpellManager();

} // namespace Velto::SpellMan
