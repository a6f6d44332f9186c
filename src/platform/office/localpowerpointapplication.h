#pragma once

#include "platform/office/automationobject.h"

#include <memory>

namespace Velto::Platform {

struct LocalPowerPointState;

// Stands in for "PowerPoint.Application" where there is no PowerPoint: presentations of 720 x 540 pt
// slides with the placeholders of the title, title-and-text, title-and-table and content-with-caption
// layouts (any other layout is blank), text with one format per shape, tables with merged cells,
// pictures and speaker notes, built through the members the PowerPoint export calls and saved as
// .pptx packages (format 24) through the program's zip writer. A member it does not know, or a call it
// refuses, reports exception() with the source "LocalPowerPoint" and answers null.
class LocalPowerPointApplication : public AutomationObject
{
    Q_OBJECT

public:
    LocalPowerPointApplication();
    ~LocalPowerPointApplication() override;

    AutomationObject *querySubObject(const char *name, const QVariantList &arguments = {}) override;
    QVariant dynamicCall(const char *name, const QVariantList &arguments = {}) override;
    QVariant property(const char *name) override;
    bool setProperty(const char *name, const QVariant &value) override;

private:
    std::shared_ptr<LocalPowerPointState> m_state;
};

} // namespace Velto::Platform
