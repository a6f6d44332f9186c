/*
 * Keeps the values in a hash that fills on demand: value() and contains() look in memory, then let
 * storedValue() decode the stored entries or fall back on the definition table, and keep what they
 * find. setValue() changes memory and emits the signals; saveAll() later encodes memory as text
 * with storedForm(). toXmlLines() and fromXml() are a second way out and in, limited to
 * definitions with the export flag. Definitions have to be registered before values are saved,
 * exported or imported, because all three look the names up in the table.
 */
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include "foundation/settings/settings.h"
#include "foundation/text/valuetext.h"

#include <QDebug>
#include <QDomDocument>
#include <QSettings>

#include <algorithm>

using Velto::Util::Settings;
using Velto::Util::VariableDef;
using Velto::Util::VariableDefCatalogue;
using Velto::Util::VariableDefEntry;
using Velto::Util::VariableDefTable;

namespace Velto::UIUtil {

namespace {

const char settingsGroup[] = "Settings";
const char complexVariant[] = "ComplexVariant";

QString typeKey(const QString &name)
{
    return QLatin1String(settingsGroup) + QLatin1Char('/') + name + QLatin1String("/Type");
}

QString valueKey(const QString &name)
{
    return QLatin1String(settingsGroup) + QLatin1Char('/') + name + QLatin1String("/Value");
}

// Counterpart of the decoding in storedValue(): a type name written here has to be one that is
// recognised there. Plain texts are tried first, then sizes, points and colours get a readable
// form of their own, and the rest is serialised whole under the ComplexVariant mark.
void storedForm(const QVariant &value, QString &type, QString &text)
{
    if (variantToPlainText(value, text)) {
        type = variantTypeName(value.userType());
        return;
    }
    switch (value.userType()) {
    case QMetaType::QSize:
        type = QStringLiteral("Size");
        text = sizeToString(value.toSize());
        break;
    case QMetaType::QSizeF:
        type = QStringLiteral("SizeF");
        text = sizeFToString(value.toSizeF());
        break;
    case QMetaType::QPoint:
        type = QStringLiteral("Point");
        text = pointToString(value.toPoint());
        break;
    case QMetaType::QPointF:
        type = QStringLiteral("PointF");
        text = pointFToString(value.toPointF());
        break;
    case QMetaType::QColor:
        type = QStringLiteral("Color");
        text = htmlColorName(value.value<QColor>());
        break;
    default:
        type = QLatin1String(complexVariant);
        text = variantToString(value);
        break;
    }
}

// QSettings reads an unquoted text with commas (a hand-edited file) as a list; join it back.
QString storedText(const QVariant &stored)
{
    // A hand-written entry 10,20 arrives as the list "10", "20" and leaves as "10,20", which the
    // size and point readers can take.
    if (stored.userType() == QMetaType::QStringList)
        return stored.toStringList().join(QLatin1Char(','));
    return stored.toString();
}

// The value goes in as it is, so callers have to escape text that may hold quotes, ampersands or
// angle brackets.
QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + value + QLatin1Char('"');
}

} // namespace

SettingsVariableContainerSingleton::SettingsVariableContainerSingleton()
    : m_values(new QHash<QString, QVariant>)
    , m_definitionTable(new VariableDefTable)
{
    // The settings stores must be older than this store: clean-up at shut-down goes newest first,
    // and this store's clean-up writes into them.
    Settings::instance();
}

SettingsVariableContainerSingleton::~SettingsVariableContainerSingleton()
{
    delete m_values;
    delete m_definitionTable;
}

// A value found outside memory is returned without being kept, so peeking changes neither names()
// nor what saveAll() writes.
QVariant SettingsVariableContainerSingleton::peekValue(const QString &name)
{
    const auto it = m_values->constFind(name);
    return it != m_values->constEnd() ? it.value() : storedValue(name);
}

QVariant SettingsVariableContainerSingleton::value(const QString &name)
{
    const auto it = m_values->constFind(name);
    if (it != m_values->constEnd())
        return it.value();
    const QVariant stored = storedValueToKeep(name);
    // An invalid result is not kept, so an unknown name is looked up again at the next call and
    // can pick up a default registered in the meantime.
    if (stored.isValid())
        m_values->insert(name, stored);
    return stored;
}

bool SettingsVariableContainerSingleton::peekContains(const QString &name)
{
    return m_values->contains(name) || storedValue(name).isValid();
}

bool SettingsVariableContainerSingleton::contains(const QString &name)
{
    if (m_values->contains(name))
        return true;
    const QVariant stored = storedValueToKeep(name);
    if (!stored.isValid())
        return false;
    m_values->insert(name, stored);
    return true;
}

// Only memory is checked for the name: a value that is merely stored, or has a default, is
// overridden and announced as added, not as changed.
void SettingsVariableContainerSingleton::addValue(
    const QString &name, const QString &signalName, const QVariant &value)
{
    if (m_values->contains(name)) {
        setValue(name, signalName, value);
        return;
    }
    // Inserted before the signal, so that a slot reading the name gets the new value.
    m_values->insert(name, value);
    emit variableAdded(signalName);
}

void SettingsVariableContainerSingleton::setValue(
    const QString &name, const QString &signalName, const QVariant &value)
{
    // contains() pulls a stored value or default into memory, so the comparison below is with the
    // value in effect: setting 5 where the default is 5 emits nothing. When it answers false,
    // memory does not hold the name, so addValue() inserts it and does not call back here.
    if (!contains(name)) {
        addValue(name, signalName, value);
        return;
    }
    // The reference is used only before the signals are emitted, since a slot may remove the value
    // and leave it dangling.
    QVariant &held = (*m_values)[name];
    if (held == value)
        return;
    held = value;
    emit variableChanged(signalName);
    // An undefined name has no container id, so its change is announced by the signal name alone.
    const auto def = m_definitionTable->constFind(name);
    if (def != m_definitionTable->constEnd()) {
        const int containerId = def->definition.containerId();
        emit variableChanged(containerId);
        emit variableChanged(containerId, signalName);
    }
}

// A later read of the name gives its registered default again, if there is one.
void SettingsVariableContainerSingleton::removeValue(const QString &name, const QString &)
{
    m_values->remove(name);
    if (QSettings *user = Settings::userSettings()) {
        user->remove(typeKey(name));
        user->remove(valueKey(name));
        user->remove(QLatin1String(settingsGroup) + QLatin1Char('/') + name);
    }
}

// Lists only what memory holds; a stored setting that nothing has read yet is missing.
QStringList SettingsVariableContainerSingleton::names()
{
    return m_values->keys();
}

void SettingsVariableContainerSingleton::saveAll()
{
    QSettings *user = Settings::userSettings();
    // A copy of the keys, so the loop does not depend on the hash staying unchanged. Settings
    // never read in this run are not among them, and their stored entries stay as they are.
    const QStringList all = names();
    for (const QString &name : all) {
        const auto entry = m_definitionTable->constFind(name);
        // Only defined settings are saved; document values never reach the settings store.
        if (entry == m_definitionTable->constEnd())
            continue;
        const VariableDef &def = entry->definition;
        if (def.documentFlag() || def.scope() == VariableDef::DocumentScope)
            continue;
        QString type;
        QString text;
        // The name came from memory, so value() answers from there. A default that was only read
        // is held too and is written like a changed value.
        storedForm(value(name), type, text);
        if (user) {
            user->setValue(typeKey(name), type);
            user->setValue(valueKey(name), text);
        }
    }
}

void SettingsVariableContainerSingleton::clearAll()
{
    QSettings *user = Settings::userSettings();
    if (!user)
        return;
    // The whole group: saved settings are sub-groups of it, not keys directly in it.
    user->remove(QLatin1String(settingsGroup));
    // Definitions stay, so later reads start again from the defaults. No signal tells listeners
    // about it.
    m_values->clear();
}

bool SettingsVariableContainerSingleton::resetAll()
{
    clearAll();
    QSettings *user = Settings::userSettings();
    if (!user)
        return true;
    // sync() writes the removal out and takes in changes by other processes, so the checks below
    // judge the store itself and not just pending changes.
    user->sync();
    return user->status() == QSettings::NoError
        && !user->childGroups().contains(QLatin1String(settingsGroup));
}

QVariant SettingsVariableContainerSingleton::storedValue(const QString &name)
{
    QString typeText;
    QSettings *user = Settings::userSettings();
    if (user)
        typeText = storedText(user->value(typeKey(name)));
    const auto entry = m_definitionTable->constFind(name);
    // A missing entry gives an invalid variant, whose text is a null string. Without a user store
    // the text is null as well, so this return is also what allows user to be used unchecked
    // below.
    if (typeText.isNull())
        return entry != m_definitionTable->constEnd() ? entry->defaultValue : QVariant();

    const QVariant stored = user->value(valueKey(name));
    if (!stored.isValid())
        return QVariant();
    const QString valueText = storedText(stored);
    if (typeText == QLatin1String(complexVariant))
        return stringToVariant(valueText);

    const int typeId = variantTypeFromName(typeText);
    switch (typeId) {
    case QMetaType::UnknownType:
        // A damaged type entry: the default keeps the program usable.
        qWarning().noquote() << QStringLiteral(
            "Settings: unknown type \"%1\" stored for %2; using the default")
                                    .arg(typeText, name);
        return entry != m_definitionTable->constEnd() ? entry->defaultValue : QVariant();
    case QMetaType::QSize:
        return stringToSize(valueText);
    case QMetaType::QSizeF:
        return stringToSizeF(valueText);
    case QMetaType::QPoint:
        return stringToPoint(valueText);
    case QMetaType::QPointF:
        return stringToPointF(valueText);
    case QMetaType::QColor:
        return stringToColor(valueText);
    default: {
        // For the plain types: with a type name that means an integer, the text "42" becomes the
        // number 42.
        QVariant result(valueText);
        result.convert(typeId);
        return result;
    }
    }
}

// Gives the same result as storedValue(); the keeping is done by the callers value() and
// contains(), which insert it into memory.
QVariant SettingsVariableContainerSingleton::storedValueToKeep(const QString &name)
{
    return storedValue(name);
}

// Exports from memory alone, so a setting that was neither read nor set in this run is left out.
QStringList SettingsVariableContainerSingleton::toXmlLines()
{
    QStringList exported;
    for (auto it = m_values->constBegin(); it != m_values->constEnd(); ++it) {
        const auto entry = m_definitionTable->constFind(it.key());
        if (entry != m_definitionTable->constEnd() && entry->definition.exportFlag())
            exported.append(it.key());
    }
    // The order of a hash can differ between runs; sorting gives the same lines for the same
    // values.
    exported.sort(Qt::CaseSensitive);

    QStringList lines;
    for (const QString &name : qAsConst(exported)) {
        const QVariant v = m_values->value(name);
        QString text;
        QString line = QStringLiteral("<Variable") + attribute("name", name.toHtmlEscaped());
        if (variantToPlainText(v, text)) {
            line += attribute("type", variantTypeName(v.userType()))
                + attribute("value", text.toHtmlEscaped()) + QLatin1String(" />\n");
        } else {
            line += attribute("type", QLatin1String(complexVariant)) + QLatin1String("><![CDATA[")
                + variantToString(v) + QLatin1String("]]></Variable>\n");
        }
        lines.append(line);
    }
    return lines;
}

bool SettingsVariableContainerSingleton::fromXml(const QDomDocument *document)
{
    if (!document)
        return false;
    const QDomNodeList elements = document->elementsByTagName(QStringLiteral("Variable"));
    for (int i = 0; i < elements.count(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        const QString fullName = element.attribute(QStringLiteral("name"));
        const QString type = element.attribute(QStringLiteral("type"));

        QVariant value;
        if (type == QLatin1String(complexVariant)) {
            value = stringToVariant(element.text());
        } else {
            // Mirrors the plain branch of toXmlLines(): the attribute is text and becomes the type
            // named beside it.
            value = QVariant(element.attribute(QStringLiteral("value")));
            value.convert(variantTypeFromName(type));
        }

        // The full name first: a setting whose own name ends in a digit is not an indexed one.
        // Only settings marked for the XML form are taken: a file never sets the others.
        const auto full = m_definitionTable->constFind(fullName);
        if (full != m_definitionTable->constEnd()) {
            if (full->definition.exportFlag())
                setValue(full->definition, value);
            // Also reached without the export flag, so a defined name is not tried again as an
            // indexed one.
            continue;
        }
        QString name = fullName;
        QString index;
        // Moves the trailing digits over from the end: "Column12" leaves the name "Column" and the
        // index "12". Prepending keeps the digits in order.
        while (!name.isEmpty() && name.at(name.size() - 1).isDigit()) {
            index.prepend(name.at(name.size() - 1));
            name.chop(1);
        }
        const auto entry = m_definitionTable->constFind(name);
        if (entry == m_definitionTable->constEnd() || index.isEmpty() || !entry->definition.exportFlag())
            continue;
        bool ok = false;
        const int n = index.toInt(&ok, 10);
        // Digits beyond the int range, such as 99999999999, do not convert, and the element is
        // skipped.
        if (ok)
            setValue(entry->definition, n, value);
    }
    // Says only that there was a document; skipped elements do not count as a failure.
    return true;
}

QVector<VariableDef> SettingsVariableContainerSingleton::definitions()
{
    QVector<VariableDef> result;
    result.reserve(m_definitionTable->size());
    for (const VariableDefEntry &entry : qAsConst(*m_definitionTable))
        result.append(entry.definition);
    return result;
}

// A registered definition comes before the catalogue's; a name known to neither gives a
// default-constructed one.
VariableDef SettingsVariableContainerSingleton::definition(const QString &name)
{
    const auto entry = m_definitionTable->constFind(name);
    if (entry != m_definitionTable->constEnd())
        return entry->definition;
    if (VariableDefCatalogue::contains(name))
        return VariableDefCatalogue::definition(name);
    return VariableDef();
}

// The store stays the owner. A SettingsContainer given this table inserts into it directly,
// without registerDefinition().
VariableDefTable *SettingsVariableContainerSingleton::definitionTable()
{
    return m_definitionTable;
}

void SettingsVariableContainerSingleton::registerDefinition(
    const VariableDef &def, const QVariant &defaultValue)
{
    registerDefinition(def.name(), VariableDefEntry { def, defaultValue });
}

// The first registration of a name holds; a later one with another default is ignored.
void SettingsVariableContainerSingleton::registerDefinition(
    const QString &name, const VariableDefEntry &entry)
{
    if (!m_definitionTable->contains(name))
        m_definitionTable->insert(name, entry);
}

// The destructor only frees memory, so changes not written by now would be lost.
void SettingsVariableContainerSingleton::cleanUp()
{
    saveAll();
}

} // namespace Velto::UIUtil
