#pragma once

class QLineEdit;
class QObject;

namespace Velto::ViewMan {

// Spelling as you type for one-line fields (idea titles in the editor windows, captions, the table
// editor's contents line). The language tools install a factory at start-up; without one the fields
// stay plain.
class LineEditSpellFactory
{
public:
    virtual ~LineEditSpellFactory();
    // The spelling helper of the field, a child of it, or null.
    virtual QObject *createSpellLineEdit(QLineEdit *edit) = 0;
};

// The installed factory, null until one is installed; the caller keeps ownership and uninstalls it
// (null) before deleting it.
void setLineEditSpellFactory(LineEditSpellFactory *factory);
LineEditSpellFactory *lineEditSpellFactory();

} // namespace Velto::ViewMan
