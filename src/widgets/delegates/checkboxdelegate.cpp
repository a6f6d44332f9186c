/*
 * Configures the shared boolean column delegate to draw check box indicators.
 */
#include "widgets/delegates/checkboxdelegate.h"

namespace Velto::UIUtil {

CheckBoxDelegate::CheckBoxDelegate(QObject *parent)
    : BooleanColumnDelegate(Indicator::CheckBox, parent)
{ }

} // namespace Velto::UIUtil
