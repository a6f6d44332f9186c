#pragma once

// Complete: the inline job getters convert guarded pointers.
#include "app/views/textjob.h"

#include <QPointer>
#include <QTextEdit>

namespace Velto::MMView {

class CanvasIdeaNode;

// The plain-text edit inside an idea's title editor. It grows with its text in the proportions of the
// idea's shape, keeping its centre and its words whole as the map does, can show the idea's shape and picture
// behind the text, and carries the title's spelling and speech jobs when the language tools provide them.
class CanvasIdeaTitleTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // A title grows with its text up to this many pixels a side: a pasted book must not ask for a
    // background picture of gigabytes.
    static constexpr int LargestSide = 2048;

    // owner may go away first; everything that needs it then does nothing.
    CanvasIdeaTitleTextEdit(CanvasIdeaNode *owner, bool showIconInBackground, double iconBrightness);
    ~CanvasIdeaTitleTextEdit() override;

    CanvasIdeaNode *owner() const { return m_owner; }
    // Called by the owner as it goes: the guard clears only once its QObject part is gone, after the
    // editor, a child item, has already been deleted with it.
    void forgetOwner() { m_owner = nullptr; }
    bool showsIconInBackground() const { return m_showIconInBackground; }
    double iconBrightness() const { return m_iconBrightness; }
    // Null when there is none.
    ViewMan::TextJob *spellJob() const { return m_spellJob; }
    ViewMan::TextJob *speechJob() const { return m_speechJob; }
    // The next finished pass of the job ends the title editing: the user started it. Passes the job
    // runs by itself (checking while typing) leave the editor open.
    void expectUserPass(ViewMan::TextJob *job);
    // Forgets the passes expected from the user: the editing ended another way.
    void clearUserPasses();
    // Lines break between words again after a word too wide for the largest edit was broken.
    void keepWordsWhole();

    // Paints the owner's shape (and picture) behind the text when so configured.
    void refreshBackground();
    // The standard context menu for the point with the spelling job's entries.
    QMenu *createContextMenu(const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private slots:
    void handleJobFinished();

private:
    // The owner's width-to-height ratio, 0 without a shape.
    double shapeRatio() const;

    QPointer<CanvasIdeaNode> m_owner;
    bool m_showIconInBackground = true;
    double m_iconBrightness = 0.0;
    QPointer<ViewMan::TextJob> m_spellJob;
    QPointer<ViewMan::TextJob> m_speechJob;
    bool m_userSpellPass = false;
    bool m_userSpeechPass = false;
    // Set while the edit grows with its text.
    bool m_growing = false;
};

} // namespace Velto::MMView
