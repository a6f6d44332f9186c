#pragma once

#include <QVariantAnimation>

namespace Velto::UIUtil {

// A 200 ms in-out cubic fade between two colours, interpolated in a chosen colour space (the toolkit's
// colour spec numbers: 1 RGB, 2 HSV, 3 CMYK, 4 HSL). Hue fades take the short way round the colour
// circle. Any other space leaves the interpolation to the toolkit.
class ColorAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    explicit ColorAnimation(int colorSpec, QObject *parent = nullptr);

    int colorSpec() const { return m_colorSpec; }

protected:
    QVariant interpolated(const QVariant &from, const QVariant &to, qreal progress) const override;

private:
    int m_colorSpec;
};

} // namespace Velto::UIUtil
