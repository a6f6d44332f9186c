#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::SpellMan {

// What the spell manager's dictionary look-up asks of the focused view: the word to look up and a
// place to insert the chosen one.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class DictionaryView
{
public:
    explicit DictionaryView(VeltoBase::Container *container);
    virtual ~DictionaryView();

    // Opens the look-up dialog on the selected text and inserts the word it answers.
    virtual void showDictionary();
    virtual bool isTextIdea() const = 0;
    virtual bool insertWord(const QString &word) = 0;
    virtual QString selectedText() const = 0;

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);
    VeltoBase::Container *container() const;

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpellMan
