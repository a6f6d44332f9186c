#pragma once

#include "app/views/layerview.h"
#include "app/views/presentationview.h"
#include "app/views/testcoachview.h"
#include "document/core/doccontainer.h"
#include "widgets/windows/mainwindow.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPointer>
#include <QVector>

namespace Velto::DocLib {
class Doc;
}
namespace Velto::Document {
class DocumentObj;
}
namespace Velto::DocWindowMan {

class DocViewFrame;
class DocWindowClient;
class DocWindowSplitter;

// The top-level window of one document. It holds the window's container with its managers, shows the
// document's views ("mmview", the idea map, and "tview", the text view) in a splitter, side by side or
// one above the other, keeps its title in step with the document, relays status messages, asks its
// clients before it closes and, as the last window, stores its place for the next start. It also
// passes the presentation, layer and test-coach calls on to its views. Windows are made only by the
// window list's openDocWindow.
class DocWindow : public VeltoWidgets::MainWindow,
                  public DocLib::DocContainer,
                  public PresentationMan::PresentationView,
                  public LayerMan::LayerView,
                  public TestCoachMan::TestCoachWindow
{
    Q_OBJECT

public:
    DocWindow(QWidget *parent, Qt::WindowFlags flags, VeltoBase::Container *container, DocLib::Doc *doc);
    ~DocWindow() override;

    // Lets the managers make their actions, then makes the splitter and the views.
    virtual void setUp();
    // Follows the document's name and modified state; tells the views.
    virtual void connectDocument();
    // Tells every view that the window is shown.
    virtual void notifyShown();
    // Tells the views and the managers that the window goes; only the first call does anything.
    virtual void shutDown();
    // "<product> - <file or caption>[ *]", the file name shortened past 40 characters.
    virtual QString title() const;

    VeltoBase::Container *container() const;
    int index() const { return m_index; }
    DocViewFrame *activeFrame() const;
    DocWindowSplitter *splitter() const;
    QList<DocViewFrame *> frames() const;
    // The frame that is not the text view, or null.
    DocViewFrame *mindmapFrame() const;
    int splitterLayout() const { return m_layout; }

    void addDocWindowClient(DocWindowClient *client);
    void removeDocWindowClient(DocWindowClient *client);

    // View modes.
    void showMapOnly();
    void showTextOnly();
    void showSplit();
    // One of the four split layouts (or, from a presentation, "text" 4 or "map" 5); the views are
    // rearranged only when it changes, the shares always return to one half each.
    void setLayout(int layout);
    void resetFrames();
    bool isMapOnly() const;
    bool isTextOnly() const;
    bool isTextVisible() const;
    bool isMapTextShown() const;
    bool isTextMapShown() const;
    bool isMapOverTextShown() const;
    bool isTextOverMapShown() const;
    double textShare() const;
    double mapShare() const;
    // Shares of the splitter for the text and the map view; a view given all of it takes the focus.
    void setShares(double textShare, double mapShare);

    // Ends editing in every view, so that the document holds what is typed.
    void finishEditing();
    // From the active view when it has such content, else from the first other view that has.
    QString currentViewText();
    QImage currentViewImage();
    QPicture currentViewPicture(int option);

    // DocContainer.
    void refreshDoc() override;
    void docChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc) override;

    // PresentationView: the map view is asked first, the text view second and only when the map
    // view said yes.
    bool canPresent() override;
    bool hasPresentationContent() override;
    // False without a style; otherwise the window keeps the style's full-screen and split layout for
    // the start.
    bool setPresentationStyle(Document::PresentationStyle *style) override;
    bool startPresentation() override;
    bool stopPresentation() override;
    bool restartPresentation() override;
    bool presentNextIdea() override;
    bool presentPreviousIdea() override;

    // LayerView: passed to the view that owns the layers; without one the window has one layer,
    // "default", and the commands do nothing.
    int layerCount() override;
    QStringList layerNames() override;
    bool supportsLayers() override;
    void setLayerNames(const QStringList &names) override;
    void renameLayer(int layer, const QString &name) override;
    bool canAddLayer() override;
    void addEmptyLayer() override;
    void addDuplicateLayer(bool ideasOnly) override;
    bool canDeleteLayer() override;
    void deleteLayer(int layer) override;
    int currentLayer() override;
    void switchToLayer(int layer) override;
    Document::LayeredNode *layeredNode() override;

    // TestCoachWindow: passed on to every view that takes part in the test coach.
    bool canRunTestCoach() override;
    bool hasTestCoachIdeas() override;
    void setTestCoachRunning(bool running) override;
    bool testCoachState() override;

    QSize minimumSizeHint() const override;
    QMenu *createPopupMenu() override;

public slots:
    void emitMessage(const QString &text, int timeout);
    virtual void onDocViewFrameActivated(QObject *frame);
    virtual void onDocViewFrameDeactivated(QObject *frame);
    virtual void handleScreenChanged();
    virtual void handleLogicalDPIChanged();
    virtual void refresh();
    virtual void reload();
    virtual void docWindowSplitScreenStyleChanged(int style);
    virtual void setFullScreen(bool on);
    virtual bool fullScreen() const;
    virtual void handleFileNameChanged(const QString &fileName);
    virtual void handleTitleChanged(const QString &title);
    virtual void handleDirtyChanged(bool dirty);
    void handleSplitterMoved(int position, int index);
    void handleSwipeLeft();
    void handleSwipeRight();
    void handleSwipeUp();
    void handleSwipeDown();
    // 1008 by 730 (1022 by 736 on Windows 10); a maximised window is shown normal first.
    void resizeTo1024x768();

signals:
    void docPtrChanged(Velto::DocLib::Doc *oldDoc, Velto::DocLib::Doc *newDoc);
    void layerChanged(int layer);
    void layerNameChanged(int layer, const QString &name);
    void goingToClose(Velto::DocWindowMan::DocWindow *window);
    void splitterMoved();
    void updateButtons();
    void rightClicked();
    void leftClicked();
    void doubleClicked();
    void escapeHit();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // What full screen changed on a view's scroll area, given back on leaving.
    struct ScrollAreaLook
    {
        QPointer<QWidget> area;
        Qt::ScrollBarPolicy horizontal;
        Qt::ScrollBarPolicy vertical;
        int frameStyle;
    };

    // A frame of the creator registered under `name`, connected to the window; null without one.
    DocViewFrame *makeFrame(const char *name, Document::DocumentObj *document);
    int textFrameIndex() const;
    DocViewFrame *textFrame() const;
    DocViewFrame *mapFrame() const;
    double frameShare(DocViewFrame *frame) const;
    bool splitLayoutShown(int layout) const;
    void arrangeFrames();
    void connectDocumentSignals(DocLib::Doc *doc);
    void applyDisplayScale();
    void storePlaceForNextStart();
    void swipeTo(bool textAlone);
    template <class Ask> bool askMapThenText(Ask ask);
    LayerMan::LayerViewMaster *layerMaster() const;

    QPointer<VeltoBase::Container> m_container;
    QPointer<DocViewFrame> m_activeFrame;
    int m_index = -1;
    QList<DocWindowClient *> m_clients;
    QPointer<DocWindowSplitter> m_splitter;
    QVector<QPointer<DocViewFrame>> m_frames;
    int m_layout = 0;
    bool m_presentationFullScreen = true;
    int m_presentationLayout = 0;
    int m_savedLayout = 0;
    double m_savedTextShare = 0.5;
    double m_savedMapShare = 0.5;
    bool m_savedFullScreen = false;
    QSize m_normalSize;
    Qt::WindowStates m_normalState;
    QByteArray m_dockVisibility;
    QByteArray m_toolBarVisibility;
    bool m_statusBarVisible = true;
    bool m_menuBarVisible = true;
    QList<ScrollAreaLook> m_scrollAreaLooks;
    QMetaObject::Connection m_dpiConnection;
    bool m_closing = false;
    bool m_shutDown = false;
};

} // namespace Velto::DocWindowMan
