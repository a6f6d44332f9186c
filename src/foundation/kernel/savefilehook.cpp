/*
 * Forwards each request for a save name to the one installed function, arguments unchanged, and
 * hands back its answer.
 */
#include "foundation/kernel/savefilehook.h"

#include <QDebug>

namespace Velto::UIUtil {

namespace {

SaveFileHook::Function &hook()
{
    static SaveFileHook::Function function;
    return function;
}

} // namespace

void SaveFileHook::install(Function function)
{
    hook() = std::move(function);
}

bool SaveFileHook::isInstalled()
{
    return bool(hook());
}

QString SaveFileHook::getSaveFileName(bool restricted, QWidget *parent, const QString &caption,
    const QString &dir, const QString &filter, QString *selectedFilter, int options)
{
    if (!hook()) {
        qWarning() << "No file dialog installed; nothing is saved:" << caption;
        // The caller sees the empty name as a cancel; selectedFilter stays untouched.
        return QString();
    }
    return hook()(restricted, parent, caption, dir, filter, selectedFilter, options);
}

} // namespace Velto::UIUtil
