#pragma once

#include "platform/office/automationobject.h"

#include <memory>

namespace Velto::Platform {

struct LocalWordState;

// Stands in for "Word.Application" where there is no Word: documents of paragraphs with styles,
// runs, fields and pictures, built through the members the Word exports call, and saved as .docx
// packages (format 12) or, through LibreOffice, as Word 97 documents (format 0). A member it does not
// know reports exception() with the source "LocalWord" and answers null.
class LocalWordApplication : public AutomationObject
{
    Q_OBJECT

public:
    LocalWordApplication();
    ~LocalWordApplication() override;

    AutomationObject *querySubObject(const char *name, const QVariantList &arguments = {}) override;
    QVariant dynamicCall(const char *name, const QVariantList &arguments = {}) override;
    QVariant property(const char *name) override;
    bool setProperty(const char *name, const QVariant &value) override;

    // LibreOffice's "soffice", which turns packages into Word 97 files; empty when it is missing.
    static QString converterProgram();
    // Tests put a stand-in program and a shorter limit here; an empty path searches PATH again.
    static void setConverterProgram(const QString &path);
    static void setConversionTimeout(int milliseconds);

private:
    std::shared_ptr<LocalWordState> m_state;
};

} // namespace Velto::Platform
