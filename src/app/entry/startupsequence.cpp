/*
 * Brings up the user interface in static steps and takes the picture databases down again at the
 * end. The choices of icon set, icon size and style are made by free functions that work only on
 * their arguments; the class methods fetch those arguments from the application environment and
 * the feature manager and apply the results. The order inside the preparation step matters: the
 * translation is installed before the style warning and the progress texts are looked up, and the
 * pixmap database exists before the splash screen asks it for a picture.
 */
#include "app/entry/startupsequence.h"

#include "app/entry/checkifrunonce.h"
#include "app/entry/singleapplication.h"
#include "app/entry/splashscreen.h"
#include "app/entry/startupwindows.h"
#include "app/env/appenv.h"
#include "app/folders/guistyles.h"
#include "app/folders/userveltofolders.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/settings.h"
#include "icons/cursordatabase.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "icons/pixmapdatabase.h"
#include "shapes/shapesfactory.h"
#include "widgets/images/imageplugins.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QTranslator>

namespace Velto::VeltoApp {

namespace {

using FeatureMan::FeatureManager;
using Global::Enums;

// These values go to the feature manager as plain numbers, so changing one silently asks about a
// different feature.
enum Feature
{
    NewFromTemplateFile = 2,
    PhraseBank = 51,
    SubjectDictionaries = 59,
    Scribble = 63,
    UserProfiles = 71,
    IdeaStatus = 105,
    IdeaTitleAlwaysUnderneath = 124,
    StylesFolder = 154,
    KidsStyle = 169,
    CalmBlueStyle = 170,
    PinkSkyStyle = 171,
    ButtonSize16Only = 182,
    ButtonSize24Only = 183,
    ButtonSize32Only = 184,
    ButtonSize48Only = 185,
    ChangeApplicationFont = 187,
    Buttons2013 = 188,
    Buttons2015 = 189,
    Buttons2018 = 190,
};

QString startupText(const char *text)
{
    // The context string is part of the lookup key in the .qm files; with another context the
    // texts would stay untranslated.
    return QCoreApplication::translate("Velto::Velto::Main", text);
}

bool featureOn(int number)
{
    return FeatureManager::isFeatureEnabled(number);
}

// A new major version, or a version whose user data folder is still missing, starts as on a fresh
// machine; any newer version refreshes the user folders from the installation.
void checkFirstRun()
{
    // The folder check runs only when the major version is not new; either condition alone is
    // enough.
    const bool firstRun
        = UIUtil::CheckIfRunOnce::isNewMajorVersion() || !Util::userApplicationDataFolderExists();
    if (firstRun)
        Util::createUserApplicationDataFolders();
    if (firstRun || UIUtil::CheckIfRunOnce::isNewerVersion()) {
        // The data folders made above come first on a first run. For a merely newer version that
        // step is skipped and only this refresh runs. Each flag tells whether the variant has the
        // feature that goes with it.
        VeltoUtil::UserVeltoFolders::createUserFolders(featureOn(NewFromTemplateFile),
            featureOn(UserProfiles), featureOn(Scribble), featureOn(SubjectDictionaries),
            featureOn(StylesFolder), featureOn(PhraseBank));
    }
}

void showSplashScreen(const QString &copyright, const QColor &textColor)
{
    // The application name "My App" gives "myapp_splashscreen"; only plain spaces are removed, so
    // other punctuation in the name must also be in the picture's name.
    const QString name = QCoreApplication::applicationName().toLower().remove(QLatin1Char(' '))
        + QLatin1String("_splashscreen");
    const QPixmap picture = IconDB::PixmapDatabaseImpl::Instance()->pixmap(name);
    // A picture missing from the program is no reason not to start; there is just nothing to show.
    if (picture.isNull()) {
        qDebug("Start-up: no splash picture \"%s\"", qPrintable(name));
        return;
    }
    UIUtil::SplashScreen::createSplashScreen(picture, copyright, textColor);
}

} // namespace

// The parameter hides this file's own featureOn(), so the answer depends on the given test alone.
// The checks are independent and run in rising order: with the 2013 and 2018 features both on,
// year goes 0, 2013, 2018.
int iconSetYear(const FeatureTest &featureOn)
{
    int year = 0;
    if (featureOn(Buttons2013))
        year = 2013;
    if (featureOn(Buttons2015))
        year = 2015;
    if (featureOn(Buttons2018))
        year = 2018;
    return year;
}

int startupIconSize(int configuredSize, const FeatureTest &featureOn)
{
    // The configured size survives only when none of the four features is on. With "16 only" and
    // "32 only" both on, the later check wins and the result is IconSizeNormal.
    int size = configuredSize;
    if (featureOn(ButtonSize16Only))
        size = Enums::IconSizeTiny;
    if (featureOn(ButtonSize24Only))
        size = Enums::IconSizeSmall;
    if (featureOn(ButtonSize32Only))
        size = Enums::IconSizeNormal;
    if (featureOn(ButtonSize48Only))
        size = Enums::IconSizeLarge;
    return size;
}

StyleChoice chooseStartupStyle(bool userMayChoose, const QString &savedStyle, const QString &styleInUse,
    const QStringList &toolkitStyles, const FeatureTest &featureOn)
{
    // The two styles added here count as available without being among the toolkit's keys.
    const QStringList available = QStringList(toolkitStyles)
        << QStringLiteral("CalmBlue") << QStringLiteral("PinkSky");
    StyleChoice choice;
    if (userMayChoose) {
        // The style in use stands in only for an empty saved name. A saved name that is not
        // available does not fall back to it: "fusion" against an available "Fusion" leaves the
        // result empty, and the current style stays.
        const QString wanted = savedStyle.isEmpty() ? styleInUse : savedStyle;
        if (available.contains(wanted, Qt::CaseSensitive))
            choice.name = wanted;
        return choice;
    }
    // Without a user choice the variant's features decide, and the first one that is on wins, so
    // CalmBlue beats PinkSky when both are.
    if (featureOn(CalmBlueStyle)) {
        choice.name = QStringLiteral("CalmBlue");
        return choice;
    }
    if (featureOn(PinkSkyStyle)) {
        choice.name = QStringLiteral("PinkSky");
        return choice;
    }
    // Unlike the two styles above, this one must be among the toolkit's own keys; otherwise the
    // search goes on to the standard styles.
    if (featureOn(KidsStyle) && toolkitStyles.contains(QLatin1String("KidsStyle"), Qt::CaseSensitive)) {
        choice.name = QStringLiteral("KidsStyle");
        return choice;
    }
    // The order of this list decides, not the toolkit's: with the keys "Windows" and "Fusion" the
    // result is "Fusion".
    for (const char *standard : { "Fusion", "WindowsVista", "WindowsXP", "Windows" }) {
        if (available.contains(QLatin1String(standard), Qt::CaseSensitive)) {
            choice.name = QLatin1String(standard);
            return choice;
        }
    }
    choice.noneAvailable = true;
    return choice;
}

QString installTranslation(const QString &folder, const QString &applicationName, const QStringList &codes)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir() || !folderInfo.isReadable())
        return QString();
    // An application "App" with the code "en_gb" leads to "<folder>/App_en_gb".
    const QString base
        = folderInfo.absoluteFilePath() + QDir::separator() + applicationName + QLatin1Char('_');
    for (const QString &code : codes) {
        // A code is part of one file name; anything that would leave the folder is not one.
        if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')))
            continue;
        const QString path = base + code;
        const QFileInfo file(path + QLatin1String(".qm"));
        // QTranslator::load() also tries shorter names, cutting the text after an underscore or
        // dot. Without this check a missing "App_en_gb.qm" could load "App_en.qm" while the longer
        // path is returned.
        if (!file.isFile() || !file.isReadable())
            continue;
        // The application is the parent because installTranslator() keeps only a pointer; the
        // translator has to live as long as texts are looked up. One that fails to load is deleted
        // and the next code is tried.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(path)) {
            QCoreApplication::installTranslator(translator);
            return path;
        }
        delete translator;
    }
    return QString();
}

void StartupSequence::registerBundles()
{
    IconDB::registerPictureResources();
    VeltoUtil::registerAppResources();
    // The WMF and PICT readers are linked in statically; the image readers find them only once registered.
    UIUtil::registerImagePlugins();
}

void StartupSequence::prepareUserInterface(const QString &copyright, const QColor &splashTextColor)
{
    VeltoBase::AppEnv *environment = VeltoBase::AppEnv::instance();

    checkFirstRun();

    // The program ships British English; whatever was stored before, that is what is looked for.
    environment->setLanguageCode(QStringLiteral("en_gb"));
    installTranslation(QDir::fromNativeSeparators(environment->translationsFolder()),
        QCoreApplication::applicationName(), environment->languageCodes());

    // Runs after the translation, because its warning box takes its texts from startupText().
    applyStartupStyle(QStyleFactory::keys());

    if (!environment->showToolTips()) {
        if (UIUtil::SingleApplication *app = UIUtil::SingleApplication::singleInstance())
            app->setSuppressToolTips(true);
    }

    // Computed once and used for both the pixmap and the icon database, so that they draw on the
    // same set.
    const int year = iconSetYear(featureOn);
    IconDB::PixmapDatabaseImpl::create(year);
    if (featureOn(IdeaStatus))
        IconDB::MarkerDatabaseImpl::create();

    if (environment->showSplashScreen())
        showSplashScreen(copyright, splashTextColor);

    // Each progress text comes before the step it names, since the step blocks and the text could
    // not be painted during it. Without a splash screen these calls do nothing and the steps still
    // run.
    showStartupMessage(startupText("Setting up printer..."));
    environment->setUpPrinter();

    showStartupMessage(startupText("Setting up fonts..."));
    environment->loadApplicationFonts(QDir::fromNativeSeparators(environment->fontsFolder()));

    showStartupMessage(startupText("Loading shapes..."));
    ShapeLib::ShapesFactory *shapes
        = ShapeLib::ShapesFactory::instance(QDir::fromNativeSeparators(environment->shapesFolder()));
    // The feature overrides the title position of the shapes just loaded, so this has to follow
    // the creation of the factory.
    if (featureOn(IdeaTitleAlwaysUnderneath))
        shapes->setTitleLocationForAll(Enums::TitleUnderneath);

    showStartupMessage(startupText("Loading icons..."));
    IconDB::IconDatabase::create(startupIconSize(environment->iconSize(), featureOn), year);
}

void StartupSequence::applyStartupStyle(const QStringList &toolkitStyles)
{
    VeltoBase::AppEnv *environment = VeltoBase::AppEnv::instance();
    const QStyle *inUse = QApplication::style();
    const StyleChoice choice = chooseStartupStyle(environment->allowGUISelect(), environment->guiStyle(),
        inUse ? inUse->objectName() : QString(), toolkitStyles, featureOn);
    // Only the variant's own search can end here; an unavailable user choice gives an empty name
    // and no box.
    if (choice.noneAvailable) {
        UIUtil::warningMessage(nullptr, startupText("Style not found"),
            startupText("Failed to find 'WindowsXP' or 'Windows' style."));
        return;
    }
    if (!choice.name.isEmpty())
        VeltoUtil::applyStyle(choice.name);
}

void StartupSequence::finishUserInterface()
{
    VeltoBase::AppEnv *environment = VeltoBase::AppEnv::instance();
    QToolTip::setFont(environment->toolTipFont());
    // The variant must offer the change and the user must have turned it on; otherwise the
    // application font stays as it is.
    if (featureOn(ChangeApplicationFont) && environment->useAppFont())
        QApplication::setFont(environment->appFont());
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents);
}

void StartupSequence::shutDown()
{
    Util::Singleton::destroyAll();
    IconDB::IconDatabase::destroyInstance();
    IconDB::PixmapDatabaseImpl::destroyInstance();
    IconDB::CursorDatabaseImpl::destroyInstance();
}

} // namespace Velto::VeltoApp
