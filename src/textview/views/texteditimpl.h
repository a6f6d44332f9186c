#pragma once

#include "app/docks/dockview.h"
#include "app/docwindows/docviewframe.h"
#include "app/opman/opstackuicontainer.h"
#include "app/print/printview.h"
#include "app/viewman/managedfocusview.h"
#include "app/views/cameraview.h"
#include "app/views/editview.h"
#include "app/views/findview.h"
#include "app/views/ideastatusview.h"
#include "app/views/layerview.h"
#include "app/views/realcameraview.h"
#include "app/views/speechview.h"
#include "app/views/spellview.h"
#include "document/core/doccontainer.h"
#include "document/core/uuidtable.h"
#include "document/undo/stepdeferral.h"
#include "textview/textview.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QVector>

class QScrollArea;
class QTimer;
class QTextEdit;

namespace Velto::Document {
class IdeaNode;
class Node;
} // namespace Velto::Document

namespace Velto::TextEditUI {
class TextEdit;
} // namespace Velto::TextEditUI

namespace Velto::UIUtil {
class SmoothScrollAreaAnimation;
} // namespace Velto::UIUtil

namespace Velto::TView {

class EditorColumn;
class IdeaEditor;
class TextEditScrollArea;

// The editable text view of a document window: one idea editor per idea (heading number, title, body),
// stacked in document order. Trees of the central ideas with links come first, each idea once in the
// order of its neighbours; lone central ideas follow by title. The editors are kept while their ideas
// live and only reordered when the document's structure changes; focus in an editor selects its idea,
// and a selection made on the map scrolls the view to the idea.
class TextEditImpl : public DocWindowMan::DocViewFrame,
                     public TextView,
                     public EditMan::EditView,
                     public DocLib::DocContainer,
                     public PrintMan::PrintView,
                     public CameraMan::CameraView,
                     public DockWidgetMan::DockView,
                     public SpeechMan::SpeechView,
                     public SpellMan::SpellView,
                     public FindMan::FindView,
                     public IdeaStatusMan::IdeaStatusView,
                     public OpMan::OpStackUIContainer,
                     public RealCameraMan::RealCameraView,
                     public LayerMan::LayerViewSlave,
                     public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    // The change bits that may change the order of the editors; the first also scrolls to the selection.
    static constexpr int orderChangedFlag = 0x200;
    static constexpr int treeChangedFlag = 0x800;
    static constexpr int visibleMargin = 50;

    // PrintView: the document's text page printed as the read-only view prints it, with the style's
    // header and footer; laying the pages out writes every idea's page number.
    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress) override;
    bool needsPageLayout() override;
    void layoutPages(const QRect &pageRect) override;
    UIUtil::PrintSettings *printSettings() override;
    QString printDocName() override;
    void printMessage(const QString &text, int timeout) override;
    bool canPrintWithAllTitles() override { return true; }
    int preferredOrientation() override { return 0; }

    TextEditImpl(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        DocLib::Doc *doc);
    ~TextEditImpl() override;

    // The ideas of the document node in the order the view shows them on the layer; the central ideas
    // standing alone, which follow the trees in title order, also apart in `lone`.
    static QVector<QUuid> ideaOrder(Document::Node *documentNode, int layer, QVector<QUuid> *lone = nullptr);
    // Whether the idea gets an editor here at all (hyperlink and reference ideas may live only in their
    // own windows).
    static bool hasEditorHere(const Document::IdeaNode *idea);

    int layer() const { return m_layer; }
    // How often the view has worked out its order from the whole document.
    int orderWalks() const { return m_orderWalks; }
    // How often ideas deleted since were dropped from the order, each a scan of the whole order.
    int goneDrops() const { return m_goneDrops; }
    // The ideas with an editor here, in the order shown. An idea's editor is made when the view first
    // shows it or when first asked for by editorFor(); the other ideas are only an id here.
    const QVector<QUuid> &orderedIdeas() const
    {
        dropGoneFromOrder();
        return m_order;
    }
    // Every editor in creation order (a deleted idea's slot is null until a new idea takes it) or in
    // the order shown: these make the editors not made yet.
    QVector<IdeaEditor *> editors() const;
    QVector<IdeaEditor *> orderedEditors() const;
    // The idea's editor, made now when it was not; null when the idea has none here.
    IdeaEditor *editorFor(const QUuid &id) const;
    // The idea's editor as far as it is made.
    IdeaEditor *madeEditorFor(const QUuid &id) const;
    IdeaEditor *firstEditor() const;
    IdeaEditor *lastEditor() const;
    // The first or last editor in creation order whose idea is selected.
    IdeaEditor *firstSelectedEditor() const;
    IdeaEditor *lastSelectedEditor() const;
    IdeaEditor *nextEditor(IdeaEditor *editor) const;
    IdeaEditor *previousEditor(IdeaEditor *editor) const;
    QScrollArea *editorScrollArea() const;
    EditorColumn *editorColumn() const { return m_column; }

    // DocViewFrame
    void finishEditing() override;
    QAbstractScrollArea *scrollArea() override;
    QString viewName() override;
    QPixmap viewPixmap() override;
    void setDisplayScale(double) override { }

    // TextView: the editable view shows the ideas, never a page.
    void setText(const QString &) override { }

    // DocContainer
    void refreshDoc() override;
    void docChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc) override;

    // EditView: the text commands go to the parts of the idea editors; the view only switches the
    // paragraph marks of the whole text.
    bool canShowParagraphStructure() override { return true; }
    void setShowParagraphStructure(bool on) override;
    bool showParagraphStructure() override;

    // CameraView: every editor's text one step larger or smaller.
    bool canZoom() override { return true; }
    void zoomIn() override;
    void zoomOut() override;

    // DockView
    QList<int> toolBarKeys() override;

    // SpellView and SpeechView walk every title and body; a position is "index,t" or "index,b", the
    // index into editors().
    std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> nextChunk(const QVariant &position) override;
    QVariant startJob() override;
    void finishJob(bool keep) override;
    bool canCheckSpelling() override;
    QPair<QVariant, QObject *> next(const QVariant &position) override;
    QVariant start() override;
    void finish(bool keep) override;
    bool hasSpeechSelection() const override;

    // FindView: over the idea editors in document order (FindMan::FindHow bits).
    QString selectedText() override { return QString(); }
    bool canFind() override;
    bool findsOnItsOwn() override { return false; }
    bool canFindForward() override { return true; }
    bool canFindBackward() override { return true; }
    int find(const QString &what, int how) override;
    void clearFind() override;

    // IdeaStatusView: the selected ideas, one undo step each.
    int currentStatus() override;
    bool canSetStatus() override;
    void setIdeaStatus(int status) override;
    Document::IdeaMapStyle *statusMarkerSource() override;

    // OpStackContainer: the document's stack.
    VeltoUtil::OperationStack *opStack() override;
    void connectStack() override { }
    void checkConsistency(bool force) override;
    void clearStack() override;

    // RealCameraView: the photo goes into the first selected idea's body by way of its editor.
    bool canAddImage() override { return true; }
    void addImage(const QImage &image) override;

    // LayerViewSlave
    int currentLayer() override { return m_layer; }
    void setCurrentLayer(int layer) override;

    // PresentationView: only the selected ideas' frames show while presenting.
    bool hasPresentationContent() override { return !m_editors.isEmpty(); }
    bool setPresentationStyle(Document::PresentationStyle *style) override { return style; }
    bool startPresentation() override;
    bool stopPresentation() override;
    bool restartPresentation() override { return true; }
    bool presentNextIdea() override { return true; }
    bool presentPreviousIdea() override { return true; }

    // Reorders the editors; true when the order changed.
    bool rebuild();

signals:
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void zoomChanged(double factor);

public slots:
    void refresh(bool visible) override;
    void reload() override;
    void handleHyperlinkClicked(const QString &href);
    void handleAnchorClicked(const QString &href);
    void handleAnchorClicked(const QUuid &id);
    void handleAnchorDoubleClicked(const QUuid &id);

private slots:
    void handleDocumentChanged(int flags);
    void handleDocumentSelectionChanged();
    void forwardSelectionChanged();
    void handleNodeRegistered(const QUuid &id);
    void handleNodeDeleted(const QUuid &id);
    void handleWheelDelta(int delta);
    void handleNextIdeaEditor(const QUuid &currentId, int column);
    void handlePreviousIdeaEditor(const QUuid &currentId, int column);
    void ensureVisible(const QUuid &id);
    void handleEnsureVisible(const QUuid &id, const QRect &rect);
    void handleResetAllTextBackgroundColor();
    // Makes the bodies of the editors within a screen of the visible part of the view.
    void makeContentNearViewport();

protected:
    void onDocViewFrameActivated() override;
    void onDocViewFrameDeactivated() override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void attachDocument(DocLib::Doc *oldDoc, DocLib::Doc *newDoc);
    // Takes the idea into the view without an editor yet.
    void addIdea(const QUuid &id);
    IdeaEditor *makeEditor(const QUuid &id);
    void connectEditor(IdeaEditor *editor);
    // Every idea of the document, in the order they are shown.
    void addAllIdeas();
    // Puts the column's ideas into the order; answers the ideas that changed their place.
    QVector<QUuid> placeInColumn(const QVector<QUuid> &order);
    // The ideas of `current` that already stand in the order of their wanted places, as many as can.
    static Document::UuidTable<bool> longestOrderedRun(
        const QVector<QUuid> &current, const Document::UuidTable<int> &wantedAt);
    // The idea's editor when the idea may hold a match of the search (made then), or is made already.
    IdeaEditor *findCandidate(const QUuid &id, const QString &what, int how) const;
    // The next or previous idea in the order shown, from the idea at `at` in it.
    QUuid orderedNeighbour(int at, bool forward) const;
    void dropGoneFromOrder() const;
    // Rebuilds now, after the change of the map under way, or when the view is next shown.
    void rebuildWhenShown();
    // Whether a change of titles alone leaves the order as the last one worked out: the lone central
    // ideas of that order still stand in title order.
    bool titleKeepsOrder() const;
    // Whether a change of the map (an undo step, or a macro) is under way.
    bool stepOpen() const;
    void rebuildAfterStep();
    void deleteAllEditors();
    void ensureSelectionVisible();
    void scheduleContent();
    // A body made near the visible part takes the height of its text, and follows it while the view
    // is active.
    void fitNewBody(IdeaEditor *editor, TextEditUI::TextEdit *body);
    // Scrolls the rectangle of the editor into view, and again while the editors shown on the way
    // move it (those never shown before count with an estimated height until they are).
    void aimAt(IdeaEditor *editor, const QRect &rect);
    void followAim();
    Document::IdeaNode *ideaById(const QUuid &id) const;
    QList<Document::IdeaNode *> selectedIdeas() const;
    void selectOnly(const QUuid &id);
    // One step of the spelling and speech walks: the editor and part at `position`, selected and in
    // view, and the position after it. A null edit ends the walk.
    QTextEdit *walkStep(const QVariant &position, QVariant *nextPosition);
    // Remembers where a walk starts and answers its first position.
    QVariant walkStart(QUuid *startIdea, bool *startInTitle) const;
    // Puts the selection and the focus back where a walk started.
    void walkDone(const QUuid &startIdea, bool startInTitle);

    QPixmap m_icon;
    QUuid m_spellStartIdea;
    bool m_spellStartInTitle = true;
    QUuid m_speechStartIdea;
    bool m_speechStartInTitle = true;
    int m_layer = 0;
    // Every idea in creation order; a deleted idea leaves a hole (a null id) that the next new idea
    // takes. Beside each its editor, null until made.
    QVector<QUuid> m_ideas;
    QVector<IdeaEditor *> m_editors;
    int m_holes = 0;
    // Every hole lies at or after this slot, so that filling holes one by one is not a search each.
    int m_firstHole = 0;
    // A structure change reached the view while it was hidden.
    bool m_rebuildPending = false;
    // The idea's slot in m_ideas.
    Document::UuidTable<int> m_slots;
    // The order shown and the one last applied to the column. Deleted ideas leave them when either is
    // next read (dropGoneFromOrder): a step may delete thousands, each a scan of the whole order.
    mutable QVector<QUuid> m_order;
    mutable QVector<QUuid> m_appliedOrder;
    // The lone central ideas of the last order worked out, and whether there is one.
    QVector<QUuid> m_lone;
    bool m_loneKnown = false;
    int m_orderWalks = 0;
    mutable int m_goneDrops = 0;
    mutable QSet<QUuid> m_goneFromOrder;
    // What editors made later take on: the zoom steps and presenting of the view.
    int m_zoomSteps = 0;
    bool m_presenting = false;
    EditorColumn *m_column = nullptr;
    QPointer<IdeaEditor> m_aim;
    QRect m_aimRect;
    int m_aimTop = -1;
    TextEditScrollArea *m_scrollArea = nullptr;
    UIUtil::SmoothScrollAreaAnimation *m_scrollAnimation = nullptr;
    QTimer *m_contentTimer = nullptr;
    QTimer *m_rebuildTimer = nullptr;
    bool m_scrollAfterRebuild = false;
    // Selection changes of one undo or redo step are followed once, when it ends.
    Document::StepDeferral m_selectionOfStep { [this] {
        handleDocumentSelectionChanged();
        emit selectionChanged();
    } };
    QPointer<Document::Node> m_documentNode;
    QPointer<QObject> m_document;
};

} // namespace Velto::TView
