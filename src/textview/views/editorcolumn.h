#pragma once

#include "document/core/uuidtable.h"

#include <QHash>
#include <QUuid>
#include <QVector>
#include <QWidget>

#include <functional>

namespace Velto::TView {

class IdeaEditor;

// The column of idea editors inside the editable text view's scroll area. Each editor stands below the
// one before it, as high as its parts ask, as wide as the column. The tops are a running sum of the
// heights, so a change costs only the sums below it; and only the editors within a screen of the
// visible part are shown, so that only they are laid out, moved and painted. An editor never shown
// counts with the mean height of the editors made in full at the top of the column (a one-line title
// before there are any) until it is; one shown keeps the height it last had.
// The column stands for ideas, not widgets: an idea's editor is made (by the view's maker) only when
// the column first shows it, or when the view makes it for someone who asks; until then the idea is
// an id and a height here.
class EditorColumn : public QWidget
{
    Q_OBJECT

public:
    // Makes the idea's editor as a child of the column and hands it to adopt(); null when it cannot.
    using Maker = std::function<IdeaEditor *(const QUuid &)>;
    // Whether an idea without an editor is seen in the view, and the height it stands in with then.
    using Seen = std::function<bool(const QUuid &)>;
    using StandIn = std::function<int(const QUuid &)>;

    explicit EditorColumn(QWidget *parent = nullptr);
    ~EditorColumn() override;

    void setMaker(Maker maker, Seen seen, StandIn standIn);
    // The ideas from the top down; editors of ideas left out stay hidden.
    void setOrder(const QVector<QUuid> &ideas);
    QVector<QUuid> order() const;
    // An editor just made for an idea of the column (or for one the column is yet to take).
    void adopt(IdeaEditor *editor);
    void removeIdea(const QUuid &id);
    // The ideas without an editor take their heights again (the layer or presenting changed).
    void refreshStandIns();
    // The editor's top in the column; -1 when it is not in the column.
    int editorTop(IdeaEditor *editor) const;
    // Shows the editor where it stands, near the visible part or not (it is to take the focus).
    void showEditor(IdeaEditor *editor);
    const QVector<IdeaEditor *> &shownEditors() const { return m_shown; }
    // Called by an editor whose wish to be seen changed (its idea's flags, presenting, the layer).
    void editorShownChanged(IdeaEditor *editor);
    // The visible part moved or changed its size.
    void updateShown();
    // Called by an editor of the column once it has made its parts.
    void editorPartsMade(IdeaEditor *editor) { emit partsMade(editor); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Other editors are shown now.
    void shownChanged();
    // The editor made its parts: only from then on can it send what a person does in it.
    void partsMade(IdeaEditor *editor);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The height the editor takes now: what its parts ask once shown, its estimate before.
    int measure(IdeaEditor *editor) const;
    int measureStandIn(const QUuid &id) const;
    int indexOf(const IdeaEditor *editor) const;
    int heightAt(int index) const;
    // Takes the estimate for editors never shown from those shown and made in full.
    void learnEstimate();
    void setHeight(int index, int height);
    void updateTops();
    // The first editor whose bottom is below `y`.
    int indexAt(qint64 y);
    // Shows the editors near the visible part, hides the others shown before, and places them.
    void place();
    void placeEditor(int index);
    void placeLater();

    Maker m_maker;
    Seen m_seen;
    StandIn m_standIn;
    // The ideas in order (a null id is a hole) and their editors as far as made.
    QVector<QUuid> m_ideas;
    QVector<IdeaEditor *> m_editors;
    Document::UuidTable<int> m_index;
    // The editors made, by idea; and by object, so that a child leaving the column is found while it
    // dies.
    QHash<QUuid, IdeaEditor *> m_made;
    QHash<const QObject *, QUuid> m_madeIds;
    // Measured heights; editors never measured count with m_estimate.
    QVector<int> m_heights;
    int m_estimate = -1;
    // m_tops[i] is the top of editor i, valid up to m_validTops; one more entry holds the total.
    QVector<qint64> m_tops;
    int m_validTops = 0;
    QVector<IdeaEditor *> m_shown;
    // Editors shown on purpose (focus) outside the part near the view, until the view comes near.
    QVector<IdeaEditor *> m_pinned;
    int m_totalHeight = 0;
    int m_leastWidth = 0;
    bool m_placing = false;
    bool m_placeLater = false;
};

} // namespace Velto::TView
