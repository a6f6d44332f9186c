/*
 * Takes a document tree of format 1.18 to 1.19 by turning the settings that the root node held as
 * Variable children into style elements under DocumentSettings. A table maps each variable name to
 * an action on a style object, a print settings object or a grid field. Convert118to119 walks the
 * root node's children, hands names and values to the table and removes those it knows. Only after
 * this walk are the grid attributes put on the canvas and the collected styles written, since both
 * need the final values. Elements are made by the styles' own writers, then parsed and imported
 * into the tree.
 */
#include "io/native/conversion/docconversion.h"
#include "io/native/conversion/docconversion_p.h"

#include "document/core/nodetypes.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/imagestyle.h"
#include "document/styles/presentationstyle.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "document/styles/webexportstyle.h"
#include "foundation/gui/printsettings.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QXmlStreamWriter>

#include <functional>

namespace VT = Velto::UIUtil;
using Velto::Global::Enums;
using Velto::Util::VersionId;

namespace Velto::Persistence {

using namespace Velto::Document;

namespace {

using Kind118 = IdeaNodeTypes::IdeaNodeType;

// Writes the object's element by its own writer and copies it into the document under the parent.
template <typename Style> void conv118AppendStyle(QDomDocument &doc, QDomElement &parent, Style *style)
{
    // A null parent comes from a document without a Velto element, for which Convert118to119 has
    // no DocumentSettings to offer. Nothing is written then.
    if (!style || parent.isNull())
        return;
    QString xml;
    QXmlStreamWriter writer(&xml);
    style->writeXml(&writer);
    QDomDocument styleDoc;
    if (!styleDoc.setContent(xml, false))
        return;
    // The first match in document order is the outermost element of that name. importNode makes a
    // deep copy that belongs to doc; the parsed styleDoc goes away when this function returns.
    const QDomElement element = styleDoc.elementsByTagName(style->elementName()).item(0).toElement();
    if (!element.isNull())
        parent.appendChild(doc.importNode(element, true));
}

// The (kind, value) pairs of a per-kind value text. A text without ";" that is a single
// "kind:value" pair gives that kind; any other text without ";" is one value that the formats
// before 1.18 shared between all kinds, and it gives every kind.
template <typename T, typename MapReader>
QList<QPair<Kind118, T>> conv118PerKind(const QString &text, MapReader readMap)
{
    QString pairs = text;
    // With K as a known kind key, "K:v" becomes "K:v;" and is read as a pair, so it sets K alone.
    // "v" stays as it is and goes to every kind. So does "x:v" when x is no kind key, which lets a
    // shared value contain a colon itself.
    if (!pairs.contains(QLatin1Char(';'))) {
        const int colon = pairs.indexOf(QLatin1Char(':'));
        if (colon > 0 && NodeTypes::typeFromKey(pairs.left(colon)) >= 0)
            pairs += QLatin1Char(';');
    }
    const QMap<QString, T> map = readMap(pairs);
    QList<QPair<Kind118, T>> result;
    // Tests pairs, not text: the semicolon added above must send a single pair to the loop below
    // and not to every kind.
    if (!pairs.contains(QLatin1Char(';'))) {
        for (const int kind : NodeTypes::types())
            result.append({ Kind118(kind), map.value(QStringLiteral("default")) });
        return result;
    }
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int kind = NodeTypes::typeFromKey(it.key());
        if (kind >= 0)
            result.append({ Kind118(kind), it.value() });
    }
    return result;
}

// The working objects of the step and what each variable name does to them.
class VariableTable118
{
public:
    // Fills the name table once; from then on the values change only through apply. The actions
    // capture this or the address of a member, so the table must stay where it was built: a copied
    // or moved table would carry actions that still write to the old one.
    VariableTable118(QDomDocument &doc, QDomElement &settings)
        : m_doc(doc)
        , m_settings(settings)
    {
        addWholeStyles();
        addIdeaMapStyle();
        addTextViewStyle();
        addTOCStyle();
        addPresentationStyle();
        addWebExportStyle();
        addPrintSettings();
    }

    // Applies a known variable and answers true; false for a name no table holds.
    bool apply(const QString &name, const QString &value) const
    {
        // The method is const and yet changes the styles, since the stored actions write through
        // pointers they captured earlier.
        const auto it = m_actions.constFind(name);
        if (it == m_actions.constEnd())
            return false;
        // True means that the name is known, not that a value was taken. Dropped names and an
        // unusable paper size or unit answer true as well, and the caller removes their elements
        // too.
        it.value()(value);
        return true;
    }

    // Needs all variables applied first, as it writes whatever the grid fields hold at that
    // moment. A document with no grid variables gets the field defaults: GridVisibleIn3D, light
    // grey, line width 3 and distance 100.
    void writeGrid(QDomElement &canvas) const
    {
        canvas.setAttribute(QStringLiteral("gridvisibility"),
            Enums::gridVisibilityToKey(m_showGrid ? Enums::GridVisibleAlways : Enums::GridVisibleIn3D));
        canvas.setAttribute(QStringLiteral("gridcolor"), VT::colorToString(m_gridColor));
        canvas.setAttribute(QStringLiteral("gridlinewidth"), QString::number(m_gridLineWidth));
        canvas.setAttribute(QStringLiteral("gridlinedistance"), QString::number(m_gridLineDistance));
    }

    // Call once, after the variables: each call appends a new set of elements. Five styles are
    // written even when no variable touched them, so a converted document carries their defaults.
    // bibstyle and imagestyle are missing here because their actions append at once.
    void writeStyles()
    {
        appendStyleElement(m_doc, m_settings, &m_ideaMap);
        appendStyleElement(m_doc, m_settings, &m_textView);
        appendStyleElement(m_doc, m_settings, &m_toc);
        appendStyleElement(m_doc, m_settings, &m_webExport);
        appendStyleElement(m_doc, m_settings, &m_presentation);
        if (m_print.isDirty())
            appendStyleElement(m_doc, m_settings, &m_print);
    }

private:
    using Action = std::function<void(const QString &)>;

    // Names are matched whole and with case, so their spelling is part of the file format. All
    // groups share this one hash, and a second insert under a name would replace the first; a new
    // name must be unused in every group.
    void add(const char *name, Action action) { m_actions.insert(QLatin1String(name), std::move(action)); }

    // Style is deduced from both the object and the setter, so the two must name the same class: a
    // setter inherited from a base has the base's pointer type and would not compile. T lets the
    // setter take any type a bool converts to.
    template <typename Style, typename T>
    void addBool(const char *name, Style *style, void (Style::*setter)(T))
    {
        add(name, [style, setter](const QString &v) { (style->*setter)(VT::stringToBool(v)); });
    }
    template <typename Style, typename T>
    void addInt(const char *name, Style *style, void (Style::*setter)(T))
    {
        add(name, [style, setter](const QString &v) { (style->*setter)(VT::stringToInt(v)); });
    }
    template <typename Style>
    void addColor(const char *name, Style *style, void (Style::*setter)(const QColor &))
    {
        add(name, [style, setter](const QString &v) { (style->*setter)(VT::stringToColor(v)); });
    }
    template <typename Style>
    void addFont(const char *name, Style *style, void (Style::*setter)(const QFont &))
    {
        add(name, [style, setter](const QString &v) { (style->*setter)(VT::stringToFont(v)); });
    }
    template <typename Style>
    void addText(const char *name, Style *style, void (Style::*setter)(const QString &))
    {
        add(name, [style, setter](const QString &v) { (style->*setter)(v); });
    }
    template <typename Style>
    void addColors(const char *name, Style *style, void (Style::*setter)(const QVector<QColor> &))
    {
        add(name, [style, setter](const QString &v) { (style->*setter)(VT::stringToColorVector(v)); });
    }
    // A key read by an enumeration's reader; its fallback for unknown keys goes to the setter as it is.
    template <typename Style, typename E>
    void addKey(const char *name, Style *style, void (Style::*setter)(E), int (*fromKey)(const QString &))
    {
        add(name, [style, setter, fromKey](const QString &v) { (style->*setter)(E(fromKey(v))); });
    }

    // T is given by the caller because no argument reveals it. The value text is split when the
    // action runs, and apply is called once for each pair conv118PerKind returns: once per kind
    // for a shared value, and not at all when a list holds no known key.
    template <typename T, typename MapReader, typename Apply>
    void addPerKind(const char *name, MapReader readMap, Apply apply)
    {
        add(name, [readMap, apply](const QString &v) {
            for (const auto &entry : conv118PerKind<T>(v, readMap))
                apply(entry.first, entry.second);
        });
    }

    // bibstyle and imagestyle hold a complete style as XML text. It is read into a temporary style
    // and appended to DocumentSettings during the walk, so the element exists only if the variable
    // did, and it stands before those of writeStyles.
    void addWholeStyles()
    {
        add("bibstyle", [this](const QString &v) {
            BibStyle style(nullptr);
            style.readFromXmlText(v);
            appendStyleElement(m_doc, m_settings, &style);
        });
        add("imagestyle", [this](const QString &v) {
            ImageStyle style(nullptr);
            style.readFromXmlText(v);
            appendStyleElement(m_doc, m_settings, &style);
        });
        add("showgrid", [this](const QString &v) { m_showGrid = VT::stringToBool(v); });
        add("gridlinewidth", [this](const QString &v) { m_gridLineWidth = VT::stringToInt(v); });
        add("gridlinedistance", [this](const QString &v) { m_gridLineDistance = VT::stringToInt(v); });
        add("gridcolor", [this](const QString &v) { m_gridColor = VT::stringToColor(v); });
        add("printunitmeasure", [this](const QString &v) {
            const int unit = VT::stringToInt(v);
            // Any other number leaves the unit as it was, so the cast can only yield one of the
            // two units named here.
            if (unit == Enums::UnitInch || unit == Enums::UnitCm)
                m_print.setPrintUnitMeasure(Enums::UnitMeasure(unit));
        });
        // Settings that are not carried over get an empty action. They need an entry all the same:
        // without one apply would answer false and the elements would stay under the root node.
        for (const char *dropped :
            { "defaultideasize", "useidealevelfillcolor", "useideapriorityfillcolor", "backgroundcolor",
                "idealevelfillcolorpalette", "ideapriorityfillcolorpalette", "threedenabled",
                "lastvisitedclipartfolder", "lastvisiteddocumentfolder", "printpagenumbers" })
            add(dropped, [](const QString &) {});
    }

    // Per-kind entries go through conv118PerKind, so each accepts both the list form and the older
    // shared value. Plain entries hold one value for the whole map.
    void addIdeaMapStyle()
    {
        IdeaMapStyle *s = &m_ideaMap;
        addColors("defaultfillcolorpalette", s, &IdeaMapStyle::setDefaultFillColorPalette);
        addColors("defaultlinecolorpalette", s, &IdeaMapStyle::setDefaultLineColorPalette);
        add("agecolors", [s](const QString &v) { s->setAgeColors(VT::stringToColorPair(v)); });
        addInt("agenoofmins", s, &IdeaMapStyle::setAgeNoOfMins);
        addPerKind<QString>("showideatypelabels", VT::stringToStringMap,
            [s](Kind118 kind, const QString &v) { s->setShowIdeaTypeLabel(kind, VT::stringToBool(v)); });
        addInt("labelssize", s, &IdeaMapStyle::setLabelsSize);
        addBool("showlocks", s, &IdeaMapStyle::setShowLocks);
        addBool("shownumberlabels", s, &IdeaMapStyle::setShowNumberLabels);
        addBool("showideapoints", s, &IdeaMapStyle::setShowIdeaPoints);
        addBool("showwordcount", s, &IdeaMapStyle::setShowWordCount);
        addBool("showmodifiedage", s, &IdeaMapStyle::setShowModifiedAge);
        addPerKind<QColor>("defaultideafillcolor", VT::stringToColorMap,
            [s](Kind118 kind, const QColor &c) { s->setDefaultIdeaFillColor(kind, c); });
        addPerKind<QColor>("defaultideatextcolor", VT::stringToColorMap,
            [s](Kind118 kind, const QColor &c) { s->setDefaultIdeaTextColor(kind, c); });
        addPerKind<QString>(
            "defaultideafillstyle", VT::stringToStringMap, [s](Kind118 kind, const QString &v) {
                s->setDefaultIdeaFillStyle(kind, Enums::FillStyle(Enums::fillStyleFromKey(v)));
            });
        addPerKind<QFont>("defaultideafont", VT::stringToFontMap,
            [s](Kind118 kind, const QFont &f) { s->setDefaultIdeaFont(kind, f); });
        addPerKind<QUuid>("defaultideashapeuid", VT::stringToUuidMap,
            [s](Kind118 kind, const QUuid &u) { s->setDefaultIdeaShapeUuid(kind, u); });
        addPerKind<QString>("defaultideashapename", VT::stringToStringMap,
            [s](Kind118 kind, const QString &v) { s->setDefaultIdeaShapeName(kind, v); });
        addPerKind<QString>(
            "defaultideatitlealignment", VT::stringToStringMap, [s](Kind118 kind, const QString &v) {
                s->setDefaultIdeaTitleAlignment(kind, Enums::TitleLocation(Enums::titleLocationFromKey(v)));
            });
        addKey("autoideafillcoloralgorithm", s, &IdeaMapStyle::setAutoIdeaFillTextColorAlgorithm,
            &Enums::autoIdeaFillTextColorAlgorithmFromKey);
        // "ideastatusmarkertext" and "ideastatusmarkerfilename" are not taken: the marker table is the
        // built-in one, so they stay under the root node rather than being dropped.
        addColor("defaultlinkfillcolor", s, &IdeaMapStyle::setDefaultLinkFillColor);
        addColor("defaultlinktextcolor", s, &IdeaMapStyle::setDefaultLinkTextColor);
        addColor("defaultlinklinecolor", s, &IdeaMapStyle::setDefaultLinkLineColor);
        addInt("defaultlinklinewidth", s, &IdeaMapStyle::setDefaultLinkLineWidth);
        // Both spellings set the same property through the same key reader. If a document has
        // both, the one applied last wins, and since Convert118to119 walks the children from last
        // to first, that is the one standing earlier in the document.
        for (const char *name : { "defaultlinkarrowstyle", "defaultlinkarrowstylestr" })
            addKey(name, s, &IdeaMapStyle::setDefaultLinkArrowStyle, &Enums::arrowStyleFromKey);
        for (const char *name : { "defaultlinklinestyle", "defaultlinklinestylestr" })
            addKey(name, s, &IdeaMapStyle::setDefaultLinkLineStyle, &Enums::lineStyleFromKey);
        for (const char *name : { "defaultlinkdirection", "defaultlinkdirectionstr" })
            addKey(name, s, &IdeaMapStyle::setDefaultLinkDirection, &Enums::directionFromKey);
        addInt("defaultlinkarrowsize", s, &IdeaMapStyle::setDefaultLinkArrowSize);
        addFont("defaultlinkfont", s, &IdeaMapStyle::setDefaultLinkFont);
    }

    void addTextViewStyle()
    {
        TextViewStyle *s = &m_textView;
        addInt("labelnumbersmaxlevel", s, &TextViewStyle::setLabelNumbersMaxLevel);
        addInt("ideatitlesmaxlevel", s, &TextViewStyle::setIdeaTitlesMaxLevel);
        addBool("ideatitlesusecolor", s, &TextViewStyle::setIdeaTitlesUseColor);
        addBool("ideatitlesusefillcolor", s, &TextViewStyle::setIdeaTitlesUseFillColor);
        addBool("ideatitlesusetextcolor", s, &TextViewStyle::setIdeaTitlesUseTextColor);
        addBool("includeideatitlesintext", s, &TextViewStyle::setIncludeIdeaTitlesInText);
        addBool("includelabelnumbersintext", s, &TextViewStyle::setIncludeLabelNumbersInText);
        addText("intextdirectrefmacro", s, &TextViewStyle::setInTextDirectRefMacro);
        addText("intextindirectrefmacro", s, &TextViewStyle::setInTextIndirectRefMacro);
        // Empty parts are kept, so the position in the list is preserved: "a;;b" gives three
        // entries with an empty second one, and an empty value gives a single empty entry.
        add("leveltypes", [s](const QString &v) { s->setLevelTypes(v.split(QLatin1Char(';')).toVector()); });
        addFont("textviewtextfont", s, &TextViewStyle::setTextViewTextFont);
        addColor("textviewtextcolor", s, &TextViewStyle::setTextViewTextColor);
        addColor("textviewbackgroundcolor", s, &TextViewStyle::setTextViewBackgroundColor);
        addFont("textviewpastedtextfont", s, &TextViewStyle::setTextViewPastedTextFont);
        addColor("textviewpastedtextcolor", s, &TextViewStyle::setTextViewPastedTextColor);
        addColor("textviewfindbackgroundcolor", s, &TextViewStyle::setTextViewFindBackgroundColor);
        addColor("textviewfindtextcolor", s, &TextViewStyle::setTextViewFindTextColor);
        addColor("textviewselectionbackgroundcolor", s, &TextViewStyle::setTextViewSelectionBackgroundColor);
        addColor("textviewselectiontextcolor", s, &TextViewStyle::setTextViewSelectionTextColor);
        add("textviewheadingfont",
            [s](const QString &v) { s->setTextViewHeadingFonts(VT::stringToFontVector(v)); });
        addColors("textviewheadingcolor", s, &TextViewStyle::setTextViewHeadingColors);
        addText("textviewheadingstyle", s, &TextViewStyle::setTextViewHeadingStyle);
        addInt("textviewlineheight", s, &TextViewStyle::setTextViewLineHeight);
        addInt("textviewparagraphindent", s, &TextViewStyle::setTextViewParagraphIndent);
        addBool("insertpagebreak", s, &TextViewStyle::setInsertPageBreak);
        addInt("insertpagebreaklevel", s, &TextViewStyle::setInsertPageBreakLevel);
        addBool("showparagraphstructure", s, &TextViewStyle::setShowParagraphStructure);
        addKey("paragraphstructurestyle", s, &TextViewStyle::setParagraphStructureStyle,
            &Enums::paragraphStructureStyleFromKey);
        addColors("paragraphstructureelementcolor", s, &TextViewStyle::setParagraphStructureElementColors);
        addText("headerleft", s, &TextViewStyle::setHeaderLeft);
        addText("headercentre", s, &TextViewStyle::setHeaderCentre);
        addText("headerright", s, &TextViewStyle::setHeaderRight);
        addText("footerleft", s, &TextViewStyle::setFooterLeft);
        addText("footercentre", s, &TextViewStyle::setFooterCentre);
        addText("footerright", s, &TextViewStyle::setFooterRight);
        addBool("swapheaderfooterleftright", s, &TextViewStyle::setSwapHeaderFooterLeftRight);
        addFont("headerfont", s, &TextViewStyle::setHeaderFont);
        addFont("footerfont", s, &TextViewStyle::setFooterFont);
        addColor("headercolor", s, &TextViewStyle::setHeaderColor);
        addColor("footercolor", s, &TextViewStyle::setFooterColor);
        addInt("headerstartpage", s, &TextViewStyle::setHeaderStartPage);
        addInt("footerstartpage", s, &TextViewStyle::setFooterStartPage);
        addBool("headeraddhorizontalline", s, &TextViewStyle::setHeaderAddHorizontalLine);
        addBool("footeraddhorizontalline", s, &TextViewStyle::setFooterAddHorizontalLine);
    }

    void addTOCStyle()
    {
        TOCStyle *s = &m_toc;
        add("includeideatypeintoc",
            [s](const QString &v) { s->setIncludeIdeaTypeInTOCList(TOCStyle::ideaTypeFlagsFromString(v)); });
        add("ideatypeuseslabel",
            [s](const QString &v) { s->setIdeaTypeUsesLabelList(TOCStyle::ideaTypeFlagsFromString(v)); });
        addInt("maxtoclevel", s, &TOCStyle::setMaxTOCLevel);
        addBool("indenttoclevel", s, &TOCStyle::setIndentTOCLevel);
        addBool("droptrailingdotintoc", s, &TOCStyle::setDropTrailingDotInTOC);
        addBool("usefulllabelnumberintoc", s, &TOCStyle::setUseFullLabelNumberInTOC);
        addInt("labelnumbercolumnwidthintoc", s, &TOCStyle::setLabelNumberColumnWidthInTOC);
        addInt("titlecolumwidthintoc", s, &TOCStyle::setTitleColumnWidthInTOC);
        addInt("pagenumbercolumwidthintoc", s, &TOCStyle::setPageNumberColumnWidthInTOC);
    }

    // The entries do not depend on each other: the highlight colour, for one, is passed to its
    // setter even when the highlight itself is off.
    void addPresentationStyle()
    {
        PresentationStyle *s = &m_presentation;
        addBool("presentationusefullscreen", s, &PresentationStyle::setPresentationUseFullScreen);
        addBool("presentationfitmapintowindow", s, &PresentationStyle::setPresentationFitMapIntoWindow);
        addBool("presentationuserotation", s, &PresentationStyle::setPresentationUseRotation);
        addBool("presentationanimaterotation", s, &PresentationStyle::setPresentationAnimateRotation);
        addBool(
            "presentationhighlightcurrentidea", s, &PresentationStyle::setPresentationHighlightCurrentIdea);
        addColor("presentationhighlightcurrentideacolor", s,
            &PresentationStyle::setPresentationHighlightCurrentIdeaColor);
        addInt("presentationhighlightcurrentidealinewidth", s,
            &PresentationStyle::setPresentationHighlightCurrentIdeaLineWidth);
        addBool("presentationgrabmousecontrol", s, &PresentationStyle::setPresentationGrabMouseControl);
        addInt("presentationclickactionstyle", s, &PresentationStyle::setPresentationClickActionStyle);
        addBool("presentationautomatic", s, &PresentationStyle::setPresentationAutomatic);
        addBool("presentationloop", s, &PresentationStyle::setPresentationLoop);
        addInt("presentationideawait", s, &PresentationStyle::setPresentationIdeaWait);
        addInt("presentationactiveideaangle", s, &PresentationStyle::setPresentationActiveIdeaAngle);
    }

    // Names such as headertext and footertext sit in the same hash as headerleft or headerfont of
    // the text view, so the full name decides which style gets the value.
    void addWebExportStyle()
    {
        WebExportStyle *s = &m_webExport;
        addText("headertext", s, &WebExportStyle::setHeaderText);
        addText("footertext", s, &WebExportStyle::setFooterText);
        addBool("enableheader", s, &WebExportStyle::setEnableHeader);
        addBool("copyimages", s, &WebExportStyle::setCopyImages);
        addBool("copyfiles", s, &WebExportStyle::setCopyFiles);
        addBool("generatexml", s, &WebExportStyle::setGenerateXML);
        addInt("generatexmlmaxlevel", s, &WebExportStyle::setGenerateXMLMaxLevel);
        addBool("addlinks", s, &WebExportStyle::setAddLinks);
        addBool("includeideatitle", s, &WebExportStyle::setIncludeIdeaTitle);
        addInt("imagewidth", s, &WebExportStyle::setImageWidth);
        addInt("imageheight", s, &WebExportStyle::setImageHeight);
        addInt("imagequality", s, &WebExportStyle::setImageQuality);
        addBool("openwindow", s, &WebExportStyle::setOpenWindow);
        addBool("frames", s, &WebExportStyle::setFrames);
        addBool("asciifilenames", s, &WebExportStyle::setASCIIFileNames);
        addInt("uploadformat", s, &WebExportStyle::setUploadFormat);
        addInt("uploadmech", s, &WebExportStyle::setUploadMech);
        addText("uploadocalfolder", s, &WebExportStyle::setUploadLocalFolder);
        addText("uploadhost", s, &WebExportStyle::setUploadHost);
        addInt("uploadport", s, &WebExportStyle::setUploadPort);
        addText("uploadusername", s, &WebExportStyle::setUploadUsername);
        addText("uploadpassword", s, &WebExportStyle::setUploadPassword);
        addText("uploadftpfolder", s, &WebExportStyle::setUploadFtpFolder);
        addBool("uploadremember", s, &WebExportStyle::setUploadRemember);
    }

    void addPrintSettings()
    {
        DocumentPrintSettings *s = &m_print;
        // addMargin itself is gone by the time an action runs, so the inner lambda copies s and
        // setter and holds nothing of the helper. The number is passed on as read, with no change
        // of unit.
        const auto addMargin = [this, s](const char *name, void (DocumentPrintSettings::*setter)(double)) {
            add(name, [s, setter](const QString &v) { (s->*setter)(VT::stringToDouble(v)); });
        };
        addMargin("margintopinches", &DocumentPrintSettings::setMarginTop);
        addMargin("marginbottominches", &DocumentPrintSettings::setMarginBottom);
        addMargin("marginleftinches", &DocumentPrintSettings::setMarginLeft);
        addMargin("marginrightinches", &DocumentPrintSettings::setMarginRight);
        // Every value that isLandscapeKey does not accept becomes portrait. There is no way to
        // keep the orientation held, unlike the paper size below.
        add("printpageorientation", [s](const QString &v) {
            s->setPageOrientation(VT::PrintSettings::isLandscapeKey(v) ? Enums::Landscape : Enums::Portrait);
        });
        add("printpagesize", [s](const QString &v) {
            // A name the paper table lacks keeps the size held, as reading the page set-up does.
            const int size = VT::PrintSettings::paperSizeFromKey(v);
            if (size != VT::PrintSettings::unknownPaperSize)
                s->setPaperSize(QPagedPaintDevice::PageSize(size));
        });
    }

    // References, so the document and the settings element must outlive the table. A null settings
    // element is allowed: appendStyleElement then adds nothing.
    QDomDocument &m_doc;
    QDomElement &m_settings;
    QHash<QString, Action> m_actions;
    // The styles and the print settings are built before the constructor body runs, so the actions
    // made there can hold their addresses. Until a variable is applied they keep the values their
    // constructors gave.
    IdeaMapStyle m_ideaMap { nullptr };
    TextViewStyle m_textView { nullptr };
    TOCStyle m_toc { nullptr };
    PresentationStyle m_presentation { nullptr };
    WebExportStyle m_webExport { nullptr };
    DocumentPrintSettings m_print { nullptr };
    bool m_showGrid = false;
    int m_gridLineWidth = 3;
    int m_gridLineDistance = 100;
    QColor m_gridColor = QColor(Qt::lightGray);
};

} // namespace

// For this overload the template sees StyleBase, so a derived style is written through the base's
// writeXml and elementName. The template itself stays local to this file.
void appendStyleElement(QDomDocument &doc, QDomElement &parent, StyleBase *style)
{
    conv118AppendStyle(doc, parent, style);
}

void appendStyleElement(QDomDocument &doc, QDomElement &parent, DocumentPrintSettings *settings)
{
    conv118AppendStyle(doc, parent, settings);
}

// Changes doc in place and returns the version it then has. The order matters: settings element
// first, then the variables, then the grid and the styles. Without a Velto element the canvases
// still get their grid attributes, but no style is written.
VersionId Convert118to119(QDomDocument &doc)
{
    QDomElement velto = doc.elementsByTagName(QStringLiteral("Velto")).item(0).toElement();
    QDomElement settings = velto.firstChildElement(QStringLiteral("DocumentSettings"));
    if (settings.isNull() && !velto.isNull())
        settings = velto.appendChild(doc.createElement(QStringLiteral("DocumentSettings"))).toElement();

    VariableTable118 table(doc, settings);
    for (QDomElement &node : conversionElements(doc, QStringLiteral("Node"))) {
        // Nodes are known by title here because Convert113to114 renamed their name attribute.
        // Variable elements were not part of that rename, so they are still looked up by name.
        if (node.attribute(QStringLiteral("title")) != QLatin1String("root"))
            continue;
        // Walks from last to first, and takes the previous sibling before the child can be
        // removed, because a removed node has no siblings. When a name occurs twice the earlier
        // element wins: with gridlinewidth 5 followed by 7, the 7 is applied first and then
        // overwritten by 5.
        for (QDomNode child = node.lastChild(); !child.isNull();) {
            const QDomNode previous = child.previousSibling();
            const QDomElement var = child.toElement();
            // The test runs from left to right, so apply is reached only for Variable elements. A
            // variable it does not know stays in the tree with its value.
            if (!var.isNull() && var.tagName() == QLatin1String("Variable")
                && table.apply(var.attribute(QStringLiteral("name")), var.attribute(QStringLiteral("value"))))
                node.removeChild(child);
            child = previous;
        }
    }
    // Comes after the whole walk, since a grid variable could be any child of a root node. A
    // canvas with another title is left as it is.
    for (QDomElement &canvas : conversionElements(doc, QStringLiteral("Canvas"))) {
        if (canvas.attribute(QStringLiteral("title")) == QLatin1String("canvas"))
            table.writeGrid(canvas);
    }
    table.writeStyles();
    return VersionId(1, 19, 0);
}

} // namespace Velto::Persistence
