#pragma once

#include <QString>
#include <QStringList>

namespace Velto::VeltoUtil {

// The user-interface styles the user can pick: the toolkit's styles, then the program's own style
// sheets "CalmBlue" and "PinkSky".
QStringList availableStyles();

// Removes any style sheet, then: "Kids" keeps the current toolkit style; "CalmBlue" and "PinkSky"
// put their sheet over the current toolkit style; any other name sets that toolkit style (an unknown
// name changes nothing).
void applyStyle(const QString &name);

// Registers the program's resource bundle (the sheets' pictures among them); repeatable.
void registerAppResources();

// The sheet of one of the program's own styles; empty for any other name.
QString styleSheetOf(const QString &name);

} // namespace Velto::VeltoUtil
