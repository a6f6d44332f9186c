/*
 * Receives a container number and an option name, drops announcements that concern another
 * container or find none to ask, and answers a known name with the matching signal, its value read
 * from the container at that moment.
 */
#include "mapview/settings/mmviewoptionssignaller.h"

#include "mapview/view/mmviewoptionscontainer.h"

namespace Velto::MMViewOptionsUI {

// The container is not owned: the destructor leaves it alone, so it must outlive this object.
MMViewOptionsSignaller::MMViewOptionsSignaller(MMViewOptionsContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{ }

MMViewOptionsSignaller::~MMViewOptionsSignaller() = default;

void MMViewOptionsSignaller::handleVariableChanged(int containerId, const QString &name)
{
    if (containerId != MMViewOptionsContainer::containerId || !m_container)
        return;
    // Names are compared exactly, in lower case; a name outside this chain emits nothing.
    if (name == QLatin1String("restrictideaiconsize"))
        emit restrictIdeaIconSizeChanged(m_container->restrictIdeaIconSize());
    else if (name == QLatin1String("maxideaiconsize"))
        emit ideaMaxIconSizeChanged(m_container->maxIdeaIconSize());
    else if (name == QLatin1String("autotransparencyideaicon"))
        emit autoTransparencyIdeaIconChanged(m_container->autoTransparencyIdeaIcon());
    else if (name == QLatin1String("ideaiconinbackground"))
        emit ideaIconInBackgroundChanged(m_container->ideaIconInBackground());
    else if (name == QLatin1String("ideaiconbrightness"))
        emit ideaIconBrightnessChanged(m_container->ideaIconBrightness());
    else if (name == QLatin1String("linkhovertime"))
        emit linkByHoverTimeChanged(m_container->linkHoverTime());
    else if (name == QLatin1String("minzoomfactor"))
        emit minZoomFactorChanged(m_container->minZoomFactor());
    else if (name == QLatin1String("maxzoomfactor"))
        emit maxZoomFactorChanged(m_container->maxZoomFactor());
}

} // namespace Velto::MMViewOptionsUI
