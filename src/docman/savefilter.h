#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Velto::DocMan {

// The filters of the Save As and Save as Template choosers and what a chosen filter means: which
// exporter type writes it and which suffix a name without a known one gets. A filter is offered only
// when the product has its feature and the program can write it, so no choice ends in nothing written.
namespace SaveFilter {

struct Entry
{
    QString text; // the translated filter text, "Text File (*.txt)"
    int type = 0; // the exporter type
    QString suffix; // without the dot
};

// The Save As filters for a product whose documents carry `documentExtension`, in chooser order:
// its own native filter first, the other native ones, the HTML pages, the office formats, web site,
// images and bookmarks, the text formats, and the "(16-bit Unicode)" native filters last.
QList<Entry> saveFilters(const QString &documentExtension);
// The Save as Template filters: those of the product's template extension.
QList<Entry> templateFilters(const QString &templateExtension);
// The texts of the entries joined by ";;", as the chooser takes them.
QString joined(const QList<Entry> &entries);
// The Save As or template filter whose text is `filter`, offered or not; type 0 for another text.
Entry forFilter(const QString &filter);
// The chosen name as it is written: a name without a suffix the chooser knows gets the filter's. A
// known suffix stays even when it is not the filter's.
QString completedFileName(const QString &fileName, const Entry &filter);

// Whether a suffix (any letter case) is one the Save As chooser keeps rather than adding the filter's.
bool isKnownSuffix(const QString &suffix);
// Whether the program can write the exporter type now.
bool canWrite(int type);

} // namespace SaveFilter

} // namespace Velto::DocMan
