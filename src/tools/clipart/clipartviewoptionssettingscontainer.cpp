/*
 * Defines the clip-art options and gives typed access to them in a shared value store. One table
 * of keys yields the variable definitions, which are built once and then used for registration,
 * defaults, reading and writing. Getters go through read and setters through writeIfChanged, which
 * leaves the store alone when the value is the same. A signaller listens to the store and turns
 * its general change signal into one typed signal per option. At start-up the definitions are
 * registered first, then the function that makes containers.
 */
#include "tools/clipart/clipartviewoptionssettingscontainer.h"

#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/options/optionssettingscontainer.h"
#include "foundation/settings/variabledef.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

namespace Velto::ClipartViewOptionsUI {

namespace {

using Util::VariableDef;

// One option as written in the table; clipartDefinitions turns it into the VariableDef at the same
// index.
struct ClipartOptionRow
{
    const char *key;
    int containerId;
    unsigned type;
    // False for a value that lasts only for the run; it becomes a 1 in the definition, where saved
    // options get a 0.
    bool saved;
};

constexpr int clipartContainer = ClipartViewOptionsSettingsContainer::containerId;

// A new option needs a row here before its key is used anywhere, since definition stops the
// program on a key it does not find. Row order is free, because lookups go by key.
const ClipartOptionRow clipartOptionRows[] = {
    { "clipartviewfolder", clipartContainer, VariableDef::String, true },
    { "clipartviewfileiconsize", clipartContainer, VariableDef::Int, true },
    { "clipartviewfileoperationsenabled", clipartContainer, VariableDef::Bool, true },
    { "clipartviewlanguage", clipartContainer, VariableDef::String, true },
    { "clipartviewmaxnoimages", clipartContainer, VariableDef::Int, true },
    { "clipartviewmaxtextlength", clipartContainer, VariableDef::Int, true },
    { "clipartviewshowfileextensions", clipartContainer, VariableDef::Bool, true },
    { "clipartviewshowfilenames", clipartContainer, VariableDef::Bool, true },
    { "clipartviewtranslate", clipartContainer, VariableDef::Bool, true },
    // The general options' container; it lasts only as long as the program runs.
    { "lastvisitedclipartfolder", OptionsUI::optionsContainerId, VariableDef::String, false },
    { "clipartviewshowclipartviewer", clipartContainer, VariableDef::Bool, true },
};
constexpr int clipartOptionCount = int(sizeof(clipartOptionRows) / sizeof(clipartOptionRows[0]));

// Builds the definitions on the first call and returns the same array afterwards. It is never
// deleted, so references and pointers to its elements stay valid for the whole run, as
// clipartDefaults and definition require.
const VariableDef *clipartDefinitions()
{
    static const auto *definitions = [] {
        auto *made = new VariableDef[clipartOptionCount];
        for (int i = 0; i < clipartOptionCount; ++i) {
            const ClipartOptionRow &row = clipartOptionRows[i];
            // Only lastvisitedclipartfolder gets the 1 here, as the one row that is not saved.
            made[i] = VariableDef(
                row.key, row.containerId, row.type, VariableDef::GlobalScope, row.saved ? 0 : 1, 1);
        }
        return made;
    }();
    return definitions;
}

// Defaults are given as text for every type. The folder has no row because it depends on where the
// program is installed; initDefaults works it out. The row of null pointers ends the list, as only
// a pointer to its start is passed on.
const UIUtil::VariableDefault *clipartDefaults()
{
    using C = ClipartViewOptionsSettingsContainer;
    static const UIUtil::VariableDefault rows[] = {
        { &C::definition("clipartviewfileiconsize"), "50" },
        { &C::definition("clipartviewtranslate"), "true" },
        { &C::definition("clipartviewlanguage"), "" },
        { &C::definition("clipartviewshowfilenames"), "true" },
        { &C::definition("clipartviewshowfileextensions"), "false" },
        { &C::definition("clipartviewfileoperationsenabled"), "false" },
        { &C::definition("lastvisitedclipartfolder"), "" },
        { &C::definition("clipartviewmaxnoimages"), "4" },
        { &C::definition("clipartviewmaxtextlength"), "10" },
        { &C::definition("clipartviewshowclipartviewer"), "false" },
        { nullptr, nullptr },
    };
    return rows;
}

// The keys that a reset removes, in the order it removes them.
const char *const resetKeys[]
    = { "clipartviewfolder", "clipartviewfileiconsize", "clipartviewtranslate", "clipartviewlanguage",
          "clipartviewshowfilenames", "clipartviewshowfileextensions", "clipartviewfileoperationsenabled" };

} // namespace

// Finds the row with this key and returns the definition at the same index. The reference stays
// valid for the whole run. The key must be one from the table and must not be null.
const Util::VariableDef &ClipartViewOptionsSettingsContainer::definition(const char *key)
{
    const VariableDef *definitions = clipartDefinitions();
    for (int i = 0; i < clipartOptionCount; ++i) {
        if (std::strcmp(clipartOptionRows[i].key, key) == 0)
            return definitions[i];
    }
    // Ends the program, so a misspelt key shows up at its first use and no return value is needed.
    qFatal("unknown clip-art option %s", key);
}

// Adds the fixed defaults at once; the default folder has to be added separately through
// initDefaults.
ClipartViewOptionsSettingsContainer::ClipartViewOptionsSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    addVariables(clipartDefaults());
}

ClipartViewOptionsSettingsContainer::~ClipartViewOptionsSettingsContainer() = default;

// Passes on the same definition objects that definition returns, not a second set.
void ClipartViewOptionsSettingsContainer::registerVariables()
{
    const VariableDef *definitions = clipartDefinitions();
    for (int i = 0; i < clipartOptionCount; ++i)
        Util::VariableDefCatalogue::add(definitions[i]);
}

// Stage 0 adds the fixed defaults, stage 1 the default folder; other stages do nothing.
void ClipartViewOptionsSettingsContainer::initDefaults(int stage)
{
    if (stage == 0) {
        addVariables(clipartDefaults());
    } else if (stage == 1) {
        QString programFolder;
        // The main program folder is known only if the store is the general options container.
        // Otherwise, or if that folder is empty, the directory of the executable is used.
        if (auto *options = dynamic_cast<OptionsUI::OptionsSettingsContainer *>(valueContainer()))
            programFolder = options->mainProgramFolder();
        if (programFolder.isEmpty())
            programFolder = QCoreApplication::applicationDirPath();
        const QString folder = QDir::toNativeSeparators(programFolder + QDir::separator()
            + QLatin1String("Resources") + QDir::separator() + QLatin1String("Clipart") + QDir::separator());
        // cleanPath drops the trailing separator and uses forward slashes: a program folder of
        // /opt/velto gives /opt/velto/Resources/Clipart. The getter turns the separators back into
        // native ones.
        addVariable(definition("clipartviewfolder"), QDir::cleanPath(folder));
    }
}

QVariant ClipartViewOptionsSettingsContainer::read(const char *key) const
{
    return valueContainer()->value(definition(key));
}

// Writes only a real change, so setting an option to the value it already has does not touch the
// store.
void ClipartViewOptionsSettingsContainer::writeIfChanged(const char *key, const QVariant &value)
{
    const QVariant current = read(key);
    // Compared in the option's own type, so "50" and 50 are the same value.
    QVariant typed = value;
    // If the store holds the text "50" and a setter passes the number 50, the number is converted
    // to "50" and found equal. With no valid current value there is nothing to compare, and the
    // value is written.
    if (current.isValid() && typed.canConvert(current.userType()))
        typed.convert(current.userType());
    if (current.isValid() && current == typed)
        return;
    // Stores the value as it was passed; the converted copy serves only the comparison.
    valueContainer()->setValue(definition(key), value);
}

QString ClipartViewOptionsSettingsContainer::clipartViewDefaultFolder() const
{
    return QDir::toNativeSeparators(read("clipartviewfolder").toString());
}

// The text is stored as given, and the comparison is by text, so the same folder written with
// other separators counts as a change.
void ClipartViewOptionsSettingsContainer::setClipartViewDefaultFolder(const QString &folder)
{
    writeIfChanged("clipartviewfolder", folder);
}

int ClipartViewOptionsSettingsContainer::clipartViewFileIconSize() const
{
    return read("clipartviewfileiconsize").toInt();
}

void ClipartViewOptionsSettingsContainer::setClipartViewFileIconSize(int size)
{
    writeIfChanged("clipartviewfileiconsize", size);
}

bool ClipartViewOptionsSettingsContainer::clipartViewFileOperationsEnabled() const
{
    return read("clipartviewfileoperationsenabled").toBool();
}

void ClipartViewOptionsSettingsContainer::setClipartViewFileOperationsEnabled(bool enabled)
{
    writeIfChanged("clipartviewfileoperationsenabled", enabled);
}

// An empty result means that the language follows the interface.
QString ClipartViewOptionsSettingsContainer::clipartViewLanguage() const
{
    return read("clipartviewlanguage").toString();
}

void ClipartViewOptionsSettingsContainer::setClipartViewLanguage(const QString &language)
{
    writeIfChanged("clipartviewlanguage", language);
}

// Keeps the first two characters, so "de_DE" is stored as "de"; a shorter code is stored whole.
// The result is true whatever the code.
bool ClipartViewOptionsSettingsContainer::setLanguageCode(const QString &code)
{
    setClipartViewLanguage(code.left(2));
    return true;
}

int ClipartViewOptionsSettingsContainer::clipartViewMaxNoImages() const
{
    return read("clipartviewmaxnoimages").toInt();
}

void ClipartViewOptionsSettingsContainer::setClipartViewMaxNoImages(int count)
{
    writeIfChanged("clipartviewmaxnoimages", count);
}

int ClipartViewOptionsSettingsContainer::clipartViewMaxTextLength() const
{
    return read("clipartviewmaxtextlength").toInt();
}

void ClipartViewOptionsSettingsContainer::setClipartViewMaxTextLength(int length)
{
    writeIfChanged("clipartviewmaxtextlength", length);
}

bool ClipartViewOptionsSettingsContainer::clipartViewShowFileExtensions() const
{
    return read("clipartviewshowfileextensions").toBool();
}

void ClipartViewOptionsSettingsContainer::setClipartViewShowFileExtensions(bool show)
{
    writeIfChanged("clipartviewshowfileextensions", show);
}

bool ClipartViewOptionsSettingsContainer::clipartViewShowFileNames() const
{
    return read("clipartviewshowfilenames").toBool();
}

void ClipartViewOptionsSettingsContainer::setClipartViewShowFileNames(bool show)
{
    writeIfChanged("clipartviewshowfilenames", show);
}

bool ClipartViewOptionsSettingsContainer::clipartViewTranslate() const
{
    return read("clipartviewtranslate").toBool();
}

void ClipartViewOptionsSettingsContainer::setClipartViewTranslate(bool translate)
{
    writeIfChanged("clipartviewtranslate", translate);
}

// The key belongs to the general options' container, so the signaller here does not report its
// changes.
QString ClipartViewOptionsSettingsContainer::lastVisitedClipartFolder() const
{
    return QDir::toNativeSeparators(read("lastvisitedclipartfolder").toString());
}

bool ClipartViewOptionsSettingsContainer::showClipartViewer() const
{
    return read("clipartviewshowclipartviewer").toBool();
}

void ClipartViewOptionsSettingsContainer::setShowClipartViewer(bool show)
{
    writeIfChanged("clipartviewshowclipartviewer", show);
}

// Removes the stored values instead of writing defaults over them. Options outside resetKeys, such
// as clipartviewmaxnoimages, keep their values.
void ClipartViewOptionsSettingsContainer::resetToDefaults()
{
    for (const char *key : resetKeys)
        valueContainer()->removeValue(definition(key));
}

// Made on first use and owned by the store as its Qt child. Returns null if the store is not a
// QObject, so callers must check the result before connecting to it.
ClipartViewOptionsSignaller *ClipartViewOptionsSettingsContainer::signaller()
{
    if (!m_signaller) {
        if (auto *storeObject = dynamic_cast<QObject *>(valueContainer()))
            m_signaller = new ClipartViewOptionsSignaller(
                valueContainer(), storeObject, "clipartviewoptionssignaller");
    }
    return m_signaller;
}

// store and storeObject are the same object seen through two types: one to read values, the other
// to own this signaller and send the signal.
ClipartViewOptionsSignaller::ClipartViewOptionsSignaller(
    Util::VariableContainer *store, QObject *storeObject, const char *name)
    : QObject(storeObject)
    , m_store(store)
{
    setObjectName(QLatin1String(name));
    // Connected by name because the store is known here only as a QObject; it must have a signal
    // with exactly this signature.
    connect(
        storeObject, SIGNAL(variableChanged(int, QString)), this, SLOT(handleVariableChanged(int, QString)));
}

// Passes a change on as the typed signal of its option, with the new value read from the store.
// Changes in other containers are dropped first, as are names without a branch below.
void ClipartViewOptionsSignaller::handleVariableChanged(int containerId, const QString &name)
{
    if (containerId != ClipartViewOptionsSettingsContainer::containerId)
        return;
    const QByteArray key = name.toLatin1();
    // Read only inside a matching branch. Reading up front would pass unknown names to definition,
    // which ends the program.
    const auto value
        = [&] { return m_store->value(ClipartViewOptionsSettingsContainer::definition(key.constData())); };
    if (name == QLatin1String("clipartviewfolder"))
        emit clipartViewDefaultFolderChanged(value().toString());
    else if (name == QLatin1String("clipartviewfileiconsize"))
        emit clipartViewFileIconSizeChanged(value().toInt());
    else if (name == QLatin1String("clipartviewtranslate"))
        emit clipartViewTranslateChanged(value().toBool());
    else if (name == QLatin1String("clipartviewlanguage"))
        emit clipartViewLanguageChanged(value().toString());
    else if (name == QLatin1String("clipartviewshowfilenames"))
        emit clipartViewShowFileNamesChanged(value().toBool());
    else if (name == QLatin1String("clipartviewshowfileextensions"))
        emit clipartViewShowFileExtensionsChanged(value().toBool());
    else if (name == QLatin1String("clipartviewfileoperationsenabled"))
        emit clipartViewFileOperationsEnabledChanged(value().toBool());
    else if (name == QLatin1String("clipartviewmaxnoimages"))
        emit clipartViewMaxNoImagesChanged(value().toInt());
    else if (name == QLatin1String("clipartviewmaxtextlength"))
        emit clipartViewMaxTextLengthChanged(value().toInt());
    else if (name == QLatin1String("clipartviewshowclipartviewer"))
        emit showClipartViewerChanged(value().toBool());
}

// The stored function runs later, whenever a container is needed. The constructor has by then
// added the fixed defaults, so only stage 1 remains, and ownership passes to the caller.
void registerClipartViewOptions()
{
    ClipartViewOptionsSettingsContainer::registerVariables();
    VeltoBase::AppEnv::registerSettingsContainer(ClipartViewOptionsSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            auto container = std::make_unique<ClipartViewOptionsSettingsContainer>(values, definitions);
            container->initDefaults(1);
            return container;
        });
}

} // namespace Velto::ClipartViewOptionsUI
