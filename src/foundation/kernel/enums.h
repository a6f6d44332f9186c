/*
 * Gathers the enumerations that modules share, together with static functions that convert them,
 * in a class that is never instantiated. Conversions run between a number and its key, and for
 * some enumerations also to a label, a list of values, a pixel size, HTML or a Qt type. Apart from
 * page orientation, values are passed in as plain int, so the function's name selects the
 * enumeration and the argument's type does not. Alignment and FrameStyle are sets of bits combined
 * in one int; the other enumerations hold one choice at a time.
 */
#pragma once

// Enumerations shared across modules. Documents, styles and settings store them by key, never by
// number, and flag sets as their member keys joined by ";". Unknown keys read as each enumeration's
// default.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPageLayout>
#include <QString>

namespace Velto::Global {

class Enums
{
    // Gives the class a static meta-object without deriving from QObject. The Q_ENUM lines below
    // depend on it, and moc has to process this header.
    Q_GADGET

public:
    Enums() = delete;

    enum ArrowStyle
    {
        ArrowStyleInvalid = -1,
        ArrowStyleNone = 0,
        ArrowStyleOutline,
        ArrowStyleFilled,
        ArrowStyleTriangle
    };
    // The numbers have a gap: 1 belongs to no member, so a loop from 0 to 2 would pass through a
    // value that is not a line style.
    enum LineStyle
    {
        LineStyleInvalid = -1,
        LineStylePolygon = 0,
        LineStyleFlowchart = 2
    };
    // DirectionNone is a valid choice and differs from DirectionInvalid, so a test for "no
    // direction" must compare with 0 and not with "below 1".
    enum Direction
    {
        DirectionInvalid = -1,
        DirectionNone = 0,
        DirectionLeftToRight,
        DirectionRightToLeft,
        DirectionBothWays
    };
    enum ControlPanelPosition
    {
        ControlPanelInvalid = -1,
        ControlPanelTopLeft = 0,
        ControlPanelTopRight,
        ControlPanelBottomLeft,
        ControlPanelBottomRight
    };
    // These are ranks, not sizes; iconSizeToPixels() supplies the pixels. Using the number itself
    // would make IconSizeHuge 4 pixels wide.
    enum IconSize
    {
        IconSizeInvalid = -1,
        IconSizeTiny = 0,
        IconSizeSmall,
        IconSizeNormal,
        IconSizeLarge,
        IconSizeHuge
    };
    enum TitleLocation
    {
        TitleLocationInvalid = -1,
        TitleOnTop = 0,
        TitleUnderneath,
        TitleAbove,
        TitleLeft,
        TitleRight,
        TitleInvisible
    };
    enum AutoIdeaFillTextColorAlgorithm
    {
        AutoColorInvalid = -1,
        AutoColorNone = 0,
        AutoColorLevel,
        AutoColorPriority
    };
    // 0 to 13 follow the toolkit's brush styles from solid to diagonal cross.
    enum FillStyle
    {
        // Up to FillDiagonalCross each value is one less than its Qt::BrushStyle counterpart,
        // because Qt gives 0 to NoBrush: FillSolid 0 is Qt::SolidPattern 1, and FillDiagonalCross
        // 13 is Qt::DiagCrossPattern 14. A plain cast would therefore pick the neighbouring
        // pattern.
        FillSolid = 0,
        FillDense1,
        FillDense2,
        FillDense3,
        FillDense4,
        FillDense5,
        FillDense6,
        FillDense7,
        FillHorizontal,
        FillVertical,
        FillCross,
        FillBackwardDiagonal,
        FillForwardDiagonal,
        FillDiagonalCross,
        // The shift by one ends here. FillNone is 14 where Qt::NoBrush is 0, while the two
        // gradients, 15 and 16, have the same numbers as Qt's linear and radial gradient patterns.
        FillNone,
        FillLinearGradient,
        FillRadialGradient
    };
    // Here the invalid value is 0 and not -1, so a zero-initialised int is invalid, and
    // GridNotVisible, being 1, counts as true in a plain condition.
    enum GridVisibility
    {
        GridVisibilityInvalid = 0,
        GridNotVisible = 1,
        GridVisibleIn3D,
        GridVisibleAlways
    };
    // As with GridVisibility, 0 is the invalid value and the real choices start at 1.
    enum Orientation
    {
        OrientationInvalid = 0,
        OrientationClockwise = 1,
        OrientationCounterClockwise
    };
    enum ParagraphStructureStyle
    {
        ParagraphStyleInvalid = -1,
        ParagraphBackgroundColor = 0,
        ParagraphTextColor,
        ParagraphUnderlineColor,
        ParagraphUnderlineWaveColor,
        ParagraphUnderlineDashDot
    };
    enum SplitterLayout
    {
        SplitterInvalid = -1,
        SplitterMapText = 0,
        SplitterTextMap,
        SplitterMapOverText,
        SplitterTextOverMap,
        SplitterText,
        SplitterMap
    };
    enum UnitMeasure
    {
        UnitInvalid = -1,
        UnitInch = 0,
        UnitCm = 1
    };
    // Registers the names with the meta-object, so that QMetaEnum can translate between UnitInch
    // and 0. It has to follow the enum's definition.
    Q_ENUM(UnitMeasure)
    enum PageOrientation
    {
        Portrait = 0,
        Landscape = 1
    };
    Q_ENUM(PageOrientation)
    enum ImageAlignment
    {
        ImageAlignmentInvalid = -1,
        ImageNotAligned = 0,
        ImageCentered,
        ImageStretched,
        ImageTiled
    };
    enum SubtreeLayout
    {
        LayoutInvalid = -1,
        LayoutStar = 0,
        LayoutTopDown,
        LayoutBottomUp,
        LayoutLeftToRight,
        LayoutRightToLeft,
        LayoutSimpleListLeft,
        LayoutSimpleListRight,
        LayoutSimpleListAlternating,
        LayoutSideways,
        LayoutSandwich
    };
    // Each member is one bit, so a horizontal and a vertical choice fit in one int: AlignLeft |
    // AlignTop is 2 + 32 = 34. AlignNone has a bit of its own, which makes it different from an
    // empty set of 0. The bits are not Qt's: AlignLeft is 2, which in Qt::Alignment means
    // AlignRight, while top, bottom and vertical centre happen to agree. Go through
    // alignmentToQt() and alignmentFromQt() instead of casting.
    enum Alignment
    {
        AlignNone = 1,
        AlignLeft = 2,
        AlignRight = 4,
        AlignHCenter = 8,
        AlignJustify = 16,
        AlignTop = 32,
        AlignBottom = 64,
        AlignVCenter = 128,
        AlignAbsolute = 256
    };
    // Bits again, with the bold form of a side as a separate bit and not a modifier: a normal left
    // line with a bold top is 2 + 64 = 66. Code that asks whether a side has a line must test both
    // of its bits.
    enum FrameStyle
    {
        FrameNone = 1,
        FrameLeft = 2,
        FrameLeftBold = 4,
        FrameRight = 8,
        FrameRightBold = 16,
        FrameTop = 32,
        FrameTopBold = 64,
        FrameBottom = 128,
        FrameBottomBold = 256
    };
    enum DockWidgetKey
    {
        DockClipartViewer = 0,
        DockMindMapLayers,
        DockIdeaLayerVisibility,
        DockZoteroViewer,
        DockPresentationControl
    };
    enum ToolBarKey
    {
        ToolBarMenu = 0,
        ToolBarFile,
        ToolBarEdit,
        ToolBarOperation,
        ToolBarZoom,
        ToolBarView,
        ToolBarHelp,
        ToolBarTools,
        ToolBarEditResize,
        ToolBarMindMap,
        ToolBarTextEdit,
        ToolBarIdeaShapeSettings,
        ToolBarEditFontSettings,
        ToolBarEditStyle,
        ToolBarLinkSettings,
        ToolBarTiltWheel,
        ToolBarRotateWheel,
        ToolBarPrintPreview,
        ToolBarPrintPreviewZoom,
        ToolBarPrintPreviewNav,
        ToolBarAutoCam,
        ToolBarPresentation,
        ToolBarScheduler,
        ToolBarNotes,
        ToolBarTextEditMenu,
        ToolBarTextEditFile,
        ToolBarTextEditEdit,
        ToolBarTextEditFont,
        ToolBarTextEditFormat,
        ToolBarTextEditStyle,
        ToolBarTextEditLinks,
        ToolBarTextEditVAlign,
        ToolBarTextEditUndoRedo,
        ToolBarTextEditExtra,
        ToolBarFinder,
        ToolBarLayer,
        ToolBarGettingStarted,
        ToolBarTable,
        ToolBarDummy
    };

    // An int parameter accepts members of any enumeration here, and the compiler does not notice a
    // mix-up: ArrowStyleFilled and LineStyleFlowchart are both 2. Results of the FromKey functions
    // need a cast before they fit a variable of the enum type.
    static QString arrowStyleToKey(int value);
    static int arrowStyleFromKey(const QString &key);

    static QString lineStyleToKey(int value);
    static int lineStyleFromKey(const QString &key);

    static QString directionToKey(int value);
    static int directionFromKey(const QString &key);

    static QString controlPanelPositionToKey(int value);
    static int controlPanelPositionFromKey(const QString &key);

    static QString iconSizeToKey(int value);
    static int iconSizeFromKey(const QString &key);
    static int iconSizeToPixels(int value);

    static QString titleLocationToKey(int value);
    static int titleLocationFromKey(const QString &key);
    static QString titleLocationLabel(int value);
    static QList<int> titleLocationValues();

    static QString autoIdeaFillTextColorAlgorithmToKey(int value);
    static int autoIdeaFillTextColorAlgorithmFromKey(const QString &key);
    static QString autoIdeaFillTextColorAlgorithmLabel(int value);
    static QList<int> autoIdeaFillTextColorAlgorithmValues();

    static QString fillStyleToKey(int value);
    static int fillStyleFromKey(const QString &key);
    static QString fillStyleLabel(int value);
    static QList<int> fillStyleValues();

    static QString gridVisibilityToKey(int value);
    static int gridVisibilityFromKey(const QString &key);
    static QString gridVisibilityLabel(int value);
    static QList<int> gridVisibilityValues();
    // Several choices travel as a list because the values are consecutive numbers, not bits:
    // GridNotVisible | GridVisibleIn3D would be 1 | 2 = 3, which is GridVisibleAlways.
    static QString gridVisibilityListToKeys(const QList<int> &values);
    static QList<int> gridVisibilityListFromKeys(const QString &keys);

    static QString orientationToKey(int value);
    static int orientationFromKey(const QString &key);
    static QString orientationListToKeys(const QList<int> &values);
    static QList<int> orientationListFromKeys(const QString &keys);

    static QString paragraphStructureStyleToKey(int value);
    static int paragraphStructureStyleFromKey(const QString &key);
    static QString paragraphStructureStyleLabel(int value);
    static QList<int> paragraphStructureStyleValues();

    static QString splitterLayoutToKey(int value);
    static int splitterLayoutFromKey(const QString &key);

    static QString unitMeasureToKey(int value);
    static int unitMeasureFromKey(const QString &key);

    // 0 maps to portrait, every other value to landscape, in both directions.
    static QPageLayout::Orientation convertPageOrientation(PageOrientation orientation);
    // The argument's type selects the direction of the conversion. A plain int converts to neither
    // enum, so it has to be cast first.
    static PageOrientation convertPageOrientation(QPageLayout::Orientation orientation);

    static QString imageAlignmentToKey(int value);
    static int imageAlignmentFromKey(const QString &key);

    static QString subtreeLayoutToKey(int value);
    static int subtreeLayoutFromKey(const QString &key);
    static QString subtreeLayoutLabel(int value);
    static QString subtreeLayoutIconName(int value);
    // Layouts are consecutive numbers too, and LayoutStar is 0, so a combination of them needs a
    // list and cannot be OR-ed together.
    static QString subtreeLayoutListToKeys(const QList<int> &values);
    static QList<int> subtreeLayoutListFromKeys(const QString &keys);
    static bool isSimpleListLayout(int value);
    static bool isTreeLayout(int value);

    static QString alignmentToKeys(int flags);
    static int alignmentFromKeys(const QString &keys);
    static QString alignmentLabels(int flags);
    static QList<int> alignmentValues();
    static Qt::Alignment alignmentToQt(int flags);
    // Expects Qt's bits, but as an int it also accepts a set built from this class's flags, which
    // would be misread: AlignHCenter, 8, is Qt::AlignJustify.
    static int alignmentFromQt(int qtFlags);
    static QString alignmentToHtml(int flags);
    static QString horizontalAlignmentToHtml(int flags);
    static QString verticalAlignmentToHtml(int flags);

    static QString frameStyleToKeys(int flags);
    static int frameStyleFromKeys(const QString &keys);

    // Dock and tool bar keys are converted in this direction only; the class declares no function
    // that leads from such a key back to its number.
    static QString dockWidgetKeyToKey(int value);
    static QString toolBarKeyToKey(int value);
};

} // namespace Velto::Global

namespace Velto::Util {

// The number-style codes that have a row, in table order.
QList<int> numberStyleCodes();
// The code whose example text ("1,2,...", "i,ii,..." ...) equals the text; NumberStyleNone when none.
int numberStyleFromExample(const QString &example);

} // namespace Velto::Util
