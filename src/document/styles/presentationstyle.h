/*
 * Declares a style object whose settings each have a getter, a slot that changes them and a signal
 * that reports the change. Getters read the members directly, while the slots are the path for
 * later changes, including those made by assign() and by reading XML. Widgets can thus follow the
 * style through its signals alone.
 */
#pragma once

// How a document's idea map is shown while a presentation steps from idea to idea: full screen,
// fitting, rotation, 3D tilt, the box around the current idea, the control panel, the split between
// map and text, and automatic stepping.

#include "document/styles/stylebase.h"
#include "foundation/kernel/enums.h"

#include <QColor>

namespace Velto::Document {

// Not copyable, as a QObject; assign() is the way to take over another style's settings.
class PresentationStyle : public StyleBase
{
    Q_OBJECT

public:
    // 3D tilt starts as the program-wide 3D view flag.
    explicit PresentationStyle(QObject *parent);
    ~PresentationStyle() override;

    QString elementName() const override;
    // The version of this style's own format, separate from that of other styles such as
    // ImageStyle.
    Util::VersionId version() const override;
    // Writes and reads must cover the same keys, so change these two together.
    void writeAttributes(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;

    // Null is ignored. The source is only read, and no link to it remains afterwards.
    void assign(const PresentationStyle *other);

    bool presentationUseFullScreen() const { return m_useFullScreen; }
    bool presentationFitMapIntoWindow() const { return m_fitMapIntoWindow; }
    // A separate switch from presentationUseRotation(): it starts on while rotation itself starts
    // off.
    bool presentationAnimateRotation() const { return m_animateRotation; }
    bool presentationUseRotation() const { return m_useRotation; }
    bool presentationHighlightCurrentIdea() const { return m_highlightCurrentIdea; }
    QColor presentationHighlightCurrentIdeaColor() const { return m_highlightCurrentIdeaColor; }
    int presentationHighlightCurrentIdeaLineWidth() const { return m_highlightCurrentIdeaLineWidth; }
    bool presentationGrabMouseControl() const { return m_grabMouseControl; }
    // A bare int that starts at 0; this class gives its values no names.
    int presentationClickActionStyle() const { return m_clickActionStyle; }
    // In seconds, as the setter's parameter says; starts at 2.
    int presentationAnimationTime() const { return m_animationTime; }
    bool presentationAutomatic() const { return m_automatic; }
    bool presentationLoop() const { return m_loop; }
    // In seconds and starts at 30; it has a value also while presentationAutomatic() is false.
    int presentationIdeaWait() const { return m_ideaWait; }
    // In whole degrees, stored without being brought into 0 to 359.
    int presentationActiveIdeaAngle() const { return m_activeIdeaAngle; }
    Global::Enums::ControlPanelPosition presentationControlPanelPosition() const
    {
        return m_controlPanelPosition;
    }
    bool presentationUse3DTilt() const { return m_use3DTilt; }
    Global::Enums::SplitterLayout presentationSplitterLayout() const { return m_splitterLayout; }
    Global::Enums::IconSize presentationIconSize() const { return m_iconSize; }

signals:
    // Each signal carries the new value and follows the store, so the matching getter already
    // agrees with it.
    void presentationUseFullScreenChanged(bool b);
    void presentationFitMapIntoWindowChanged(bool b);
    void presentationUseRotationChanged(bool b);
    void presentationAnimateRotationChanged(bool b);
    void presentationHighlightCurrentIdeaChanged(bool b);
    void presentationHighlightCurrentIdeaColorChanged(const QColor &color);
    void presentationHighlightCurrentIdeaLineWidthChanged(int width);
    void presentationGrabMouseControlChanged(bool b);
    void presentationClickActionStyleChanged(int style);
    void presentationAnimationTimeChanged(int seconds);
    void presentationAutomaticChanged(bool b);
    void presentationLoopChanged(bool b);
    void presentationIdeaWaitChanged(int seconds);
    void presentationActiveIdeaAngleChanged(int degrees);
    // Passed as int, so handing it back to the setter, which takes the enum, needs a cast. The
    // splitter and icon size signals work the same way.
    void presentationControlPanelPositionChanged(int position);
    void presentationUse3DTiltChanged(bool b);
    void presentationSplitterLayoutChanged(int layout);
    void presentationIconSizeChanged(int size);

public slots:
    void setPresentationUseFullScreen(bool b);
    void setPresentationFitMapIntoWindow(bool b);
    void setPresentationUseRotation(bool b);
    void setPresentationAnimateRotation(bool b);
    void setPresentationHighlightCurrentIdea(bool b);
    void setPresentationHighlightCurrentIdeaColor(const QColor &color);
    void setPresentationHighlightCurrentIdeaLineWidth(int width);
    void setPresentationGrabMouseControl(bool b);
    void setPresentationClickActionStyle(int style);
    void setPresentationAnimationTime(int seconds);
    void setPresentationAutomatic(bool b);
    void setPresentationLoop(bool b);
    void setPresentationIdeaWait(int seconds);
    void setPresentationActiveIdeaAngle(int degrees);
    // The enum is spelled with its full scope because Qt's meta-object system compares parameter
    // types by their text.
    void setPresentationControlPanelPosition(Velto::Global::Enums::ControlPanelPosition position);
    void setPresentationUse3DTilt(bool b);
    void setPresentationSplitterLayout(Velto::Global::Enums::SplitterLayout layout);
    void setPresentationIconSize(Velto::Global::Enums::IconSize size);

private:
    // Members are initialised in this order whatever the constructor's list says, so keep the two
    // in step.
    bool m_useFullScreen;
    bool m_fitMapIntoWindow;
    bool m_animateRotation;
    bool m_useRotation;
    bool m_highlightCurrentIdea;
    QColor m_highlightCurrentIdeaColor;
    int m_highlightCurrentIdeaLineWidth;
    bool m_grabMouseControl;
    int m_clickActionStyle;
    int m_animationTime;
    bool m_automatic;
    bool m_loop;
    int m_ideaWait;
    int m_activeIdeaAngle;
    Global::Enums::ControlPanelPosition m_controlPanelPosition;
    // Besides the base class, the only setting whose start value comes from outside this class.
    bool m_use3DTilt;
    Global::Enums::SplitterLayout m_splitterLayout;
    Global::Enums::IconSize m_iconSize;
};

} // namespace Velto::Document
