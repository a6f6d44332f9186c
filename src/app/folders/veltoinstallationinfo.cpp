/*
 * Resolves the installation folders and serves them from one shared object. The constructor fills
 * m_folders in a single pass over folderRows, and each getter goes through field, which fetches
 * the instance and converts the separators. Paths are kept with "/" internally. A setting changed
 * after construction is not picked up by that instance.
 */
#include "app/folders/veltoinstallationinfo.h"

#include "foundation/kernel/exception.h"
#include "foundation/settings/installationinfo.h"
#include "foundation/settings/settings.h"

#include <QDir>
#include <QSettings>

namespace Velto::VeltoUtil {

namespace {

struct FolderRow
{
    const char *key;
    const char *below; // names below the program folder, "/"-separated
};

// The rows must stay in the order of the Field enum, since the constructor and field use the same
// index: row 3 is SubjectDictionaries, which is 3. A new field needs a row at the same position,
// or the loop up to FieldCount reads the wrong entry or runs past the end.
const FolderRow folderRows[] = {
    { "DocumentationFolder", "Documentation" },
    { "ExamplesFolder", "Resources/Examples" },
    { "TemplatesFolder", "Resources/Templates" },
    { "SubjectDictionariesFolder", "Resources/SubjectDictionaries" },
    { "ShapesFolder", "Resources/Shapes" },
    { "FontsFolder", "Resources/Fonts" },
    { "DictionariesFolder", "Resources/Dictionaries" },
    { "StylesFolder", "Resources/Styles" },
    { "PhraseBankFilesFolder", "Resources/Phrasebanks" },
};

// Stored values may come from a Windows installation: a backslash there is a separator.
QString cleanFolder(QString path)
{
    // Replaced by hand because QDir::fromNativeSeparators leaves backslashes alone on Linux.
    // "D:\Velto\Styles\" becomes "D:/Velto/Styles", as cleanPath also drops the trailing
    // separator.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(path);
}

} // namespace

VeltoInstallationInfo::VeltoInstallationInfo()
{
    QSettings *user = Util::Settings::userSettings();
    // The global store only has to exist; the values below are read through the user store.
    if (!user || !Util::Settings::globalSettings())
        throw Util::Exception(QStringLiteral("failed to access settings"));
    const QString program = Util::InstallationInfo::programInstallFolder();
    for (int i = 0; i < FieldCount; ++i) {
        const QString key = QLatin1String(folderRows[i].key);
        // The test is for the key, not for its content, so a key stored with an empty value still
        // overrides the default.
        const QString value = user->contains(key)
            ? user->value(key).toString()
            : program + QLatin1Char('/') + QLatin1String(folderRows[i].below) + QLatin1Char('/');
        m_folders[i] = cleanFolder(value);
    }
}

QString VeltoInstallationInfo::field(Field which)
{
    return QDir::toNativeSeparators(instance()->m_folders[which]);
}

QString VeltoInstallationInfo::documentationFolder()
{
    return field(Documentation);
}

QString VeltoInstallationInfo::examplesFolder()
{
    return field(Examples);
}

QString VeltoInstallationInfo::templatesFolder()
{
    return field(Templates);
}

QString VeltoInstallationInfo::subjectDictionariesFolder()
{
    return field(SubjectDictionaries);
}

QString VeltoInstallationInfo::shapesFolder()
{
    return field(Shapes);
}

QString VeltoInstallationInfo::fontsFolder()
{
    return field(Fonts);
}

QString VeltoInstallationInfo::dictionariesFolder()
{
    return field(Dictionaries);
}

QString VeltoInstallationInfo::stylesFolder()
{
    return field(Styles);
}

QString VeltoInstallationInfo::phraseBanksFolder()
{
    return field(PhraseBanks);
}

} // namespace Velto::VeltoUtil
