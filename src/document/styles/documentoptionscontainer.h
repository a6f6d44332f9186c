#pragma once

// The program settings that give new documents their starting sizes: the canvas width and height
// and the idea size.

#include "foundation/settings/settingscontainer.h"

#include <QSize>

namespace Velto::Document {

class DocumentOptionsContainer : public UIUtil::SettingsContainer
{
public:
    // Registers the three settings with their defaults (800, 600, 100).
    DocumentOptionsContainer(
        Util::VariableContainer *valueContainer, Util::VariableDefTable *definitionTable);
    ~DocumentOptionsContainer() override;

    int initialCanvasWidth() const;
    int initialCanvasHeight() const;
    QSize initialCanvasSize() const;
    int defaultIdeaSize() const;

    // Each writes to the store only when the value differs from the current one.
    void setInitialCanvasWidth(int width);
    void setInitialCanvasHeight(int height);
    void setDefaultIdeaSize(int size);

    // Registers the definitions again unless they are registered already.
    void registerVariables(bool alreadyRegistered);

    // The three definitions, declared here once for the whole program.
    static const Util::VariableDef &initialCanvasWidthDef();
    static const Util::VariableDef &initialCanvasHeightDef();
    static const Util::VariableDef &defaultIdeaSizeDef();
    // Enters the three in the definition catalogue; the program's start-up calls it.
    static void registerDefinitions();
};

} // namespace Velto::Document
