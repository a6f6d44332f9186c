#pragma once

#include "editors/windows/docuiwidget.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace Velto::ViewMan {
class LineEditSpellFactory;
}

namespace Velto::DocUI {

class IdeaBibRefEdit;

// The editor of an image idea: title, picture or animation, image set, caption and, on a second tab,
// the idea's reference. It shows the picture at a zoom, describes it, plays animations under its own
// frame timer, loads, saves, copies and pastes the picture. Every edit is an undoable setter call of the
// idea and the editor follows the idea's signals. While the idea is locked the fields, browse and paste
// are read-only. Embedded in the text view it has no title row, tab bar, zoom controls or scroll bars
// and takes the height of the picture fitted to its width.
class IdeaImageEdit : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    // parent: the host whose window title follows the idea. spelling: the spell helpers of title and
    // caption, used outside the text view with spell checking on; may be null.
    IdeaImageEdit(Document::IdeaNode *idea, QWidget *parent, bool embedded, bool showInformation,
        bool showReference, ViewMan::LineEditSpellFactory *spelling);
    ~IdeaImageEdit() override;

    // Commits a pending edit of the reference editor.
    virtual void setSafe();
    virtual void refresh();

    double zoomFactor() const { return m_zoomFactor; }
    // The unscaled picture shown: the still, or the animation's current frame.
    QPixmap picture() const { return m_picture; }
    QMovie *movie() const { return m_movie.data(); }
    // Whether every decoded frame of the animation is kept.
    bool cachesAllFrames() const;
    QTimer *frameTimer() { return &m_frameTimer; }
    bool isPlaying() const { return m_frameTimer.isActive(); }
    IdeaBibRefEdit *referenceEditor() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onIdeaNodeContentsChanged();
    void onIdeaNodeIsLockedChanged(const QUuid &id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid &id, const QString &title);
    void onIdeaNodeCaptionChanged(const QUuid &id, const QString &caption);
    void onIdeaNodeImageChanged(const QUuid &id, const QImage &image);
    void onIdeaNodeImageSetChanged(const QUuid &id, int set);
    void onIdeaNodeImageNoChanged(const QUuid &id, int layer, int number);
    void onIdeaNodeMovieChanged(const QUuid &id, const QByteArray &bytes);
    void onTitleEditingFinished();
    void onCaptionEditingFinished();
    void onDocumentSettingsImageStyleChanged();
    void onImageSetIndexChanged(int index);
    void onSaveAsClicked();
    void onCopyClicked();
    void onPasteClicked();
    void onBrowseClicked();
    void onZoomInClicked();
    void onZoomOutClicked();
    void setZoomFactor(const QString &text);
    void autoZoom();
    void onMovieUpdated(const QRect &rect);
    void onUserFrameNoChanged(int frame);
    void onStartStopClicked();
    void startMovie();
    void pauseMovie();
    void nextFrame();

private:
    void buildForm();
    void fillImageSets();
    void selectImageSet(int set);
    void applyZoom();
    void syncZoomCombo();
    void clearMovie();
    QString movieFramesText() const;
    void applyLock();
    bool isAutofit() const;
    // Reads the file as the idea's new animation or picture; false after telling the user.
    bool loadFile(const QString &path);
    // The picture stored as the idea's still, dropping animation bytes in the same step.
    void storePicture(const QImage &image);
    void saveStill(const QString &fileName);

    QPixmap m_picture;
    bool m_embedded;
    bool m_showInformation;
    bool m_showReference;
    QPointer<QWidget> m_host;
    ViewMan::LineEditSpellFactory *m_spelling;
    QPointer<IdeaBibRefEdit> m_refEdit;
    double m_zoomFactor = 1.0;
    std::unique_ptr<QByteArray> m_movieBytes;
    QPointer<QBuffer> m_movieDevice;
    QPointer<QMovie> m_movie;
    int m_frameCount = 0;
    int m_frameDelay = 0;
    QTimer m_frameTimer;

    QTabWidget *m_tabWidget = nullptr;
    QLabel *m_titleTL = nullptr;
    QLineEdit *m_titleLE = nullptr;
    QToolButton *m_zoomInTB = nullptr;
    QToolButton *m_zoomOutTB = nullptr;
    QComboBox *m_zoomPercentCB = nullptr;
    QScrollArea *m_imageSA = nullptr;
    QLabel *m_imageTL = nullptr;
    QFrame *m_frameWithInfo = nullptr;
    QLabel *m_imgSzTL = nullptr;
    QLabel *m_imageSizeTL = nullptr;
    QSpinBox *m_frameNoSB = nullptr;
    QToolButton *m_startStopTB = nullptr;
    QToolButton *m_saveAsTB = nullptr;
    QToolButton *m_browseTB = nullptr;
    QToolButton *m_copyTB = nullptr;
    QToolButton *m_pasteTB = nullptr;
    QComboBox *m_imageSetCB = nullptr;
    QLabel *m_imageNoTL = nullptr;
    QLineEdit *m_captionLE = nullptr;
    QFrame *m_frameWithRefData = nullptr;
};

} // namespace Velto::DocUI
