#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemModel;
class QTableView;

namespace Velto::UIUtil {

// Keeps a table view's size limits equal to the size of its rows and columns, so that a table stands
// in a page at its full size; with `fitPage` the height is held to the visible height of the scroll
// area the view stands in, and the view scrolls itself beyond that. A child of the view.
class TableViewAutoResizer : public QObject
{
    Q_OBJECT

public:
    // The two stored sizes take no part in the sizing. The extra sizes are added to the computed ones.
    TableViewAutoResizer(QTableView *view, bool setMinimumWidth, bool setMinimumHeight, bool setMaximumWidth,
        bool setMaximumHeight, bool countHeaderHeight, bool countHeaderWidth, bool countHorizontalScrollBar,
        bool countVerticalScrollBar, bool fitPage, int storedWidth, int storedHeight, int extraHeight = 0,
        int extraWidth = 0);

private slots:
    void modelChanged();

private:
    QPointer<QTableView> m_view;
    QPointer<QAbstractItemModel> m_model;
    bool m_setMinimumWidth;
    bool m_setMinimumHeight;
    bool m_setMaximumWidth;
    bool m_setMaximumHeight;
    bool m_countHeaderHeight;
    bool m_countHeaderWidth;
    bool m_countHorizontalScrollBar;
    bool m_countVerticalScrollBar;
    bool m_fitPage;
    int m_storedWidth;
    int m_storedHeight;
    int m_extraHeight;
    int m_extraWidth;
    bool m_firstSizing = true;
};

} // namespace Velto::UIUtil
