/*
 * Runs the program from its raw arguments to its exit code. start() picks the variant, creates the
 * application object, then the settings and feature services, and either hands its files to a
 * running instance or opens the first windows. exec() runs the event loop and ends in shutDown(),
 * which the destructor calls too, so a run that stops early is also released. The order in start()
 * matters: several Qt attributes and names are set before the application object, and the features
 * are created before the document styles read them. m_servicesUp records whether the full
 * tear-down is due.
 */
#include "app/entry/programentry.h"

#include "app/container/container.h"
#include "app/container/containerfactory.h"
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/entry/application.h"
#include "app/entry/commandline.h"
#include "app/entry/productvariant.h"
#include "app/entry/splashscreen.h"
#include "app/entry/startupsequence.h"
#include "app/entry/startupwindows.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/viewman/ribbonoptionssettingscontainer.h"
#include "document/core/autosaveoptions.h"
#include "document/core/doccontainer.h"
#include "document/core/docguard.h"
#include "document/core/nodetypes.h"
#include "document/styles/documentoptionscontainer.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/tocstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/installationinfo.h"
#include "foundation/settings/settings.h"
#include "icons/pixmapdatabase.h"
#include "widgets/filedialog.h"
#include "widgets/linkconfirmation.h"
#include "widgets/messageboxes.h"
#include "widgets/namedpixmap.h"

#include <QDir>
#include <QIcon>
#include <QMainWindow>

#include <cstdio>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Velto::VeltoApp {

namespace {

using FeatureMan::FeatureManager;

// The word-count columns of tables of contents.
constexpr int showWordCountFeature = 94;

// The fixed context "main" is part of the lookup key, so translations for these texts must be
// filed under it.
QString tr(const char *text)
{
    return QCoreApplication::translate("main", text);
}

void handBrandToInstallation(const BrandRecord &brand)
{
    using Util::InstallationInfo;
    InstallationInfo::setCompanyAddress(brand.companyAddress);
    InstallationInfo::setCompanyName(brand.companyName);
    InstallationInfo::setCompanyWebSite(brand.webSite);
    InstallationInfo::setSupportHours(brand.supportHours);
    InstallationInfo::setSupportEmail(brand.supportEmail);
    InstallationInfo::setSupportPhone(brand.telephone);
    InstallationInfo::setSupportPage(brand.supportPage);
    InstallationInfo::setPurchasePage(brand.purchasePage);
    InstallationInfo::setProductPage(brand.productPage);
}

bool anyDocumentWindow()
{
    // Asks for the list that exists already; a null result means none was made and counts as no
    // window.
    const auto *list = DocWindowMan::DocWindowManagerSingleton::existing();
    return list && list->docWindowCount() > 0;
}

} // namespace

// Reads the variant's values from FeatureManager, so FeatureManager::create() must have run. The
// styles receive plain values here, and a later change of feature set would need another call.
void handVariantLookToStyles()
{
    using Document::IdeaMapStyle;
    IdeaMapStyle::setDefaultCanvasColor(FeatureManager::defaultCanvasColor());
    IdeaMapStyle::setDefaultIdeaColor(FeatureManager::defaultIdeaFillColor());
    IdeaMapStyle::setDefaultShapeName(FeatureManager::defaultIdeaShape());
    IdeaMapStyle::setDefaultColorPalette(FeatureManager::defaultFillColorPalette());
    IdeaMapStyle::setDefaultFont(FeatureManager::defaultIdeaFont());
    IdeaMapStyle::setIdeaEditorSubWindowsEnabled(FeatureManager::isFeatureEnabled(139));
    IdeaMapStyle::setSimpleListLayoutEnabled(FeatureManager::isFeatureEnabled(128));
    IdeaMapStyle::setTreeLayoutEnabled(FeatureManager::isFeatureEnabled(129));
    IdeaMapStyle::setThreeDViewEnabled(FeatureManager::isFeatureEnabled(107));
    Document::TOCStyle::setShowWordCountEnabled(FeatureManager::isFeatureEnabled(showWordCountFeature));
}

ProgramRun::ProgramRun(int argc, char **argv, ProgramParts parts)
    : m_argc(argc)
    , m_argv(argv)
    , m_parts(std::move(parts))
{ }

ProgramRun::~ProgramRun()
{
    shutDown();
}

bool ProgramRun::start()
{
    // Qt receives m_argc by reference and may lower it when it takes out its own options; this
    // copy keeps the original count for the messages below.
    const int argc = m_argc;
    char **argv = m_argv;
#ifdef __GLIBC__
    // One heap for every thread: the threads that draw a large map's links in bands, and those that
    // read a file in parts, then reuse what the main thread freed instead of touching fresh pages of
    // heaps of their own (about 4 MiB less at the peak of a 50 000-idea map). Set in the process, not
    // in the environment that programs opened from here inherit.
    mallopt(M_ARENA_MAX, 1);
#endif
    // Nothing is drawn with OpenGL, and loading the GL libraries would cost a large part of start-up.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Qt reads this attribute when the application object is created, so it has to be set before
    // that.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    // Collected by hand because QCoreApplication::arguments() needs an application object, and the
    // variant must be known before one can be made.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // With no arguments, value(0) gives an empty string, which matches no key and ends in the
    // branch below.
    const ProductVariant variant = findProductVariant(arguments.value(0));
    if (!variant.isValid()) {
        // Started under a name that names no product: say which names work instead of vanishing.
        std::fprintf(stderr, "%s: the program file's name must contain one of: %s\n",
            argc > 0 ? argv[0] : "velto",
            productVariantKeys().join(QStringLiteral(", ")).toLocal8Bit().constData());
        m_exitCode = 1;
        return false;
    }
    QCoreApplication::setApplicationName(variant.applicationName);
    // CheckIfRunOnce later compares this version with the recorded one and stores it at clean-up.
    QCoreApplication::setApplicationVersion(variant.version);
    QCoreApplication::setOrganizationName(variant.brand.organisationName);
    QCoreApplication::setOrganizationDomain(variant.brand.organisationDomain);

    const CommandLine commandLine = CommandLine::parse(arguments, QDir::currentPath());

    // Another setting that Qt takes into account just when it is made before the application
    // object.
    QGuiApplication::setDesktopSettingsAware(true);

    // The constructor also tries to take the channel for this id. The id joins name and version,
    // so two versions of one product do not find each other and can run side by side.
    m_app = std::make_unique<Application>(variant.instanceId(), m_argc, m_argv);
    Application &app = *m_app;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);

    handBrandToInstallation(variant.brand);

    // Made before any window, so that the window list finds it as its document loader.
    DocMan::DocumentServices *documentServices
        = m_parts.makeDocumentServices ? m_parts.makeDocumentServices(variant) : nullptr;
    DocMan::DocumentServices::install(documentServices);

    StartupSequence::registerBundles();
    // The icon lives in the Qt resources under the application name; without one there, the
    // default window icon stays.
    const QIcon icon(QStringLiteral(":/%1.ico").arg(variant.applicationName));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    OptionsUI::registerVariableDefs();
    RibbonOptionsUI::registerRibbonOptions();
    DocLib::AutoSaveOptions::registerDefinitions();
    Document::DocumentOptionsContainer::registerDefinitions();

    // Has to come before handVariantLookToStyles(), which asks for this feature set's defaults.
    FeatureManager::create(variant.featureSet);

    // Kept in a member because exec() uses the same title when no document window came up.
    m_fatalTitle = tr("%1 - Fatal Error").arg(variant.applicationName);
    try {
        Util::Settings::instance();
        VeltoBase::AppEnv *environment = VeltoBase::AppEnv::instance();
        environment->setNoticeText(variant.brand.copyright);
        environment->setProductTitle(variant.applicationName);
        environment->setVariantName(variant.applicationName);
    } catch (const Util::Exception &exception) {
        UIUtil::criticalMessage(
            nullptr, m_fatalTitle, tr("Fatal Error when initializing\n%1").arg(exception.message()));
        // m_servicesUp is still false here, so the later shutDown() skips the service tear-down
        // and releases the application object.
        m_exitCode = -1;
        return false;
    }

    handVariantLookToStyles();

    // Handing over counts as done once the other instance confirms the message. If it does not
    // answer in time, start-up goes on and this process opens the files itself.
    if (commandLine.singleInstance && app.isRunning()) {
        if (app.sendMessage(filesMessage(commandLine.files), UIUtil::SingleApplication::defaultTimeoutMs)) {
            qWarning("%s: already found %s running, exiting...", argc > 0 ? argv[0] : "",
                qPrintable(variant.applicationName));
            // The full tear-down in shutDown() is not due yet, so the singletons made so far are
            // destroyed here, while the application object still exists.
            Util::Singleton::destroyAll();
            m_exitCode = 0;
            return false;
        }
    }

    UIUtil::FileDialog::installHooks();
    UIUtil::installMessageHooks();
    UIUtil::installLinkConfirmation();
    // The managers' document locks and the document settings dialog work on the document of their
    // window.
    DocLib::DocGuard::setCurrentDocumentResolver([](QObject *container) -> DocLib::Doc * {
        // Goes from container to its document window to that window's document. The result is null
        // if the object is no container or its window holds no document.
        auto *windows = qobject_cast<VeltoBase::Container *>(container);
        auto *shown = windows ? dynamic_cast<DocLib::DocContainer *>(windows->docWindow()) : nullptr;
        return shown ? shown->doc() : nullptr;
    });
    const auto namedPixmap
        = [](const QString &name) { return IconDB::PixmapDatabaseImpl::Instance()->pixmap(name); };
    UIUtil::setNamedPixmapLookup(namedPixmap);
    Document::NodeTypes::setPixmapLookup(namedPixmap);

    StartupSequence::prepareUserInterface(variant.brand.copyright, variant.splashTextColor);
    showStartupMessage(QCoreApplication::translate("Velto::Velto::Main", "Starting up..."));
    // The member owns the factory while install() receives a bare pointer. shutDown() therefore
    // has to clear the installed pointer before it frees the factory.
    m_containerFactory = m_parts.makeContainerFactory ? m_parts.makeContainerFactory() : nullptr;
    VeltoBase::ContainerFactory::install(m_containerFactory.get());
    StartupSequence::finishUserInterface();
    // From here on shutDown() has the services to take down; set before the windows open, so that
    // a failure there is cleaned up fully.
    m_servicesUp = true;

    if (!openStartupWindows(commandLine.files)) {
        // Stored before shutDown(), which leaves the exit code alone, so the caller can still read
        // it.
        m_exitCode = -1;
        shutDown();
        return false;
    }
    UIUtil::SplashScreen::closeSplashScreen();
    return true;
}

int ProgramRun::exec()
{
    // Stands as the result when there is no document window; otherwise the event loop's own code
    // replaces it.
    m_exitCode = 1;
    if (anyDocumentWindow()) {
        m_exitCode = m_app->exec();
        // The last window closed itself while the loop ended; its destructor stores its place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(tr("No document loaded.")));
        UIUtil::criticalMessage(nullptr, m_fatalTitle, tr("No document loaded."));
    }
    shutDown();
    return m_exitCode;
}

// Services go first, while the application object and the container factory still exist. Next the
// installed pointers are cleared, then the factory is freed, and the application object goes last.
void ProgramRun::shutDown()
{
    if (m_servicesUp) {
        // Cleared before the work starts, so a repeated call, such as the destructor's after
        // exec(), does not take the services down twice.
        m_servicesUp = false;
        StartupSequence::shutDown();
        VeltoBase::ContainerFactory::install(nullptr);
        DocMan::DocumentServices::install(nullptr);
    }
    m_containerFactory.reset();
    m_app.reset();
}

int runProgram(int argc, char **argv, const ProgramParts &parts)
{
    ProgramRun run(argc, argv, parts);
    // The exit code is copied out before the run's destructor releases what start() left behind.
    if (!run.start())
        return run.exitCode();
    return run.exec();
}

} // namespace Velto::VeltoApp
