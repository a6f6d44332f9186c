#pragma once

// The rich-text table editor with spelling as you type in the cell bar's contents line.

#include "tables/editor/tableeditrc.h"

class QObject;

namespace Velto::TableEditUI {

class TableEditRCSpell : public TableEditRC
{
    Q_OBJECT

public:
    // Without an owner or without an installed line-edit spell factory the contents line stays plain.
    TableEditRCSpell(
        QObject *spellOwner, QWidget *parent, UIUtil::ResourceContainer *resources, bool cellBar);
    ~TableEditRCSpell() override;

    // The spelling helper of the contents line, or null.
    QObject *contentsSpelling() const { return m_spelling; }

private:
    QObject *m_spelling = nullptr;
};

} // namespace Velto::TableEditUI
