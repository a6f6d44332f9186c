/*
 * Edits a document's presenter options on a working copy of its presentation style, so the
 * document changes only on apply() or writeSettings(). Loading assigns a style to the copy and
 * showValues() spreads it over the widgets; collectValues() gathers the widgets back into the copy
 * before it is assigned to the target. The highlight color is the exception: it goes into the copy
 * as soon as it is chosen, because no input widget holds it. A factory, registered at most once at
 * a time, creates the page for the settings dialog and enables it by feature.
 */
#include "managers/presentation/presentationsettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Velto::PresentationSettingsUI {

using Global::Enums;

namespace {

constexpr int presenterFeature = 62;
constexpr int threeDViewFeature = 107;
// Indexed by the stored icon size, in the same order as the size names and iconSizeRB: index 2 is
// "normal" with 32 pixels.
constexpr int sizePixels[5] = { 16, 24, 32, 48, 64 };

QIcon pageIcon(const char *name, int size = 0)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QString::fromLatin1(name), size) : QIcon();
}

// The registered factory, or null; registerSettingsPage() sets it and the factory's destructor
// clears it.
PresentationSettingsSubDialogFactory *presentationFactory = nullptr;

} // namespace

PresentationSettingsDialog::PresentationSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
    , m_style(new Document::PresentationStyle(this))
{
    setObjectName(QStringLiteral("PresentationSettingsDialogBase"));
    setWindowTitle(tr("Presenter Options"));
    resize(492, 358);
    auto *outer = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabWidget3"));
    outer->addWidget(tabs);

    // Idea map
    auto *mapTab = new QWidget;
    auto *mapGrid = new QGridLayout(mapTab);
    useFullScreenCB = new QCheckBox(tr("Use full screen"));
    fitMapIntoWindowCB = new QCheckBox(tr("Fit map into window"));
    mapGrid->addWidget(useFullScreenCB, 0, 0);
    mapGrid->addWidget(fitMapIntoWindowCB, 0, 1);
    auto *split = new QGroupBox(tr("Split Screen"));
    auto *splitGrid = new QGridLayout(split);
    // These four buttons have no text and are told apart by icon alone. Sharing one group box as
    // parent makes them exclude each other.
    splitTextMapRB = new QRadioButton;
    splitMapOverTextRB = new QRadioButton;
    splitMapTextRB = new QRadioButton;
    splitTextOverMapRB = new QRadioButton;
    splitTextMapRB->setIcon(pageIcon("splitviewhortm"));
    splitMapOverTextRB->setIcon(pageIcon("splitviewvermt"));
    splitMapTextRB->setIcon(pageIcon("splitviewhormt"));
    splitTextOverMapRB->setIcon(pageIcon("splitviewvertm"));
    splitGrid->addWidget(splitTextMapRB, 0, 0);
    splitGrid->addWidget(splitMapOverTextRB, 0, 1);
    splitGrid->addWidget(splitMapTextRB, 1, 0);
    splitGrid->addWidget(splitTextOverMapRB, 1, 1);
    mapGrid->addWidget(split, 1, 0, 1, 2);
    use3DTiltCB = new QCheckBox(tr("Use 3D Tilt"));
    mapGrid->addWidget(use3DTiltCB, 2, 0);
    useRotationCB = new QCheckBox(tr("Use rotation"));
    animateRotationCB = new QCheckBox(tr("Animate rotation"));
    mapGrid->addWidget(useRotationCB, 3, 0);
    mapGrid->addWidget(animateRotationCB, 3, 1);
    animationTimeTextLabel = new QLabel(tr("Time between ideas (seconds):"));
    animationTimeSpinBox = new QSpinBox;
    // The spin box clamps what it is given: a stored 0 is shown as 1, and collectValues() then
    // writes 1 back.
    animationTimeSpinBox->setRange(1, 200);
    mapGrid->addWidget(animationTimeTextLabel, 4, 0);
    mapGrid->addWidget(animationTimeSpinBox, 4, 1);
    highlightCurrentIdeaCB = new QCheckBox(tr("Surround active idea by box"));
    mapGrid->addWidget(highlightCurrentIdeaCB, 5, 0, 1, 2);
    highlightCurrentIdeaGroupBox = new QGroupBox(tr("Active idea box parameters"));
    auto *boxGrid = new QGridLayout(highlightCurrentIdeaGroupBox);
    boxGrid->addWidget(new QLabel(tr("Color:")), 0, 0);
    highlightCurrentIdeaColorPixmapLabel = new QLabel;
    highlightCurrentIdeaColorPixmapLabel->setFixedSize(32, 32);
    highlightCurrentIdeaColorPixmapLabel->setFrameShape(QFrame::Box);
    highlightCurrentIdeaColorPixmapLabel->setScaledContents(true);
    boxGrid->addWidget(highlightCurrentIdeaColorPixmapLabel, 0, 1);
    auto *choose = new QPushButton(tr("Choose..."));
    choose->setObjectName(QStringLiteral("chooseHighlightCurrentIdeaColorPushButton"));
    boxGrid->addWidget(choose, 0, 2);
    boxGrid->addWidget(new QLabel(tr("Line width:")), 1, 0);
    highlightCurrentIdeaLineWidthSpinBox = new QSpinBox;
    highlightCurrentIdeaLineWidthSpinBox->setRange(1, 10);
    boxGrid->addWidget(highlightCurrentIdeaLineWidthSpinBox, 1, 1);
    mapGrid->addWidget(highlightCurrentIdeaGroupBox, 6, 0, 1, 2);
    tabs->addTab(mapTab, tr("Idea map"));

    // Control
    auto *controlTab = new QWidget;
    auto *controlColumn = new QVBoxLayout(controlTab);
    grabMouseControlCB = new QCheckBox(
        tr("Mouse control (control panel hidden, mouse left: next, right: previous, double click: stop)"));
    controlColumn->addWidget(grabMouseControlCB);
    controlPanelGB = new QGroupBox(tr("Control Panel Position"));
    auto *positionGrid = new QGridLayout(controlPanelGB);
    const QString positions[4]
        = { tr("Top &left"), tr("Top &right"), tr("&Bottom left"), tr("B&ottom right") };
    // The index is also the stored panel position, since collectValues() casts it to the enum, so
    // the captions must keep the enum's order. Index 2 lands in row 1, column 0, as "Bottom left".
    for (int i = 0; i < 4; ++i) {
        controlPanelRB[i] = new QRadioButton(positions[i]);
        positionGrid->addWidget(controlPanelRB[i], i / 2, i % 2);
    }
    controlColumn->addWidget(controlPanelGB);
    auto *sizes = new QGroupBox(tr("Button Size"));
    sizes->setObjectName(QStringLiteral("buttonSizeBG"));
    auto *sizeGrid = new QGridLayout(sizes);
    const QString sizeNames[5] = { tr("tiny"), tr("small"), tr("normal"), tr("large"), tr("huge") };
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    for (int i = 0; i < 5; ++i) {
        iconSizeRB[i] = new QRadioButton(sizeNames[i]);
        auto *picture = new QLabel;
        // Each preview has the real pixel size of its choice, so the user compares the sizes as
        // they will appear.
        picture->setFixedSize(sizePixels[i], sizePixels[i]);
        if (icons)
            picture->setPixmap(icons->pixmap(QStringLiteral("playback"), sizePixels[i]));
        sizeGrid->addWidget(iconSizeRB[i], 0, i);
        sizeGrid->addWidget(picture, 1, i);
    }
    controlColumn->addWidget(sizes);
    tabs->addTab(controlTab, tr("Control"));

    // Automatic
    auto *automaticTab = new QWidget;
    auto *automaticColumn = new QVBoxLayout(automaticTab);
    automaticModeCB = new QCheckBox(tr("Use automatic mode"));
    automaticColumn->addWidget(automaticModeCB);
    automaticParametersGroupBox = new QGroupBox(tr("Automatic mode parameters"));
    auto *automaticGrid = new QGridLayout(automaticParametersGroupBox);
    automaticGrid->addWidget(new QLabel(tr("Time for each idea (seconds):")), 0, 0);
    waitOnIdeaSpinBox = new QSpinBox;
    // The same clamping applies here: a stored wait of 120 seconds shows as 99 and is saved as 99.
    waitOnIdeaSpinBox->setRange(1, 99);
    automaticGrid->addWidget(waitOnIdeaSpinBox, 0, 1);
    loopCB = new QCheckBox(tr("Loop"));
    automaticGrid->addWidget(loopCB, 1, 0);
    automaticColumn->addWidget(automaticParametersGroupBox);
    tabs->addTab(automaticTab, tr("Automatic"));
    tabs->setCurrentIndex(0);

    // Hidden but still filled and collected, so the document's loop setting passes through the
    // page unchanged.
    loopCB->hide();
    // Without the feature these boxes are only hidden. They still carry the stored values, so
    // applying the page does not reset them.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(threeDViewFeature)) {
        use3DTiltCB->hide();
        useRotationCB->hide();
        animateRotationCB->hide();
    }
    // The handlers listen to clicked(), which setChecked() does not emit. That is why showValues()
    // has to call them itself after filling the widgets.
    connect(automaticModeCB, &QCheckBox::clicked, this, &PresentationSettingsDialog::automaticClicked);
    connect(grabMouseControlCB, &QCheckBox::clicked, this, &PresentationSettingsDialog::mouseControlClicked);
    connect(choose, &QPushButton::clicked, this,
        &PresentationSettingsDialog::chooseHighlightCurrentIdeaColorClicked);
    connect(highlightCurrentIdeaCB, &QCheckBox::clicked, this,
        &PresentationSettingsDialog::highlightCurrentIdeaClicked);
    connect(useRotationCB, &QCheckBox::clicked, this, &PresentationSettingsDialog::rotationClicked);
    connect(animateRotationCB, &QCheckBox::clicked, this, &PresentationSettingsDialog::rotationClicked);

    // Must come last, because showValues() touches widgets from all three tabs.
    loadValues();
}

PresentationSettingsDialog::~PresentationSettingsDialog() = default;

Document::PresentationStyle *PresentationSettingsDialog::documentStyle() const
{
    // The local variable hides the method of the same name even in its own initialiser, so this->
    // is needed to reach the method.
    auto *document = qobject_cast<Document::DocumentObj *>(this->document());
    Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    // Looked up at each use and not kept, so a document without settings simply gives null, and
    // callers then skip reading or writing.
    return settings ? settings->presentationStyle() : nullptr;
}

// Loads from the settings passed in, not from the page's own document; without a style in them
// both the copy and the widgets stay as they are.
void PresentationSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->presentationStyle())
        return;
    m_style->assign(settings->presentationStyle());
    showValues();
}

void PresentationSettingsDialog::loadValues()
{
    if (Document::PresentationStyle *own = documentStyle())
        m_style->assign(own);
    // Runs even without a document style, so the widgets then show what the working copy holds.
    showValues();
}

// Counterpart of readSettings(): the target is the settings passed in, while apply() writes to the
// page's own document.
void PresentationSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->presentationStyle())
        return;
    collectValues();
    settings->presentationStyle()->assign(m_style);
}

void PresentationSettingsDialog::apply()
{
    Document::PresentationStyle *own = documentStyle();
    if (!own)
        return;
    // Collected only after the target is known to exist, so a call without a document leaves the
    // working copy untouched.
    collectValues();
    own->assign(m_style);
}

void PresentationSettingsDialog::resetToDefaults()
{
    // A newly built style supplies the default values. They reach only the copy and the widgets;
    // the document keeps its own until apply() or writeSettings().
    const Document::PresentationStyle defaults(nullptr);
    m_style->assign(&defaults);
    showValues();
}

QString PresentationSettingsDialog::helpPage() const
{
    return tr("options.html");
}

void PresentationSettingsDialog::showColor()
{
    // The color is painted into a pixmap of the label's size, so this has to run again after each
    // change of the color.
    QPixmap swatch(highlightCurrentIdeaColorPixmapLabel->size());
    swatch.fill(m_style->presentationHighlightCurrentIdeaColor());
    highlightCurrentIdeaColorPixmapLabel->setPixmap(swatch);
}

// Fills the widgets from the working copy. The four handlers at the end derive the enabled states
// from the check boxes, so they must follow all the setChecked() calls.
void PresentationSettingsDialog::showValues()
{
    useFullScreenCB->setChecked(m_style->presentationUseFullScreen());
    fitMapIntoWindowCB->setChecked(m_style->presentationFitMapIntoWindow());
    use3DTiltCB->setChecked(m_style->presentationUse3DTilt());
    useRotationCB->setChecked(m_style->presentationUseRotation());
    animateRotationCB->setChecked(m_style->presentationAnimateRotation());
    highlightCurrentIdeaCB->setChecked(m_style->presentationHighlightCurrentIdea());
    highlightCurrentIdeaLineWidthSpinBox->setValue(m_style->presentationHighlightCurrentIdeaLineWidth());
    animationTimeSpinBox->setValue(m_style->presentationAnimationTime());
    waitOnIdeaSpinBox->setValue(m_style->presentationIdeaWait());
    grabMouseControlCB->setChecked(m_style->presentationGrabMouseControl());
    automaticModeCB->setChecked(m_style->presentationAutomatic());
    loopCB->setChecked(m_style->presentationLoop());
    showColor();
    const int position = m_style->presentationControlPanelPosition();
    // Positions 1 to 3 select their own button and everything else selects top left: 2 gives
    // "Bottom left", 7 gives index 0. Saving then stores the position shown.
    controlPanelRB[position >= 1 && position <= 3 ? position : 0]->setChecked(true);
    switch (m_style->presentationSplitterLayout()) {
    case Enums::SplitterTextMap:
        splitTextMapRB->setChecked(true);
        break;
    case Enums::SplitterMapOverText:
        splitMapOverTextRB->setChecked(true);
        break;
    case Enums::SplitterTextOverMap:
        splitTextOverMapRB->setChecked(true);
        break;
    // Covers the map-then-text layout as well as unknown values, so one of the four buttons ends
    // up checked.
    default:
        splitMapTextRB->setChecked(true);
    }
    const int size = m_style->presentationIconSize();
    for (int i = 0; i < 5; ++i) {
        // Radio buttons of a group cannot all be unchecked without this.
        iconSizeRB[i]->setAutoExclusive(false);
        // A size of 3 checks only "large". A size of 9 matches no index, so all five end unchecked
        // and collectValues() leaves the stored size alone.
        iconSizeRB[i]->setChecked(i == size);
        iconSizeRB[i]->setAutoExclusive(true);
    }
    highlightCurrentIdeaClicked();
    rotationClicked();
    mouseControlClicked();
    automaticClicked();
}

// Reads hidden and disabled widgets too, so a setting that is greyed out at the moment keeps its
// value in the document.
void PresentationSettingsDialog::collectValues()
{
    m_style->setPresentationUseFullScreen(useFullScreenCB->isChecked());
    m_style->setPresentationFitMapIntoWindow(fitMapIntoWindowCB->isChecked());
    m_style->setPresentationUseRotation(useRotationCB->isChecked());
    m_style->setPresentationAnimateRotation(animateRotationCB->isChecked());
    m_style->setPresentationHighlightCurrentIdea(highlightCurrentIdeaCB->isChecked());
    m_style->setPresentationHighlightCurrentIdeaLineWidth(highlightCurrentIdeaLineWidthSpinBox->value());
    m_style->setPresentationGrabMouseControl(grabMouseControlCB->isChecked());
    m_style->setPresentationAnimationTime(animationTimeSpinBox->value());
    m_style->setPresentationAutomatic(automaticModeCB->isChecked());
    m_style->setPresentationLoop(loopCB->isChecked());
    m_style->setPresentationIdeaWait(waitOnIdeaSpinBox->value());
    m_style->setPresentationUse3DTilt(use3DTiltCB->isChecked());
    for (int i = 0; i < 4; ++i) {
        if (controlPanelRB[i]->isChecked())
            m_style->setPresentationControlPanelPosition(Enums::ControlPanelPosition(i));
    }
    // Each branch mirrors a case in showValues(); if no button were checked, the copy would keep
    // its layout.
    if (splitMapTextRB->isChecked())
        m_style->setPresentationSplitterLayout(Enums::SplitterMapText);
    else if (splitTextMapRB->isChecked())
        m_style->setPresentationSplitterLayout(Enums::SplitterTextMap);
    else if (splitMapOverTextRB->isChecked())
        m_style->setPresentationSplitterLayout(Enums::SplitterMapOverText);
    else if (splitTextOverMapRB->isChecked())
        m_style->setPresentationSplitterLayout(Enums::SplitterTextOverMap);
    for (int i = 0; i < 5; ++i) {
        if (iconSizeRB[i]->isChecked())
            m_style->setPresentationIconSize(Enums::IconSize(i));
    }
    // No widget shows this angle. A negative one is moved on by a full turn, so -90 becomes 270,
    // while 0 and above stay as they are.
    const int angle = m_style->presentationActiveIdeaAngle();
    if (angle < 0)
        m_style->setPresentationActiveIdeaAngle(angle + 360);
}

void PresentationSettingsDialog::automaticClicked()
{
    automaticParametersGroupBox->setEnabled(automaticModeCB->isChecked());
}

void PresentationSettingsDialog::mouseControlClicked()
{
    // The panel's corner does not matter when the mouse drives the presentation, so the choice is
    // disabled while mouse control is on.
    controlPanelGB->setEnabled(!grabMouseControlCB->isChecked());
}

void PresentationSettingsDialog::highlightCurrentIdeaClicked()
{
    highlightCurrentIdeaGroupBox->setEnabled(highlightCurrentIdeaCB->isChecked());
}

void PresentationSettingsDialog::rotationClicked()
{
    const bool rotation = useRotationCB->isChecked();
    animateRotationCB->setEnabled(rotation);
    // The time can be edited only with both boxes checked. Turning rotation off keeps the check
    // mark of the animation box, so turning it on again brings back the earlier state.
    const bool timed = rotation && animateRotationCB->isChecked();
    animationTimeTextLabel->setEnabled(timed);
    animationTimeSpinBox->setEnabled(timed);
}

void PresentationSettingsDialog::chooseHighlightCurrentIdeaColorClicked()
{
    const QColor chosen = UIUtil::chooseColor(
        m_style->presentationHighlightCurrentIdeaColor(), this, tr("Active Idea Surrounding Box Color"));
    // An invalid color means that none was chosen, and the previous one stays.
    if (!chosen.isValid())
        return;
    // Stored in the copy at once, since collectValues() does not handle the color; the document
    // gets it with the next apply() or writeSettings().
    m_style->setPresentationHighlightCurrentIdeaColor(chosen);
    showColor();
}

PresentationSettingsSubDialogFactory::PresentationSettingsSubDialogFactory() = default;

PresentationSettingsSubDialogFactory::~PresentationSettingsSubDialogFactory()
{
    // Only the registered factory clears the pointer, so destroying another instance does not
    // unregister it.
    if (presentationFactory == this)
        presentationFactory = nullptr;
}

QString PresentationSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::PresentationSettingsUI::PresentationSettingsSubDialogFactory", "Presenter");
}

QPixmap PresentationSettingsSubDialogFactory::pixmap() const
{
    IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance();
    // Without a pixmap database the entry gets a null pixmap and keeps its title.
    return pixmaps ? pixmaps->pixmap(QStringLiteral("Presenter")) : QPixmap();
}

bool PresentationSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(presenterFeature);
}

// The page edits the document it is given and has no use for the settings container. The parent
// widget owns the page.
VeltoUtil::SettingsSubDialog *PresentationSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    return new PresentationSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *PresentationSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    // Null because the page keeps its values in the document's presentation style, not in a
    // container of variables.
    return nullptr;
}

void registerSettingsPage()
{
    // Repeated calls keep the first factory; once that one is destroyed, the next call makes a new
    // one.
    if (!presentationFactory)
        presentationFactory = new PresentationSettingsSubDialogFactory;
}

} // namespace Velto::PresentationSettingsUI
