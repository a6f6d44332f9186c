#include "widgets/images/imageplugins.h"

#include <QtPlugin>

// The plug-ins live in this static library, so their registration must be called, not linked in.
extern const QStaticPlugin qt_static_plugin_WMFImageIOPlugin();
extern const QStaticPlugin qt_static_plugin_PictImageIOPlugin();

namespace Velto::UIUtil {

void registerImagePlugins()
{
    static const bool registered = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_WMFImageIOPlugin());
        qRegisterStaticPluginFunction(qt_static_plugin_PictImageIOPlugin());
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace Velto::UIUtil
