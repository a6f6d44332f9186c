#pragma once

#include "widgets/delegates/booleancolumndelegate.h"

namespace Velto::UIUtil {

// Shows the boolean columns listed with addColumn() or setColumns() as check boxes.
class CheckBoxDelegate : public BooleanColumnDelegate
{
    Q_OBJECT

public:
    explicit CheckBoxDelegate(QObject *parent);
};

} // namespace Velto::UIUtil
