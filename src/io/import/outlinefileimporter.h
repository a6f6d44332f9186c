#pragma once

#include "io/import/docimporter.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QUrl>
#include <QVector>

namespace Velto::Persistence {

// The entries a simple importer reads, in outline order; entry i of each list belongs to entry i.
// fonts, fillColors and the dates may stay empty.
struct ImportedLists
{
    QStringList titles;
    QVector<int> levels;
    QStringList texts;
    QVector<int> types;
    QVector<QUrl> urls;
    QVector<QFont> fonts;
    QVector<QColor> fillColors;
    QVector<QDateTime> datesAdded;
    QVector<QDateTime> datesModified;
    QVector<QDateTime> datesVisited;

    // Appends an entry with an empty text and URL.
    void append(const QString &title, int level, int type);
    int size() const { return titles.size(); }
};

// An importer that reads a whole text file into entries and fills the new document from them. The
// run reports in one order: "Reading %1...", start, the step title, the phases, "Done.", done,
// "Parsing %1 done.".
class OutlineFileImporter : public DocImporter
{
    Q_OBJECT

public:
    // The texts and the layout of one format (untranslated; the log client's context translates them).
    struct Run
    {
        const char *stepTitle;
        // "%1" is the file name.
        const char *openFailure;
        const char *readingPhase;
        const char *analysingPhase;
        const char *fillingPhase;
        // A line put before a failure of the filling; none when null.
        const char *fillFailure;
        int subtreeLayout;
    };

protected:
    // Completes the document's structure, then refuses a layer the document lacks (Util::Exception),
    // reads, analyses and fills.
    void runImport(const QString &fileName, Document::DocumentObj *document, const Run &run);
    // The entries of the file's text.
    virtual void readEntries(const QString &text, ImportedLists &lists) const = 0;
};

// A text translated in the log client's context, where the importers' texts live.
QString logClientTr(const char *text);

} // namespace Velto::Persistence
