/*
 * Runs the dictionary look-up for a view: the selected text goes to the spell manager's dialog,
 * and the word that comes back goes to the view's insertWord(). The container supplies both the
 * manager and the dialog's parent window.
 */
#include "app/views/dictionaryview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"
#include "app/views/spellview.h"

#include <QMainWindow>
#include <QPointer>

namespace Velto::SpellMan {

namespace {
constexpr int DictionaryViewManagerId = 12;
}

DictionaryView::DictionaryView(VeltoBase::Container *container)
    : m_container(container)
{ }

DictionaryView::~DictionaryView() = default;

VeltoBase::Container *DictionaryView::container() const
{
    return m_container;
}

void DictionaryView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, DictionaryViewManagerId, frame, focusWidget, flag);
}

void DictionaryView::showDictionary()
{
    // The guarded pointer turns null when the container is destroyed.
    if (!m_container || !m_container->spellManagerIF)
        return;
    const QString word
        = m_container->spellManagerIF->runDictionaryDialog(m_container->docWindow(), selectedText());
    // An empty answer leaves the text, and with it the selection, untouched.
    if (!word.isEmpty())
        insertWord(word);
}

} // namespace Velto::SpellMan
