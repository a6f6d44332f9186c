#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::PhraseBankMan {

// What the user chose in the phrase-bank dialog: where it was last placed, the group path last
// browsed, and the phrase to insert (empty when cancelled).
struct PhraseBankChoice
{
    QRect geometry;
    QString path;
    QString phrase;
};

// What the phrase bank asks of the focused view: phrases inserted into its text.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class PhraseBankView
{
public:
    // Runs the dialog of the phrase-bank module for the container, opened at `path`; installed at
    // start-up by that module, which lies above this one.
    using DialogRunner
        = PhraseBankChoice (*)(VeltoBase::Container *container, const QString &path, const QRect &geometry);
    static void setDialogRunner(DialogRunner runner);

    explicit PhraseBankView(VeltoBase::Container *container);
    virtual ~PhraseBankView();

    // Runs the dialog modally and inserts the chosen phrase, or records the browsed path when
    // nothing was chosen. Answers the dialog's last geometry (`geometry` when nothing ran).
    virtual QRect showPhraseBankDialog(const QRect &geometry);
    virtual bool canInsertPhrase() const = 0;
    virtual bool insertPhrase(const QString &phrase, const QString &phrasePath) = 0;
    virtual void setPhrasePath(const QString &path) = 0;
    virtual QString phrasePath() const = 0;

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    VeltoBase::Container *container() const { return m_container; }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::PhraseBankMan
