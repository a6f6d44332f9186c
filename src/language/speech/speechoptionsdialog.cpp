/*
 * Builds the options page for the narration voice and the factory that offers it. Values go from
 * the settings container into the controls in loadValues() and back in apply(). Trying a voice
 * uses the page's own engine with the voice selected in the list, so it needs no apply() and
 * leaves the shared engine alone.
 */
#include "language/speech/speechoptionsdialog.h"

#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "language/speech/speechbackend.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechsettingscontainer.h"
#include "widgets/messageboxes.h"
#include "widgets/namedpixmap.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace Velto::SpeechOptionsUI {

namespace {
constexpr int speechPageFeature = 60;
// Set by the factory's constructor and cleared by its destructor; create() reads it to avoid
// making a second one. It does not own the factory.
SpeechOptionsSubDialogFactory *speechPageFactory = nullptr;
} // namespace

void Ui::SpeechOptionsDialogBase::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("SpeechOptionsDialogBase"));
    form->resize(310, 236);
    auto *layout = new QVBoxLayout(form);

    speechParametersGB = new QGroupBox(form);
    speechParametersGB->setObjectName(QStringLiteral("speechParametersGB"));
    auto *grid = new QGridLayout(speechParametersGB);
    voiceTL = new QLabel(speechParametersGB);
    voiceTL->setObjectName(QStringLiteral("voiceTL"));
    voiceCB = new QComboBox(speechParametersGB);
    voiceCB->setObjectName(QStringLiteral("voiceCB"));
    rateTL = new QLabel(speechParametersGB);
    rateTL->setObjectName(QStringLiteral("rateTL"));
    rateSlider = new QSlider(Qt::Horizontal, speechParametersGB);
    rateSlider->setObjectName(QStringLiteral("rateSlider"));
    // QSlider clamps to this range: a stored rate of 150 would load as 100, and apply() would then
    // write 100.
    rateSlider->setRange(-100, 100);
    grid->addWidget(voiceTL, 0, 0);
    grid->addWidget(voiceCB, 0, 1);
    grid->addWidget(rateTL, 1, 0);
    grid->addWidget(rateSlider, 1, 1);
    // The buddies make the & keys of the label texts move the focus to the combo box and the
    // slider.
    voiceTL->setBuddy(voiceCB);
    rateTL->setBuddy(rateSlider);
    layout->addWidget(speechParametersGB);

    tryItGB = new QGroupBox(form);
    tryItGB->setObjectName(QStringLiteral("tryItGB"));
    auto *tryGrid = new QGridLayout(tryItGB);
    tryItLE = new QLineEdit(tryItGB);
    tryItLE->setObjectName(QStringLiteral("tryItLE"));
    tryItPB = new QPushButton(tryItGB);
    tryItPB->setObjectName(QStringLiteral("tryItPB"));
    tryGrid->addWidget(tryItLE, 0, 0, 1, 2);
    tryGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    tryGrid->addWidget(tryItPB, 1, 1);
    layout->addWidget(tryItGB);
    layout->addStretch(1);

    QWidget::setTabOrder(voiceCB, rateSlider);
    QWidget::setTabOrder(rateSlider, tryItLE);
    QWidget::setTabOrder(tryItLE, tryItPB);
    // Comes last because it sets texts on widgets that must exist by then.
    retranslateUi(form);
}

void Ui::SpeechOptionsDialogBase::retranslateUi(QWidget *form)
{
    const char *context = "SpeechOptionsDialogBase";
    form->setWindowTitle(QCoreApplication::translate(context, "Speech Options"));
    speechParametersGB->setTitle(QCoreApplication::translate(context, "Speech Parameters"));
    voiceTL->setText(QCoreApplication::translate(context, "&Voice:"));
    rateTL->setText(QCoreApplication::translate(context, "&Rate:"));
    tryItGB->setTitle(QCoreApplication::translate(context, "Try It"));
    tryItPB->setText(QCoreApplication::translate(context, "&Test"));
    // Must follow setText(), which replaces the button's shortcut with the one marked by & in the
    // text.
    tryItPB->setShortcut(QKeySequence(QCoreApplication::translate(context, "Alt+T")));
}

SpeechOptionsDialog::SpeechOptionsDialog(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
    : QWidget(parent)
{
    setDocument(document);
    setupUi(this);
    // Inserting at 0 reverses the service's order: voices A, B, C are listed as C, B, A. The
    // second part of a voice is the text shown, the first is the id kept as item data, which
    // loadValues() searches and apply() stores.
    for (const SpeechLib::Voice &voice : SpeechLib::SpeechEngine::voices())
        voiceCB->insertItem(0, QIcon(), voice.second, voice.first);
    setSettingsContainer(container);
    // Needs both the filled voice list and m_settings, so it runs after the two steps above.
    loadValues();
    rateTL->hide();
    rateSlider->hide();
    connect(tryItPB, &QPushButton::clicked, this, &SpeechOptionsDialog::tryItClicked);
    tryItLE->setText(tr("The quick brown fox jumps over the lazy dog."));
    m_engine = new SpeechLib::SpeechEngine(this);
}

SpeechOptionsDialog::~SpeechOptionsDialog() = default;

SpeechLib::SpeechEngine *SpeechOptionsDialog::engine() const
{
    return m_engine;
}

void SpeechOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    // A container of another type gives null, and then loadValues() and apply() do nothing.
    m_settings = dynamic_cast<SpeechSettingsContainer *>(container);
}

void SpeechOptionsDialog::loadValues()
{
    if (!m_settings)
        return;
    const QString id = m_settings->speechOutVoiceId();
    if (!id.isNull()) {
        const int index = voiceCB->findData(id);
        // An id whose voice is no longer installed gives -1 and leaves the selection as it was; a
        // following apply() stores the voice selected then.
        if (index >= 0)
            voiceCB->setCurrentIndex(index);
    }
    rateSlider->setValue(m_settings->speechOutRate());
}

// With no voices in the list currentData() is invalid, so an empty id is passed on. The rate comes
// from the hidden slider, which carries the loaded value through.
void SpeechOptionsDialog::apply()
{
    if (!m_settings)
        return;
    m_settings->setSpeechOutVoiceId(voiceCB->currentData().toString());
    m_settings->setSpeechOutRate(rateSlider->value());
}

QString SpeechOptionsDialog::helpPage() const
{
    //: the html page to be shown for speech options
    return tr("speech_options.html");
}

void SpeechOptionsDialog::tryItClicked()
{
    if (!m_engine)
        return;
    // say() runs the event loop until the text has been spoken: a second click meanwhile would find
    // the voice busy.
    tryItPB->setEnabled(false);
    // The page may be closed and deleted while say() runs the event loop, so the button and the
    // message box are used only if it still exists.
    QPointer<SpeechOptionsDialog> self(this);
    try {
        // A voice that cannot be opened does not throw here: the engine keeps the failure and
        // say() returns at once. The catch below is for errors raised while speaking.
        m_engine->setVoiceId(voiceCB->currentData().toString());
        m_engine->say(tryItLE->text());
    } catch (const SpeechLib::SpeechError &error) {
        if (self)
            UIUtil::warningMessage(this, error.title(), error.message, QMessageBox::Ok);
    }
    if (self)
        tryItPB->setEnabled(true);
}

SpeechOptionsSubDialogFactory::SpeechOptionsSubDialogFactory()
{
    speechPageFactory = this;
}

SpeechOptionsSubDialogFactory::~SpeechOptionsSubDialogFactory()
{
    // Only the factory on record clears the pointer, so deleting another instance does not make
    // create() build a new one.
    if (speechPageFactory == this)
        speechPageFactory = nullptr;
}

QString SpeechOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::SpeechOptionsUI::SpeechOptionsSubDialogFactory", "Text-to-Speech");
}

QPixmap SpeechOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("Speak"));
}

bool SpeechOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(speechPageFeature);
}

VeltoUtil::SettingsSubDialog *SpeechOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new SpeechOptionsDialog(container, document, parent);
}

UIUtil::SettingsContainer *SpeechOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new SpeechSettingsContainer(variables, definitions);
}

// The result of new is not kept here because the constructor records it in speechPageFactory; a
// second call finds it there and does nothing.
void SpeechOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!speechPageFactory)
        new SpeechOptionsSubDialogFactory();
}

void registerSpeechOptionsPage()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&SpeechOptionsSubDialogFactory::create);
}

} // namespace Velto::SpeechOptionsUI
