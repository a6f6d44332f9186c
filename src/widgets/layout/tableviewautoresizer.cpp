/*
 * Sizes a table view to its content by adding up headers, scroll bars, rows and columns and
 * setting the sum as minimum or maximum size. The constructor sets the scroll bar policies,
 * connects model and scroll bar signals to modelChanged(), and calls it once; from then on the
 * signals drive it. The flags given at construction decide which limits are set and what counts
 * towards them.
 */
#include "widgets/layout/tableviewautoresizer.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtDebug>

namespace Velto::UIUtil {

TableViewAutoResizer::TableViewAutoResizer(QTableView *view, bool setMinimumWidth, bool setMinimumHeight,
    bool setMaximumWidth, bool setMaximumHeight, bool countHeaderHeight, bool countHeaderWidth,
    bool countHorizontalScrollBar, bool countVerticalScrollBar, bool fitPage, int storedWidth,
    int storedHeight, int extraHeight, int extraWidth)
    : QObject(view)
    , m_view(view)
    , m_setMinimumWidth(setMinimumWidth)
    , m_setMinimumHeight(setMinimumHeight)
    , m_setMaximumWidth(setMaximumWidth)
    , m_setMaximumHeight(setMaximumHeight)
    , m_countHeaderHeight(countHeaderHeight)
    , m_countHeaderWidth(countHeaderWidth)
    , m_countHorizontalScrollBar(countHorizontalScrollBar)
    , m_countVerticalScrollBar(countVerticalScrollBar)
    , m_fitPage(fitPage)
    , m_storedWidth(storedWidth)
    , m_storedHeight(storedHeight)
    , m_extraHeight(extraHeight)
    , m_extraWidth(extraWidth)
{
    // Without page fitting, a view with a minimum size holds all its content on that axis and
    // needs no scroll bar there. With it, modelChanged() settles the vertical bar later.
    if (m_fitPage) {
        if (m_setMinimumHeight)
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (m_setMinimumWidth)
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        view->setVerticalScrollBarPolicy(m_setMinimumHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        view->setHorizontalScrollBarPolicy(
            m_setMinimumWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }

    // Taken once, so the view needs its model before this object is made; a model set later is not
    // followed.
    m_model = view->model();
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelReset, this, &TableViewAutoResizer::modelChanged);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &TableViewAutoResizer::modelChanged);
        // Models that announce single rows instead of resetting grow and shrink the view as well.
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &TableViewAutoResizer::modelChanged);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TableViewAutoResizer::modelChanged);
    }
    // Resized rows or columns change the scroll range without a model signal.
    connect(
        view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TableViewAutoResizer::modelChanged);
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TableViewAutoResizer::modelChanged);
    modelChanged();
}

void TableViewAutoResizer::modelChanged()
{
    if (!m_model || !m_view)
        return;
    QTableView *view = m_view;

    int height = 0;
    if (m_setMinimumHeight || m_setMaximumHeight) {
        if (m_countHeaderHeight)
            height += view->horizontalHeader()->height();
        // On the first pass the bar may not be shown yet, so the flag reserves its room; later
        // passes count it just while visible. A header of 30, a bar of 15 and three rows of 25
        // give 120.
        if ((m_firstSizing && m_countHorizontalScrollBar) || view->horizontalScrollBar()->isVisible())
            height += view->horizontalScrollBar()->height();
        const int rows = m_model->rowCount();
        for (int row = 0; row < rows; ++row)
            height += view->rowHeight(row);
    }
    int width = 0;
    if (m_setMinimumWidth || m_setMaximumWidth) {
        if (m_countHeaderWidth)
            width += view->verticalHeader()->width();
        if ((m_firstSizing && m_countVerticalScrollBar) || view->verticalScrollBar()->isVisible())
            width += view->verticalScrollBar()->width();
        const int columns = m_model->columnCount();
        for (int column = 0; column < columns; ++column)
            width += view->columnWidth(column);
    }

    if (m_setMinimumHeight) {
        if (!m_fitPage) {
            view->setMinimumHeight(height + m_extraHeight);
        } else {
            // Finds the nearest scroll area around the view. Without one the minimum height stays
            // as it was, while the other limits are still set.
            QAbstractScrollArea *page = nullptr;
            for (QWidget *parent = view->parentWidget(); parent && !page; parent = parent->parentWidget())
                page = qobject_cast<QAbstractScrollArea *>(parent);
            if (!page) {
                qWarning("TableViewAutoResizer::modelChanged(): failed to find QAbstractScrollArea");
            } else {
                int pageHeight = page->viewport()->height();
                if (pageHeight > 50)
                    pageHeight -= 50;
                // With a viewport 600 high the limit is 550: a table of 400 gets its full height
                // and no bar, one of 800 gets 550 and a bar to reach the remaining rows. Viewports
                // of 50 or less are used whole.
                if (height < pageHeight) {
                    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    view->setMinimumHeight(height + m_extraHeight);
                } else {
                    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    view->setMinimumHeight(pageHeight + m_extraHeight);
                }
            }
        }
    }
    if (m_setMinimumWidth)
        view->setMinimumWidth(width + m_extraWidth);
    // Takes the full content height even when the minimum was cut to the page.
    if (m_setMaximumHeight)
        view->setMaximumHeight(height + m_extraHeight);
    if (m_setMaximumWidth)
        view->setMaximumWidth(width + m_extraWidth);

    // Hiding and showing again makes the layout take the new limits at once. A hidden view takes them
    // when it is shown; showing it here would make a view without a parent a window of its own.
    if (view->isVisible()) {
        view->hide();
        view->show();
    }
    // Cleared at the end, since both sums above read it; a call that returns early for lack of a
    // model leaves it set.
    m_firstSizing = false;
}

} // namespace Velto::UIUtil
