/*
 * Finds the main window around a widget and gives scoped access to one settings group. The
 * constructor opens the group on the user store and the destructor closes it, and with an empty
 * name or no store every read gives its default and writes do nothing.
 */
#include "app/docks/toolbarsgroup.h"

#include "foundation/settings/settings.h"

#include <QMainWindow>
#include <QSettings>

namespace Velto::DockWidgetMan {

// The search starts at the parent, so a main window passed in is not its own answer.
QMainWindow *enclosingMainWindow(const QWidget *widget)
{
    for (QWidget *parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto *window = qobject_cast<QMainWindow *>(parent))
            return window;
    }
    return nullptr;
}

ToolBarsGroup::ToolBarsGroup(const QString &keyName)
{
    if (keyName.isEmpty())
        return;
    m_store = Util::Settings::userSettings();
    // The open group prefixes every key used through this QSettings object until endGroup, so keep
    // the object short-lived.
    if (m_store)
        m_store->beginGroup(QStringLiteral("ToolBars/") + keyName);
}

ToolBarsGroup::~ToolBarsGroup()
{
    if (m_store)
        m_store->endGroup();
}

bool ToolBarsGroup::hasKeys() const
{
    return m_store && !m_store->childKeys().isEmpty();
}

bool ToolBarsGroup::contains(const char *key) const
{
    return m_store && m_store->contains(QLatin1String(key));
}

int ToolBarsGroup::area(const char *key, int allowed) const
{
    // With 15 allowed, 4 passes because 4 & 3 is 0; 6 fails because 6 & 5 is 4; 16 fails the mask.
    const int value = number(key, 0);
    // One single area of the allowed ones; a hand-edited mix of bits is no area.
    return value > 0 && (value & (value - 1)) == 0 && (value & allowed) ? value : 0;
}

bool ToolBarsGroup::flag(const char *key) const
{
    return m_store && m_store->value(QLatin1String(key)).toBool();
}

int ToolBarsGroup::number(const char *key, int fallback) const
{
    if (!m_store)
        return fallback;
    bool ok = false;
    const int value = m_store->value(QLatin1String(key)).toInt(&ok);
    return ok ? value : fallback;
}

void ToolBarsGroup::write(const char *key, const QVariant &value)
{
    if (m_store)
        m_store->setValue(QLatin1String(key), value);
}

} // namespace Velto::DockWidgetMan
