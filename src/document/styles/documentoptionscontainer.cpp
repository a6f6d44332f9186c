#include "document/styles/documentoptionscontainer.h"

using Velto::Util::VariableDef;

namespace Velto::Document {

namespace {

const VariableDef initialCanvasWidthDef(
    "initialcanvaswidth", 7, VariableDef::Int, VariableDef::GlobalScope, 0, 0);
const VariableDef initialCanvasHeightDef(
    "initialcanvasheight", 7, VariableDef::Int, VariableDef::GlobalScope, 0, 0);
const VariableDef defaultIdeaSizeDef("defaultideasize", 4, VariableDef::Int, VariableDef::GlobalScope, 0, 0);

const UIUtil::VariableDefault defaults[] = {
    { &initialCanvasWidthDef, "800" },
    { &initialCanvasHeightDef, "600" },
    { &defaultIdeaSizeDef, "100" },
    { nullptr, nullptr },
};

} // namespace

DocumentOptionsContainer::DocumentOptionsContainer(
    Util::VariableContainer *valueContainer, Util::VariableDefTable *definitionTable)
    : SettingsContainer(valueContainer, definitionTable)
{
    addVariables(defaults);
}

DocumentOptionsContainer::~DocumentOptionsContainer() = default;

void DocumentOptionsContainer::registerVariables(bool alreadyRegistered)
{
    if (!alreadyRegistered)
        addVariables(defaults);
}

namespace {

int intValue(Util::VariableContainer *values, const VariableDef &def)
{
    return values ? values->value(def).toInt() : 0;
}

void setIntValue(Util::VariableContainer *values, const VariableDef &def, int value)
{
    if (values && intValue(values, def) != value)
        values->setValue(def, value);
}

} // namespace

int DocumentOptionsContainer::initialCanvasWidth() const
{
    return intValue(valueContainer(), initialCanvasWidthDef);
}

int DocumentOptionsContainer::initialCanvasHeight() const
{
    return intValue(valueContainer(), initialCanvasHeightDef);
}

QSize DocumentOptionsContainer::initialCanvasSize() const
{
    return QSize(initialCanvasWidth(), initialCanvasHeight());
}

int DocumentOptionsContainer::defaultIdeaSize() const
{
    return intValue(valueContainer(), defaultIdeaSizeDef);
}

void DocumentOptionsContainer::setInitialCanvasWidth(int width)
{
    setIntValue(valueContainer(), initialCanvasWidthDef, width);
}

void DocumentOptionsContainer::setInitialCanvasHeight(int height)
{
    setIntValue(valueContainer(), initialCanvasHeightDef, height);
}

void DocumentOptionsContainer::setDefaultIdeaSize(int size)
{
    setIntValue(valueContainer(), defaultIdeaSizeDef, size);
}

} // namespace Velto::Document
