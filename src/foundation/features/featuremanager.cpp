/*
 * Decides which numbered features, idea kinds and default look a product variant has, and can
 * print variants side by side as a matrix. create() has to run first: it makes the single manager
 * and fills its fields from the feature-set number, and the static queries then read those fields
 * through instance(). The fixed features come from featureSetFeatures(), where some variants have
 * a full list and others are worked out from another variant. The matrix is built from these fixed
 * features alone, so it needs no manager.
 */
#include "foundation/features/featuremanager.h"

#include "foundation/kernel/exception.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/savefilehook.h"
#include "foundation/settings/settings.h"
#include "foundation/text/valuetext.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <initializer_list>

namespace Velto::FeatureMan {

namespace {

// Feature lists of the variants, each ended by a negative number.
const int juniorFeatures[] = { 1, 3, 20, 34, 36, 41, 58, 60, 63, 64, 65, 71, 72, 75, 77, 89, 90, 92, 100, 101,
    107, 108, 112, 113, 116, 120, 125, 144, 157, 161, 168, 169, 176, 181, 188, -1 };
// The test coach set uses this list too, and VeltoScholar is this list less eleven numbers, so a
// change here reaches both.
const int tutorFeatures[] = { 1, 2, 3, 7, 8, 9, 10, 11, 13, 14, 20, 21, 26, 27, 28, 32, 33, 34, 35, 36, 37,
    41, 42, 43, 46, 47, 48, 55, 58, 60, 62, 63, 64, 65, 71, 72, 75, 77, 78, 80, 81, 84, 85, 86, 87, 88, 89,
    90, 91, 92, 93, 94, 96, 97, 100, 101, 103, 104, 105, 106, 107, 108, 112, 113, 116, 117, 118, 119, 120,
    121, 122, 123, 125, 127, 144, 157, 161, 162, 164, 177, 180, 181, 186, 187, 188, -1 };
// Mindloft shares this list, and Factbook, Quillcraft and, through Factbook, Plainpen are worked
// out from it. A number added here therefore turns up in those variants as well, unless one of
// their removal lists names it.
const int masterFeatures[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 41, 42, 43, 46, 47, 48, 49, 50, 51, 54, 55, 56, 58,
    59, 60, 63, 64, 65, 66, 68, 75, 77, 78, 79, 81, 82, 83, 84, 85, 87, 88, 89, 90, 91, 92, 93, 94, 96, 97,
    98, 100, 101, 103, 105, 106, 107, 108, 112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 125, 126,
    127, 129, 130, 132, 133, 134, 135, 136, 137, 138, 139, 144, 146, 147, 148, 149, 150, 151, 152, 154, 157,
    158, 159, 161, 162, 175, 177, 178, 179, 180, 181, 186, 187, 189, 192, 193, 194, -1 };
// A variant without a list of its own gets only these.
const int fallbackFeatures[] = { 88, 90, 91, 161, -1 };

const int GetFeaturesFromSettings = 198;

// Reads up to the first negative number, so a list without that end mark would be read past its
// end. The order of the numbers does not matter.
Features fromList(const int *list)
{
    Features features;
    for (; *list >= 0; ++list)
        features.setFeature(*list, true);
    return features;
}

// Works out a variant from another one: removals come first, then additions, so a number in both
// lists ends up set. The base may itself be derived, and the chain has to end at a fixed list.
// Feature 174, for example, is not in the master list, is added for Factbook and is taken out
// again for Plainpen.
Features derived(int baseSet, std::initializer_list<int> without, std::initializer_list<int> plus)
{
    Features features = FeatureManager::featureSetFeatures(baseSet);
    for (int number : without)
        features.setFeature(number, false);
    for (int number : plus)
        features.setFeature(number, true);
    return features;
}

// The columns of the feature matrix: feature set and variant name.
struct MatrixColumn
{
    int featureSet;
    const char *name;
};

// The order here is the column order of the matrix. The name also becomes part of an array name in
// the "cpp" format, so it has to be usable in a C++ identifier. The loops take their length from
// this array, so a new entry needs no other change there.
const MatrixColumn matrixColumns[] = {
    { FeatureManager::VeltoJuniorSet, "VeltoJunior" },
    { FeatureManager::VeltoScholarSet, "VeltoScholar" },
    { FeatureManager::VeltoTutorSet, "VeltoTutor" },
    { FeatureManager::VeltoMasterSet, "VeltoMaster" },
    { FeatureManager::FactbookSet, "Factbook" },
    { FeatureManager::QuillcraftSet, "Quillcraft" },
};

// Rows of the matrix: every feature number of the table.
const int matrixRowCount = 202;

} // namespace

FeatureManager::FeatureManager() = default;

FeatureManager::~FeatureManager() = default;

void FeatureManager::create(int featureSet)
{
    // The first variant wins, even if a later call names another feature set. existingInstance()
    // is asked rather than instance(), which would log a warning on the normal first call.
    if (existingInstance())
        return;
    createInstance()->initFeatures(featureSet);
}

// Only the features are replaced; idea kinds and default look stay those of the variant given to
// create().
void FeatureManager::overrideFeatures(const Features &features)
{
    if (FeatureManager *manager = instance())
        manager->m_features = features;
}

FeatureManager *FeatureManager::instance()
{
    FeatureManager *manager = existingInstance();
    // Despite its wording the message does not end the program: qWarning() returns and the caller
    // gets null, which is why each query tests the pointer.
    if (!manager)
        qWarning("Fatal error: No FeatureManager found");
    return manager;
}

Features FeatureManager::featureSetFeatures(int featureSet)
{
    switch (featureSet) {
    case VeltoJuniorSet:
        return fromList(juniorFeatures);
    case VeltoTutorSet:
        return fromList(tutorFeatures);
    case VeltoScholarSet:
        return derived(VeltoTutorSet, { 37, 42, 47, 48, 62, 81, 85, 88, 104, 127, 177 }, {});
    case VeltoMasterSet:
    case MindloftSet:
        return fromList(masterFeatures);
    case FactbookSet:
        return derived(VeltoMasterSet,
            { 8, 10, 13, 21, 26, 31, 42, 63, 64, 65, 66, 68, 87, 88, 107, 108, 138, 146, 151, 157, 177, 178,
                194 },
            { 52, 53, 128, 174, 200 });
    case TestCoachSet:
        // The test coach (104) works on a full school variant: idea map and text editing, idea status,
        // word counts and presenting, as VeltoTutor offers them.
        return fromList(tutorFeatures);
    case PlainpenSet:
        return derived(FactbookSet, { 52, 53, 174, 175 }, { 171 });
    case QuillcraftSet:
        return derived(VeltoMasterSet, { 8, 10, 13, 21, 26, 31, 63, 65, 68, 87, 88, 146, 157, 177, 178 },
            { 37, 74, 95, 140, 153, 156, 166, 172, 173, 174, 200 });
    // An unknown number still gets the short fallback list here, while featureSetIdeaTypes() gives
    // it no idea kinds at all.
    default:
        return fromList(fallbackFeatures);
    }
}

// The order of each list is kept by variantIdeaTypes(). Factbook and Quillcraft put the
// bibliography first and have neither tables nor lists of tables.
QList<int> FeatureManager::featureSetIdeaTypes(int featureSet)
{
    switch (featureSet) {
    case VeltoJuniorSet:
        return { TextIdea };
    case VeltoTutorSet:
    case TestCoachSet:
        return { TextIdea, HyperlinkIdea, TableOfContentsIdea, BibliographyIdea, ReferenceIdea };
    case VeltoScholarSet:
        return { TextIdea, HyperlinkIdea };
    case VeltoMasterSet:
    case PlainpenSet:
    case MindloftSet:
        return { TextIdea, HyperlinkIdea, TableOfContentsIdea, BibliographyIdea, ReferenceIdea, ImageIdea,
            ListOfImagesIdea, TableIdea, ListOfTablesIdea };
    case FactbookSet:
    case QuillcraftSet:
        return { BibliographyIdea, ReferenceIdea, ImageIdea, ListOfImagesIdea, TableOfContentsIdea, TextIdea,
            HyperlinkIdea };
    default:
        return {};
    }
}

void FeatureManager::applySettingsOverrides(Features &features, QSettings *store)
{
    if (!store)
        return;
    // A hand-edited INI value with commas comes back from QSettings as a list; join it back.
    const auto text = [store](const char *key) {
        // An INI line such as EnabledFeatures=52,53 arrives as the two strings "52" and "53" and
        // leaves here as "52,53". A missing key gives an invalid QVariant, which toString() turns
        // into an empty string.
        const QVariant value = store->value(QLatin1String(key));
        if (value.type() == QVariant::StringList)
            return value.toStringList().join(QLatin1Char(','));
        return value.toString();
    };
    features.applyOverrides(text("EnabledFeatures"), text("DisabledFeatures"));
}

void FeatureManager::initFeatures(int featureSet)
{
    Features features = featureSetFeatures(featureSet);
    if (features.isSet(GetFeaturesFromSettings))
        applySettingsOverrides(features, Velto::Util::Settings::userSettings());
    m_features = features;
    m_ideaTypes = featureSetIdeaTypes(featureSet);

    // These values hold for every variant; the branches below replace only what differs. Plainpen,
    // for instance, keeps the white canvas, and both branches keep the Arial font.
    m_defaultIdeaShape = QStringLiteral("bubble");
    m_defaultIdeaFillColor = QColor(255, 0, 255);
    m_defaultCanvasColor = QColor(Qt::white);
    QString palette
        = QStringLiteral("magenta;blue;lightgreen;red;yellow;lightblue;orange;turquoise;plum;pink;khaki");
    m_defaultIdeaFont = QFont(QStringLiteral("Arial"), 12);
    if (featureSet == PlainpenSet) {
        m_defaultIdeaShape = QStringLiteral("roundedsquaregradient");
        m_defaultIdeaFillColor = QColor(173, 216, 230);
        palette = QStringLiteral("magenta;lightblue;lightgreen;red;yellow;grey;orange");
    } else if (featureSet == MindloftSet) {
        m_defaultIdeaShape = QStringLiteral("roundedsquare");
        m_defaultIdeaFillColor = QColor(QStringLiteral("#0496FF"));
        m_defaultCanvasColor = QColor(QStringLiteral("#ffffff"));
        palette = QStringLiteral("#0496FF;#FFBC42;#c87137;#ff7f2a;#ff9955;#ffb380;#ffccaa");
    }
    // Converted last, after a branch may have put its own text in place of the common palette.
    m_defaultFillColorPalette = Velto::UIUtil::stringToColorVector(palette).toList();
}

bool FeatureManager::isFeatureEnabled(int number)
{
    const FeatureManager *manager = instance();
    return manager && manager->m_features.isSet(number);
}

// Takes an idea-kind code, not a feature number: 32 asks for table ideas, not for feature 32. The
// codes are powers of two but are compared whole, so a combination such as 1 | 2 is not found.
bool FeatureManager::isVariantFeature(int ideaKind)
{
    const FeatureManager *manager = instance();
    return manager && manager->m_ideaTypes.contains(ideaKind);
}

QList<int> FeatureManager::variantIdeaTypes()
{
    const FeatureManager *manager = instance();
    return manager ? manager->m_ideaTypes : QList<int>();
}

QString FeatureManager::defaultIdeaShape()
{
    const FeatureManager *manager = instance();
    return manager ? manager->m_defaultIdeaShape : QString();
}

// Without a manager the colour is an invalid QColor, which a caller can tell from a real one by
// isValid().
QColor FeatureManager::defaultIdeaFillColor()
{
    const FeatureManager *manager = instance();
    return manager ? manager->m_defaultIdeaFillColor : QColor();
}

QColor FeatureManager::defaultCanvasColor()
{
    const FeatureManager *manager = instance();
    return manager ? manager->m_defaultCanvasColor : QColor();
}

QFont FeatureManager::defaultIdeaFont()
{
    const FeatureManager *manager = instance();
    return manager ? manager->m_defaultIdeaFont : QFont();
}

QList<QColor> FeatureManager::defaultFillColorPalette()
{
    const FeatureManager *manager = instance();
    return manager ? manager->m_defaultFillColorPalette : QList<QColor>();
}

bool FeatureManager::isGUIStyleEnabled(const QString &styleName)
{
    // Lower case makes the comparison independent of how the style name is spelled: "Fusion" and
    // "fusion" both lead to feature 175, which the master list has and the tutor list lacks.
    const QString name = styleName.toLower();
    // Stays -1 for a style not listed here. The result is then false without asking the manager,
    // so an unknown style logs no warning.
    int feature = -1;
    if (name == QLatin1String("calmblue"))
        feature = 170;
    else if (name == QLatin1String("windows"))
        feature = 172;
    else if (name == QLatin1String("windowsxp"))
        feature = 173;
    else if (name == QLatin1String("fusion"))
        feature = 175;
    else if (name == QLatin1String("windowsvista"))
        feature = 174;
    else if (name == QLatin1String("pinksky"))
        feature = 171;
    return feature >= 0 && isFeatureEnabled(feature);
}

// Builds the whole text in memory from the fixed sets, so overridden features of the running
// manager do not show. A format other than the three handled here gives an empty string.
QString FeatureManager::featureMatrixText(const QString &format)
{
    // Worked out once per variant before any row is written; columns[c] belongs to
    // matrixColumns[c], and both have to be walked in the same order.
    Features columns[std::size(matrixColumns)];
    for (std::size_t c = 0; c < std::size(matrixColumns); ++c)
        columns[c] = featureSetFeatures(matrixColumns[c].featureSet);

    QString text;
    if (format == QLatin1String("html")) {
        text += QLatin1String("<h1>Feature List</h1>\n");
        text += QLatin1String("\n");
        // One column more than there are variants, for the feature labels: six variants make
        // seven.
        text += QStringLiteral("<table ncols=%1 align=center >\n").arg(int(std::size(matrixColumns)) + 1);
        text += QLatin1String("<tr>\n");
        text += QLatin1String("<td align=right>Edition</td>\n");
        for (const MatrixColumn &column : matrixColumns)
            text
                += QLatin1String("<td align=center>") + QLatin1String(column.name) + QLatin1String("</td>\n");
        text += QLatin1String("</tr>\n");
        // Rows run from 0 to 201, so a feature numbered 202 or higher would show up here and in
        // the CSV only after matrixRowCount is raised.
        for (int number = 0; number < matrixRowCount; ++number) {
            text += QLatin1String("<tr>\n");
            text += QLatin1String("<td align=right>\n");
            text += Features::featureLabel(number);
            text += QLatin1String("\n");
            text += QLatin1String("</td>\n");
            for (const Features &column : columns) {
                text += QLatin1String("<td align=center>");
                // The non-breaking space keeps a cell without a feature from being empty.
                text += column.isSet(number) ? QLatin1String("X") : QLatin1String("&nbsp;");
                text += QLatin1String("</td>\n");
            }
            text += QLatin1String("</tr>\n");
        }
        text += QLatin1String("</table>");
    } else if (format == QLatin1String("csv")) {
        text += QLatin1String("Feature List\n");
        text += QLatin1String("\n");
        text += QLatin1String("Edition");
        for (const MatrixColumn &column : matrixColumns)
            text += QLatin1Char(',') + QLatin1String(column.name);
        text += QLatin1String("\n");
        for (int number = 0; number < matrixRowCount; ++number) {
            // A comma inside a label would start a new cell and shift the marks of that row, so it
            // becomes a semicolon.
            text += Features::featureLabel(number).replace(QLatin1Char(','), QLatin1Char(';'));
            // Each variant adds its comma whether or not it has the feature, which keeps the
            // columns aligned. Feature 2 is missing only in VeltoJunior, the first column, so its
            // row ends in ",,X,X,X,X,X".
            for (const Features &column : columns)
                text += column.isSet(number) ? QLatin1String(",X") : QLatin1String(",");
            text += QLatin1String("\n");
        }
    } else if (format == QLatin1String("cpp")) {
        // The variants' lists in the form the switchboard keeps them: numbers ended by -1.
        for (std::size_t c = 0; c < std::size(matrixColumns); ++c) {
            text += QStringLiteral("// %1 (feature set %2)\n")
                        .arg(QLatin1String(matrixColumns[c].name))
                        .arg(matrixColumns[c].featureSet);
            text += QStringLiteral("const int %1Features[] = {").arg(QLatin1String(matrixColumns[c].name));
            // Runs over all bits rather than the matrix rows, so a list is complete even if a set
            // holds a number beyond the last row.
            for (int number = 0; number < Features::bitCount; ++number) {
                if (columns[c].isSet(number))
                    text += QString::number(number) + QLatin1String(", ");
            }
            // Each number already brought its own comma, so the end mark can follow directly, also
            // when a set is empty.
            text += QLatin1String("-1 };\n");
        }
    }
    return text;
}

void FeatureManager::saveFeatureMatrix(QWidget *parent)
{
    const QString htmlFilter = tr("HTML File (*.html *.htm)");
    const QString csvFilter = tr("CSV File (*.csv)");
    const QString cppFilter = tr("CPP File (*.cpp)");
    QString selectedFilter;
    QString fileName = Velto::UIUtil::SaveFileHook::getSaveFileName(false, parent,
        tr("Choose the filename for the Feature Matrix"), Velto::Util::userDocumentsFolder(),
        htmlFilter + QLatin1String(";;") + csvFilter + QLatin1String(";;") + cppFilter, &selectedFilter, 0);
    // An empty name means the dialog was cancelled; nothing is written and no error is raised.
    if (fileName.isEmpty())
        return;

    // Only the part after the last dot counts, in lower case, so "Matrix.CSV" is taken as CSV.
    QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QStringList known
        = { QStringLiteral("csv"), QStringLiteral("cpp"), QStringLiteral("html"), QStringLiteral("htm") };
    // The chosen filter matters only when the name has no known suffix. "matrix.v2" under the CSV
    // filter has the suffix "v2" and becomes "matrix.v2.csv"; with no filter recognised, HTML is
    // used.
    if (!known.contains(suffix)) {
        if (selectedFilter == csvFilter)
            suffix = QStringLiteral("csv");
        else if (selectedFilter == cppFilter)
            suffix = QStringLiteral("cpp");
        else
            suffix = QStringLiteral("html");
        fileName += QLatin1Char('.') + suffix;
    }
    // The name decides the format, so a "matrix.csv" typed under the HTML filter still holds CSV.
    const QString format = suffix == QLatin1String("htm") ? QStringLiteral("html") : suffix;

    // A failed write leaves by exception, so the caller has to catch it to tell the user; the
    // message shows the path with the platform's own separators.
    if (!Velto::Util::writeTextFile(fileName, featureMatrixText(format)))
        throw Velto::Util::Exception(tr("The feature matrix could not be written to the file \"%1\".")
                                         .arg(QDir::toNativeSeparators(fileName)));
}

} // namespace Velto::FeatureMan
