#pragma once

#include <QHash>
#include <QVector>
#include <QWidget>

namespace Velto::TView {

class IdeaEditor;

// The column of idea editors inside the editable text view's scroll area. Each editor stands below the
// one before it, as high as its parts ask, as wide as the column. The tops are a running sum of the
// heights, so a change costs only the sums below it; and only the editors within a screen of the
// visible part are shown, so that only they are laid out, moved and painted. An editor never shown
// counts with the mean height of the editors made in full at the top of the column (a one-line title
// before there are any) until it is; one shown keeps the height it last had.
class EditorColumn : public QWidget
{
    Q_OBJECT

public:
    explicit EditorColumn(QWidget *parent = nullptr);
    ~EditorColumn() override;

    // The editors from the top down; editors of the column left out stay hidden.
    void setEditors(const QVector<IdeaEditor *> &editors);
    QVector<IdeaEditor *> editors() const;
    void removeEditor(IdeaEditor *editor);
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

    QVector<IdeaEditor *> m_editors;
    // Keyed by the editor as an object, so that a child leaving the column is found while it dies.
    QHash<const QObject *, int> m_index;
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
