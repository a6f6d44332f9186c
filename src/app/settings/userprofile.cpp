/*
 * Writes the profile settings, recent files and favourite folders as one XML text and reads them
 * back. Saving turns the string from text() into little-endian bytes. Restoring limits the size,
 * decodes, parses and checks the values, and only then touches the settings store and the
 * application environment. Keep that order: a bad file is reported by exception before the first
 * change, while a later failure returns false and undoes nothing.
 */
#include "app/settings/userprofile.h"

#include "app/env/appenv.h"
#include "foundation/kernel/exception.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settings/variabledef.h"
#include "foundation/text/valuetext.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

namespace Velto::SettingsUI {

namespace {

const char *const complexVariantName = "ComplexVariant";

// The file's text: UTF-16 as written (little-endian without byte-order mark), a byte-order mark
// honoured, and UTF-8 for a file that another program wrote that way.
QString decodeProfile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return QTextCodec::codecForName("UTF-16")->toUnicode(bytes);
    // Without a mark the first character decides. XML starts with an ASCII character, so '<'
    // (0x3C) arrives as 3C 00 in little-endian order and as 00 3C in big-endian order; in UTF-8
    // neither of the two bytes is zero.
    if (bytes.size() >= 2 && bytes.at(0) != 0 && bytes.at(1) == 0)
        return QTextCodec::codecForName("UTF-16LE")->toUnicode(bytes);
    if (bytes.size() >= 2 && bytes.at(0) == 0 && bytes.at(1) != 0)
        return QTextCodec::codecForName("UTF-16BE")->toUnicode(bytes);
    return QString::fromUtf8(bytes);
}

// Whether every setting the restore would take has a value that fits it; `error` names the first
// that does not.
bool checkVariables(const QDomDocument &document, QString *error)
{
    UIUtil::SettingsVariableContainerSingleton *store
        = UIUtil::SettingsVariableContainerSingleton::instance();
    const QDomNodeList elements = document.elementsByTagName(QStringLiteral("Variable"));
    for (int i = 0; i < elements.count(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        const QString name = element.attribute(QStringLiteral("name"));
        const Util::VariableDef definition = store->definition(name);
        // Settings this program does not know, or does not take from profiles, are skipped.
        if (name.isEmpty() || definition.name().isEmpty() || !definition.exportFlag())
            continue;
        const QString type = element.attribute(QStringLiteral("type"));
        // Complex variants carry their value in the element's text, the other types in the "value"
        // attribute.
        if (type == QLatin1String(complexVariantName)) {
            if (!UIUtil::stringToVariant(element.text()).isValid()) {
                *error = UserProfile::tr("The value of the setting '%1' is damaged.").arg(name);
                return false;
            }
            continue;
        }
        const int typeId = UIUtil::variantTypeFromName(type);
        QVariant value(element.attribute(QStringLiteral("value")));
        // convert() works in place and fails for text the type cannot hold: "12" becomes an int,
        // "abc" does not.
        if (typeId == QMetaType::UnknownType || !value.convert(typeId)) {
            *error = UserProfile::tr("The setting '%1' has a value of the wrong type.").arg(name);
            return false;
        }
    }
    return true;
}

} // namespace

QString UserProfile::text()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<VeltoUserProfile>\n");
    text += UIUtil::SettingsVariableContainerSingleton::instance()->toXmlLines().join(QString());
    text += env->recentFilesXml();
    text += env->favouriteFoldersXml();
    text += QLatin1String("</VeltoUserProfile>\n");
    return text;
}

void UserProfile::save(const QString &fileName)
{
    QSaveFile file(fileName);
    // QSaveFile normally writes a temporary file that commit() moves over the old one. The
    // fallback writes in place where the directory admits no new file, and then the old contents
    // are gone before commit().
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Util::Exception(tr("Failed to open file '%1' for saving user settings (reason: '%2')")
                                  .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    }
    const QString content = text();
    QByteArray bytes(reinterpret_cast<const char *>(content.utf16()), content.size() * 2);
    // utf16() gives the machine's own byte order: a big-endian host holds 'A' as 00 41 and has to
    // swap each pair to get 41 00.
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (int i = 0; i + 1 < bytes.size(); i += 2) {
            const char first = bytes.at(i);
            bytes[i] = bytes.at(i + 1);
            bytes[i + 1] = first;
        }
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw Util::Exception(tr("Failed to open file '%1' for saving user settings (reason: '%2')")
                                  .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    }
}

bool UserProfile::restore(const QString &fileName, const std::function<bool(const QDomDocument *)> &lastStep)
{
    QFile file(fileName);
    // A missing file reports size 0, passes here and gets its reason from open().
    if (QFileInfo(fileName).size() > maxFileBytes)
        throw Util::Exception(tr("The file is too large to be a user profile."));
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(file.errorString());
    // Asks for one byte beyond the limit, so that a file that grew since the size test is noticed:
    // 16777216 bytes pass, 16777217 are refused.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (bytes.size() > maxFileBytes)
        throw Util::Exception(tr("The file is too large to be a user profile."));

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(decodeProfile(bytes), &message, &line, &column))
        throw Util::Exception(
            message + tr(", line ") + QString::number(line) + tr(", column ") + QString::number(column));
    QString error;
    if (!checkVariables(document, &error))
        throw Util::Exception(error);

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The chain stops at the first step that fails, so the later lists and lastStep are not tried.
    if (!UIUtil::SettingsVariableContainerSingleton::instance()->fromXml(&document)
        || !env->restoreRecentFiles(&document) || !env->restoreFavouriteFolders(&document))
        return false;
    // Calling an empty std::function throws, so an absent last step is tested for and counts as
    // success.
    return !lastStep || lastStep(&document);
}

} // namespace Velto::SettingsUI
