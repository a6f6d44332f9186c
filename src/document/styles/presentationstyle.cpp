/*
 * Holds the settings of a presentation, announces their changes and stores them as XML attributes.
 * Each setter stores through changeValue() and emits its signal only when that call reports a
 * change. Copying from another style and reading from XML both go through these setters, so
 * listeners hear of either in the same way as of a single edit. A new setting therefore needs its
 * place in the constructor, setter, assign(), writeAttributes() and readAttributes(), with the
 * same attribute key in the last two.
 */
#include "document/styles/presentationstyle.h"

#include "document/styles/ideamapstyle.h"
#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

using Velto::Global::Enums;
namespace VT = Velto::UIUtil;

namespace Velto::Document {

// Members are set directly, so construction emits no change signals. The 3D view flag is sampled
// once here; if it changes later, this style keeps its tilt value.
PresentationStyle::PresentationStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_useFullScreen(true)
    , m_fitMapIntoWindow(true)
    , m_animateRotation(true)
    , m_useRotation(false)
    , m_highlightCurrentIdea(true)
    , m_highlightCurrentIdeaColor(Qt::black)
    , m_highlightCurrentIdeaLineWidth(3)
    , m_grabMouseControl(false)
    , m_clickActionStyle(0)
    , m_animationTime(2)
    , m_automatic(false)
    , m_loop(false)
    , m_ideaWait(30)
    , m_activeIdeaAngle(0)
    , m_controlPanelPosition(Enums::ControlPanelTopLeft)
    , m_use3DTilt(IdeaMapStyle::threeDViewEnabled())
    , m_splitterLayout(Enums::SplitterMapText)
    , m_iconSize(Enums::IconSizeNormal)
{ }

PresentationStyle::~PresentationStyle() = default;

QString PresentationStyle::elementName() const
{
    return QStringLiteral("PresentationStyle");
}

Util::VersionId PresentationStyle::version() const
{
    return Util::VersionId(1, 2, 0);
}

// This is the pattern of all the setters below: the member already holds the new value when the
// signal goes out, so a listener may call the getter. Setting the value already held stays silent,
// which also ends a loop between a control and this style.
void PresentationStyle::setPresentationUseFullScreen(bool b)
{
    if (changeValue(m_useFullScreen, b))
        emit presentationUseFullScreenChanged(b);
}

void PresentationStyle::setPresentationFitMapIntoWindow(bool b)
{
    if (changeValue(m_fitMapIntoWindow, b))
        emit presentationFitMapIntoWindowChanged(b);
}

// Independent of the animation flag: neither setter touches the other's member, so each can be on
// or off alone.
void PresentationStyle::setPresentationUseRotation(bool b)
{
    if (changeValue(m_useRotation, b))
        emit presentationUseRotationChanged(b);
}

void PresentationStyle::setPresentationAnimateRotation(bool b)
{
    if (changeValue(m_animateRotation, b))
        emit presentationAnimateRotationChanged(b);
}

void PresentationStyle::setPresentationHighlightCurrentIdea(bool b)
{
    if (changeValue(m_highlightCurrentIdea, b))
        emit presentationHighlightCurrentIdeaChanged(b);
}

void PresentationStyle::setPresentationHighlightCurrentIdeaColor(const QColor &color)
{
    if (changeValue(m_highlightCurrentIdeaColor, color))
        emit presentationHighlightCurrentIdeaColorChanged(color);
}

// The width is stored as given, with no range applied here.
void PresentationStyle::setPresentationHighlightCurrentIdeaLineWidth(int width)
{
    if (changeValue(m_highlightCurrentIdeaLineWidth, width))
        emit presentationHighlightCurrentIdeaLineWidthChanged(width);
}

void PresentationStyle::setPresentationGrabMouseControl(bool b)
{
    if (changeValue(m_grabMouseControl, b))
        emit presentationGrabMouseControlChanged(b);
}

// A plain number rather than an enum, so no key table stands between the value and its stored
// form.
void PresentationStyle::setPresentationClickActionStyle(int style)
{
    if (changeValue(m_clickActionStyle, style))
        emit presentationClickActionStyleChanged(style);
}

void PresentationStyle::setPresentationAnimationTime(int seconds)
{
    if (changeValue(m_animationTime, seconds))
        emit presentationAnimationTimeChanged(seconds);
}

void PresentationStyle::setPresentationAutomatic(bool b)
{
    if (changeValue(m_automatic, b))
        emit presentationAutomaticChanged(b);
}

void PresentationStyle::setPresentationLoop(bool b)
{
    if (changeValue(m_loop, b))
        emit presentationLoopChanged(b);
}

// Can be changed while automatic stepping is off; the number is kept either way.
void PresentationStyle::setPresentationIdeaWait(int seconds)
{
    if (changeValue(m_ideaWait, seconds))
        emit presentationIdeaWaitChanged(seconds);
}

void PresentationStyle::setPresentationActiveIdeaAngle(int degrees)
{
    if (changeValue(m_activeIdeaAngle, degrees))
        emit presentationActiveIdeaAngleChanged(degrees);
}

// The signal carries the position as an int, into which the enum converts by itself.
void PresentationStyle::setPresentationControlPanelPosition(Enums::ControlPanelPosition position)
{
    if (changeValue(m_controlPanelPosition, position))
        emit presentationControlPanelPositionChanged(position);
}

void PresentationStyle::setPresentationUse3DTilt(bool b)
{
    if (changeValue(m_use3DTilt, b))
        emit presentationUse3DTiltChanged(b);
}

void PresentationStyle::setPresentationSplitterLayout(Enums::SplitterLayout layout)
{
    if (changeValue(m_splitterLayout, layout))
        emit presentationSplitterLayoutChanged(layout);
}

void PresentationStyle::setPresentationIconSize(Enums::IconSize size)
{
    if (changeValue(m_iconSize, size))
        emit presentationIconSizeChanged(size);
}

// Copies setting by setting rather than as a whole, so only real differences are announced: if the
// other style differs just in its idea wait, 10 against 30, one of these setters emits. A null
// source changes nothing.
void PresentationStyle::assign(const PresentationStyle *other)
{
    if (!other)
        return;
    assignBase(other);
    // Signals go out between these calls, so a listener to an early one still sees old values in
    // the settings further down.
    setPresentationUseFullScreen(other->m_useFullScreen);
    setPresentationFitMapIntoWindow(other->m_fitMapIntoWindow);
    setPresentationUseRotation(other->m_useRotation);
    setPresentationAnimateRotation(other->m_animateRotation);
    setPresentationHighlightCurrentIdea(other->m_highlightCurrentIdea);
    setPresentationHighlightCurrentIdeaColor(other->m_highlightCurrentIdeaColor);
    setPresentationHighlightCurrentIdeaLineWidth(other->m_highlightCurrentIdeaLineWidth);
    setPresentationGrabMouseControl(other->m_grabMouseControl);
    setPresentationClickActionStyle(other->m_clickActionStyle);
    setPresentationAnimationTime(other->m_animationTime);
    setPresentationAutomatic(other->m_automatic);
    setPresentationLoop(other->m_loop);
    setPresentationIdeaWait(other->m_ideaWait);
    setPresentationActiveIdeaAngle(other->m_activeIdeaAngle);
    setPresentationControlPanelPosition(other->m_controlPanelPosition);
    setPresentationUse3DTilt(other->m_use3DTilt);
    setPresentationSplitterLayout(other->m_splitterLayout);
    setPresentationIconSize(other->m_iconSize);
}

void PresentationStyle::writeAttributes(QXmlStreamWriter *writer)
{
    // The base class writes its own attributes to the same element. Attributes have to be written
    // before any child element or text, or QXmlStreamWriter can no longer attach them.
    StyleBase::writeAttributes(writer);
    // Keys are Latin-1 literals; each must match the one used in readAttributes() letter for
    // letter, since XML attribute names are case-sensitive.
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("usefullscreen", VT::boolToString(m_useFullScreen));
    write("fitmapintowindow", VT::boolToString(m_fitMapIntoWindow));
    write("userotation", VT::boolToString(m_useRotation));
    write("animaterotation", VT::boolToString(m_animateRotation));
    write("highlightcurrentidea", VT::boolToString(m_highlightCurrentIdea));
    write("highlightcurrentideacolor", VT::colorToString(m_highlightCurrentIdeaColor));
    write("highlightcurrentidealinewidth", VT::intToString(m_highlightCurrentIdeaLineWidth));
    write("grabmousecontrol", VT::boolToString(m_grabMouseControl));
    write("clickactionstyle", VT::intToString(m_clickActionStyle));
    write("animationtime", VT::intToString(m_animationTime));
    write("automatic", VT::boolToString(m_automatic));
    write("loop", VT::boolToString(m_loop));
    write("ideawait", VT::intToString(m_ideaWait));
    write("activeideaangle", VT::intToString(m_activeIdeaAngle));
    // The enums are stored by key and not by number, so their numeric values may change without
    // altering what stored documents mean.
    write("controlpanelposition", Enums::controlPanelPositionToKey(m_controlPanelPosition));
    write("use3dtilt", VT::boolToString(m_use3DTilt));
    write("splitterlayout", Enums::splitterLayoutToKey(m_splitterLayout));
    write("iconsize", Enums::iconSizeToKey(m_iconSize));
}

// Gives readStyleElement() a callback that takes the settings from the element it is handed, and
// returns that function's result.
bool PresentationStyle::readAttributes(const QDomNode &node)
{
    return readStyleElement(node, [this](const QDomElement &element) {
        // Gives an empty string for a missing attribute, so absent and empty look the same here;
        // has() tells them apart.
        const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
        const auto has = [&element](const char *name) { return element.hasAttribute(QLatin1String(name)); };
        // From here to the idea angle the text is converted without asking whether the attribute
        // exists. A missing one therefore yields the converter's answer for empty text and not the
        // value held.
        setPresentationUseFullScreen(VT::stringToBool(text("usefullscreen")));
        setPresentationFitMapIntoWindow(VT::stringToBool(text("fitmapintowindow")));
        setPresentationUseRotation(VT::stringToBool(text("userotation")));
        setPresentationAnimateRotation(VT::stringToBool(text("animaterotation")));
        setPresentationHighlightCurrentIdea(VT::stringToBool(text("highlightcurrentidea")));
        setPresentationHighlightCurrentIdeaColor(VT::stringToColor(text("highlightcurrentideacolor")));
        setPresentationHighlightCurrentIdeaLineWidth(VT::stringToInt(text("highlightcurrentidealinewidth")));
        setPresentationGrabMouseControl(VT::stringToBool(text("grabmousecontrol")));
        setPresentationClickActionStyle(VT::stringToInt(text("clickactionstyle")));
        setPresentationAnimationTime(VT::stringToInt(text("animationtime")));
        setPresentationAutomatic(VT::stringToBool(text("automatic")));
        setPresentationLoop(VT::stringToBool(text("loop")));
        setPresentationIdeaWait(VT::stringToInt(text("ideawait")));
        setPresentationActiveIdeaAngle(VT::stringToInt(text("activeideaangle")));
        // A key that names nothing keeps the value held rather than storing an invalid one.
        const int position = Enums::controlPanelPositionFromKey(text("controlpanelposition"));
        // Kept as an int until this test, so the invalid marker never reaches the setter or its
        // listeners.
        if (position != Enums::ControlPanelInvalid)
            setPresentationControlPanelPosition(Enums::ControlPanelPosition(position));
        // An element without this attribute keeps the tilt held, which in a new style is the 3D
        // view flag taken by the constructor.
        if (has("use3dtilt"))
            setPresentationUse3DTilt(VT::stringToBool(text("use3dtilt")));
        // Missing splitter and icon keys read as no key, so they too keep their values.
        const int layout = Enums::splitterLayoutFromKey(text("splitterlayout"));
        // For example, an unknown layout key in a new style leaves SplitterMapText in place.
        if (layout != Enums::SplitterInvalid)
            setPresentationSplitterLayout(Enums::SplitterLayout(layout));
        const int size = Enums::iconSizeFromKey(text("iconsize"));
        // The same rule for the icon size: a new style stays at IconSizeNormal unless a known key
        // is found.
        if (size != Enums::IconSizeInvalid)
            setPresentationIconSize(Enums::IconSize(size));
    });
}

} // namespace Velto::Document
