/*
 * Computes the in-between colours of a fade by mixing each channel linearly in the chosen colour
 * space. QVariantAnimation calls interpolated with the eased progress, which converts both ends,
 * mixes them and builds the result in that same space; hues need mixHue because they lie on a
 * circle.
 */
#include "widgets/animation/coloranimation.h"

#include <QColor>

namespace Velto::UIUtil {

namespace {

qreal mix(qreal from, qreal to, qreal progress)
{
    return from + (to - from) * progress;
}

// Hues in 0..1; an achromatic colour (-1) counts as red. Goes the short way round the circle.
qreal mixHue(qreal from, qreal to, qreal progress)
{
    // Turns the achromatic -1 into 0, which is red.
    if (from < 0)
        from += 1;
    if (to < 0)
        to += 1;
    // More than half a circle apart means the other way is shorter. From 0.9 to 0.1, the target
    // becomes 1.1; halfway gives 1.0, which wraps to 0.
    if (qAbs(to - from) > 0.5) {
        if (from < to)
            from += 1;
        else
            to += 1;
    }
    qreal hue = mix(from, to, progress);
    if (hue >= 1)
        hue -= 1;
    else if (hue < 0)
        hue += 1;
    return hue;
}

} // namespace

ColorAnimation::ColorAnimation(int colorSpec, QObject *parent)
    : QVariantAnimation(parent)
    , m_colorSpec(colorSpec)
{
    setEasingCurve(QEasingCurve::InOutCubic);
    setDuration(200);
}

QVariant ColorAnimation::interpolated(const QVariant &from, const QVariant &to, qreal progress) const
{
    const QColor a = from.value<QColor>();
    const QColor b = to.value<QColor>();
    // Alpha is mixed the same way in each of the four spaces.
    const qreal alpha = mix(a.alphaF(), b.alphaF(), progress);
    switch (m_colorSpec) {
    case QColor::Rgb:
        return QColor::fromRgbF(mix(a.redF(), b.redF(), progress), mix(a.greenF(), b.greenF(), progress),
            mix(a.blueF(), b.blueF(), progress), alpha);
    case QColor::Hsv: {
        const QColor x = a.toHsv();
        const QColor y = b.toHsv();
        return QColor::fromHsvF(mixHue(x.hsvHueF(), y.hsvHueF(), progress),
            mix(x.hsvSaturationF(), y.hsvSaturationF(), progress), mix(x.valueF(), y.valueF(), progress),
            alpha);
    }
    case QColor::Cmyk: {
        const QColor x = a.toCmyk();
        const QColor y = b.toCmyk();
        return QColor::fromCmykF(mix(x.cyanF(), y.cyanF(), progress),
            mix(x.magentaF(), y.magentaF(), progress), mix(x.yellowF(), y.yellowF(), progress),
            mix(x.blackF(), y.blackF(), progress), alpha);
    }
    case QColor::Hsl: {
        const QColor x = a.toHsl();
        const QColor y = b.toHsl();
        return QColor::fromHslF(mixHue(x.hslHueF(), y.hslHueF(), progress),
            mix(x.hslSaturationF(), y.hslSaturationF(), progress),
            mix(x.lightnessF(), y.lightnessF(), progress), alpha);
    }
    // The unconverted variants are passed on, so the base class sees the original values.
    default:
        return QVariantAnimation::interpolated(from, to, progress);
    }
}

} // namespace Velto::UIUtil
