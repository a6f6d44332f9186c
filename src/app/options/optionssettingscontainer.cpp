/*
 * Gives the general options typed getters and setters on top of a value container that holds them
 * as QVariants. The option getters fetch a value through optionValue and convert it; most folder
 * getters go through folderOption, which may compute a default path instead. Most setters hand
 * their value to writeIfChanged, which skips equal values, or to writeAlways, which does not.
 * Defaults arrive in two steps: the constructor runs stage 0 of initDefaults, and a separate call
 * runs stage 1 for paths that depend on the language code. Some getters also need a feature to be
 * enabled before they report the stored value.
 */
#include "app/options/optionssettingscontainer.h"

#include "app/env/appenv.h"
#include "app/folders/userveltofolders.h"
#include "app/folders/veltoinstallationinfo.h"
#include "app/options/optionssignaller.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/settings/installationinfo.h"
#include "foundation/settings/passworddigest.h"
#include "foundation/settings/settings.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QToolTip>

namespace Velto::OptionsUI {

namespace {

using FeatureMan::FeatureManager;
using VeltoBase::AppEnv;

// The position in this array is the number that iconSize and setIconSize use, so 0 is tiny and 3
// is large. The name is what gets stored: renaming an entry makes values saved under the old name
// unknown, while reordering changes the numbers callers see. iconSizeNumber and setIconSize both
// repeat the length 5 and must change along with the array.
const char *const iconSizeKeys[] = { "tiny", "small", "normal", "large", "huge" };

// Accepts both forms in which a font can sit in a QVariant, a real QFont or the text made by
// QFont::toString. The font setters write text, so the getters and writeIfChanged need this to
// bring both sides to one type.
QFont fontOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QFont)
        return value.value<QFont>();
    // The result of fromString is not checked, so the caller gets some QFont even when the text
    // cannot be read as one.
    QFont font;
    font.fromString(value.toString());
    return font;
}

// Shared by stage 0 of initDefaults and by the computed default below, so that both derive the
// same path. The path ends in a separator.
QString backgroundImagesDefault()
{
    return QDir::toNativeSeparators(
        Util::InstallationInfo::programInstallFolder() + QLatin1String("/Resources/Backgrounds/"));
}

// The language folder of an installation folder for the environment's language code; empty when none.
QString installedLanguageSubfolder(const QString &folder)
{
    // The code is read afresh on each call, so the result follows the environment's current
    // language.
    QString code = AppEnv::instance()->languageCode();
    // The fallback to English applies to this lookup only; the environment's own language code is
    // left untouched.
    if (code.isEmpty())
        code = QStringLiteral("en");
    const QString found = Util::languageSubfolder(folder, code);
    // The test is for null, not for empty: a null answer from the lookup is replaced, and anything
    // else is passed on unchanged.
    return found.isNull() ? QString(QLatin1String("")) : found;
}

// This and the functions that follow share the signature that folderOption takes as its
// defaultFolder pointer. They run only when the matching "use default" switch is on, and they
// compute the path at the time of the read instead of taking a stored one.
QString default_mainprogramfolder()
{
    return AppEnv::instance()->defaultProgramFolder();
}

// Makes the same call as the main program folder's default, so the two folders coincide while the
// defaults are in use.
QString default_programdatafolder()
{
    return AppEnv::instance()->defaultProgramFolder();
}

QString default_documentationfolder()
{
    return AppEnv::instance()->defaultDocumentationFolder();
}

QString default_tipsfolder()
{
    return AppEnv::instance()->defaultTipsFolder();
}

QString default_animationsfolder()
{
    return AppEnv::instance()->defaultAnimationsFolder();
}

QString default_shapesfolder()
{
    return AppEnv::instance()->defaultShapesFolder();
}

QString default_fontsfolder()
{
    return AppEnv::instance()->defaultFontsFolder();
}

QString default_dictionariesfolder()
{
    return AppEnv::instance()->defaultDictionariesFolder();
}

QString default_subjectdictionariesfolder()
{
    return AppEnv::instance()->defaultSubjectDictionariesFolder();
}

// Repeats the language lookup on each read, whereas the default entered in stage 1 of initDefaults
// keeps the path found at that moment.
QString default_examplesfolder()
{
    return installedLanguageSubfolder(VeltoUtil::VeltoInstallationInfo::examplesFolder());
}

QString default_programtemplatesfolder()
{
    return VeltoUtil::VeltoInstallationInfo::templatesFolder();
}

QString default_programstylesfolder()
{
    return VeltoUtil::VeltoInstallationInfo::stylesFolder();
}

QString default_phrasebankfolder()
{
    return VeltoUtil::VeltoInstallationInfo::phraseBanksFolder();
}

// Goes through the shared helper so that the computed default and the one entered in stage 0
// cannot drift apart.
QString default_backgroundimagesfolder()
{
    return backgroundImagesDefault();
}

// Derived by the same call as the default entered in stage 0 of initDefaults; a change to one
// belongs in the other too.
QString default_userdocumentsfolder()
{
    return Util::userDocumentsFolder();
}

// The argument matches the one used in stage 0 of initDefaults. Keep the two equal, or the
// computed path and the entered default may part ways.
QString default_tempfilesfolder()
{
    return Util::tempFolder(false);
}

// Uses the same pair of arguments as stage 0 of initDefaults, as do the user dictionaries and
// phrase bank defaults below.
QString default_usertemplatesfolder()
{
    return VeltoUtil::UserVeltoFolders::templatesFolder(false, false);
}

QString default_userdictionariesfolder()
{
    return VeltoUtil::UserVeltoFolders::dictionariesFolder(false, false);
}

QString default_userstylesfolder()
{
    return VeltoUtil::UserVeltoFolders::stylesFolder(false, false);
}

QString default_userphrasebankfolder()
{
    return VeltoUtil::UserVeltoFolders::phraseBanksFolder(false, false);
}

} // namespace

// Both pointers go straight to the base class, which has to be built first because adding defaults
// relies on it.
OptionsSettingsContainer::OptionsSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(variables, definitions)
{
    // A virtual call made inside a constructor reaches this class's version, even if a derived
    // class overrides it. Only stage 0 runs here; stage 1 has to be requested separately.
    initDefaults(0);
}

OptionsSettingsContainer::~OptionsSettingsContainer()
{
    // The signaller belongs to its parent object.
    m_signaller.clear();
}

// Adds defaults in stages: 0 for the static table and for paths and styles that need no language
// code, 1 for the installation folders that are narrowed to a language. Any other stage number
// does nothing.
void OptionsSettingsContainer::initDefaults(int stage)
{
    if (stage == 0) {
        // The table covers the options with fixed text defaults; the calls after it add those
        // whose default has to be computed at run time.
        addVariables(optionDefaults());
        addVariable(optionDef(Option::UserDocumentsFolder), Util::userDocumentsFolder());
        addVariable(optionDef(Option::BackgroundImagesFolder), backgroundImagesDefault());
        addVariable(optionDef(Option::TempFilesFolder), Util::tempFolder(false));
        addVariable(optionDef(Option::UserTemplatesFolder),
            VeltoUtil::UserVeltoFolders::templatesFolder(false, false));
        addVariable(optionDef(Option::UserDictionariesFolder),
            VeltoUtil::UserVeltoFolders::dictionariesFolder(false, false));
        addVariable(optionDef(Option::UserPhrasebankFolder),
            VeltoUtil::UserVeltoFolders::phraseBanksFolder(false, false));
        addVariable(
            optionDef(Option::UserExamplesFolder), VeltoUtil::UserVeltoFolders::examplesFolder(false, false));
        // Feature 170 is tested first, so it wins when both features are enabled. With neither
        // enabled no style default is added here, and guiStyle can then fall back to the style the
        // application is running with.
        if (FeatureManager::isFeatureEnabled(170))
            addVariable(optionDef(Option::GuiStyle), QStringLiteral("CalmBlue"));
        else if (FeatureManager::isFeatureEnabled(174))
            addVariable(optionDef(Option::GuiStyle), QStringLiteral("WindowsVista"));
    } else if (stage == 1) {
        // These three lookups read the language code from AppEnv, so the environment should know
        // its language before stage 1 is run; with an empty code they search for the English
        // folder.
        addVariable(optionDef(Option::ExamplesFolder),
            installedLanguageSubfolder(VeltoUtil::VeltoInstallationInfo::examplesFolder()));
        addVariable(optionDef(Option::ProgramTemplatesFolder),
            installedLanguageSubfolder(VeltoUtil::VeltoInstallationInfo::templatesFolder()));
        addVariable(optionDef(Option::ProgramStylesFolder),
            installedLanguageSubfolder(VeltoUtil::VeltoInstallationInfo::stylesFolder()));
    }
}

// Works by removing stored values, not by writing the defaults back. Nothing is applied to the
// running program here: the tooltip font in use, for example, is not set again by this method.
void OptionsSettingsContainer::restoreDefaults()
{
    // Only the options listed here are reset. The application font and its switch, the window
    // state, the program and user folders and the access control options keep their values. A new
    // option that should take part in a reset has to be added to this list.
    const Option options[] = { Option::ShowTipsAtStartup, Option::LastTipViewed, Option::GuiStyle,
        Option::ToolTipFont, Option::TextFieldFont, Option::AutoFitIdeaMapToWindow, Option::AutoSaveFiles,
        Option::AutoSaveIntervalSecs, Option::AutoSaveToFolder, Option::AutoSaveFolderName, Option::IconSize,
        Option::AnimateActionButtons, Option::EnableZoteroViewer };
    for (Option option : options)
        valueContainer()->removeValue(optionDef(option));
}

// Creates the signaller on first use and returns the same object afterwards. The result can be
// null, so callers have to check it before connecting to it.
OptionsSignaller *OptionsSettingsContainer::signaller()
{
    if (!m_signaller) {
        // The value container's type is not itself known to be a QObject here, hence the run-time
        // cast. If the cast fails, nothing is remembered and the next call tries again.
        auto *source = dynamic_cast<QObject *>(valueContainer());
        if (!source)
            return nullptr;
        // The container's QObject side is passed as the parent, which then owns the signaller;
        // this class must not delete it.
        m_signaller = new OptionsSignaller(valueContainer(), source, "optionssignaller");
    }
    return m_signaller;
}

// Hands out the same object as signaller, typed as a plain QObject for callers that do not know
// OptionsSignaller. It is null in the same case.
QObject *OptionsSettingsContainer::windowOptionsSignaller()
{
    return signaller();
}

// Turns a stored size name into its position in iconSizeKeys. The comparison is exact and
// case-sensitive: "large" gives 3, while "Large" or an unknown name gives -1.
int OptionsSettingsContainer::iconSizeNumber(const QString &key)
{
    for (int i = 0; i < 5; ++i) {
        if (key == QLatin1String(iconSizeKeys[i]))
            return i;
    }
    return -1;
}

// The single read path for the typed getters. The result is a raw QVariant, so a value that is
// invalid or of an unsuitable type turns into the target type's fallback, such as false, 0 or an
// empty string, in the getter's conversion.
QVariant OptionsSettingsContainer::optionValue(Option option) const
{
    return valueContainer()->value(optionDef(option));
}

// Stores a value only if it differs from the current one after both are converted to the option's
// declared type. This avoids needless writes when the same value is held in another form, such as
// the text "30" against the number 30.
void OptionsSettingsContainer::writeIfChanged(Option option, const QVariant &value)
{
    const QVariant current = optionValue(option);
    bool same = false;
    // The declared type of the definition decides the comparison, not the type the QVariant
    // happens to hold. An option with a new kind of type falls to the string comparison unless it
    // gets a case of its own.
    switch (optionDef(option).typeId()) {
    case Util::VariableDef::Bool:
        // An invalid current value converts to false, so writing false over it counts as no change
        // and stores nothing.
        same = current.toBool() == value.toBool();
        break;
    case Util::VariableDef::Int:
        same = current.toInt() == value.toInt();
        break;
    case Util::VariableDef::Font:
        // Both sides go through fontOf because the setters pass text while the current value may
        // be a real QFont. Comparing fonts also keeps two spellings of the same font from counting
        // as a change.
        same = !(fontOf(current) != fontOf(value));
        break;
    case Util::VariableDef::Size:
        same = current.toSize() == value.toSize();
        break;
    case Util::VariableDef::Point:
        same = current.toPoint() == value.toPoint();
        break;
    default:
        // Strings are compared exactly, and folder paths take this route too. D:/Velto and
        // D:\Velto therefore count as different, and the new spelling is stored.
        same = current.toString() == value.toString();
        break;
    }
    if (!same)
        valueContainer()->setValue(optionDef(option), value);
}

// Calls setValue without looking at the current value, even when the two are equal. The password
// and the protect, restrict and enable options use it.
void OptionsSettingsContainer::writeAlways(Option option, const QVariant &value)
{
    valueContainer()->setValue(optionDef(option), value);
}

// Picks between a computed and a stored path. With the switch on, the default function is called
// and the stored path is ignored but kept; with it off, the stored path is returned, so it comes
// back as soon as the switch is turned off.
QString OptionsSettingsContainer::folderOption(
    Option option, Option useDefaultSwitch, QString (*defaultFolder)()) const
{
    if (optionValue(useDefaultSwitch).toBool())
        return defaultFolder();
    // The conversion happens on reading only, so the stored text keeps the separators it was
    // written with. A stored D:/Velto is returned as D:\Velto on Windows. An empty stored path
    // stays empty, with no fallback to the default.
    return QDir::toNativeSeparators(optionValue(option).toString());
}

bool OptionsSettingsContainer::startMaximised() const
{
    return optionValue(Option::StartMaximised).toBool();
}

void OptionsSettingsContainer::setStartMaximised(bool value)
{
    writeIfChanged(Option::StartMaximised, value);
}

// If the container yields no size, the conversion gives a default QSize of -1 by -1; isValid tells
// that apart from a real size.
QSize OptionsSettingsContainer::mainWindowSize() const
{
    return optionValue(Option::MainWindowSize).toSize();
}

void OptionsSettingsContainer::setMainWindowSize(const QSize &value)
{
    writeIfChanged(Option::MainWindowSize, value);
}

// Without a point in the container the conversion gives (0, 0), which cannot be told apart from a
// window placed at the origin.
QPoint OptionsSettingsContainer::mainWindowPos() const
{
    return optionValue(Option::MainWindowPos).toPoint();
}

void OptionsSettingsContainer::setMainWindowPos(const QPoint &value)
{
    writeIfChanged(Option::MainWindowPos, value);
}

// The text is passed through in both directions without being parsed or checked here.
QString OptionsSettingsContainer::desktopGeometry() const
{
    return optionValue(Option::DesktopGeometry).toString();
}

void OptionsSettingsContainer::setDesktopGeometry(const QString &value)
{
    writeIfChanged(Option::DesktopGeometry, value);
}

bool OptionsSettingsContainer::loadStartupFile() const
{
    return optionValue(Option::LoadStartupFile).toBool();
}

void OptionsSettingsContainer::setLoadStartupFile(bool value)
{
    writeIfChanged(Option::LoadStartupFile, value);
}

bool OptionsSettingsContainer::showStatusBar() const
{
    return optionValue(Option::ShowStatusBar).toBool();
}

void OptionsSettingsContainer::setShowStatusBar(bool value)
{
    writeIfChanged(Option::ShowStatusBar, value);
}

bool OptionsSettingsContainer::showTipsAtStartup() const
{
    return optionValue(Option::ShowTipsAtStartup).toBool();
}

void OptionsSettingsContainer::setShowTipsAtStartup(bool value)
{
    writeIfChanged(Option::ShowTipsAtStartup, value);
}

QString OptionsSettingsContainer::lastTipViewed() const
{
    return optionValue(Option::LastTipViewed).toString();
}

void OptionsSettingsContainer::setLastTipViewed(const QString &value)
{
    writeIfChanged(Option::LastTipViewed, value);
}

QString OptionsSettingsContainer::lastVisitedDocumentFolder() const
{
    return optionValue(Option::LastVisitedDocumentFolder).toString();
}

void OptionsSettingsContainer::setLastVisitedDocumentFolder(const QString &value)
{
    writeIfChanged(Option::LastVisitedDocumentFolder, value);
}

// Returns the chosen style, or the name of the running style when none is stored. The fallback is
// only reported and never written, so it follows the application until a style is chosen.
QString OptionsSettingsContainer::guiStyle() const
{
    const QString stored = optionValue(Option::GuiStyle).toString();
    if (!stored.isEmpty())
        return stored;
    // QApplication::style is asked only if the application object really is a QApplication. With a
    // plain QCoreApplication, or with no application object yet, the cast gives null and the
    // result is an empty name.
    const QStyle *style
        = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    return style ? style->objectName() : QString();
}

// Stores the name without switching the running style. The comparison is made with the stored
// value, not with the fallback that guiStyle reports, so choosing the style already in use still
// stores it if nothing was stored before.
void OptionsSettingsContainer::setGuiStyle(const QString &value)
{
    writeIfChanged(Option::GuiStyle, value);
}

// Returns 0 to 4 for a known size name and -1 for anything else, so check the result before using
// it as an index.
int OptionsSettingsContainer::iconSize() const
{
    return iconSizeNumber(optionValue(Option::IconSize).toString());
}

void OptionsSettingsContainer::setIconSize(int value)
{
    // Compares numbers, not names, before writing. If the stored name is unknown, the current
    // number is -1, and a call with -1 leaves that name in place.
    if (iconSizeNumber(optionValue(Option::IconSize).toString()) == value)
        return;
    // Only 0 to 4 may index the array: 3 selects "large", while 5 or -1 takes the other branch and
    // never reads past the ends.
    const QString key = value >= 0 && value < 5 ? QLatin1String(iconSizeKeys[value]) : QLatin1String("");
    valueContainer()->setValue(optionDef(Option::IconSize), key);
}

// Feature 181 overrides the stored choice on reading only. The setter still stores while the
// feature is off, so the user's choice returns when the feature is enabled.
bool OptionsSettingsContainer::animateActionButtons() const
{
    if (!FeatureManager::isFeatureEnabled(181))
        return false;
    return optionValue(Option::AnimateActionButtons).toBool();
}

void OptionsSettingsContainer::setAnimateActionButtons(bool value)
{
    writeIfChanged(Option::AnimateActionButtons, value);
}

// Needs feature 193 and reads as false without it, whatever is stored.
bool OptionsSettingsContainer::usesTextLabel() const
{
    if (!FeatureManager::isFeatureEnabled(193))
        return false;
    return optionValue(Option::UsesTextLabel).toBool();
}

void OptionsSettingsContainer::setUsesTextLabel(bool value)
{
    writeIfChanged(Option::UsesTextLabel, value);
}

// Needs feature 192 in the same way; false can therefore mean either a stored choice or a disabled
// feature.
bool OptionsSettingsContainer::dockWindowsMovable() const
{
    if (!FeatureManager::isFeatureEnabled(192))
        return false;
    return optionValue(Option::DockWindowsMovable).toBool();
}

void OptionsSettingsContainer::setDockWindowsMovable(bool value)
{
    writeIfChanged(Option::DockWindowsMovable, value);
}

bool OptionsSettingsContainer::useAppFont() const
{
    return optionValue(Option::UseAppFont).toBool();
}

// Stores the switch and, when it is turned on, gives the stored font to the whole application at
// once. Turning it off only stores the value and leaves the application's current font alone.
void OptionsSettingsContainer::setUseAppFont(bool value)
{
    // Returning early also skips the font change, so setting the switch to true a second time does
    // not apply the font again.
    if (useAppFont() == value)
        return;
    valueContainer()->setValue(optionDef(Option::UseAppFont), value);
    if (value)
        QApplication::setFont(appFont());
}

QFont OptionsSettingsContainer::appFont() const
{
    return fontOf(optionValue(Option::AppFont));
}

// The font is stored in any case but reaches the running application only while useAppFont is on;
// otherwise it waits for setUseAppFont(true).
void OptionsSettingsContainer::setAppFont(const QFont &value)
{
    writeIfChanged(Option::AppFont, value.toString());
    // This runs even if writeIfChanged found the font unchanged, so calling the setter with the
    // stored font applies it again.
    if (useAppFont())
        QApplication::setFont(value);
}

QFont OptionsSettingsContainer::toolTipFont() const
{
    return fontOf(optionValue(Option::ToolTipFont));
}

// Stores the font and applies it to tooltips right away. Unlike the application font, there is no
// switch to consult.
void OptionsSettingsContainer::setToolTipFont(const QFont &value)
{
    writeIfChanged(Option::ToolTipFont, value.toString());
    QToolTip::setFont(value);
}

QFont OptionsSettingsContainer::textFieldFont() const
{
    return fontOf(optionValue(Option::TextFieldFont));
}

// Stores the font only. Widgets already on screen are not touched here, so whoever shows text
// fields has to read textFieldFont and apply it.
void OptionsSettingsContainer::setTextFieldFont(const QFont &value)
{
    writeIfChanged(Option::TextFieldFont, value.toString());
}

bool OptionsSettingsContainer::autoFitIdeaMapToWindow() const
{
    return optionValue(Option::AutoFitIdeaMapToWindow).toBool();
}

void OptionsSettingsContainer::setAutoFitIdeaMapToWindow(bool value)
{
    writeIfChanged(Option::AutoFitIdeaMapToWindow, value);
}

// Feature 34 gates this getter and autoSaveToFolder alike. The interval and the folder name are
// reported without that check, so ask one of these two before acting on them.
bool OptionsSettingsContainer::autoSaveFiles() const
{
    if (!FeatureManager::isFeatureEnabled(34))
        return false;
    return optionValue(Option::AutoSaveFiles).toBool();
}

void OptionsSettingsContainer::setAutoSaveFiles(bool value)
{
    writeIfChanged(Option::AutoSaveFiles, value);
}

// A missing or non-numeric value reads as 0, and no limits are applied. Code that starts a timer
// from this number has to deal with 0 itself.
int OptionsSettingsContainer::autoSaveIntervalSecs() const
{
    return optionValue(Option::AutoSaveIntervalSecs).toInt();
}

// Takes the number as given; keeping it within a sensible range is up to the caller.
void OptionsSettingsContainer::setAutoSaveIntervalSecs(int value)
{
    writeIfChanged(Option::AutoSaveIntervalSecs, value);
}

bool OptionsSettingsContainer::autoSaveToFolder() const
{
    if (!FeatureManager::isFeatureEnabled(34))
        return false;
    return optionValue(Option::AutoSaveToFolder).toBool();
}

void OptionsSettingsContainer::setAutoSaveToFolder(bool value)
{
    writeIfChanged(Option::AutoSaveToFolder, value);
}

QString OptionsSettingsContainer::autoSaveFolderName() const
{
    return optionValue(Option::AutoSaveFolderName).toString();
}

void OptionsSettingsContainer::setAutoSaveFolderName(const QString &value)
{
    writeIfChanged(Option::AutoSaveFolderName, value);
}

// One switch governs the program folder getters from mainProgramFolder to backgroundImagesFolder;
// there is no separate switch for a single folder.
bool OptionsSettingsContainer::useDefaultProgramFolders() const
{
    return optionValue(Option::UseDefaultProgramFolders).toBool();
}

// Changes only the switch. Stored folder paths are neither cleared nor overwritten, so turning it
// on and off again brings the user's own paths back.
void OptionsSettingsContainer::setUseDefaultProgramFolders(bool value)
{
    writeIfChanged(Option::UseDefaultProgramFolders, value);
}

QString OptionsSettingsContainer::mainProgramFolder() const
{
    return folderOption(
        Option::MainProgramFolder, Option::UseDefaultProgramFolders, default_mainprogramfolder);
}

// Writes the stored path whatever the switch says. If the defaults are on and D:/Velto is set
// here, mainProgramFolder goes on returning the default; the new path shows once
// setUseDefaultProgramFolders(false) has been called. The other folder setters paired with
// folderOption behave the same way.
void OptionsSettingsContainer::setMainProgramFolder(const QString &value)
{
    writeIfChanged(Option::MainProgramFolder, value);
}

// Differs from mainProgramFolder only when the defaults are off, because both computed defaults
// are the same folder.
QString OptionsSettingsContainer::programDataFolder() const
{
    return folderOption(
        Option::ProgramDataFolder, Option::UseDefaultProgramFolders, default_programdatafolder);
}

void OptionsSettingsContainer::setProgramDataFolder(const QString &value)
{
    writeIfChanged(Option::ProgramDataFolder, value);
}

QString OptionsSettingsContainer::documentationFolder() const
{
    return folderOption(
        Option::DocumentationFolder, Option::UseDefaultProgramFolders, default_documentationfolder);
}

void OptionsSettingsContainer::setDocumentationFolder(const QString &value)
{
    writeIfChanged(Option::DocumentationFolder, value);
}

QString OptionsSettingsContainer::tipsFolder() const
{
    return folderOption(Option::TipsFolder, Option::UseDefaultProgramFolders, default_tipsfolder);
}

void OptionsSettingsContainer::setTipsFolder(const QString &value)
{
    writeIfChanged(Option::TipsFolder, value);
}

QString OptionsSettingsContainer::animationsFolder() const
{
    return folderOption(Option::AnimationsFolder, Option::UseDefaultProgramFolders, default_animationsfolder);
}

void OptionsSettingsContainer::setAnimationsFolder(const QString &value)
{
    writeIfChanged(Option::AnimationsFolder, value);
}

QString OptionsSettingsContainer::shapesFolder() const
{
    return folderOption(Option::ShapesFolder, Option::UseDefaultProgramFolders, default_shapesfolder);
}

void OptionsSettingsContainer::setShapesFolder(const QString &value)
{
    writeIfChanged(Option::ShapesFolder, value);
}

QString OptionsSettingsContainer::fontsFolder() const
{
    return folderOption(Option::FontsFolder, Option::UseDefaultProgramFolders, default_fontsfolder);
}

void OptionsSettingsContainer::setFontsFolder(const QString &value)
{
    writeIfChanged(Option::FontsFolder, value);
}

QString OptionsSettingsContainer::dictionariesFolder() const
{
    return folderOption(
        Option::DictionariesFolder, Option::UseDefaultProgramFolders, default_dictionariesfolder);
}

void OptionsSettingsContainer::setDictionariesFolder(const QString &value)
{
    writeIfChanged(Option::DictionariesFolder, value);
}

QString OptionsSettingsContainer::subjectDictionariesFolder() const
{
    return folderOption(Option::SubjectDictionariesFolder, Option::UseDefaultProgramFolders,
        default_subjectdictionariesfolder);
}

void OptionsSettingsContainer::setSubjectDictionariesFolder(const QString &value)
{
    writeIfChanged(Option::SubjectDictionariesFolder, value);
}

// With the defaults on, the result depends on the current language and can be empty if no language
// folder is found, so test it before building a file path from it.
QString OptionsSettingsContainer::examplesFolder() const
{
    return folderOption(Option::ExamplesFolder, Option::UseDefaultProgramFolders, default_examplesfolder);
}

void OptionsSettingsContainer::setExamplesFolder(const QString &value)
{
    writeIfChanged(Option::ExamplesFolder, value);
}

QString OptionsSettingsContainer::programTemplatesFolder() const
{
    return folderOption(
        Option::ProgramTemplatesFolder, Option::UseDefaultProgramFolders, default_programtemplatesfolder);
}

void OptionsSettingsContainer::setProgramTemplatesFolder(const QString &value)
{
    writeIfChanged(Option::ProgramTemplatesFolder, value);
}

QString OptionsSettingsContainer::programStylesFolder() const
{
    return folderOption(
        Option::ProgramStylesFolder, Option::UseDefaultProgramFolders, default_programstylesfolder);
}

void OptionsSettingsContainer::setProgramStylesFolder(const QString &value)
{
    writeIfChanged(Option::ProgramStylesFolder, value);
}

QString OptionsSettingsContainer::phrasebankFolder() const
{
    return folderOption(Option::PhrasebankFolder, Option::UseDefaultProgramFolders, default_phrasebankfolder);
}

void OptionsSettingsContainer::setPhrasebankFolder(const QString &value)
{
    writeIfChanged(Option::PhrasebankFolder, value);
}

// The computed default ends in a separator, but a stored path comes back with or without one, just
// as it was entered. Allow for both when appending a file name.
QString OptionsSettingsContainer::backgroundImagesFolder() const
{
    return folderOption(
        Option::BackgroundImagesFolder, Option::UseDefaultProgramFolders, default_backgroundimagesfolder);
}

void OptionsSettingsContainer::setBackgroundImagesFolder(const QString &value)
{
    writeIfChanged(Option::BackgroundImagesFolder, value);
}

// The counterpart of useDefaultProgramFolders for the user's own folders, from userDocumentsFolder
// to userPhrasebankFolder. The two switches are independent.
bool OptionsSettingsContainer::useDefaultUserFolders() const
{
    return optionValue(Option::UseDefaultUserFolders).toBool();
}

void OptionsSettingsContainer::setUseDefaultUserFolders(bool value)
{
    writeIfChanged(Option::UseDefaultUserFolders, value);
}

QString OptionsSettingsContainer::userDocumentsFolder() const
{
    return folderOption(
        Option::UserDocumentsFolder, Option::UseDefaultUserFolders, default_userdocumentsfolder);
}

void OptionsSettingsContainer::setUserDocumentsFolder(const QString &value)
{
    writeIfChanged(Option::UserDocumentsFolder, value);
}

// Belongs to the user folder group, so useDefaultUserFolders decides here and not the program
// folder switch.
QString OptionsSettingsContainer::tempFilesFolder() const
{
    return folderOption(Option::TempFilesFolder, Option::UseDefaultUserFolders, default_tempfilesfolder);
}

void OptionsSettingsContainer::setTempFilesFolder(const QString &value)
{
    writeIfChanged(Option::TempFilesFolder, value);
}

QString OptionsSettingsContainer::userTemplatesFolder() const
{
    return folderOption(
        Option::UserTemplatesFolder, Option::UseDefaultUserFolders, default_usertemplatesfolder);
}

void OptionsSettingsContainer::setUserTemplatesFolder(const QString &value)
{
    writeIfChanged(Option::UserTemplatesFolder, value);
}

QString OptionsSettingsContainer::userDictionariesFolder() const
{
    return folderOption(
        Option::UserDictionariesFolder, Option::UseDefaultUserFolders, default_userdictionariesfolder);
}

void OptionsSettingsContainer::setUserDictionariesFolder(const QString &value)
{
    writeIfChanged(Option::UserDictionariesFolder, value);
}

QString OptionsSettingsContainer::userStylesFolder() const
{
    return folderOption(Option::UserStylesFolder, Option::UseDefaultUserFolders, default_userstylesfolder);
}

void OptionsSettingsContainer::setUserStylesFolder(const QString &value)
{
    writeIfChanged(Option::UserStylesFolder, value);
}

QString OptionsSettingsContainer::userPhrasebankFolder() const
{
    return folderOption(
        Option::UserPhrasebankFolder, Option::UseDefaultUserFolders, default_userphrasebankfolder);
}

void OptionsSettingsContainer::setUserPhrasebankFolder(const QString &value)
{
    writeIfChanged(Option::UserPhrasebankFolder, value);
}

// Does not go through folderOption: neither "use default" switch affects it, no default is
// computed, and the separators are returned as they were stored.
QString OptionsSettingsContainer::userProfilesFolder() const
{
    return optionValue(Option::UserProfilesFolder).toString();
}

void OptionsSettingsContainer::setUserProfilesFolder(const QString &value)
{
    writeIfChanged(Option::UserProfilesFolder, value);
}

// Returns what setPassword stored, which is the output of PasswordDigest::make and not the text
// that was passed in. Code that checks an entered password has to compare it with that form.
QString OptionsSettingsContainer::password() const
{
    return optionValue(Option::Password).toString();
}

// Expects the text as the user typed it. Passing in the result of password() would run it through
// PasswordDigest::make a second time and store something else.
void OptionsSettingsContainer::setPassword(const QString &value)
{
    writeAlways(Option::Password, Util::PasswordDigest::make(value));
}

// Reports the flag only; the code that opens the options has to enforce it. The General,
// AccessControl and UserProfiles flags below are stored separately, and no getter combines them
// with this one, so a caller that cares about both has to ask for both.
bool OptionsSettingsContainer::protectToolsOptions() const
{
    return optionValue(Option::ProtectToolsOptions).toBool();
}

// Changes this one flag and leaves the more specific protect flags as they are.
void OptionsSettingsContainer::setProtectToolsOptions(bool value)
{
    writeAlways(Option::ProtectToolsOptions, value);
}

bool OptionsSettingsContainer::protectToolsOptionsGeneral() const
{
    return optionValue(Option::ProtectToolsOptionsGeneral).toBool();
}

void OptionsSettingsContainer::setProtectToolsOptionsGeneral(bool value)
{
    writeAlways(Option::ProtectToolsOptionsGeneral, value);
}

bool OptionsSettingsContainer::protectToolsOptionsAccessControl() const
{
    return optionValue(Option::ProtectToolsOptionsAccessControl).toBool();
}

void OptionsSettingsContainer::setProtectToolsOptionsAccessControl(bool value)
{
    writeAlways(Option::ProtectToolsOptionsAccessControl, value);
}

bool OptionsSettingsContainer::protectToolsOptionsUserProfiles() const
{
    return optionValue(Option::ProtectToolsOptionsUserProfiles).toBool();
}

void OptionsSettingsContainer::setProtectToolsOptionsUserProfiles(bool value)
{
    writeAlways(Option::ProtectToolsOptionsUserProfiles, value);
}

bool OptionsSettingsContainer::protectFileProperties() const
{
    return optionValue(Option::ProtectFileProperties).toBool();
}

void OptionsSettingsContainer::setProtectFileProperties(bool value)
{
    writeAlways(Option::ProtectFileProperties, value);
}

bool OptionsSettingsContainer::protectEditDocumentSettings() const
{
    return optionValue(Option::ProtectEditDocumentSettings).toBool();
}

void OptionsSettingsContainer::setProtectEditDocumentSettings(bool value)
{
    writeAlways(Option::ProtectEditDocumentSettings, value);
}

// Mind the sense of the flags: the protect and restrict options limit the user when true, while
// the enable options that follow limit the user when false.
bool OptionsSettingsContainer::restrictFileDialog() const
{
    return optionValue(Option::RestrictFileDialog).toBool();
}

void OptionsSettingsContainer::setRestrictFileDialog(bool value)
{
    writeAlways(Option::RestrictFileDialog, value);
}

bool OptionsSettingsContainer::restrictClipartViewer() const
{
    return optionValue(Option::RestrictClipartViewer).toBool();
}

void OptionsSettingsContainer::setRestrictClipartViewer(bool value)
{
    writeAlways(Option::RestrictClipartViewer, value);
}

// The enable getters from here on return the stored switch alone. They do not ask FeatureManager,
// unlike animateActionButtons, so a true result does not say that a feature is enabled there.
bool OptionsSettingsContainer::enableAutoRotate() const
{
    return optionValue(Option::EnableAutoRotate).toBool();
}

// Like the other enable setters, it writes without comparing and only stores: a caller that has
// already read the old value must read it again to see the change.
void OptionsSettingsContainer::setEnableAutoRotate(bool value)
{
    writeAlways(Option::EnableAutoRotate, value);
}

bool OptionsSettingsContainer::enableAutoArrange() const
{
    return optionValue(Option::EnableAutoArrange).toBool();
}

void OptionsSettingsContainer::setEnableAutoArrange(bool value)
{
    writeAlways(Option::EnableAutoArrange, value);
}

bool OptionsSettingsContainer::enableTextToSpeech() const
{
    return optionValue(Option::EnableTextToSpeech).toBool();
}

void OptionsSettingsContainer::setEnableTextToSpeech(bool value)
{
    writeAlways(Option::EnableTextToSpeech, value);
}

bool OptionsSettingsContainer::enablePresenter() const
{
    return optionValue(Option::EnablePresenter).toBool();
}

void OptionsSettingsContainer::setEnablePresenter(bool value)
{
    writeAlways(Option::EnablePresenter, value);
}

bool OptionsSettingsContainer::enableVeltosFlying() const
{
    return optionValue(Option::EnableVeltosFlying).toBool();
}

void OptionsSettingsContainer::setEnableVeltosFlying(bool value)
{
    writeAlways(Option::EnableVeltosFlying, value);
}

bool OptionsSettingsContainer::enableSpellChecker() const
{
    return optionValue(Option::EnableSpellChecker).toBool();
}

void OptionsSettingsContainer::setEnableSpellChecker(bool value)
{
    writeAlways(Option::EnableSpellChecker, value);
}

bool OptionsSettingsContainer::enableScribble() const
{
    return optionValue(Option::EnableScribble).toBool();
}

void OptionsSettingsContainer::setEnableScribble(bool value)
{
    writeAlways(Option::EnableScribble, value);
}

bool OptionsSettingsContainer::enableHelp() const
{
    return optionValue(Option::EnableHelp).toBool();
}

void OptionsSettingsContainer::setEnableHelp(bool value)
{
    writeAlways(Option::EnableHelp, value);
}

bool OptionsSettingsContainer::enableRemoteControl() const
{
    return optionValue(Option::EnableRemoteControl).toBool();
}

void OptionsSettingsContainer::setEnableRemoteControl(bool value)
{
    writeAlways(Option::EnableRemoteControl, value);
}

bool OptionsSettingsContainer::enableClipartViewer() const
{
    return optionValue(Option::EnableClipartViewer).toBool();
}

void OptionsSettingsContainer::setEnableClipartViewer(bool value)
{
    writeAlways(Option::EnableClipartViewer, value);
}

bool OptionsSettingsContainer::enableBatchConverter() const
{
    return optionValue(Option::EnableBatchConverter).toBool();
}

void OptionsSettingsContainer::setEnableBatchConverter(bool value)
{
    writeAlways(Option::EnableBatchConverter, value);
}

bool OptionsSettingsContainer::enableUserProfiles() const
{
    return optionValue(Option::EnableUserProfiles).toBool();
}

void OptionsSettingsContainer::setEnableUserProfiles(bool value)
{
    writeAlways(Option::EnableUserProfiles, value);
}

bool OptionsSettingsContainer::enableTestCoach() const
{
    return optionValue(Option::EnableTestCoach).toBool();
}

void OptionsSettingsContainer::setEnableTestCoach(bool value)
{
    writeAlways(Option::EnableTestCoach, value);
}

// The one enable option that restoreDefaults resets; the others keep their stored value through a
// reset.
bool OptionsSettingsContainer::enableZoteroViewer() const
{
    return optionValue(Option::EnableZoteroViewer).toBool();
}

void OptionsSettingsContainer::setEnableZoteroViewer(bool value)
{
    writeAlways(Option::EnableZoteroViewer, value);
}

bool OptionsSettingsContainer::enableThreeDeeView() const
{
    return optionValue(Option::EnableThreeDeeView).toBool();
}

void OptionsSettingsContainer::setEnableThreeDeeView(bool value)
{
    writeAlways(Option::EnableThreeDeeView, value);
}

bool OptionsSettingsContainer::enableFullScreen() const
{
    return optionValue(Option::EnableFullScreen).toBool();
}

void OptionsSettingsContainer::setEnableFullScreen(bool value)
{
    writeAlways(Option::EnableFullScreen, value);
}

bool OptionsSettingsContainer::enableAddHyperlinks() const
{
    return optionValue(Option::EnableAddHyperlinks).toBool();
}

void OptionsSettingsContainer::setEnableAddHyperlinks(bool value)
{
    writeAlways(Option::EnableAddHyperlinks, value);
}

// Images and documents have separate drop switches, and neither getter looks at the other.
bool OptionsSettingsContainer::enableDropImages() const
{
    return optionValue(Option::EnableDropImages).toBool();
}

void OptionsSettingsContainer::setEnableDropImages(bool value)
{
    writeAlways(Option::EnableDropImages, value);
}

bool OptionsSettingsContainer::enableDropDocuments() const
{
    return optionValue(Option::EnableDropDocuments).toBool();
}

void OptionsSettingsContainer::setEnableDropDocuments(bool value)
{
    writeAlways(Option::EnableDropDocuments, value);
}

bool OptionsSettingsContainer::enableIdeaAndLinkStyle() const
{
    return optionValue(Option::EnableIdeaAndLinkStyle).toBool();
}

void OptionsSettingsContainer::setEnableIdeaAndLinkStyle(bool value)
{
    writeAlways(Option::EnableIdeaAndLinkStyle, value);
}

bool OptionsSettingsContainer::enableLaunchHyperlinks() const
{
    return optionValue(Option::EnableLaunchHyperlinks).toBool();
}

void OptionsSettingsContainer::setEnableLaunchHyperlinks(bool value)
{
    writeAlways(Option::EnableLaunchHyperlinks, value);
}

bool OptionsSettingsContainer::enableEmbedDocuments() const
{
    return optionValue(Option::EnableEmbedDocuments).toBool();
}

void OptionsSettingsContainer::setEnableEmbedDocuments(bool value)
{
    writeAlways(Option::EnableEmbedDocuments, value);
}

bool OptionsSettingsContainer::enableLockIdeas() const
{
    return optionValue(Option::EnableLockIdeas).toBool();
}

void OptionsSettingsContainer::setEnableLockIdeas(bool value)
{
    writeAlways(Option::EnableLockIdeas, value);
}

bool OptionsSettingsContainer::enableHideSubtree() const
{
    return optionValue(Option::EnableHideSubtree).toBool();
}

void OptionsSettingsContainer::setEnableHideSubtree(bool value)
{
    writeAlways(Option::EnableHideSubtree, value);
}

// Hiding an idea and hiding a title in the text view are two separate options; this getter does
// not cover the title.
bool OptionsSettingsContainer::enableHideIdeaInTextView() const
{
    return optionValue(Option::EnableHideIdeaInTextView).toBool();
}

void OptionsSettingsContainer::setEnableHideIdeaInTextView(bool value)
{
    writeAlways(Option::EnableHideIdeaInTextView, value);
}

bool OptionsSettingsContainer::enableHideTitleInTextView() const
{
    return optionValue(Option::EnableHideTitleInTextView).toBool();
}

bool OptionsSettingsContainer::enableStickyIdeas() const
{
    return optionValue(Option::EnableStickyIdeas).toBool();
}

void OptionsSettingsContainer::setEnableStickyIdeas(bool value)
{
    writeAlways(Option::EnableStickyIdeas, value);
}

bool OptionsSettingsContainer::enableCreateLinkedIdeas() const
{
    return optionValue(Option::EnableCreateLinkedIdeas).toBool();
}

bool OptionsSettingsContainer::enableSaveAsTemplate() const
{
    return optionValue(Option::EnableSaveAsTemplate).toBool();
}

void OptionsSettingsContainer::setEnableSaveAsTemplate(bool value)
{
    writeAlways(Option::EnableSaveAsTemplate, value);
}

// The document formats have one switch each, and there is no common switch above them. Another
// format needs its own Option entry, a definition for optionDef to return and accessors like
// these.
bool OptionsSettingsContainer::enableOpenRTFDocument() const
{
    return optionValue(Option::EnableOpenRTFDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenRTFDocument(bool value)
{
    writeAlways(Option::EnableOpenRTFDocument, value);
}

bool OptionsSettingsContainer::enableOpenMSDOCDocument() const
{
    return optionValue(Option::EnableOpenMSDOCDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenMSDOCDocument(bool value)
{
    writeAlways(Option::EnableOpenMSDOCDocument, value);
}

bool OptionsSettingsContainer::enableOpenHTMLDocument() const
{
    return optionValue(Option::EnableOpenHTMLDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenHTMLDocument(bool value)
{
    writeAlways(Option::EnableOpenHTMLDocument, value);
}

bool OptionsSettingsContainer::enableOpenBookmarkDocument() const
{
    return optionValue(Option::EnableOpenBookmarkDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenBookmarkDocument(bool value)
{
    writeAlways(Option::EnableOpenBookmarkDocument, value);
}

bool OptionsSettingsContainer::enableWebUpload() const
{
    return optionValue(Option::EnableWebUpload).toBool();
}

void OptionsSettingsContainer::setEnableWebUpload(bool value)
{
    writeAlways(Option::EnableWebUpload, value);
}

bool OptionsSettingsContainer::enableOpenInspirationDocument() const
{
    return optionValue(Option::EnableOpenInspirationDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenInspirationDocument(bool value)
{
    writeAlways(Option::EnableOpenInspirationDocument, value);
}

bool OptionsSettingsContainer::enableOpenMindGeniusDocument() const
{
    return optionValue(Option::EnableOpenMindGeniusDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenMindGeniusDocument(bool value)
{
    writeAlways(Option::EnableOpenMindGeniusDocument, value);
}

bool OptionsSettingsContainer::enableOpenMindViewDocument() const
{
    return optionValue(Option::EnableOpenMindViewDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenMindViewDocument(bool value)
{
    writeAlways(Option::EnableOpenMindViewDocument, value);
}

bool OptionsSettingsContainer::enableOpenMindManagerDocument() const
{
    return optionValue(Option::EnableOpenMindManagerDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenMindManagerDocument(bool value)
{
    writeAlways(Option::EnableOpenMindManagerDocument, value);
}

bool OptionsSettingsContainer::enableOpenTabOutlineDocument() const
{
    return optionValue(Option::EnableOpenTabOutlineDocument).toBool();
}

void OptionsSettingsContainer::setEnableOpenTabOutlineDocument(bool value)
{
    writeAlways(Option::EnableOpenTabOutlineDocument, value);
}

// The toolbar switches are separate from dockWindowsMovable, which is an ordinary option gated by
// feature 192. Neither getter consults the other, so code that depends on both has to combine
// them.
bool OptionsSettingsContainer::enableUnlockToolbars() const
{
    return optionValue(Option::EnableUnlockToolbars).toBool();
}

void OptionsSettingsContainer::setEnableUnlockToolbars(bool value)
{
    writeAlways(Option::EnableUnlockToolbars, value);
}

bool OptionsSettingsContainer::enableHideToolbars() const
{
    return optionValue(Option::EnableHideToolbars).toBool();
}

// Stores the permission only; toolbars that are hidden at the moment are not shown again by this
// call.
void OptionsSettingsContainer::setEnableHideToolbars(bool value)
{
    writeAlways(Option::EnableHideToolbars, value);
}

} // namespace Velto::OptionsUI
