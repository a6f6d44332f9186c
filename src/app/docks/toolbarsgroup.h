#pragma once

#include <QString>
#include <QVariant>

class QMainWindow;
class QSettings;
class QVariant;
class QWidget;

namespace Velto::DockWidgetMan {

// The main window a tool bar or dock sits in: the first ancestor that is one, or null.
QMainWindow *enclosingMainWindow(const QWidget *widget);

// The user-settings group of a tool bar or dock, "ToolBars/" and its key name, opened on the user
// store for the life of the object. A key without a name has no group: nothing is read or written.
class ToolBarsGroup
{
public:
    explicit ToolBarsGroup(const QString &keyName);
    ~ToolBarsGroup();
    ToolBarsGroup(const ToolBarsGroup &) = delete;
    ToolBarsGroup &operator=(const ToolBarsGroup &) = delete;

    // Whether the group holds any key.
    bool hasKeys() const;
    // A stored integer that is one of `allowed` (a bit mask of single bits), else 0.
    int area(const char *key, int allowed) const;
    bool contains(const char *key) const;
    bool flag(const char *key) const;
    // A stored integer, or `fallback` when there is none that reads as one.
    int number(const char *key, int fallback) const;
    void write(const char *key, const QVariant &value);

private:
    QSettings *m_store = nullptr;
};

} // namespace Velto::DockWidgetMan
