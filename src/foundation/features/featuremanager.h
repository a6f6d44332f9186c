#pragma once

#include "foundation/features/features.h"
#include "foundation/kernel/singleton.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

class QSettings;
class QWidget;

namespace Velto::FeatureMan {

// Which numbered features the running product variant offers, which idea kinds it may create and
// its default look for new ideas. Created once at start-up with the variant's feature-set number and
// never changed afterwards; every query is static. Without a manager the queries log
// "Fatal error: No FeatureManager found" and answer false or an empty value.
class FeatureManager : public QObject, public Velto::Util::SingletonOf<FeatureManager>
{
    Q_OBJECT
    friend class Velto::Util::SingletonOf<FeatureManager>;

public:
    // Idea-kind codes of the variants' idea-kind lists.
    enum IdeaKind
    {
        TextIdea = 1,
        HyperlinkIdea = 2,
        TableOfContentsIdea = 4,
        BibliographyIdea = 8,
        ReferenceIdea = 16,
        TableIdea = 32,
        ListOfTablesIdea = 64,
        ImageIdea = 128,
        ListOfImagesIdea = 256,
    };

    // Feature-set numbers of the variants.
    enum FeatureSet
    {
        VeltoJuniorSet = 1,
        VeltoTutorSet = 2,
        VeltoScholarSet = 3,
        VeltoMasterSet = 5,
        FactbookSet = 7,
        TestCoachSet = 9,
        PlainpenSet = 15,
        MindloftSet = 16,
        QuillcraftSet = 17,
    };

    ~FeatureManager() override;

    // Creates the manager for the feature set; a second call does nothing.
    static void create(int featureSet);
    // The manager, or null (with a warning) before create().
    static FeatureManager *instance();

    static bool isFeatureEnabled(int number);
    static bool isVariantFeature(int ideaKind);
    static QList<int> variantIdeaTypes();
    static QString defaultIdeaShape();
    static QColor defaultIdeaFillColor();
    static QColor defaultCanvasColor();
    static QFont defaultIdeaFont();
    static QList<QColor> defaultFillColorPalette();
    static bool isGUIStyleEnabled(const QString &styleName);

    // Asks for a file and writes the matrix of features against the variants as HTML, CSV or C++
    // (by the name's suffix). Throws Velto::Util::Exception when the file cannot be written.
    static void saveFeatureMatrix(QWidget *parent);
    // The matrix text of a format: "html", "csv" or "cpp".
    static QString featureMatrixText(const QString &format);

    // The fixed lists of a feature set, without the settings overrides.
    static Features featureSetFeatures(int featureSet);
    static QList<int> featureSetIdeaTypes(int featureSet);

    // The text values "EnabledFeatures" and "DisabledFeatures" of a settings store applied to `features`.
    static void applySettingsOverrides(Features &features, QSettings *store);

    // Replaces the features of the running manager: tests of combinations that no variant offers.
    static void overrideFeatures(const Features &features);

    void cleanUp() override { }

private:
    FeatureManager();
    void initFeatures(int featureSet);

    Features m_features;
    QList<int> m_ideaTypes;
    QString m_defaultIdeaShape;
    QColor m_defaultIdeaFillColor;
    QList<QColor> m_defaultFillColorPalette;
    QColor m_defaultCanvasColor;
    QFont m_defaultIdeaFont;
};

} // namespace Velto::FeatureMan
