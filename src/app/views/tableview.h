#pragma once

#include <QPointer>

class QObject;
class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::TableMan {

// What the table manager asks of the focused view: the ten questions that enable the window's table
// actions and the ten commands they run. A view that edits a table implements it on the QObject that
// it tracks for focus, and announces the changes of its selection and state through the signals
// selectionChanged() and stateChanged().
class TableView
{
public:
    explicit TableView(VeltoBase::Container *container);
    virtual ~TableView();

    virtual bool canAddRow() = 0;
    virtual bool canRemoveRow() = 0;
    virtual bool canMoveRowUp() = 0;
    virtual bool canMoveRowDown() = 0;
    virtual bool canAddColumn() = 0;
    virtual bool canRemoveColumn() = 0;
    virtual bool canMoveColumnLeft() = 0;
    virtual bool canMoveColumnRight() = 0;
    virtual bool canEditCellProperties() = 0;
    virtual bool canEditTableProperties() = 0;

    virtual void addRow() = 0;
    virtual void removeRow() = 0;
    virtual void moveRowUp() = 0;
    virtual void moveRowDown() = 0;
    virtual void addColumn() = 0;
    virtual void removeColumn() = 0;
    virtual void moveColumnLeft() = 0;
    virtual void moveColumnRight() = 0;
    virtual void cellProperties() = 0;
    virtual void tableProperties() = 0;

    // While focusWidget (or a child) has the focus, `frame` is the focus object of the container's
    // table manager. Nothing once the container is gone. The frame need not be a widget: a window
    // may answer through a helper object that implements this interface.
    void trackFocus(QObject *frame, QWidget *focusWidget, bool mode);

    VeltoBase::Container *tableContainer() const;

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::TableMan
