/*
 * Defines three integer settings and gives typed access to them in a variable store that the
 * caller supplies. Construction registers the definitions with their defaults, and the getters and
 * setters then go through two small helpers that tolerate a missing store. The catalogue is filled
 * separately by registerDefinitions(), which needs no container object.
 */
#include "document/styles/documentoptionscontainer.h"

using Velto::Util::VariableDef;

namespace Velto::Document {

namespace {

// These objects live as long as the program, so the references returned by the accessors and the
// pointers in the table below stay valid. They should not be used from static initialisers of
// other source files, which may run earlier.
const VariableDef canvasWidthDef("initialcanvaswidth", 7, VariableDef::Int, VariableDef::GlobalScope, 0, 0);
const VariableDef canvasHeightDef("initialcanvasheight", 7, VariableDef::Int, VariableDef::GlobalScope, 0, 0);
const VariableDef ideaSizeDef("defaultideasize", 4, VariableDef::Int, VariableDef::GlobalScope, 0, 0);

// Defaults are given as text even for integer settings. The row of null pointers marks the end, so
// new rows go above it.
const UIUtil::VariableDefault defaults[] = {
    { &canvasWidthDef, "800" },
    { &canvasHeightDef, "600" },
    { &ideaSizeDef, "100" },
    { nullptr, nullptr },
};

} // namespace

const VariableDef &DocumentOptionsContainer::initialCanvasWidthDef()
{
    return canvasWidthDef;
}

const VariableDef &DocumentOptionsContainer::initialCanvasHeightDef()
{
    return canvasHeightDef;
}

const VariableDef &DocumentOptionsContainer::defaultIdeaSizeDef()
{
    return ideaSizeDef;
}

void DocumentOptionsContainer::registerDefinitions()
{
    Util::VariableDefCatalogue::add(canvasHeightDef);
    Util::VariableDefCatalogue::add(canvasWidthDef);
    Util::VariableDefCatalogue::add(ideaSizeDef);
}

DocumentOptionsContainer::DocumentOptionsContainer(
    Util::VariableContainer *valueContainer, Util::VariableDefTable *definitionTable)
    : SettingsContainer(valueContainer, definitionTable)
{
    addVariables(defaults);
}

DocumentOptionsContainer::~DocumentOptionsContainer() = default;

void DocumentOptionsContainer::registerVariables(bool alreadyRegistered)
{
    // Repeats the registration done by the constructor, from the same table.
    if (!alreadyRegistered)
        addVariables(defaults);
}

namespace {

int intValue(Util::VariableContainer *values, const VariableDef &def)
{
    // Without a store the result is 0, and a value that is no number also converts to 0.
    return values ? values->value(def).toInt() : 0;
}

void setIntValue(Util::VariableContainer *values, const VariableDef &def, int value)
{
    // Without a store the new value is dropped. With 800 stored, setting 800 writes nothing and
    // setting 1024 writes once.
    if (values && intValue(values, def) != value)
        values->setValue(def, value);
}

} // namespace

int DocumentOptionsContainer::initialCanvasWidth() const
{
    return intValue(valueContainer(), canvasWidthDef);
}

int DocumentOptionsContainer::initialCanvasHeight() const
{
    return intValue(valueContainer(), canvasHeightDef);
}

QSize DocumentOptionsContainer::initialCanvasSize() const
{
    // Without a store this is 0 by 0, which QSize counts as empty but still valid, so test
    // isEmpty() rather than isValid().
    return QSize(initialCanvasWidth(), initialCanvasHeight());
}

int DocumentOptionsContainer::defaultIdeaSize() const
{
    return intValue(valueContainer(), ideaSizeDef);
}

void DocumentOptionsContainer::setInitialCanvasWidth(int width)
{
    setIntValue(valueContainer(), canvasWidthDef, width);
}

void DocumentOptionsContainer::setInitialCanvasHeight(int height)
{
    setIntValue(valueContainer(), canvasHeightDef, height);
}

void DocumentOptionsContainer::setDefaultIdeaSize(int size)
{
    setIntValue(valueContainer(), ideaSizeDef, size);
}

} // namespace Velto::Document
