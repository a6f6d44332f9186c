#pragma once

#include "foundation/kernel/singleton.h"

#include <QString>

namespace Velto::Util {

// Facts about the installation, read once from the global settings store.
class InstallationInfo : public SingletonOf<InstallationInfo>
{
    friend class SingletonOf<InstallationInfo>;

public:
    // "ProgramInstallFolder" of the global store, or the executable's folder when it is not set.
    static QString programInstallFolder();

    void cleanUp() override { }

private:
    InstallationInfo();

    QString m_programInstallFolder;
};

} // namespace Velto::Util
