#include "app/entry/checkifrunonce.h"

#include "foundation/settings/settings.h"

#include <QCoreApplication>
#include <QSettings>

namespace Velto::UIUtil {

namespace {

const QString lastRunKey = QStringLiteral("SubVersionRun");
// A stored version is a few numbers; anything longer is not one.
constexpr int maximumVersionLength = 64;

} // namespace

CheckIfRunOnce::CheckIfRunOnce()
    : m_lastRun(0, 0, 0)
{
    if (QSettings *user = Util::Settings::userSettings()) {
        const QString stored = user->value(lastRunKey).toString();
        if (!stored.isEmpty() && stored.size() <= maximumVersionLength)
            m_lastRun.setFromString(stored);
    }
}

CheckIfRunOnce *CheckIfRunOnce::check()
{
    // The settings service is made first, so that at shut-down this younger service still finds it.
    Util::Settings::instance();
    return instance();
}

Util::VersionId CheckIfRunOnce::runningVersion()
{
    return Util::VersionId(QCoreApplication::applicationVersion());
}

bool CheckIfRunOnce::isNewMajorVersion()
{
    return check()->m_lastRun.major() < runningVersion().major();
}

bool CheckIfRunOnce::isNewerVersion()
{
    return check()->m_lastRun < runningVersion();
}

void CheckIfRunOnce::cleanUp()
{
    QSettings *user = Util::Settings::userSettings();
    if (!user)
        return;
    user->setValue(lastRunKey, QCoreApplication::applicationVersion());
    user->sync();
}

} // namespace Velto::UIUtil
