#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QColor;

namespace Velto::VeltoApp {

// Answers whether a numbered feature of the running variant is on.
using FeatureTest = std::function<bool(int)>;

// The year of the icon set the features choose: 0, or 2013, 2015 or 2018 (a later set overrides an
// earlier one).
int iconSetYear(const FeatureTest &featureOn);

// The tool-bar icon size (a Global::Enums::IconSize value): the configured one, unless one of the
// features "16 only" to "48 only" forces tiny to large; of several, the largest wins.
int startupIconSize(int configuredSize, const FeatureTest &featureOn);

// The user-interface style start-up applies. With a choice for the user it is the saved style (else
// the one in use) when that name is available, exactly as written; otherwise the first of the
// variant's own style, "KidsStyle" and the toolkit's standard styles that is available. An empty name
// changes nothing; `noneAvailable` says that the variant found no style at all.
struct StyleChoice
{
    QString name;
    bool noneAvailable = false;
};
StyleChoice chooseStartupStyle(bool userMayChoose, const QString &savedStyle, const QString &styleInUse,
    const QStringList &toolkitStyles, const FeatureTest &featureOn);

// Installs the first translation "<folder>/<application>_<code>.qm" that loads, over the language
// codes in order. Returns the path loaded (without ".qm"), empty when the program stays untranslated.
QString installTranslation(const QString &folder, const QString &applicationName, const QStringList &codes);

// The steps that bring up the user interface around main's own, in main's order.
class StartupSequence
{
public:
    // Before the feature switchboard: the picture bundles and the image readers.
    static void registerBundles();

    // After the single-instance check, up to the icon database: the first-run folders, the
    // translation, the style, the picture databases, and the splash screen (when the user wants it,
    // with the copyright line in the variant's text colour) while the printer, the fonts, the shapes
    // and the icons are prepared.
    static void prepareUserInterface(const QString &copyright, const QColor &splashTextColor);

    // The style step alone, with the toolkit's styles given; a variant that finds none says so in a
    // box and keeps the toolkit's default.
    static void applyStartupStyle(const QStringList &toolkitStyles);

    // After the container factory: the tool-tip and application fonts, and mouse events made from
    // touches that no widget takes.
    static void finishUserInterface();

    // The end of main: the singleton registry is emptied first, so that its services can still use
    // the pictures while they clean up; then the icon, pixmap and cursor databases are deleted. The
    // marker database lives until the process ends.
    static void shutDown();
};

} // namespace Velto::VeltoApp
