#pragma once

#include "editors/lists/idealistview.h"

class QPoint;

namespace Velto::Document {
class IdeaTOCModel;
}

namespace Velto::DocUI {

// The view of a table-of-contents idea: its title and the sortable table of the ideas it lists on its
// layer, with numbers, titles and, when word counting is offered, word counts. A click selects the
// row's idea alone among its siblings, a double click leads to it (anchorClicked). A right click on a
// word-count column offers to show or hide the section counts from that row's level on; that level is
// part of the document's table-of-contents style.
class IdeaTOCView : public IdeaListView
{
    Q_OBJECT

public:
    IdeaTOCView(Document::IdeaNode *idea, QWidget *parent, bool showTitle, int layer,
        ViewMan::LineEditSpellFactory *spelling);
    ~IdeaTOCView() override;

    // Shows the list of another layer.
    void setLayer(int layer) override;
    int layer() const { return m_layer; }
    Document::IdeaTOCModel *model() const { return m_model; }

protected:
    void rebuildModel() override;

private slots:
    void handleCustomContextMenuRequest(const QPoint &pos);
    void toggleShowWordCountAtLevel();

private:
    void rowClicked(const QModelIndex &index) override;
    void rowDoubleClicked(const QModelIndex &index) override;
    Document::IdeaNode *rowIdea(int row) const;

    int m_layer;
    // The level, minus 1, of the row under the last context menu.
    int m_contextLevel = -1;
    Document::IdeaTOCModel *m_model;
};

} // namespace Velto::DocUI
