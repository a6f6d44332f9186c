/*
 * Tests the stored speech settings and the options page that edits them. The page is filled from
 * the settings container and the service's voice list, speaks samples with an engine of its own,
 * and writes back only on apply(). Settings and the fake service live through the whole run, so
 * values set by one test are still there in the next. Each test therefore first stores the voice
 * it needs, except the one for the defaults, which has to run first.
 */
#include "app/env/appenv.h"
#include "fakespeechbackend.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechoptionsdialog.h"
#include "language/speech/speechsettingscontainer.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::VeltoBase::AppEnv;
using namespace Velto::SpeechOptionsUI;

namespace {

QByteArray sandboxTmp;

void setSpeechFeature(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(60, on);
    FeatureManager::overrideFeatures(features);
}

// Looks the container up on each call, and works only after registerVariableDefs() has run.
SpeechSettingsContainer *settings()
{
    return AppEnv::instance()->settingsContainer<SpeechSettingsContainer>(
        SpeechSettingsContainer::containerId);
}

} // namespace

class TestSpeechPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TMPDIR", sandboxTmp);
        FakeSpeechBackend::install();
        FeatureManager::create(FeatureManager::VeltoMasterSet);
        registerVariableDefs();
        QVERIFY(settings());
    }
    // Needed because the first test leaves the feature off. The fake and the stored values are not
    // reset here.
    void init() { setSpeechFeature(true); }

    void settingsHaveDefaultsAndTheFeatureSwitch()
    {
        QCOMPARE(settings()->speechOutVoiceId(), QString(""));
        // QString's == takes null and empty for equal, so null needs its own check. Null is
        // reserved for the feature being off, as tested below.
        QVERIFY(!settings()->speechOutVoiceId().isNull());
        QCOMPARE(settings()->speechOutRate(), 0);
        QSignalSpy changed(AppEnv::instance(), SIGNAL(variableChanged(int)));
        settings()->setSpeechOutRate(40);
        // Storing the same rate again must not announce a change, so the count below stays at 1.
        settings()->setSpeechOutRate(40);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(AppEnv::instance()->value(SpeechSettingsContainer::rateDefinition()).toInt(), 40);
        QCOMPARE(SpeechSettingsContainer::rateDefinition().name(), QString("spechoutrate"));
        setSpeechFeature(false);
        QVERIFY(settings()->speechOutVoiceId().isNull());
        // The rate was stored as 40, so with the feature off the getter answers 0 without regard
        // to the stored value.
        QCOMPARE(settings()->speechOutRate(), 0);
    }

    void pageListsVoicesAppliesAndKeepsTheRate()
    {
        settings()->setSpeechOutVoiceId("fake|en_US|anna");
        settings()->setSpeechOutRate(-30);
        SpeechOptionsSubDialogFactory factory;
        QCOMPARE(factory.title(), QString("Text-to-Speech"));
        QCOMPARE(factory.order(), 10);
        QVERIFY(factory.isOptionsPage());
        QVERIFY(factory.isEnabled());
        // The page is created without a parent, so the test owns it.
        std::unique_ptr<Velto::VeltoUtil::SettingsSubDialog> sub(
            factory.createPage(settings(), nullptr, nullptr));
        auto *page = dynamic_cast<SpeechOptionsDialog *>(sub.get());
        QVERIFY(page);
        QCOMPARE(page->helpPage(), QString("speech_options.html"));
        QCOMPARE(page->voiceCB->count(), 2);
        // The service lists anna first, but the box shows the voices the other way round: bert has
        // index 0 and anna index 1.
        QCOMPARE(page->voiceCB->itemText(0), QString("bert (en_GB)"));
        QCOMPARE(page->voiceCB->currentData().toString(), QString("fake|en_US|anna"));
        // isHidden() and not isVisible(): the page is never shown, so isVisible() would be false
        // for every widget on it.
        QVERIFY(page->rateSlider->isHidden());
        QCOMPARE(page->rateSlider->value(), -30);
        page->voiceCB->setCurrentIndex(0);
        page->apply();
        QCOMPARE(settings()->speechOutVoiceId(), QString("fake|en_GB|bert"));
        // The hidden slider still carries the stored rate. If it were not filled from the
        // settings, applying a new voice would overwrite -30.
        QCOMPARE(settings()->speechOutRate(), -30);
    }

    // A voice that is no longer installed: the page shows the service's first voice, the one the
    // engine falls back to, and applying stores it.
    void aVoiceNoLongerInstalledShowsTheFirstVoice()
    {
        settings()->setSpeechOutVoiceId("gone|en_US|old");
        SpeechOptionsDialog page(settings(), nullptr, nullptr);
        // The box runs in reverse order, so the service's first voice is the last entry, here
        // index 1 of 2.
        QCOMPARE(page.voiceCB->currentIndex(), page.voiceCB->count() - 1);
        QCOMPARE(page.voiceCB->currentData().toString(), QString("fake|en_US|anna"));
        page.apply();
        QCOMPARE(settings()->speechOutVoiceId(), QString("fake|en_US|anna"));
    }

    void testButtonSpeaksWithThePageEngine()
    {
        settings()->setSpeechOutVoiceId("fake|en_US|anna");
        SpeechOptionsDialog page(settings(), nullptr, nullptr);
        QCOMPARE(page.tryItLE->text(), QString("The quick brown fox jumps over the lazy dog."));
        // Selects bert, while anna stays the stored voice.
        page.voiceCB->setCurrentIndex(0);
        // Cleared so that the whole list can be compared, and so that the count used for failAt
        // below starts from this click.
        FakeSpeechBackend::setup().spoken.clear();
        QTest::mouseClick(page.tryItPB, Qt::LeftButton);
        QCOMPARE(FakeSpeechBackend::setup().spoken,
            QStringList({ "The quick brown fox jumps over the lazy dog." }));
        // The click gives the page's engine the voice selected in the box, so a voice can be heard
        // before it is applied.
        QCOMPARE(page.engine()->voiceId(), QString("fake|en_GB|bert"));
        // The stored voice is the user's until the page is applied.
        QCOMPARE(settings()->speechOutVoiceId(), QString("fake|en_US|anna"));

        // A service that fails is reported in a box, and the button can be used again.
        FakeSpeechBackend::setup().failAt = FakeSpeechBackend::setup().spoken.size() + 1;
        FakeSpeechBackend::setup().failKind = Velto::SpeechLib::SpeechError::Call;
        Velto::UIUtil::DialogScript script;
        // Has to be prepared before the click, which brings the box up.
        script.answer(QMessageBox::Ok);
        QTest::mouseClick(page.tryItPB, Qt::LeftButton);
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QString("Speech Logic Error"));
        QCOMPARE(script.messageBoxes().at(0).text, QString("service failed"));
        QVERIFY(page.tryItPB->isEnabled());
    }
};

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestSpeechPage>(argc, argv, &sandboxTmp);
}

#include "tst_speechpage.moc"
