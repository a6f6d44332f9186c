#pragma once

#include <QColor>
#include <QObject>

namespace Velto::MMViewOptionsUI {

class MMViewOptionsContainer;

// Turns the settings store's change announcements of the idea-map options into one typed signal per
// option, carrying the container's current value. Readers of these options normally ask the
// container when they need a value; this is for those that want to follow changes.
class MMViewOptionsSignaller : public QObject
{
    Q_OBJECT

public:
    explicit MMViewOptionsSignaller(MMViewOptionsContainer *container, QObject *parent = nullptr);
    ~MMViewOptionsSignaller() override;

signals:
    // No option of the container corresponds to these two; they are never emitted.
    void activeItemColorChanged(const QColor &color);
    void activeItemLineWidthChanged(int width);
    void ideaMaxIconSizeChanged(int size);
    void restrictIdeaIconSizeChanged(bool on);
    void autoTransparencyIdeaIconChanged(bool on);
    void ideaIconInBackgroundChanged(bool on);
    void ideaIconBrightnessChanged(double brightness);
    void linkByHoverTimeChanged(int time);
    void maxZoomFactorChanged(double factor);
    void minZoomFactorChanged(double factor);

public slots:
    // Emits the signal of the option `name` when `containerId` is the idea-map options' container.
    void handleVariableChanged(int containerId, const QString &name);

private:
    MMViewOptionsContainer *m_container;
};

} // namespace Velto::MMViewOptionsUI
