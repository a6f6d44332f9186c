/*
 * Asks the installed factory for a spelling helper on the table editor's contents line while the
 * editor is constructed.
 */
#include "tables/editor/tableeditrcspell.h"

#include "app/views/lineeditspell.h"

#include <QLineEdit>

namespace Velto::TableEditUI {

TableEditRCSpell::TableEditRCSpell(
    QObject *spellOwner, QWidget *parent, UIUtil::ResourceContainer *resources, bool cellBar)
    : TableEditRC(parent, resources, cellBar)
{
    // spellOwner only switches spelling on and is not passed to the factory.
    ViewMan::LineEditSpellFactory *factory = ViewMan::lineEditSpellFactory();
    if (spellOwner && factory && contentsLine())
        m_spelling = factory->createSpellLineEdit(contentsLine());
}

TableEditRCSpell::~TableEditRCSpell() = default;

} // namespace Velto::TableEditUI
