/*
 * Shows and edits the picture or animation of one idea, with its title, caption, image set and an
 * optional reference tab. User actions write to the idea, and the idea's signals bring the result
 * back into the widgets, so most slots come in pairs, one for each direction. Whatever is on show,
 * still or animation frame, sits unscaled in m_picture, and applyZoom draws it at m_zoomFactor. An
 * animation is never started as a QMovie: m_frameTimer steps it frame by frame. New bytes pass
 * size and frame checks before they are stored or played.
 */
#include "editors/images/ideaimageedit.h"

#include "app/env/appenv.h"
#include "app/views/lineeditspell.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/undo/operationhandle.h"
#include "editors/references/ideabibrefedit.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/text/valuetext.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "mapview/canvas/canvaspaste.h"
#include "widgets/filedialog.h"
#include "widgets/images/imageutils.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using Velto::Document::IdeaNode;

namespace Velto::DocUI {

namespace {

constexpr int imageEditSpellCheckerFeature = 58;
// The frame interval of an animation whose frames name no delay.
constexpr int defaultFrameInterval = 33;
// Frames counted one by one where the reader cannot tell their number.
constexpr int maxCountedFrames = 100000;

// Gives an empty icon when there is no icon database.
QIcon imageEditIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QString::fromLatin1(name)) : QIcon();
}

QPixmap imageEditPixmap(const char *name)
{
    return IconDB::PixmapDatabaseImpl::exists()
        ? IconDB::PixmapDatabaseImpl::Instance()->pixmap(QString::fromLatin1(name), 16)
        : QPixmap();
}

QToolButton *imageEditButton(QWidget *parent, const char *objectName, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // A tool button shows its text only while it has no icon, so the dots remain visible if the
    // icon set later turns out empty.
    button->setText(QStringLiteral("..."));
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

qint64 imageEditPixels(const QSize &size)
{
    // An invalid QSize is -1 x -1 and gives 0 here, which callers refuse together with empty
    // sizes. The product is taken in 64 bits because 50000 x 50000 is 2,500,000,000, more than an
    // int holds.
    return qint64(qMax(0, size.width())) * qint64(qMax(0, size.height()));
}

// The frame size and count an image reader claims for the bytes, read from their headers only.
struct ClaimedFrames
{
    QSize size;
    int count = 0;
};

ClaimedFrames imageEditClaimedFrames(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // No format is named, so the reader finds it from the content and a wrong file suffix does not
    // matter.
    QImageReader reader(&buffer);
    ClaimedFrames claimed;
    claimed.size = reader.size();
    claimed.count = reader.imageCount();
    // Readers that cannot tell the size from the headers (MNG) show their first frame.
    if (!claimed.size.isValid() && reader.supportsAnimation())
        claimed.size = reader.read().size();
    return claimed;
}

// The number of frames, counted by decoding one after the other where the format's reader cannot tell
// (MNG); at most `limit`.
int imageEditFrameCount(const QByteArray &bytes, int limit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A number the reader gives is returned as it is, even above `limit`; the limit only bounds
    // the decoding loop below.
    if (reader.imageCount() > 0)
        return reader.imageCount();
    if (!reader.supportsAnimation())
        return reader.canRead() ? 1 : 0;
    int frames = 0;
    while (frames < limit && reader.canRead() && !reader.read().isNull())
        ++frames;
    return frames;
}

// The delay after the first frame as the file gives it; 0 when it names none.
int imageEditFirstDelay(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read().isNull() ? 0 : qMax(0, reader.nextImageDelay());
}

// A GIF file cut short: its reader shows the frames it got as if they were whole, but the file lacks
// the closing trailer byte.
bool imageEditCutGif(const QByteArray &bytes)
{
    if (!bytes.startsWith("GIF8"))
        return false;
    // The prefix test guarantees at least four bytes, so the index is valid. Zero bytes used as
    // padding are skipped: an ending of ';', 0, 0 steps back to the ';' and counts as complete.
    int last = bytes.size() - 1;
    while (last > 0 && bytes.at(last) == '\0')
        --last;
    return bytes.at(last) != ';';
}

// Whether every frame of the animation decodes, one at a time.
bool imageEditAnimationDecodes(const QByteArray &bytes, int frames)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    int decoded = 0;
    while (decoded < frames) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        ++decoded;
    }
    // The loop stops at the first null frame. With 5 frames expected and the fourth unreadable,
    // decoded is 3 and the animation is refused.
    return decoded > 1 && decoded == frames;
}

} // namespace

IdeaImageEdit::IdeaImageEdit(IdeaNode *idea, QWidget *parent, bool embedded, bool showInformation,
    bool showReference, ViewMan::LineEditSpellFactory *spelling)
    : QWidget(parent)
    , DocUIWidget(idea)
    , m_embedded(embedded)
    , m_showInformation(showInformation)
    , m_showReference(showReference)
    , m_host(parent)
    , m_spelling(spelling)
{
    // Comes first because everything after it works on the widgets made there.
    buildForm();

    if (m_embedded) {
        m_titleTL->hide();
        m_titleLE->hide();
    } else {
        setFocusProxy(m_titleLE);
    }
    if (!m_showInformation)
        m_frameWithInfo->hide();
    m_tabWidget->setTabIcon(0, imageEditPixmap("image"));
    // removeTab takes the page out of the tabs without deleting it, so m_frameWithRefData exists
    // in both cases. Tab 0 keeps its index either way.
    if (m_showReference)
        m_tabWidget->setTabIcon(1, imageEditPixmap("bibref"));
    else
        m_tabWidget->removeTab(1);

    if (idea)
        m_titleLE->setText(idea->title());
    // An embedded editor gets no spell checking, not even for the caption that it still shows.
    if (!m_embedded && m_spelling
        && FeatureMan::FeatureManager::isFeatureEnabled(imageEditSpellCheckerFeature)) {
        m_spelling->createSpellLineEdit(m_titleLE);
        m_spelling->createSpellLineEdit(m_captionLE);
    }
    if (m_showReference) {
        // The reference editor exists only when the tab is shown, so other methods test m_refEdit
        // before using it.
        m_refEdit = new IdeaBibRefEdit(idea, m_frameWithRefData, false, m_spelling);
        m_frameWithRefData->layout()->addWidget(m_refEdit);
    }
    if (m_embedded)
        m_tabWidget->tabBar()->hide();
    if (m_host && idea)
        m_host->setWindowTitle(idea->title());

    // The sets must be in the box before the contents are loaded, since loading selects the idea's
    // set among them. Both happen before the connections below, so filling the form reaches none
    // of this widget's edit slots.
    fillImageSets();
    onIdeaNodeContentsChanged();

    m_zoomInTB->setIcon(imageEditIcon("zoomin"));
    m_zoomOutTB->setIcon(imageEditIcon("zoomout"));
    m_startStopTB->setIcon(imageEditIcon("playback"));
    m_saveAsTB->setIcon(imageEditIcon("save"));
    m_browseTB->setIcon(imageEditIcon("open"));
    m_copyTB->setIcon(imageEditIcon("copy"));
    m_pasteTB->setIcon(imageEditIcon("paste"));

    if (m_embedded) {
        m_zoomInTB->hide();
        m_zoomOutTB->hide();
        m_zoomPercentCB->hide();
        m_imageSA->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_imageSA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // textActivated comes only from a choice by the user. The setCurrentIndex calls in
    // syncZoomCombo and the zoom buttons therefore do not lead back into setZoomFactor.
    connect(m_zoomPercentCB, &QComboBox::textActivated, this, &IdeaImageEdit::setZoomFactor);
    connect(m_titleLE, &QLineEdit::editingFinished, this, &IdeaImageEdit::onTitleEditingFinished);
    connect(m_imageSetCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &IdeaImageEdit::onImageSetIndexChanged);
    connect(m_captionLE, &QLineEdit::editingFinished, this, &IdeaImageEdit::onCaptionEditingFinished);
    connect(m_saveAsTB, &QToolButton::clicked, this, &IdeaImageEdit::onSaveAsClicked);
    connect(m_copyTB, &QToolButton::clicked, this, &IdeaImageEdit::onCopyClicked);
    connect(m_browseTB, &QToolButton::clicked, this, &IdeaImageEdit::onBrowseClicked);
    connect(m_pasteTB, &QToolButton::clicked, this, &IdeaImageEdit::onPasteClicked);
    connect(m_zoomInTB, &QToolButton::clicked, this, &IdeaImageEdit::onZoomInClicked);
    connect(m_zoomOutTB, &QToolButton::clicked, this, &IdeaImageEdit::onZoomOutClicked);
    if (idea) {
        connect(idea, qOverload<const QUuid &, const QString &>(&Document::Node::titleChanged), this,
            &IdeaImageEdit::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this,
            &IdeaImageEdit::onIdeaNodeContentsChanged);
        connect(idea, &IdeaNode::isLockedChanged, this, &IdeaImageEdit::onIdeaNodeIsLockedChanged);
        connect(idea, &IdeaNode::captionChanged, this, &IdeaImageEdit::onIdeaNodeCaptionChanged);
        connect(idea, &IdeaNode::imageChanged, this, &IdeaImageEdit::onIdeaNodeImageChanged);
        connect(idea, &IdeaNode::imageSetChanged, this, &IdeaImageEdit::onIdeaNodeImageSetChanged);
        connect(idea, &IdeaNode::imageNoChanged, this, &IdeaImageEdit::onIdeaNodeImageNoChanged);
        connect(idea, &IdeaNode::movieChanged, this, &IdeaImageEdit::onIdeaNodeMovieChanged);
        if (Document::DocumentSettings *settings = idea->documentSettings())
            connect(settings, &Document::DocumentSettings::imageStyleChanged, this,
                &IdeaImageEdit::onDocumentSettingsImageStyleChanged);
    }
    connect(m_frameNoSB, qOverload<int>(&QSpinBox::valueChanged), this, &IdeaImageEdit::onUserFrameNoChanged);
    connect(m_startStopTB, &QToolButton::clicked, this, &IdeaImageEdit::onStartStopClicked);
    connect(&m_frameTimer, &QTimer::timeout, this, &IdeaImageEdit::nextFrame);
    // The label has no click signal, so eventFilter catches the mouse release on it to start and
    // stop an animation.
    m_imageTL->installEventFilter(this);

    m_titleLE->setFont(VeltoBase::AppEnv::instance()->textFieldFont());
    if (idea)
        m_captionLE->setText(idea->caption());
    applyLock();
}

IdeaImageEdit::~IdeaImageEdit()
{
    // The movie and its buffer are children of this widget and would be deleted by the QWidget
    // base, after the member m_movieBytes they read from is gone. Clearing here takes them down in
    // the right order.
    clearMovie();
}

void IdeaImageEdit::buildForm()
{
    setObjectName(QStringLiteral("IdeaImageEditBase"));
    resize(556, 451);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    // Both pages are made without a parent because addTab gives them one.
    auto *imagePage = new QWidget;
    auto *refPage = new QWidget;
    m_tabWidget->addTab(imagePage, tr("&Image"));
    m_tabWidget->addTab(refPage, tr("&Reference"));

    m_titleTL = new QLabel(tr("Idea &Title:"), imagePage);
    m_titleTL->setObjectName(QStringLiteral("titleTL"));
    m_titleLE = new QLineEdit(imagePage);
    m_titleLE->setObjectName(QStringLiteral("titleLE"));
    m_titleLE->setPlaceholderText(tr("[Idea Title]"));
    m_titleTL->setBuddy(m_titleLE);
    m_zoomInTB = imageEditButton(imagePage, "zoomInTB", QString());
    m_zoomOutTB = imageEditButton(imagePage, "zoomOutTB", QString());
    m_zoomPercentCB = new QComboBox(imagePage);
    m_zoomPercentCB->setObjectName(QStringLiteral("zoomPercentCB"));
    // The order counts: isAutofit and syncZoomCombo know Autofit by index 0, the zoom buttons step
    // through index 1, and syncZoomCombo reuses the last entry for percentages that are not in the
    // list.
    m_zoomPercentCB->addItems(
        { tr("Autofit"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
            QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%") });
    m_zoomPercentCB->setCurrentIndex(0);

    m_imageSA = new QScrollArea(imagePage);
    m_imageSA->setObjectName(QStringLiteral("imageSA"));
    m_imageSA->setFrameShape(QFrame::NoFrame);
    // The contents grow with the viewport, so a small picture is centred in the whole area, while
    // a larger one makes scroll bars appear.
    m_imageSA->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(532, 307);
    m_imageTL = new QLabel(contents);
    m_imageTL->setObjectName(QStringLiteral("imageTL"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setVerticalStretch(1);
    m_imageTL->setSizePolicy(policy);
    m_imageTL->setAlignment(Qt::AlignCenter);
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(m_imageTL);
    m_imageSA->setWidget(contents);

    m_frameWithInfo = new QFrame(imagePage);
    m_frameWithInfo->setObjectName(QStringLiteral("frameWithInfo"));
    m_imgSzTL = new QLabel(tr("Image Information:"), m_frameWithInfo);
    m_imgSzTL->setObjectName(QStringLiteral("imgSzTL"));
    m_imageSizeTL = new QLabel(QStringLiteral("N x M"), m_frameWithInfo);
    m_imageSizeTL->setObjectName(QStringLiteral("imageSizeTL"));
    m_frameNoSB = new QSpinBox(m_frameWithInfo);
    m_frameNoSB->setObjectName(QStringLiteral("frameNoSB"));
    // The value -1 lies below the first frame on purpose: stepping down from 0 reaches it, and
    // onUserFrameNoChanged turns it into the last frame. The maximum is narrowed once an animation
    // is loaded.
    m_frameNoSB->setRange(-1, 99999999);
    m_startStopTB = imageEditButton(m_frameWithInfo, "startStopTB", QString());
    m_saveAsTB = imageEditButton(m_frameWithInfo, "saveAsTB", tr("Save Image As..."));
    m_browseTB = imageEditButton(m_frameWithInfo, "browseTB", tr("Load a different image..."));
    m_copyTB = imageEditButton(m_frameWithInfo, "copyTB", tr("Copy image to clipboard."));
    m_pasteTB = imageEditButton(m_frameWithInfo, "pasteTB", tr("Paste image from clipboard."));
    auto *infoRow = new QHBoxLayout(m_frameWithInfo);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->addWidget(m_imgSzTL);
    infoRow->addWidget(m_imageSizeTL);
    infoRow->addSpacerItem(new QSpacerItem(70, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget *widget : std::initializer_list<QWidget *> {
             m_frameNoSB, m_startStopTB, m_saveAsTB, m_browseTB, m_copyTB, m_pasteTB })
        infoRow->addWidget(widget);

    m_imageSetCB = new QComboBox(imagePage);
    m_imageSetCB->setObjectName(QStringLiteral("imageSetCB"));
    m_imageNoTL = new QLabel(QStringLiteral("<nr>"), imagePage);
    m_imageNoTL->setObjectName(QStringLiteral("imageNoTL"));
    m_imageNoTL->setMinimumSize(10, 0);
    m_captionLE = new QLineEdit(imagePage);
    m_captionLE->setObjectName(QStringLiteral("captionLE"));
    m_captionLE->setPlaceholderText(tr("[Caption]"));

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleTL);
    titleRow->addWidget(m_titleLE, 1);
    titleRow->addWidget(m_zoomInTB);
    titleRow->addWidget(m_zoomOutTB);
    titleRow->addWidget(m_zoomPercentCB);
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(m_imageSetCB);
    captionRow->addWidget(m_imageNoTL);
    captionRow->addWidget(m_captionLE, 1);
    auto *imageLayout = new QVBoxLayout(imagePage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->addLayout(titleRow);
    imageLayout->addWidget(m_imageSA, 1);
    imageLayout->addWidget(m_frameWithInfo);
    imageLayout->addLayout(captionRow);

    m_frameWithRefData = new QFrame(refPage);
    m_frameWithRefData->setObjectName(QStringLiteral("frameWithRefData"));
    auto *refFrameLayout = new QHBoxLayout(m_frameWithRefData);
    refFrameLayout->setContentsMargins(0, 0, 0, 0);
    auto *refLayout = new QVBoxLayout(refPage);
    refLayout->addWidget(m_frameWithRefData);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabWidget);
}

// Passes the request on to the reference editor, the only part asked here; without the reference
// tab it does nothing.
void IdeaImageEdit::setSafe()
{
    if (m_refEdit)
        m_refEdit->setSafe();
}

void IdeaImageEdit::refresh()
{
    onIdeaNodeContentsChanged();
}

// Null when the widget was built without the reference tab.
IdeaBibRefEdit *IdeaImageEdit::referenceEditor() const
{
    return m_refEdit.data();
}

// False without an animation, and also for one whose frames together exceed the pixel bound, which
// onIdeaNodeMovieChanged plays without a cache.
bool IdeaImageEdit::cachesAllFrames() const
{
    return m_movie && m_movie->cacheMode() == QMovie::CacheAll;
}

void IdeaImageEdit::closeEvent(QCloseEvent *event)
{
    setSafe();
    QWidget::closeEvent(event);
}

void IdeaImageEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An embedded picture follows the available width and an autofitted one the whole area. A
    // fixed percentage does not depend on the widget's size, so nothing is redrawn for it.
    if (m_embedded)
        applyZoom();
    else if (isAutofit())
        autoZoom();
}

void IdeaImageEdit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Sizes from before the first show are not the final layout, so the fit is worked out again
    // here.
    if (isAutofit())
        autoZoom();
    applyZoom();
}

void IdeaImageEdit::hideEvent(QHideEvent *event)
{
    // A hidden editor stops decoding frames. Showing it again does not resume playback; the user
    // starts it.
    pauseMovie();
    QWidget::hideEvent(event);
}

bool IdeaImageEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed even when there is no animation to toggle, and any mouse button
    // counts.
    if (watched == m_imageTL && event->type() == QEvent::MouseButtonRelease) {
        if (m_movie)
            onStartStopClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool IdeaImageEdit::isAutofit() const
{
    // The box keeps index 0 in an embedded editor too, where applyZoom does its own fitting, so
    // that case is excluded first.
    return !m_embedded && m_zoomPercentCB->currentIndex() == 0;
}

void IdeaImageEdit::applyLock()
{
    // Without an idea the form behaves as locked. Only the controls that change the idea are
    // affected; zooming, playing, copying and saving stay available.
    const bool locked = !m_idea || m_idea->isLocked();
    m_titleLE->setReadOnly(locked);
    m_captionLE->setReadOnly(locked);
    m_imageSetCB->setEnabled(!locked);
    m_browseTB->setEnabled(!locked);
    m_pasteTB->setEnabled(!locked);
}

void IdeaImageEdit::fillImageSets()
{
    // Adding the first entry to an empty box makes it current. Unblocked, that would reach
    // onImageSetIndexChanged and write set 0 into the idea.
    const QSignalBlocker blocker(m_imageSetCB);
    m_imageSetCB->clear();
    Document::DocumentSettings *settings = m_idea ? m_idea->documentSettings() : nullptr;
    Document::ImageStyle *style = settings ? settings->imageStyle() : nullptr;
    if (!style)
        return;
    const QStringList names = style->imageSetNames();
    // Each entry carries its set number as data, and the selection is always looked up by that
    // data rather than by the position in the box.
    for (int i = 0; i < names.size(); ++i)
        m_imageSetCB->addItem(names.at(i), i);
    if (m_idea)
        m_imageSetCB->setCurrentIndex(m_imageSetCB->findData(m_idea->imageSet()));
}

void IdeaImageEdit::selectImageSet(int set)
{
    // Following the idea is no edit.
    const QSignalBlocker blocker(m_imageSetCB);
    // An unknown set gives -1 from findData, which leaves the box without a selection.
    m_imageSetCB->setCurrentIndex(m_imageSetCB->findData(set));
}

void IdeaImageEdit::onIdeaNodeContentsChanged()
{
    if (!m_idea)
        return;
    m_titleLE->setText(m_idea->title());
    if (m_host)
        m_host->setWindowTitle(m_idea->title());
    // Any content change lands here (a caption, too): an animation already shown keeps playing.
    const QByteArray movie = m_idea->movie();
    // Compares the bytes themselves. An empty movie never counts as the same, so an idea with a
    // still picture has it loaded again on each content change.
    const bool sameMovie = m_movieBytes && !movie.isEmpty() && *m_movieBytes == movie;
    if (!sameMovie)
        onIdeaNodeImageChanged(m_idea->id(), m_idea->image());
    // setText does not emit editingFinished, so filling the fields from the idea never writes back
    // to it.
    m_captionLE->setText(m_idea->caption());
    selectImageSet(m_idea->imageSet());
    onIdeaNodeImageNoChanged(m_idea->id(), 0, m_idea->imageNo(0));
    // Must follow the image handler above, which clears any animation and hides its controls; in
    // the other order the still picture would replace the animation just set up.
    if (!sameMovie)
        onIdeaNodeMovieChanged(m_idea->id(), movie);
}

void IdeaImageEdit::onIdeaNodeIsLockedChanged(const QUuid &, bool)
{
    applyLock();
}

void IdeaImageEdit::onIdeaNodeTitleChanged(const QUuid &, const QString &title)
{
    m_titleLE->setText(title);
    if (m_host)
        m_host->setWindowTitle(title);
}

void IdeaImageEdit::onIdeaNodeCaptionChanged(const QUuid &, const QString &caption)
{
    m_captionLE->setText(caption);
}

void IdeaImageEdit::onIdeaNodeImageChanged(const QUuid &, const QImage &image)
{
    // A null image leaves the display alone. When an animation is removed and no still picture
    // takes its place, onIdeaNodeMovieChanged empties the label.
    if (image.isNull())
        return;
    // Kept at full size: each zoom scales from this copy, so repeated zooming does not add up
    // losses.
    m_picture = QPixmap::fromImage(image);
    clearMovie();
    m_frameNoSB->hide();
    m_startStopTB->hide();
    m_imgSzTL->setText(tr("Image Information:"));
    if (isAutofit())
        autoZoom();
    applyZoom();
    m_imageSizeTL->setText(
        tr("%1 %2 (%3)")
            .arg(UIUtil::ImageUtils::sizeText(image), UIUtil::ImageUtils::formatDescription(image),
                UIUtil::ImageUtils::byteCountText(image)));
}

void IdeaImageEdit::onIdeaNodeImageSetChanged(const QUuid &, int set)
{
    selectImageSet(set);
}

void IdeaImageEdit::onIdeaNodeImageNoChanged(const QUuid &, int layer, int number)
{
    // The label shows the number of layer 0 only; changes in other layers are ignored.
    if (layer == 0)
        m_imageNoTL->setText(QStringLiteral("%1").arg(number));
}

void IdeaImageEdit::onIdeaNodeMovieChanged(const QUuid &, const QByteArray &bytes)
{
    if (bytes.isEmpty() && m_movie) {
        // The animation was taken away (an undo) with no still picture to show in its place.
        clearMovie();
        m_frameNoSB->hide();
        m_startStopTB->hide();
        m_imgSzTL->setText(tr("Image Information:"));
        m_picture = QPixmap();
        m_imageTL->clear();
        return;
    }
    // The same bytes again would otherwise rebuild the movie, and with it jump back to frame 0 and
    // stop playback.
    if (bytes.isEmpty() || (m_movieBytes && *m_movieBytes == bytes))
        return;
    // Only the headers are read until the claimed size is known to be bearable.
    const ClaimedFrames claimed = imageEditClaimedFrames(bytes);
    const qint64 framePixels = imageEditPixels(claimed.size);
    if (framePixels <= 0 || framePixels > UIUtil::maxImagePixels)
        return;
    // Counting stops at the first frame beyond the pixel bound: those are decoded when shown anyway.
    const int frames
        = imageEditFrameCount(bytes, qMin(maxCountedFrames, int(UIUtil::maxImagePixels / framePixels) + 2));
    // A single frame is no animation, so the still picture stays. The counting limit is the number
    // of whole frames within the pixel bound plus two: if the bound holds 10, counting may reach
    // 12, enough to exceed it and turn the cache off. As one frame fits by now, the limit is at
    // least 3 and cannot hide a second frame.
    if (frames <= 1)
        return;

    // Everything belonging to the former animation goes only after the new bytes have passed the
    // checks; refused bytes leave the display as it was.
    clearMovie();
    m_frameCount = frames;
    m_movieBytes = std::make_unique<QByteArray>(bytes);
    // The buffer reads the byte array in place, so m_movieBytes must stay unchanged and alive as
    // long as the buffer is.
    m_movieDevice = new QBuffer(m_movieBytes.get(), this);
    m_movieDevice->open(QIODevice::ReadOnly);
    m_movie = new QMovie(m_movieDevice, QByteArray(), this);
    // Keeping every frame makes stepping cheap; beyond the pixel bound frames are decoded when shown.
    const bool keepAll = framePixels * frames <= UIUtil::maxImagePixels;
    m_movie->setCacheMode(keepAll ? QMovie::CacheAll : QMovie::CacheNone);
    // Connected before the jump to frame 0 below, so that the first frame already arrives in
    // m_picture through onMovieUpdated.
    connect(m_movie, &QMovie::updated, this, &IdeaImageEdit::onMovieUpdated);
    connect(m_movie, &QMovie::frameChanged, this, [this](int frame) {
        // The box only follows the movie here. Unblocked, its valueChanged would ask the movie to
        // jump once more.
        const QSignalBlocker blocker(m_frameNoSB);
        m_frameNoSB->setValue(frame);
    });

    m_frameNoSB->show();
    m_startStopTB->show();
    m_imgSzTL->setText(tr("Animation Information:"));
    m_movie->jumpToFrame(0);
    // The file's own delay: the animation's next-frame delay already counts the time spent decoding.
    m_frameDelay = imageEditFirstDelay(bytes);
    // A delay of 40 gives a 40 ms interval; a delay of 0 falls back to 33 ms, about 30 frames a
    // second.
    m_frameTimer.setInterval(m_frameDelay >= 1 ? m_frameDelay : defaultFrameInterval);
    {
        const QSignalBlocker blocker(m_frameNoSB);
        // Frames are numbered from 0, so 12 frames end at 11. Narrowing the range can change the
        // value, hence the blocked signals.
        m_frameNoSB->setMaximum(qMax(0, frames - 1));
        m_frameNoSB->setValue(0);
    }
    m_imageSizeTL->setText(
        tr("%1 %2 (%3)")
            .arg(UIUtil::movieFrameSizeText(m_movie), UIUtil::movieFormat(m_movie), movieFramesText()));
    // A new animation waits on its first frame until the user starts it.
    pauseMovie();
}

void IdeaImageEdit::onTitleEditingFinished()
{
    // editingFinished comes on Return and also when the field loses focus, so the lock is asked
    // here again instead of relying on the read-only state.
    if (m_idea && !m_idea->isLocked())
        m_idea->setTitle(m_titleLE->text());
}

void IdeaImageEdit::onCaptionEditingFinished()
{
    if (m_idea && !m_idea->isLocked())
        m_idea->setCaption(m_captionLE->text());
}

void IdeaImageEdit::onDocumentSettingsImageStyleChanged()
{
    // Refilled with its signals blocked and the idea's own set selected again: a style change never
    // writes a set.
    fillImageSets();
}

void IdeaImageEdit::onImageSetIndexChanged(int index)
{
    if (!m_idea || index < 0)
        return;
    // The box has already moved to the new entry by now, so the idea's own set is selected again
    // to keep the two in step.
    if (m_idea->isLocked()) {
        selectImageSet(m_idea->imageSet());
        return;
    }
    // The idea answers through its own signal, and selectImageSet then finds the box already at
    // that entry.
    m_idea->setImageSet(m_imageSetCB->itemData(index).toInt());
}

void IdeaImageEdit::onSaveAsClicked()
{
    if (!m_idea)
        return;
    const QString caption = tr("Save As...");
    if (!m_idea->movie().isEmpty() && m_movie && m_movieBytes) {
        const QString format = UIUtil::movieFormat(m_movie).toLower();
        QString extension;
        const QString fileName = UIUtil::FileDialog::getSaveImageFileName(
            false, format, &extension, this, caption, m_idea->title());
        if (fileName.isEmpty())
            return;
        // A name that already ends in the animation's own suffix keeps the animation too.
        if (extension.isEmpty())
            extension = QFileInfo(fileName).suffix().toLower();
        // The original bytes are written unchanged only if the chosen type is the animation's own.
        // For a gif animation, "cat.gif" keeps all frames, while "cat.png" goes to saveStill.
        if (extension == format) {
            QSaveFile file(fileName);
            // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
            // write leaves an existing file as it was.
            const bool written = file.open(QIODevice::WriteOnly)
                && file.write(*m_movieBytes) == m_movieBytes->size() && file.commit();
            if (!written)
                UIUtil::warningMessage(this, tr("Failed to save file"),
                    tr("Failed to save movie  in '%1'").arg(fileName), QMessageBox::Ok);
            return;
        }
        saveStill(fileName);
        return;
    }
    const QString fileName = UIUtil::FileDialog::getSaveImageFileName(false, this, caption, m_idea->title());
    if (!fileName.isEmpty())
        saveStill(fileName);
}

void IdeaImageEdit::saveStill(const QString &fileName)
{
    // Takes the idea's own image, not the scaled picture or the animation frame on show. The
    // file's suffix picks the format, and a null image is reported as a failure before any file is
    // opened.
    const QImage image = m_idea ? m_idea->image() : QImage();
    QSaveFile file(fileName);
    const bool written = !image.isNull() && file.open(QIODevice::WriteOnly)
        && UIUtil::ImageUtils::writeImage(image, &file, QFileInfo(fileName).suffix()) && file.commit();
    if (!written)
        UIUtil::warningMessage(this, tr("Failed to save file"),
            tr("Failed to save image in '%1'").arg(fileName), QMessageBox::Ok);
}

void IdeaImageEdit::onCopyClicked()
{
    QClipboard *clipboard = QApplication::clipboard();
    // Puts the idea's still image on the clipboard at full size, whatever the zoom or the current
    // frame.
    if (clipboard && m_idea)
        clipboard->setImage(m_idea->image());
}

void IdeaImageEdit::onPasteClicked()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard || !m_idea || m_idea->isLocked())
        return;
    const QMimeData *data = clipboard->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // An image above the pixel bound is dropped without a message, unlike a file that fails to
    // load.
    if (!image.isNull() && imageEditPixels(image.size()) <= UIUtil::maxImagePixels)
        storePicture(image);
}

void IdeaImageEdit::storePicture(const QImage &image)
{
    // The animation stands for the picture while it is stored: it goes in the same step.
    const VeltoUtil::OperationHandle step = m_idea->operationHandle(tr("change image"));
    // Emptying the movie first makes onIdeaNodeMovieChanged drop the animation, then the new image
    // is shown by its own signal. The caller must have checked the idea and its lock.
    m_idea->setMovie(QByteArray());
    m_idea->setImage(image);
}

void IdeaImageEdit::onBrowseClicked()
{
    if (!m_idea || m_idea->isLocked())
        return;
    const QString fileName
        = UIUtil::FileDialog::getOpenFileName(false, this, tr("Select Image File"), QString(), QString());
    if (fileName.isEmpty())
        return;
    if (!loadFile(fileName))
        UIUtil::warningMessage(this, tr("Failed to load file"),
            tr("Failed to load image from '%1'").arg(fileName), QMessageBox::Ok);
}

// Returns true only after something was stored; every refusal comes before the first change to the
// idea. The idea must be set and its lock checked by the caller, as onBrowseClicked does.
bool IdeaImageEdit::loadFile(const QString &path)
{
    QFile file(path);
    // The file size is tested before reading, so an oversized file is never brought into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MMView::pasteMaxBytes)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    const ClaimedFrames claimed = imageEditClaimedFrames(bytes);
    // The claimed size is tested before the picture is fully decoded for storing, because a small
    // file can unpack into a huge image. A size of 0 means that no reader recognised the bytes.
    const qint64 pixels = imageEditPixels(claimed.size);
    if (pixels <= 0 || pixels > UIUtil::maxImagePixels)
        return false;
    if (imageEditCutGif(bytes))
        return false;
    const int frames
        = imageEditFrameCount(bytes, qMin(maxCountedFrames, int(UIUtil::maxImagePixels / pixels) + 2));
    if (frames > 1) {
        // A damaged animation is refused whole rather than stored to fail later.
        if (!imageEditAnimationDecodes(bytes, frames))
            return false;
        const VeltoUtil::OperationHandle step = m_idea->operationHandle(tr("change image"));
        m_idea->setMovie(bytes);
        return true;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // A fresh reader starts at the first byte again; the earlier checks used readers of their own.
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    storePicture(image);
    return true;
}

void IdeaImageEdit::onZoomInClicked()
{
    m_zoomFactor *= 1.1;
    applyZoom();
    syncZoomCombo();
    // Moves the box off Autofit, where syncZoomCombo would leave it, and the second call then
    // selects the true percentage. Once off Autofit, resizing no longer overrides the chosen
    // factor.
    m_zoomPercentCB->setCurrentIndex(1);
    syncZoomCombo();
}

void IdeaImageEdit::onZoomOutClicked()
{
    // In and out are not exact opposites: 1.0 x 1.1 x 0.9 is 0.99, shown as 99%.
    m_zoomFactor *= 0.9;
    applyZoom();
    syncZoomCombo();
    m_zoomPercentCB->setCurrentIndex(1);
    syncZoomCombo();
}

void IdeaImageEdit::setZoomFactor(const QString &text)
{
    // The percent sign decides, not the word Autofit, so this works in every translation. "150%"
    // gives a factor of 1.5; zero, negative or unreadable numbers keep the present zoom.
    if (text.contains(QLatin1Char('%'))) {
        QString number = text;
        number.remove(QLatin1Char('%'));
        bool ok = false;
        const int percent = number.trimmed().toInt(&ok);
        if (!ok || percent <= 0)
            return;
        m_zoomFactor = percent / 100.0;
        applyZoom();
        syncZoomCombo();
        return;
    }
    autoZoom();
}

void IdeaImageEdit::autoZoom()
{
    if (m_picture.isNull() || m_picture.width() <= 0 || m_picture.height() <= 0)
        return;
    // The viewport without scroll bars: a fitted picture needs none.
    const QSize area = m_imageSA->size();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double byWidth = double(area.width()) / m_picture.width();
    const double byHeight = double(area.height()) / m_picture.height();
    // The smaller ratio makes both sides fit. An area of 500 x 300 and a picture of 1000 x 400
    // give 0.5 and 0.75, so 0.5 is taken and the result is 500 x 200. Small pictures are enlarged
    // in the same way.
    m_zoomFactor = byWidth < byHeight ? byWidth : byHeight;
    applyZoom();
    syncZoomCombo();
}

void IdeaImageEdit::applyZoom()
{
    if (m_picture.width() <= 0 || m_picture.height() <= 0)
        return;
    // Embedded, the factor is always worked out anew and never exceeds 1. With 300 pixels
    // available for a 600 x 400 picture it becomes 0.5 and the height 300 / 1.5 = 200. Fixing
    // label and scroll area to that height makes the editor as tall as its picture, as its scroll
    // bars are off.
    if (m_embedded) {
        const int available = m_imageSA->viewport()->width();
        int height = m_picture.height();
        m_zoomFactor = 1.0;
        if (available > 0 && available < m_picture.width()) {
            m_zoomFactor = double(available) / m_picture.width();
            height = int(available / (double(m_picture.width()) / m_picture.height()));
        }
        m_imageTL->setMinimumHeight(height);
        m_imageTL->setMaximumHeight(height);
        m_imageSA->setMinimumHeight(height);
        m_imageSA->setMaximumHeight(height);
    }
    // At least one pixel remains on each side, however small the factor, so the scaled pixmap is
    // never empty.
    const int width = qMax(1, int(m_zoomFactor * m_picture.width()));
    const int height = qMax(1, int(m_zoomFactor * m_picture.height()));
    m_imageTL->setPixmap(m_picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void IdeaImageEdit::syncZoomCombo()
{
    // Autofit stays selected although the factor changes; replacing it by a percentage would end
    // the fitting.
    if (m_zoomPercentCB->currentIndex() == 0)
        return;
    // A hair above the product keeps 1.1 x 100 from reading 109.
    const QString text = QStringLiteral("%1%").arg(int(std::floor(m_zoomFactor * 100 + 1e-9)));
    const int index = m_zoomPercentCB->findText(text, Qt::MatchExactly);
    if (index >= 0) {
        m_zoomPercentCB->setCurrentIndex(index);
        return;
    }
    // A percentage without an entry takes over the last one: 1.1 shows as 110% there, while 1.25
    // finds the existing 125%.
    const int last = m_zoomPercentCB->count() - 1;
    m_zoomPercentCB->setItemText(last, text);
    m_zoomPercentCB->setCurrentIndex(last);
}

void IdeaImageEdit::onMovieUpdated(const QRect &)
{
    if (!m_movie)
        return;
    const QPixmap frame = m_movie->currentPixmap();
    if (frame.isNull())
        return;
    // Each frame takes the place of the still picture, so zooming and resizing work on a paused
    // animation as well.
    m_picture = frame;
    applyZoom();
}

void IdeaImageEdit::onUserFrameNoChanged(int frame)
{
    if (!m_movie)
        return;
    const int frames = m_frameCount;
    // Wraps at both ends. With 12 frames, -1 from the spin box becomes 11, and 12 from nextFrame
    // after the last frame becomes 0, which makes playback loop.
    if (frame < 0)
        frame = qMax(0, frames - 1);
    else if (frames > 0 && frame >= frames)
        frame = 0;
    {
        // Writing the wrapped number back would otherwise call this slot a second time.
        const QSignalBlocker blocker(m_frameNoSB);
        m_frameNoSB->setValue(frame);
    }
    m_movie->jumpToFrame(frame);
}

void IdeaImageEdit::onStartStopClicked()
{
    if (!m_movie)
        return;
    // The timer alone tells whether the animation plays, since the QMovie itself is never started.
    if (m_frameTimer.isActive())
        pauseMovie();
    else
        startMovie();
}

void IdeaImageEdit::startMovie()
{
    if (!m_movie || !m_movie->isValid())
        return;
    m_frameTimer.start();
    m_startStopTB->setIcon(imageEditIcon("pause"));
}

void IdeaImageEdit::pauseMovie()
{
    m_frameTimer.stop();
    m_startStopTB->setIcon(imageEditIcon("playback"));
}

void IdeaImageEdit::nextFrame()
{
    // Takes the movie's own position rather than the spin box's, and leaves the wrap after the
    // last frame to onUserFrameNoChanged.
    if (m_movie)
        onUserFrameNoChanged(m_movie->currentFrameNumber() + 1);
}

void IdeaImageEdit::clearMovie()
{
    // The timer stops first, so no step is due for a movie that is gone.
    pauseMovie();
    // The order is fixed: the movie reads from the buffer, and the buffer from the bytes, so each
    // goes before what it depends on. With nothing loaded, all of this has no effect.
    delete m_movie.data();
    delete m_movieDevice.data();
    m_movieBytes.reset();
    m_frameCount = 0;
    m_frameDelay = 0;
}

QString IdeaImageEdit::movieFramesText() const
{
    // Whole-number division: a delay of 40 ms reads 25 fps and 30 ms reads 33. Without a delay in
    // the file only the frame count is given, although the timer then runs at its default
    // interval.
    if (m_frameDelay > 0)
        return tr("%1 frames, %2 fps").arg(m_frameCount).arg(1000 / m_frameDelay);
    return tr("%1 frames").arg(m_frameCount);
}

} // namespace Velto::DocUI
