/*
 * Switches the look of the running application between toolkit styles and two built-in style
 * sheets. applyStyle clears the old sheet, then installs the one styleSheetOf returns or hands the
 * name to Qt. The sheets name their pictures by resource path, so the bundle is registered before
 * a sheet is set.
 */
#include "app/folders/guistyles.h"

#include <QApplication>
#include <QStyleFactory>

// Resources of a static library are registered by name, outside any namespace.
static void initVeltoAppResources()
{
    Q_INIT_RESOURCE(veltoapp);
}

namespace Velto::VeltoUtil {

void registerAppResources()
{
    // The static's initialiser runs on the first call only, which is what makes repeated calls
    // harmless.
    static const bool registered = (initVeltoAppResources(), true);
    Q_UNUSED(registered)
}

QStringList availableStyles()
{
    return QStyleFactory::keys() << QStringLiteral("CalmBlue") << QStringLiteral("PinkSky");
}

QString styleSheetOf(const QString &name)
{
    if (name == QLatin1String("CalmBlue"))
        return QStringLiteral("QToolBar, QDialog { background-image: url(:/Images/Bluehills.png); "
                              "background-repeat: repeat-xy; background-origin: border; } QPushButton { "
                              "background-color: rgb(222,250,251); }");
    if (name == QLatin1String("PinkSky"))
        return QStringLiteral("QToolBar, QDialog, QSplitter { background-image: url(:/Images/PinkSky.png); "
                              "background-repeat: repeat-xy; background-origin: border; } QPushButton { "
                              "background-color: rgb(222,250,251); }");
    return QString();
}

void applyStyle(const QString &name)
{
    // The cast gives null without an application object, or with one that has no widgets; nothing
    // is changed then.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    app->setStyleSheet(QString());
    if (name == QLatin1String("Kids"))
        return;
    const QString sheet = styleSheetOf(name);
    // An empty sheet means the name is not one of the program's own.
    if (!sheet.isEmpty()) {
        registerAppResources();
        app->setStyleSheet(sheet);
        return;
    }
    // setStyle(name) with an unknown name keeps the current style.
    QApplication::setStyle(name);
}

} // namespace Velto::VeltoUtil
