/*
 * Shows and edits the application-wide idea-map view options and supplies the factory through
 * which the options dialog gets the page. loadValues() puts the stored numbers and switches into
 * the controls and notes in m_shown what each control then displays. apply() compares the controls
 * with those notes, stores the ones that differ and loads again, which renews the notes. The slots
 * keep dependent controls in step: icon width with height, check box with hover slider, lower zoom
 * limit with upper. The manager receives create() at registration, and a file-level pointer stops
 * create() from making a second factory.
 */
#include "mapview/settings/mmviewoptionsdialog.h"

#include "app/settings/settingsuimanager.h"
#include "document/styles/documentoptionscontainer.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "icons/pixmapdatabase.h"
#include "mapview/view/mmviewoptionscontainer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Velto::MMViewOptionsUI {

using Util::VariableDef;

namespace {

constexpr int mapOptionsFeature = 101;

// Set by the factory's constructor and cleared by its destructor; create() makes a factory only
// while this is null.
MMViewOptionsSubDialogFactory *mapOptionsFactory = nullptr;

QVariant registeredDefault(const UIUtil::SettingsContainer *container, const VariableDef &def)
{
    return container->definitionTable() ? container->definitionTable()->value(def.name()).defaultValue
                                        : QVariant();
}

// A stored number, or the registered default when the store holds something that is no number.
double storedNumber(const UIUtil::SettingsContainer *container, const VariableDef &def)
{
    bool ok = false;
    const double value = container->valueContainer()->value(def).toDouble(&ok);
    // Text such as "nan" converts with ok set, so finiteness is tested too: a NaN would pass
    // through std::clamp() in loadValues() and make the conversion to int undefined.
    return ok && std::isfinite(value) ? value : registeredDefault(container, def).toDouble();
}

// A stored switch, or the registered default when the store holds something else.
bool storedSwitch(const UIUtil::SettingsContainer *container, const VariableDef &def)
{
    const QVariant value = container->valueContainer()->value(def);
    if (value.userType() == QMetaType::Bool)
        return value.toBool();
    // Other types are judged by their text, so the number 1 and " TRUE " both count as on, while 2
    // or "yes" match neither test and fall through to the default.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return registeredDefault(container, def).toBool();
}

} // namespace

MMViewOptionsDialog::MMViewOptionsDialog(UIUtil::SettingsContainer *container, QObject *document,
    QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , VeltoUtil::SettingsSubDialog(document)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
    setupUi(this);
    setSettingsContainer(container);

    // The two boxes mirror each other. Typing 48 in one sets the other, whose signal sets the
    // first to 48 again; setValue() with an unchanged value emits nothing, so the exchange ends.
    // This is why apply() stores the width box alone.
    connect(maxIconWidthSB, qOverload<int>(&QSpinBox::valueChanged), maxIconHeightSB, &QSpinBox::setValue);
    connect(maxIconHeightSB, qOverload<int>(&QSpinBox::valueChanged), maxIconWidthSB, &QSpinBox::setValue);
    // clicked() fires for the user's clicks but not for setChecked(), so loadValues() has to call
    // the two icon slots itself.
    connect(restrictIconSizeCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::restrictIconSizeClicked);
    connect(
        ideaIconInBackgroundCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::ideaIconInBackgroundClicked);
    connect(linkByHoverTimeCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::linkByHoverTimeCBClicked);
    connect(linkByHoverTimeSlider, &QSlider::valueChanged, this,
        &MMViewOptionsDialog::linkByHoverTimeSliderValueChanged);
    connect(minZoomDSB, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &MMViewOptionsDialog::minZoomChanged);
    connect(maxZoomDSB, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &MMViewOptionsDialog::maxZoomChanged);

    // The initial sizes belong to other pages; they are loaded and kept, not offered here.
    ideaIconSizeGB->hide();
    maxIconWidthSB->setEnabled(restrictIconSizeCB->isChecked());
    maxIconHeightSB->setEnabled(restrictIconSizeCB->isChecked());
    iconBrightnessSlider->setEnabled(ideaIconInBackgroundCB->isChecked());
    loadValues();
    initialMapSizeGB->hide();
}

MMViewOptionsDialog::~MMViewOptionsDialog() = default;

void MMViewOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    // A container of another type, or null, leaves m_container null, and resetToDefaults() then
    // falls back on mmViewOptions().
    m_container = dynamic_cast<MMViewOptionsContainer *>(container);
}

void MMViewOptionsDialog::loadValues()
{
    MMViewOptionsContainer *options = mmViewOptions();
    if (!options)
        return;
    // The document options work through this proxy's address, so the proxy is declared first and
    // destroyed last.
    UIUtil::SettingsVariableContainerProxy values(UIUtil::SettingsVariableContainerSingleton::instance());
    const Document::DocumentOptionsContainer documentOptions(&values, values.definitionTable());

    m_shown.clear();
    // Takes the value read back from the control, not the stored one. If a box ends at 999 and
    // 5000 is stored, 999 is noted, the untouched box equals its note, and apply() leaves the 5000
    // alone.
    const auto show = [this](QObject *control, double value) { m_shown.insert(control, value); };

    initialCanvasWidthSB->setValue(
        int(storedNumber(&documentOptions, Document::DocumentOptionsContainer::initialCanvasWidthDef())));
    initialCanvasHeightSB->setValue(
        int(storedNumber(&documentOptions, Document::DocumentOptionsContainer::initialCanvasHeightDef())));
    initialIdeaSizeSB->setValue(
        int(storedNumber(&documentOptions, Document::DocumentOptionsContainer::defaultIdeaSizeDef())));
    show(initialCanvasWidthSB, initialCanvasWidthSB->value());
    show(initialCanvasHeightSB, initialCanvasHeightSB->value());
    show(initialIdeaSizeSB, initialIdeaSizeSB->value());

    restrictIconSizeCB->setChecked(storedSwitch(options, MMViewOptionsContainer::restrictIdeaIconSizeDef()));
    show(restrictIconSizeCB, restrictIconSizeCB->isChecked());
    const double iconSize = storedNumber(options, MMViewOptionsContainer::maxIdeaIconSizeDef());
    // Converting a double outside the range of int is undefined, so the number is bounded to a
    // billion either way first; the box then applies its own range.
    maxIconWidthSB->setValue(int(std::clamp(iconSize, -1.0e9, 1.0e9)));
    show(maxIconWidthSB, maxIconWidthSB->value());
    ideaIconInBackgroundCB->setChecked(
        storedSwitch(options, MMViewOptionsContainer::ideaIconInBackgroundDef()));
    show(ideaIconInBackgroundCB, ideaIconInBackgroundCB->isChecked());
    const double brightness = storedNumber(options, MMViewOptionsContainer::ideaIconBrightnessDef());
    // Fractions from -1 to 1 become -100 to 100. Rounding matters: 0.29 * 100 lies slightly below
    // 29 in binary floating point, and plain truncation would show 28.
    iconBrightnessSlider->setValue(int(std::lround(std::clamp(brightness, -1.0, 1.0) * 100)));
    show(iconBrightnessSlider, iconBrightnessSlider->value());

    restrictIconSizeClicked();
    ideaIconInBackgroundClicked();

    const double hoverTime = storedNumber(options, MMViewOptionsContainer::linkHoverTimeDef());
    linkByHoverTimeCB->setChecked(hoverTime > 0);
    // The slider takes whole steps. A stored 2.7 shows as 2 and is noted as 2, so the 2.7 stays in
    // the store while the slider is left alone.
    linkByHoverTimeSlider->setValue(int(std::clamp(hoverTime, 0.0, 15.0)));
    show(linkByHoverTimeSlider, linkByHoverTimeSlider->value());

    // Shown in percent; the boxes clamp values outside their ranges.
    minZoomDSB->setValue(
        std::clamp(storedNumber(options, MMViewOptionsContainer::minZoomFactorDef()), 0.0, 1.0) * 100);
    maxZoomDSB->setValue(
        std::clamp(storedNumber(options, MMViewOptionsContainer::maxZoomFactorDef()), 0.0, 1000.0) * 100);
    // Noted only after both boxes are set, because setting one can move the other. If the box
    // ranges allow it, a stored minimum of 0.5 with a maximum of 0.2 first shows 50, then
    // maxZoomChanged() pulls it down to 20.
    show(minZoomDSB, minZoomDSB->value());
    show(maxZoomDSB, maxZoomDSB->value());
}

bool MMViewOptionsDialog::touched(const QObject *control, double value) const
{
    // A control without a note counts as changed. Comparing doubles exactly works because both
    // sides come from the same control; check boxes enter as 0 or 1.
    const auto shown = m_shown.constFind(control);
    return shown == m_shown.constEnd() || *shown != value;
}

void MMViewOptionsDialog::apply()
{
    MMViewOptionsContainer *options = mmViewOptions();
    if (!options)
        return;
    UIUtil::SettingsVariableContainerProxy values(UIUtil::SettingsVariableContainerSingleton::instance());
    Document::DocumentOptionsContainer documentOptions(&values, values.definitionTable());

    if (touched(initialCanvasWidthSB, initialCanvasWidthSB->value()))
        documentOptions.setInitialCanvasWidth(initialCanvasWidthSB->value());
    if (touched(initialCanvasHeightSB, initialCanvasHeightSB->value()))
        documentOptions.setInitialCanvasHeight(initialCanvasHeightSB->value());
    if (touched(initialIdeaSizeSB, initialIdeaSizeSB->value()))
        documentOptions.setDefaultIdeaSize(initialIdeaSizeSB->value());
    if (touched(restrictIconSizeCB, restrictIconSizeCB->isChecked()))
        options->setRestrictIdeaIconSize(restrictIconSizeCB->isChecked());
    if (touched(maxIconWidthSB, maxIconWidthSB->value()))
        options->setMaxIdeaIconSize(maxIconWidthSB->value());
    if (touched(ideaIconInBackgroundCB, ideaIconInBackgroundCB->isChecked()))
        options->setIdeaIconInBackground(ideaIconInBackgroundCB->isChecked());
    // The reverse of the scaling in loadValues(): -35 on the slider is stored as about -0.35, and
    // a zoom of 25 percent as 0.25.
    if (touched(iconBrightnessSlider, iconBrightnessSlider->value()))
        options->setIdeaIconBrightness(iconBrightnessSlider->value() * 0.01);
    if (touched(linkByHoverTimeSlider, linkByHoverTimeSlider->value()))
        options->setLinkHoverTime(linkByHoverTimeSlider->value());
    if (touched(minZoomDSB, minZoomDSB->value()))
        options->setMinZoomFactor(minZoomDSB->value() * 0.01);
    if (touched(maxZoomDSB, maxZoomDSB->value()))
        options->setMaxZoomFactor(maxZoomDSB->value() * 0.01);
    // What is stored now is what the page shows.
    loadValues();
}

void MMViewOptionsDialog::resetToDefaults()
{
    MMViewOptionsContainer *options = m_container ? m_container : mmViewOptions();
    if (!options)
        return;
    // The container is reset at once, without waiting for apply(). The reload then notes the
    // values shown, so an apply() straight afterwards finds nothing changed.
    options->resetToDefaults();
    loadValues();
}

QString MMViewOptionsDialog::helpPage() const
{
    //: web page for the ideamap settings
    return tr("ideamap_document_settings.html");
}

void MMViewOptionsDialog::restrictIconSizeClicked()
{
    maxIconWidthSB->setEnabled(restrictIconSizeCB->isChecked());
    maxIconHeightSB->setEnabled(restrictIconSizeCB->isChecked());
}

void MMViewOptionsDialog::ideaIconInBackgroundClicked()
{
    iconBrightnessSlider->setEnabled(ideaIconInBackgroundCB->isChecked());
}

void MMViewOptionsDialog::linkByHoverTimeCBClicked()
{
    // A time of 0 stands for switched off, so ticking the box with the slider at 0 moves it to 1.
    // Unticking gives up the time set before.
    if (!linkByHoverTimeCB->isChecked())
        linkByHoverTimeSlider->setValue(0);
    else if (linkByHoverTimeSlider->value() == 0)
        linkByHoverTimeSlider->setValue(1);
}

void MMViewOptionsDialog::linkByHoverTimeSliderValueChanged(int value)
{
    // setChecked() emits no clicked(), so linkByHoverTimeCBClicked() does not run in return.
    linkByHoverTimeCB->setChecked(value != 0);
}

void MMViewOptionsDialog::minZoomChanged(double percent)
{
    // With a maximum of 120, entering a minimum of 150 raises the maximum to 150. maxZoomChanged()
    // then tests 150 < 150, which is false, and the exchange ends there.
    if (percent > maxZoomDSB->value())
        maxZoomDSB->setValue(percent);
}

void MMViewOptionsDialog::maxZoomChanged(double percent)
{
    if (percent < minZoomDSB->value())
        minZoomDSB->setValue(percent);
}

MMViewOptionsSubDialogFactory::MMViewOptionsSubDialogFactory()
{
    mapOptionsFactory = this;
}

MMViewOptionsSubDialogFactory::~MMViewOptionsSubDialogFactory()
{
    // If another instance has taken the pointer since, its entry must survive the end of this one.
    if (mapOptionsFactory == this)
        mapOptionsFactory = nullptr;
}

QString MMViewOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::MMViewOptionsUI::MMViewOptionsSubDialogFactory", "Ideamap View");
}

QPixmap MMViewOptionsSubDialogFactory::pixmap() const
{
    return IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("MindMapView"));
}

bool MMViewOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(mapOptionsFeature);
}

VeltoUtil::SettingsSubDialog *MMViewOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new MMViewOptionsDialog(container, document, parent);
}

UIUtil::SettingsContainer *MMViewOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new MMViewOptionsContainer(variables, definitions);
}

// The result of new is not kept here because the constructor stores it in mapOptionsFactory. A
// second call finds the pointer set and does nothing.
void MMViewOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!mapOptionsFactory)
        new MMViewOptionsSubDialogFactory();
}

void registerMMViewOptionsPage()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&MMViewOptionsSubDialogFactory::create);
}

} // namespace Velto::MMViewOptionsUI
