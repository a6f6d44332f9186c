/*
 * Keeps the linked accounts as one text setting and converts it to a list of id and name pairs and
 * back. Writing cleans the names and sets the value when the result differs from what is stored;
 * the store's change signal then reaches the signaller, which passes on changes of this one
 * setting. registerZoteroOptions must run before zoteroOptions can find the container.
 */
#include "references/service/zoterooptionscontainer.h"

#include "app/env/appenv.h"
#include "foundation/settings/variabledef.h"

namespace Velto::ZoteroOptionsUI {

ZoteroOptionsSignaller::ZoteroOptionsSignaller(QObject *store, QObject *parent, const QString &name)
    : QObject(parent)
    , m_store(store)
{
    setObjectName(name);
    // The store is known just as a QObject, so the signal is matched by its text at run time: a
    // changed signature there gives a runtime warning, not a compile error.
    if (store)
        connect(
            store, SIGNAL(variableChanged(int, QString)), this, SLOT(handleVariableChanged(int, QString)));
}

void ZoteroOptionsSignaller::handleVariableChanged(int containerId, const QString &name)
{
    if (containerId == ZoteroOptionsContainer::containerId && name == QLatin1String("zoteroconnections"))
        emit zoteroConnectionsListChanged();
}

ZoteroOptionsContainer::ZoteroOptionsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions, QObject *store)
    : UIUtil::SettingsContainer(values, definitions)
    , m_store(store)
{
    static const UIUtil::VariableDefault rows[]
        = { { &zoteroConnectionsDef(), "" }, { &showZoteroViewerDef(), "true" }, { nullptr, nullptr } };
    addVariables(rows);
}

ZoteroOptionsContainer::~ZoteroOptionsContainer() = default;

const Util::VariableDef &ZoteroOptionsContainer::zoteroConnectionsDef()
{
    // Static because the table of defaults keeps this object's address for the life of the
    // program.
    static const Util::VariableDef def(
        "zoteroconnections", containerId, Util::VariableDef::String, Util::VariableDef::GlobalScope, 0, 1);
    return def;
}

const Util::VariableDef &ZoteroOptionsContainer::showZoteroViewerDef()
{
    // Declared for stored profiles; nothing reads it.
    static const Util::VariableDef def(
        "showzoteroviewer", 7, Util::VariableDef::Bool, Util::VariableDef::GlobalScope, 0, 1);
    return def;
}

ZoteroConnectionList ZoteroOptionsContainer::parseConnections(const QString &text)
{
    ZoteroConnectionList list;
    const QStringList entries = text.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        const QStringList pieces = entry.split(QLatin1Char(';'));
        // "3;Home,bad,4;a;b" yields just (3, Home): "bad" has one piece and "4;a;b" has three.
        // Empty text splits into one empty entry, which is dropped here too.
        if (pieces.size() != 2)
            continue;
        list.append({ pieces.at(0).toInt(), pieces.at(1) });
    }
    return list;
}

QString ZoteroOptionsContainer::formatConnections(const ZoteroConnectionList &list)
{
    QStringList entries;
    for (const auto &[id, name] : list)
        entries.append(QStringLiteral("%1;%2").arg(id).arg(name));
    return entries.join(QLatin1Char(','));
}

ZoteroConnectionList ZoteroOptionsContainer::zoteroConnectionsList() const
{
    return parseConnections(valueContainer()->value(zoteroConnectionsDef()).toString());
}

void ZoteroOptionsContainer::setZoteroConnectionsList(const ZoteroConnectionList &list)
{
    ZoteroConnectionList cleaned;
    // The pair is copied, so cleaning the name leaves the caller's list as it was.
    for (auto [id, name] : list) {
        name.remove(QLatin1Char(','));
        name.remove(QLatin1Char(';'));
        cleaned.append({ id, name });
    }
    // The cleaned names are compared: with "2;Lab" stored, passing (2, "La,b") becomes (2, "Lab")
    // and nothing is written.
    if (cleaned == zoteroConnectionsList())
        return;
    valueContainer()->setValue(zoteroConnectionsDef(), formatConnections(cleaned));
}

ZoteroOptionsSignaller *ZoteroOptionsContainer::signaller()
{
    // Made on first use and owned by the store. When the store is destroyed both guarded pointers
    // turn null, and the result is null from then on.
    if (!m_signaller && m_store)
        m_signaller = new ZoteroOptionsSignaller(m_store, m_store, QStringLiteral("zoterooptionssignaller"));
    return m_signaller.data();
}

void registerZoteroOptions()
{
    Util::VariableDefCatalogue::add(ZoteroOptionsContainer::zoteroConnectionsDef());
    Util::VariableDefCatalogue::add(ZoteroOptionsContainer::showZoteroViewerDef());
    // If the values object is no QObject, the cast gives null and the container works without a
    // signaller.
    VeltoBase::AppEnv::registerSettingsContainer(ZoteroOptionsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            // The environment is the store and announces its changes.
            return std::make_unique<ZoteroOptionsContainer>(
                values, definitions, dynamic_cast<QObject *>(values));
        });
}

ZoteroOptionsContainer *zoteroOptions()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<ZoteroOptionsContainer>(ZoteroOptionsContainer::containerId)
               : nullptr;
}

} // namespace Velto::ZoteroOptionsUI
