#pragma once

#include "foundation/kernel/singleton.h"
#include "foundation/kernel/versionid.h"

namespace Velto::UIUtil {

// Remembers the version that ran last ("SubVersionRun" in the user settings), so that start-up can
// tell the first run of a new version. The record is read once, when the check is first asked, and
// the running version is written at shut-down. Nothing recorded counts as 0.0.0.
class CheckIfRunOnce : public Util::SingletonOf<CheckIfRunOnce>
{
    friend class Util::SingletonOf<CheckIfRunOnce>;

public:
    // The recorded major number is smaller than the running one's.
    static bool isNewMajorVersion();
    // The recorded version is older than the running one (major, then minor, then patch).
    static bool isNewerVersion();

    // Writes the running version and flushes the user settings; nothing without a user store.
    void cleanUp() override;

private:
    CheckIfRunOnce();
    static CheckIfRunOnce *check();
    static Util::VersionId runningVersion();

    Util::VersionId m_lastRun;
};

} // namespace Velto::UIUtil
