#pragma once

#include "widgets/delegates/booleancolumndelegate.h"

namespace Velto::UIUtil {

// Shows the boolean columns listed with addColumn() or setColumns() as radio buttons; the radio look does not
// make the column exclusive.
class RadioButtonDelegate : public BooleanColumnDelegate
{
    Q_OBJECT

public:
    explicit RadioButtonDelegate(QObject *parent);
};

} // namespace Velto::UIUtil
