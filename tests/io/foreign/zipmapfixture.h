#pragma once

#include "../input/inputhelpers.h"
#include "foundation/kernel/exception.h"
#include "io/import/docimporter.h"
#include "io/iofactory.h"

#include <memory>

// The zip-based idea maps that tests/data/foreign/make-zipmaps.py writes, read as the program reads
// them: through the importer factory into a document made for the import.
namespace ZipMapFixture {

inline QString path(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/foreign/zipmaps/") + name;
}

// Imports the file with the importer of the type; the reports go to the recorder when one is given.
inline void import(
    int type, const QString &file, Velto::Document::DocumentObj &document, QStringList *reports = nullptr)
{
    const std::unique_ptr<Velto::Persistence::DocImporter> importer(Velto::Persistence::createImporter(type));
    if (!importer)
        throw Velto::Util::Exception(QStringLiteral("no importer of type %1").arg(type));
    InputHelpers::ReportRecorder recorder(importer.get());
    try {
        importer->import(file, &document, false);
    } catch (...) {
        if (reports)
            *reports = recorder.reports;
        throw;
    }
    if (reports)
        *reports = recorder.reports;
}

// The idea whose title is exactly title; the test fails when there is none.
inline Velto::Document::IdeaNode *idea(Velto::Document::DocumentObj &document, const QString &title)
{
    return InputHelpers::ideaTitled(document, title);
}

} // namespace ZipMapFixture
