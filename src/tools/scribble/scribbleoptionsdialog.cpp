/*
 * Builds the painter page of the options dialog, moves values between its controls and a settings
 * container, and registers the page. Data runs in a loop: loadValues() reads the container into
 * members and controls, the slots change those in memory, and apply() writes the differences to
 * the store and loads again. The baselines taken while loading decide what counts as a difference,
 * so a load has to come before an apply. At start-up registerScribbleOptions() hands over a
 * creator function; the factory it makes later supplies pages and containers on request.
 */
#include "tools/scribble/scribbleoptionsdialog.h"

#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "foundation/text/colornames.h"
#include "tools/scribble/scribblesettingscontainer.h"
#include "widgets/colors/colorpalettedialog.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"
#include "widgets/namedpixmap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace Velto::ScribbleOptionsUI {

namespace {

constexpr int painterFeature = 63;

// Set by the factory's constructor and cleared by its destructor, so create() can tell whether an
// instance is alive.
ScribbleOptionsSubDialogFactory *painterPageFactory = nullptr;

// Looks the text up under the form's own translation context. The context string is part of the
// lookup key: changing it leaves existing translations unfound and the English text on show.
QString painterFormText(const char *text)
{
    return QCoreApplication::translate("ScribbleOptionsDialogBase", text);
}

} // namespace

// Creates the controls first and sets their texts last, through retranslateUi(), which
// dereferences the control pointers. Widgets belong to their parent and layout items to their
// layout, so nothing here needs deleting by hand.
void Ui::ScribbleOptionsDialogBase::setupUi(QWidget *form)
{
    // A name the constructor has already set wins over the form's default name.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ScribbleOptionsDialogBase"));
    form->resize(464, 450);
    auto *grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));

    // Returns the plain QWidget pointer, so callers cast it back. The static casts are valid
    // because each one names the type created in the same expression.
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto label = [&](QWidget *parent, const char *name) {
        return static_cast<QLabel *>(named(new QLabel(parent), name));
    };
    // The range has to be in place before a value is set: a QSpinBox starts with 0 to 99 and would
    // cut an eraser width of 100 or a canvas width of 500 down to 99.
    const auto spin = [&](QWidget *parent, const char *name, int minimum, int maximum) {
        auto *made = static_cast<QSpinBox *>(named(new QSpinBox(parent), name));
        made->setRange(minimum, maximum);
        return made;
    };
    const auto group
        = [&](const char *name) { return static_cast<QGroupBox *>(named(new QGroupBox(form), name)); };
    // Makes a new item per call, because a layout deletes the items it holds and one item cannot
    // sit in two cells.
    const auto spacer = [] { return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };

    groupBox24 = group("groupBox24");
    auto *penGrid = new QGridLayout(groupBox24);
    textLabel1 = label(groupBox24, "textLabel1");
    colorComboBox = static_cast<QComboBox *>(named(new QComboBox(groupBox24), "colorComboBox"));
    colorPalettePushButton
        = static_cast<QPushButton *>(named(new QPushButton(groupBox24), "colorPalettePushButton"));
    textLabel2 = label(groupBox24, "textLabel2");
    penWidthSpinBox = spin(groupBox24, "penWidthSpinBox", 1, 50);
    textLabel4 = label(groupBox24, "textLabel4");
    textLabel2_2 = label(groupBox24, "textLabel2_2");
    eraserWidthSpinBox = spin(groupBox24, "eraserWidthSpinBox", 1, 100);
    textLabel4_2 = label(groupBox24, "textLabel4_2");
    penGrid->addWidget(textLabel1, 0, 0);
    penGrid->addWidget(colorComboBox, 0, 1);
    penGrid->addWidget(colorPalettePushButton, 0, 2);
    penGrid->addWidget(textLabel2, 1, 0);
    penGrid->addWidget(penWidthSpinBox, 1, 1);
    penGrid->addWidget(textLabel4, 1, 2);
    penGrid->addWidget(textLabel2_2, 2, 0);
    penGrid->addWidget(eraserWidthSpinBox, 2, 1);
    penGrid->addWidget(textLabel4_2, 2, 2);
    grid->addWidget(groupBox24, 0, 0);
    grid->addItem(spacer(), 0, 1, 1, 2);

    groupBox25 = group("groupBox25");
    auto *backgroundRow = new QHBoxLayout(groupBox25);
    textLabel3 = label(groupBox25, "textLabel3");
    backgroundColorPixmapLabel = label(groupBox25, "backgroundColorPixmapLabel");
    backgroundColorPixmapLabel->setFixedSize(32, 32);
    backgroundColorPixmapLabel->setFrameShape(QFrame::Box);
    // The box frame takes part of the 32 by 32 label, so the swatch, which is drawn at the full
    // label size, is scaled into what remains.
    backgroundColorPixmapLabel->setScaledContents(true);
    chooseBackgroundColorPushButton
        = static_cast<QPushButton *>(named(new QPushButton(groupBox25), "chooseBackgroundColorPushButton"));
    transparentBackgroundCheckBox
        = static_cast<QCheckBox *>(named(new QCheckBox(groupBox25), "transparentBackgroundCheckBox"));
    backgroundRow->addWidget(textLabel3);
    backgroundRow->addWidget(backgroundColorPixmapLabel);
    backgroundRow->addWidget(chooseBackgroundColorPushButton);
    backgroundRow->addWidget(transparentBackgroundCheckBox);
    grid->addWidget(groupBox25, 1, 0, 1, 2);
    grid->addItem(spacer(), 1, 2);

    // Builds one width and height pair and hands the controls back through pointers to the form's
    // members. The limits of 50 and 1000 appear again in apply(), which clamps the stored size the
    // same way before comparing; change both places together.
    const auto sizeGroup = [&](const char *name, const char *widthLabel, const char *widthName,
                               const char *heightLabel, const char *heightName, QLabel **widthText,
                               QSpinBox **width, QLabel **heightText, QSpinBox **height) {
        QGroupBox *box = group(name);
        auto *row = new QHBoxLayout(box);
        *widthText = label(box, widthLabel);
        *width = spin(box, widthName, 50, 1000);
        *heightText = label(box, heightLabel);
        *height = spin(box, heightName, 50, 1000);
        row->addWidget(*widthText);
        row->addWidget(*width);
        row->addWidget(*heightText);
        row->addWidget(*height);
        return box;
    };
    initialSizeGroupBox = sizeGroup("initialSizeGroupBox", "textLabel1_4", "initialCanvasWidthSpinBox",
        "textLabel2_4", "initialCanvasHeightSpinBox", &textLabel1_4, &initialCanvasWidthSpinBox,
        &textLabel2_4, &initialCanvasHeightSpinBox);
    grid->addWidget(initialSizeGroupBox, 2, 0);
    grid->addItem(spacer(), 2, 1, 1, 2);
    maximumSizeGroupBox = sizeGroup("maximumSizeGroupBox", "textLabel1_4_2", "maximumCanvasWidthSpinBox",
        "textLabel2_4_2", "maximumCanvasHeightSpinBox", &textLabel1_4_2, &maximumCanvasWidthSpinBox,
        &textLabel2_4_2, &maximumCanvasHeightSpinBox);
    grid->addWidget(maximumSizeGroupBox, 3, 0);
    grid->addItem(spacer(), 3, 1, 1, 2);

    groupBox5 = group("groupBox5");
    auto *folderRow = new QHBoxLayout(groupBox5);
    folderNameLE = static_cast<QLineEdit *>(named(new QLineEdit(groupBox5), "folderNameLE"));
    browseFolderPB = static_cast<QPushButton *>(named(new QPushButton(groupBox5), "browseFolderPB"));
    folderRow->addWidget(folderNameLE);
    folderRow->addWidget(browseFolderPB);
    grid->addWidget(groupBox5, 4, 0, 1, 3);
    // The last row takes up spare height, which keeps the group boxes together at the top when the
    // page grows.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);

    // A buddy receives the focus when its label's text carries a mnemonic. The English texts of
    // these three labels have none, but a translation may add one.
    textLabel1->setBuddy(colorComboBox);
    textLabel2->setBuddy(penWidthSpinBox);
    textLabel2_2->setBuddy(eraserWidthSpinBox);
    retranslateUi(form);
}

// Can be called again after a language change, since it sets texts and one shortcut and leaves the
// values alone.
void Ui::ScribbleOptionsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(painterFormText("Painter Options"));
    groupBox24->setTitle(painterFormText("Pen Settings"));
    textLabel1->setText(painterFormText("Color:"));
    colorPalettePushButton->setText(painterFormText("Edit Palette..."));
    textLabel2->setText(painterFormText("Width:"));
    textLabel4->setText(painterFormText("pixels"));
    textLabel2_2->setText(painterFormText("Eraser width:"));
    textLabel4_2->setText(painterFormText("pixels"));
    groupBox25->setTitle(painterFormText("Background Settings"));
    textLabel3->setText(painterFormText("Color:"));
    chooseBackgroundColorPushButton->setText(painterFormText("Choose..."));
    transparentBackgroundCheckBox->setText(painterFormText("make background transparent"));
    initialSizeGroupBox->setTitle(painterFormText("Initial Size"));
    textLabel1_4->setText(painterFormText("Width:"));
    textLabel2_4->setText(painterFormText("Height:"));
    maximumSizeGroupBox->setTitle(painterFormText("Maximum Size"));
    textLabel1_4_2->setText(painterFormText("Width:"));
    textLabel2_4_2->setText(painterFormText("Height:"));
    groupBox5->setTitle(painterFormText("Default &Icons Folder"));
    browseFolderPB->setText(painterFormText("&Browse..."));
    // Has to follow setText(), which replaces the button's shortcut with the mnemonic found in the
    // new text.
    browseFolderPB->setShortcut(QKeySequence(painterFormText("Alt+B")));
}

// The order matters: the controls must exist before they are connected or filled, and the
// container must be set before loadValues() reads from it.
ScribbleOptionsDialog::ScribbleOptionsDialog(UIUtil::SettingsContainer *container, QObject *document,
    QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , VeltoUtil::SettingsSubDialog(document)
{
    if (name)
        setObjectName(QLatin1String(name));
    setupUi(this);
    setSettingsContainer(container);
    // Gives the page a full palette of 16 entries even when loadValues() returns early for want of
    // a fitting container.
    for (int i = 0; i < ScribbleSettingsContainer::paletteSize; ++i)
        m_palette << QColor(Qt::black);
    connect(
        colorPalettePushButton, &QPushButton::clicked, this, &ScribbleOptionsDialog::editColorPaletteClicked);
    connect(chooseBackgroundColorPushButton, &QPushButton::clicked, this,
        &ScribbleOptionsDialog::chooseBackgroundColorClicked);
    // Only a choice counts: an entry merely passed over in the open list does not.
    connect(
        colorComboBox, qOverload<int>(&QComboBox::activated), this, &ScribbleOptionsDialog::colorActivated);
    connect(browseFolderPB, &QPushButton::clicked, this, &ScribbleOptionsDialog::browseFolderNameClicked);
    // Hidden, not removed: loadValues() still fills these controls and apply() still reads them,
    // so deleting one would mean changing both.
    transparentBackgroundCheckBox->hide();
    initialSizeGroupBox->hide();
    maximumSizeGroupBox->hide();
    loadValues();
}

ScribbleOptionsDialog::~ScribbleOptionsDialog() = default;

// Another kind of container turns into null here, and loading, applying and resetting then leave
// the store untouched. The page does not delete the container. Setting one does not refresh the
// controls; that takes a loadValues().
void ScribbleOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    m_settings = dynamic_cast<ScribbleSettingsContainer *>(container);
}

void ScribbleOptionsDialog::loadValues()
{
    if (!m_settings)
        return;
    Util::VariableContainer *store = m_settings->valueContainer();
    // Reads settings that have no reader of their own in the container. A misspelt key ends the
    // program in definition().
    const auto stored
        = [store](const char *key) { return store->value(ScribbleSettingsContainer::definition(key)); };
    m_palette = m_settings->palette();
    // Two copies of one number: colorActivated() moves the first, the second stays as the baseline
    // for apply().
    m_storedColorIndex = m_colorIndex = m_settings->colorIndex();
    m_background = m_settings->backgroundColor();

    m_shown.penWidth = m_settings->penWidth();
    m_shown.eraserWidth = m_settings->eraserWidth();
    // Both sizes are remembered as stored, before the spin boxes clamp them. A value that is no
    // size gives -1 by -1, which the boxes show as 50 by 50.
    m_shown.initialSize = stored("scribbleinitialsize").toSize();
    m_shown.maximumSize = stored("scribblemaximumsize").toSize();
    m_shown.transparent = stored("scribbletransparentbackground").toBool();
    m_shown.folder = m_settings->folderName();

    penWidthSpinBox->setValue(m_shown.penWidth);
    eraserWidthSpinBox->setValue(m_shown.eraserWidth);
    transparentBackgroundCheckBox->setChecked(m_shown.transparent);
    initialCanvasWidthSpinBox->setValue(m_shown.initialSize.width());
    initialCanvasHeightSpinBox->setValue(m_shown.initialSize.height());
    maximumCanvasWidthSpinBox->setValue(m_shown.maximumSize.width());
    maximumCanvasHeightSpinBox->setValue(m_shown.maximumSize.height());
    folderNameLE->setText(m_shown.folder);
    // Needs the palette and the colour index loaded above.
    fillColorComboBox();
    showBackgroundColor();
}

void ScribbleOptionsDialog::fillColorComboBox()
{
    colorComboBox->clear();
    // Two thirds of the box height, so a height of 30 gives swatches of 20 pixels. The lower bound
    // of 1 avoids a null pixmap, which could not be filled.
    const int edge = qMax(1, (2 * colorComboBox->height()) / 3);
    colorComboBox->setIconSize(QSize(edge, edge));
    for (const QColor &color : qAsConst(m_palette)) {
        QPixmap swatch(edge, edge);
        swatch.fill(color);
        colorComboBox->addItem(QIcon(swatch), UIUtil::colorToText(color));
    }
    // An index outside the palette, such as 20 with 16 entries, shows no selection while
    // m_colorIndex keeps its value, so apply() does not overwrite the stored number. Selecting
    // from code does not emit activated(), so colorActivated() is not run by this.
    colorComboBox->setCurrentIndex(m_colorIndex >= 0 && m_colorIndex < m_palette.size() ? m_colorIndex : -1);
}

void ScribbleOptionsDialog::showBackgroundColor()
{
    QPixmap swatch(backgroundColorPixmapLabel->size());
    // White stands in for the display alone; m_background stays invalid and apply() skips it.
    swatch.fill(m_background.isValid() ? m_background : QColor(Qt::white));
    backgroundColorPixmapLabel->setPixmap(swatch);
}

// Writes setting by setting, leaving out those that compare equal, so untouched defaults do not
// become stored values.
void ScribbleOptionsDialog::apply()
{
    setNeedsRestart(false);
    if (!m_settings)
        return;
    Util::VariableContainer *store = m_settings->valueContainer();
    const auto write = [store](const char *key, const QVariant &value) {
        store->setValue(ScribbleSettingsContainer::definition(key), value);
    };
    const Util::VariableDef &palette = ScribbleSettingsContainer::definition("scribblecolorpalette%1");
    for (int i = 0; i < m_palette.size(); ++i) {
        // Compares with the container's reading, not the raw text. An entry whose text names no
        // colour reads as its default, compares equal while the user leaves it alone, and stays as
        // stored.
        if (m_settings->paletteColor(i) != m_palette.at(i))
            store->setValue(palette, i, m_palette.at(i));
    }
    // Values the controls cannot show (a stored width of 120) stay until the user changes them.
    if (penWidthSpinBox->value() != m_shown.penWidth)
        write("scribblepenwidth", penWidthSpinBox->value());
    if (eraserWidthSpinBox->value() != m_shown.eraserWidth)
        write("scribbleeraserwidth", eraserWidthSpinBox->value());
    if (m_colorIndex != m_storedColorIndex)
        write("scribblecolorindex", m_colorIndex);
    const QSize initial(initialCanvasWidthSpinBox->value(), initialCanvasHeightSpinBox->value());
    // The stored size is clamped as the spin boxes clamped it, so the limits alone cause no write.
    // A stored 30 by 2000 is shown as 50 by 1000; expandedTo() makes it 50 by 2000, boundedTo() 50
    // by 1000, and the two match.
    if (initial != m_shown.initialSize.expandedTo(QSize(50, 50)).boundedTo(QSize(1000, 1000)))
        write("scribbleinitialsize", initial);
    const QSize maximum(maximumCanvasWidthSpinBox->value(), maximumCanvasHeightSpinBox->value());
    if (maximum != m_shown.maximumSize.expandedTo(QSize(50, 50)).boundedTo(QSize(1000, 1000)))
        write("scribblemaximumsize", maximum);
    // Compared with the store as it is now, not with a value remembered at loading.
    if (m_background.isValid() && m_background != m_settings->backgroundColor())
        write("scribblebackgroundcolor", m_background);
    if (transparentBackgroundCheckBox->isChecked() != m_shown.transparent)
        write("scribbletransparentbackground", transparentBackgroundCheckBox->isChecked());
    if (folderNameLE->text() != m_shown.folder)
        write("scribblefoldername", folderNameLE->text());
    // Takes new baselines from the store, so a second apply() compares with what has just been
    // written.
    loadValues();
}

// Acts on the store at once, without waiting for apply(). Call loadValues() before the next
// apply(): palette and background are compared with the live store, so the old colours still held
// by the page would be written back.
void ScribbleOptionsDialog::resetToDefaults()
{
    if (m_settings)
        m_settings->resetToDefaults();
}

QString ScribbleOptionsDialog::helpPage() const
{
    //: the web page to be shown for the painter options
    return tr("paint_idea_options.html");
}

// The new colours stay in the page until apply(). The list is rebuilt because its swatches and
// names come from the palette; the chosen position is kept, though its colour may now differ.
void ScribbleOptionsDialog::editColorPaletteClicked()
{
    m_palette = UIUtil::editColorPalette(this, tr("Color palette"), m_palette);
    fillColorComboBox();
}

void ScribbleOptionsDialog::chooseBackgroundColorClicked()
{
    const QColor color = UIUtil::chooseColor(m_background, this, tr("Background Color"));
    // An invalid colour means nothing was chosen, and the previous one stays.
    if (!color.isValid())
        return;
    m_background = color;
    showBackgroundColor();
}

// Records the choice for apply(). The range check matters because the slot is public and can be
// called with a number that did not come from the list.
void ScribbleOptionsDialog::colorActivated(int index)
{
    if (index >= 0 && index < m_palette.size())
        m_colorIndex = index;
}

// Starts from the folder in the edit field, saved or not, and changes that field alone; apply()
// stores it. An empty result keeps the text. Without an application environment the dialog is
// opened unrestricted.
void ScribbleOptionsDialog::browseFolderNameClicked()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString folder = UIUtil::FileDialog::getExistingDirectory(
        env && env->restrictFileDialog(), this, tr("Browse for Default Icon Folder"), folderNameLE->text());
    if (!folder.isEmpty())
        folderNameLE->setText(folder);
}

ScribbleOptionsSubDialogFactory::ScribbleOptionsSubDialogFactory()
{
    painterPageFactory = this;
}

ScribbleOptionsSubDialogFactory::~ScribbleOptionsSubDialogFactory()
{
    // Clears the pointer only for the registered instance, so destroying another factory does not
    // unregister the current one. After clearing, create() can make a new one.
    if (painterPageFactory == this)
        painterPageFactory = nullptr;
}

QString ScribbleOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::ScribbleOptionsUI::ScribbleOptionsSubDialogFactory", "Painter");
}

QPixmap ScribbleOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("Paint"));
}

// Asks the feature manager on each call, so nothing remembered here can go out of date.
bool ScribbleOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(painterFeature);
}

// The page works on the container it is given and loads its values while being constructed. A
// parent, when given, deletes the page with itself.
VeltoUtil::SettingsSubDialog *ScribbleOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new ScribbleOptionsDialog(container, document, parent);
}

// Makes a new container per call and keeps no pointer to it. Its constructor registers the
// defaults, so it can be read straight away.
UIUtil::SettingsContainer *ScribbleOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new ScribbleSettingsContainer(variables, definitions);
}

// The result of new is not lost: the constructor stores it in painterPageFactory, which also makes
// a repeated call do nothing while the factory lives.
void ScribbleOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!painterPageFactory)
        new ScribbleOptionsSubDialogFactory();
}

void registerScribbleOptions()
{
    registerScribbleSettings();
    // Passes the function without calling it, so no factory exists until the settings manager runs
    // the creator.
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&ScribbleOptionsSubDialogFactory::create);
}

} // namespace Velto::ScribbleOptionsUI
