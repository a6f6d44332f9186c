/*
 * Configures the shared boolean column delegate to draw radio button indicators.
 */
#include "widgets/delegates/radiobuttondelegate.h"

namespace Velto::UIUtil {

RadioButtonDelegate::RadioButtonDelegate(QObject *parent)
    : BooleanColumnDelegate(Indicator::Radio, parent)
{ }

} // namespace Velto::UIUtil
