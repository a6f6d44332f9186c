#pragma once

#include <QVariantAnimation>

namespace Velto::UIUtil {

// The program's animation base: a variant animation that announces when it starts and stops running.
// Duration and easing are left to the subclasses and users.
class VariantAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    explicit VariantAnimation(QObject *parent = nullptr);

signals:
    void started();
    // Also when paused: the animation no longer moves.
    void stopped();

protected:
    void updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState) override;
};

} // namespace Velto::UIUtil
