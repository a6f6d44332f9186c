/*
 * Declares the camera options in one table and tells listeners when one of them changes. The
 * container's constructor enters the rows of its own container in the store, while definition()
 * and keys() work on the whole table. signaller() makes one object that listens to the store's
 * variableChanged signal, reads the new value through definition() and emits the matching typed
 * signal. registerRealCameraOptions() gives the application environment the function that makes
 * the container.
 */
#include "tools/camera/realcameraoptionssettingscontainer.h"

#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/settings/variabledef.h"

namespace Velto::RealCameraOptionsUI {

namespace {

using Util::VariableDef;

// A row's index also picks its VariableDef in cameraDefinitions(), so the two arrays must keep the
// same order and length.
struct CameraOptionRow
{
    const char *key;
    int containerId;
    unsigned type;
    bool saved;
};

constexpr int cameraContainer = RealCameraOptionsSettingsContainer::containerId;

const CameraOptionRow cameraOptionRows[] = {
    // The general options' container; kept only while the program runs.
    { "lastvisitedcamerafolder", OptionsUI::optionsContainerId, VariableDef::String, false },
    { "cameradefaultfolder", cameraContainer, VariableDef::String, true },
    { "camerafileiconsize", cameraContainer, VariableDef::Int, true },
    { "camerafileoperationsenabled", cameraContainer, VariableDef::Bool, true },
    { "cameralanguage", cameraContainer, VariableDef::String, true },
    { "cameramaxnoimages", cameraContainer, VariableDef::Int, true },
    { "cameramaxtextlength", cameraContainer, VariableDef::Int, true },
    { "camerashowfileextensions", cameraContainer, VariableDef::Bool, true },
    { "camerashowfilenames", cameraContainer, VariableDef::Bool, true },
    { "cameratranslate", cameraContainer, VariableDef::Bool, true },
    { "camerashowclipartviewer", cameraContainer, VariableDef::Bool, true },
};
constexpr int cameraOptionCount = int(std::size(cameraOptionRows));

const VariableDef *cameraDefinitions()
{
    // The lambda runs once, at the first call, and the array is never freed, so the pointers that
    // definition() hands out stay valid until the program ends.
    static const auto *definitions = [] {
        auto *made = new VariableDef[cameraOptionCount];
        for (int i = 0; i < cameraOptionCount; ++i) {
            const CameraOptionRow &row = cameraOptionRows[i];
            made[i] = VariableDef(
                row.key, row.containerId, row.type, VariableDef::GlobalScope, row.saved ? 0 : 1, 1);
        }
        return made;
    }();
    return definitions;
}

} // namespace

RealCameraOptionsSettingsContainer::RealCameraOptionsSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    // Entered in the store's table with neutral values, so that the store names their container
    // when one changes and the signaller can announce it.
    const VariableDef *all = cameraDefinitions();
    for (int i = 0; i < cameraOptionCount; ++i) {
        const CameraOptionRow &row = cameraOptionRows[i];
        // Leaves out lastvisitedcamerafolder, which belongs to the general options' container;
        // definition() and keys() still know it.
        if (row.containerId != containerId)
            continue;
        // The neutral value follows the type: "0" for Int, "false" for Bool and a null string for
        // String.
        addVariable(all[i],
            row.type == VariableDef::Int        ? QStringLiteral("0")
                : row.type == VariableDef::Bool ? QStringLiteral("false")
                                                : QString());
    }
}

RealCameraOptionsSettingsContainer::~RealCameraOptionsSettingsContainer() = default;

const Util::VariableDef *RealCameraOptionsSettingsContainer::definition(const QString &key)
{
    const VariableDef *definitions = cameraDefinitions();
    for (int i = 0; i < cameraOptionCount; ++i) {
        // The match is exact, including case. For "cameralanguage" the loop stops at i = 4 and
        // returns the address of definitions[4], built from the same row.
        if (key == QLatin1String(cameraOptionRows[i].key))
            return &definitions[i];
    }
    return nullptr;
}

QStringList RealCameraOptionsSettingsContainer::keys()
{
    QStringList names;
    for (const CameraOptionRow &row : cameraOptionRows)
        names << QLatin1String(row.key);
    return names;
}

RealCameraOptionsSignaller *RealCameraOptionsSettingsContainer::signaller()
{
    if (!m_signaller) {
        // The store must also be a QObject, both to send signals and to be the signaller's parent.
        // If the cast fails, m_signaller stays null and the next call tries again.
        if (auto *storeObject = dynamic_cast<QObject *>(valueContainer()))
            m_signaller = new RealCameraOptionsSignaller(valueContainer(), storeObject);
    }
    return m_signaller;
}

// signaller() passes one object in two roles, as store and as parent. The parent deletes its
// children, so m_store stays valid for as long as the signaller lives.
RealCameraOptionsSignaller::RealCameraOptionsSignaller(Util::VariableContainer *store, QObject *storeObject)
    : QObject(storeObject)
    , m_store(store)
{
    setObjectName(QStringLiteral("realcameraoptionssignaller"));
    // Connected by text because the store is known only as a QObject here. A signature that does
    // not match shows up at run time, not when compiling.
    connect(
        storeObject, SIGNAL(variableChanged(int, QString)), this, SLOT(handleVariableChanged(int, QString)));
}

void RealCameraOptionsSignaller::handleVariableChanged(int containerId, const QString &name)
{
    // The store reports changes of other containers through the same signal; they are passed over.
    if (containerId != RealCameraOptionsSettingsContainer::containerId)
        return;
    const VariableDef *definition = RealCameraOptionsSettingsContainer::definition(name);
    if (!definition)
        return;
    const QVariant value = m_store->value(*definition);
    // Each conversion has to fit the type in the table: a camerafileiconsize of 48 is announced as
    // realCameraFileIconSizeChanged(48). A new option needs its own branch here, or its changes go
    // unannounced.
    if (name == QLatin1String("cameradefaultfolder"))
        emit realCameraDefaultFolderChanged(value.toString());
    else if (name == QLatin1String("camerafileiconsize"))
        emit realCameraFileIconSizeChanged(value.toInt());
    else if (name == QLatin1String("cameratranslate"))
        emit realCameraTranslateChanged(value.toBool());
    else if (name == QLatin1String("cameralanguage"))
        emit realCameraLanguageChanged(value.toString());
    else if (name == QLatin1String("camerashowfilenames"))
        emit realCameraShowFileNamesChanged(value.toBool());
    else if (name == QLatin1String("camerashowfileextensions"))
        emit realCameraShowFileExtensionsChanged(value.toBool());
    else if (name == QLatin1String("camerafileoperationsenabled"))
        emit realCameraFileOperationsEnabledChanged(value.toBool());
    else if (name == QLatin1String("cameramaxnoimages"))
        emit realCameraMaxNoImagesChanged(value.toInt());
    else if (name == QLatin1String("cameramaxtextlength"))
        emit realCameraMaxTextLengthChanged(value.toInt());
    else if (name == QLatin1String("camerashowclipartviewer"))
        emit showRealCameraerChanged(value.toBool());
}

void registerRealCameraOptions()
{
    VeltoBase::AppEnv::registerSettingsContainer(RealCameraOptionsSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            // The lambda captures nothing, so the environment can keep it and call it at any later
            // time.
            return std::make_unique<RealCameraOptionsSettingsContainer>(values, definitions);
        });
}

} // namespace Velto::RealCameraOptionsUI
