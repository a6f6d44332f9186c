/*
 * Turns state changes of a variant animation into the signals started() and stopped(), emitted
 * after Qt's base class has handled the change; pausing and resuming emits both in turn.
 */
#include "widgets/animation/variantanimation.h"

namespace Velto::UIUtil {

VariantAnimation::VariantAnimation(QObject *parent)
    : QVariantAnimation(parent)
{ }

void VariantAnimation::updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    QVariantAnimation::updateState(newState, oldState);
    if (oldState == Running && (newState == Stopped || newState == Paused))
        emit stopped();
    else if (newState == Running && (oldState == Stopped || oldState == Paused))
        emit started();
}

} // namespace Velto::UIUtil
