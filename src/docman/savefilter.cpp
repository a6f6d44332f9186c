/*
 * Holds the tables of file filters for saving documents and templates, and decides which are
 * offered, what a chosen one means and how a file name is completed. A row ties a filter text to
 * an exporter type, a default suffix and the features it needs. saveFilters and templateFilters
 * select rows, joined makes the string for a file dialog, and forFilter turns the chosen text back
 * into an entry for completedFileName. That way back compares translated texts, so the language
 * must not change between offering and choosing.
 */
#include "docman/savefilter.h"

#include "foundation/features/featuremanager.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

#include <memory>

namespace Velto::DocMan::SaveFilter {

namespace {

// Feature numbers that offer filters.
enum SaveFilterFeature
{
    // These values go unchanged to FeatureManager::isFeatureEnabled and must agree with its
    // numbering. 0 cannot be used for a feature, as the tables take it to mean no condition.
    SvgFeature = 9,
    DocFeature = 11,
    DocxFeature = 12,
    OdtFeature = 14,
    PptxFeature = 15,
    ImageFeature = 20,
    BookmarksFeature = 26,
    PdfFeature = 27,
    PostscriptFeature = 28,
    XmlBibliographyFeature = 29,
    UnicodeFeature = 30,
    TabOutlineFeature = 31,
    WebsiteFeature = 37,
    OutlineFeature = 43,
    CsvFeature = 47,
};

// Only the types that need a name here have one; the export rows give the others as plain numbers.
// canWrite passes them to the exporter factory, except for PDF and PostScript, which it answers
// itself.
enum SaveFilterType
{
    NativeType = 1,
    UnicodeNativeType = 2,
    TemplateType = 3,
    PdfType = 22,
    PostscriptType = 23,
};

struct SaveFilterRow
{
    // The untranslated text, translated anew at each use. Its "*.vtd" part is also data:
    // saveFilterHasPattern searches it.
    const char *text;
    int type;
    // Lower case and without the dot, because completedFileName adds the dot itself and compares
    // with a lower-cased suffix.
    const char *suffix;
    int feature; // 0: always offered
    // Holds a feature number like the field above, with 0 for none, and is not a yes/no flag.
    int outlineToo; // also needs the outline feature
};

QString saveFilterTr(const char *text)
{
    // The context must be the same as in the tables' QT_TRANSLATE_NOOP entries, or the
    // translations are not found.
    return QCoreApplication::translate("Velto::DocMan::DocumentManagerSingleton", text);
}

// The native filters in the order a product's own one is looked for.
const SaveFilterRow saveFilterNative[] = {
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Velto Master Document (*.vtd)"),
        NativeType, "vtd", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Fact Book Document (*.fbd)"), NativeType,
        "fbd", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Plain Pen Document (*.pnd)"), NativeType,
        "pnd", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Mindloft Document (*.mld)"), NativeType,
        "mld", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Quill Craft Document (*.qcd)"),
        NativeType, "qcd", 0, 0 },
};

// The native filters every product offers after its own; Plain Pen files only to Plain Pen.
const int saveFilterOtherNative[] = { 0, 1, 4, 3 };

// The order here is the order in the chooser. A type does not identify a row: JPEG, BMP and PNG
// all have type 8 and differ by suffix, so an entry has to carry both.
const SaveFilterRow saveFilterExports[] = {
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Single HTML Document (*.html *.htm)"), 5,
        "html", 0, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Single HTML Outline Document (*.html *.htm)"),
        6, "html", OutlineFeature, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Single Simple HTML Document (*.html *.htm)"),
        16, "html", 0, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Single Simple HTML Outline Document (*.html *.htm)"),
        17, "html", OutlineFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Microsoft Word Document (*.doc)"), 12,
        "doc", DocFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Microsoft Word Outline Document (*.doc)"),
        13, "doc", DocFeature, OutlineFeature },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Microsoft Word 2007 Document (*.docx)"),
        14, "docx", DocxFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Microsoft PowerPoint Document (*.pptx)"),
        25, "pptx", PptxFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Open Document Format Document (*.odt)"),
        20, "odt", OdtFeature, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Open Document Format Outline Document (*.odt)"),
        21, "odt", OdtFeature, OutlineFeature },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Website Files (*.html *.htm)"), 7, "html",
        WebsiteFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "JPEG Graphics File (*.jpeg *.jpg)"), 8,
        "jpeg", ImageFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Scalable Vector Graphics File (*.svg)"),
        11, "svg", SvgFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Bookmark HTML Document (*.html *.htm)"),
        18, "html", BookmarksFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "BMP Graphics File (*.bmp)"), 8, "bmp",
        ImageFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "PNG Graphics File (*.png)"), 8, "png",
        ImageFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Text File (*.txt)"), 9, "txt", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Tabulated Outline Text File (*.txt)"), 19,
        "txt", TabOutlineFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "PDF File (*.pdf)"), PdfType, "pdf",
        PdfFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Postscript File (*.ps)"), PostscriptType,
        "ps", PostscriptFeature, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "CSV File (*.csv)"), 24, "csv", CsvFeature,
        0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Microsoft XML Bibliography File (*.xml)"),
        26, "xml", XmlBibliographyFeature, 0 },
};

// These rows share their suffixes with the native ones, so a file name alone cannot tell the two
// kinds apart; only the chosen filter's type does.
const SaveFilterRow saveFilterUnicode[] = {
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Velto Master Document (16-bit Unicode) (*.vtd)"),
        UnicodeNativeType, "vtd", UnicodeFeature, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Fact Book Document (16-bit Unicode) (*.fbd)"),
        UnicodeNativeType, "fbd", UnicodeFeature, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Quill Craft Document (16-bit Unicode) (*.qcd)"),
        UnicodeNativeType, "qcd", UnicodeFeature, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Plain Pen Document (16-bit Unicode) (*.pnd)"),
        UnicodeNativeType, "pnd", UnicodeFeature, 0 },
    { QT_TRANSLATE_NOOP(
          "Velto::DocMan::DocumentManagerSingleton", "Mindloft Document (16-bit Unicode) (*.mld)"),
        UnicodeNativeType, "mld", UnicodeFeature, 0 },
};

// Templates have suffixes of their own, which isKnownSuffix does not list; completedFileName
// checks them against this table instead.
const SaveFilterRow saveFilterTemplates[] = {
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Corvane Document Template (*.vtt)"),
        TemplateType, "vtt", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Fact Book Document Template (*.fbt)"),
        TemplateType, "fbt", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Plain Pen Document Template (*.pnt)"),
        TemplateType, "pnt", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Quill Craft Document Template (*.qct)"),
        TemplateType, "qct", 0, 0 },
    { QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", "Mind Loft Document Template (*.mlt)"),
        TemplateType, "mlt", 0, 0 },
};

bool saveFilterFeature(int feature)
{
    return feature == 0 || FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

bool saveFilterOffered(const SaveFilterRow &row)
{
    // canWrite comes last, so no exporter is built for a row whose features are off. The outline
    // row for "doc" needs both feature 11 and feature 43.
    return saveFilterFeature(row.feature) && saveFilterFeature(row.outlineToo) && canWrite(row.type);
}

Entry saveFilterEntry(const SaveFilterRow &row)
{
    return Entry { saveFilterTr(row.text), row.type, QString::fromLatin1(row.suffix) };
}

// Whether the filter text names the pattern "*.<extension>".
bool saveFilterHasPattern(const SaveFilterRow &row, const QString &extension)
{
    // An empty extension would match every row through the bare "*.". The end of the pattern is
    // not checked, so "htm" would also be found in "*.html"; the native and template tables this
    // is used on have three-letter patterns that cannot be confused that way.
    return !extension.isEmpty()
        && QString::fromLatin1(row.text).contains(QStringLiteral("*.") + extension, Qt::CaseSensitive);
}

template <size_t N> void saveFilterAppendOffered(QList<Entry> &entries, const SaveFilterRow (&rows)[N])
{
    for (const SaveFilterRow &row : rows) {
        if (saveFilterOffered(row))
            entries.append(saveFilterEntry(row));
    }
}

} // namespace

// The product's own native filter comes first, then the other native ones, the exports and the
// Unicode variants. If all are offered, "mld" gives mld, vtd, fbd, qcd, while "pnd" gives pnd,
// vtd, fbd, qcd, mld. An unknown or empty extension gives only vtd, fbd, qcd, mld as native
// filters.
QList<Entry> saveFilters(const QString &documentExtension)
{
    QList<Entry> entries;
    // Pointers into the static table, so that contains() below compares rows by identity and the
    // own filter is not listed twice.
    QList<const SaveFilterRow *> native;
    for (const SaveFilterRow &row : saveFilterNative) {
        if (saveFilterHasPattern(row, documentExtension))
            native.append(&row);
    }
    // The numbers are positions in saveFilterNative, so reordering that table means changing them
    // as well.
    for (int index : saveFilterOtherNative) {
        if (!native.contains(&saveFilterNative[index]))
            native.append(&saveFilterNative[index]);
    }
    for (const SaveFilterRow *row : native) {
        if (saveFilterOffered(*row))
            entries.append(saveFilterEntry(*row));
    }
    saveFilterAppendOffered(entries, saveFilterExports);
    saveFilterAppendOffered(entries, saveFilterUnicode);
    return entries;
}

// Unlike saveFilters this has no fallback: an extension that no template row names gives an empty
// list.
QList<Entry> templateFilters(const QString &templateExtension)
{
    QList<Entry> entries;
    for (const SaveFilterRow &row : saveFilterTemplates) {
        if (saveFilterHasPattern(row, templateExtension) && saveFilterOffered(row))
            entries.append(saveFilterEntry(row));
    }
    return entries;
}

QString joined(const QList<Entry> &entries)
{
    QStringList texts;
    for (const Entry &entry : entries)
        texts.append(entry.text);
    // Qt's file dialogs expect ";;" between filters.
    return texts.join(QStringLiteral(";;"));
}

// Returns the first row whose translated text equals the filter, or a default entry when there is
// none. Features are not checked, so a row that is not offered is found as well.
Entry forFilter(const QString &filter)
{
    Entry found;
    const auto look = [&](const SaveFilterRow *begin, const SaveFilterRow *end) {
        // Type 0 stands for "nothing found yet", which works because no row uses it. Once a row is
        // found, the remaining tables are skipped by the same test.
        for (const SaveFilterRow *row = begin; row != end && found.type == 0; ++row) {
            if (saveFilterTr(row->text) == filter)
                found = saveFilterEntry(*row);
        }
    };
    look(std::begin(saveFilterNative), std::end(saveFilterNative));
    look(std::begin(saveFilterExports), std::end(saveFilterExports));
    look(std::begin(saveFilterUnicode), std::end(saveFilterUnicode));
    look(std::begin(saveFilterTemplates), std::end(saveFilterTemplates));
    return found;
}

// Adds the filter's suffix unless the name already ends in a known one. With the docx filter
// "report" becomes "report.docx" and "notes.v2" becomes "notes.v2.docx", but "a.txt" stays, as a
// known suffix is kept even when it belongs to another format.
QString completedFileName(const QString &fileName, const Entry &filter)
{
    const QString suffix = QFileInfo(fileName).suffix();
    bool known = false;
    // For a template only template suffixes count, so "plan.vtd" saved with the vtt filter becomes
    // "plan.vtd.vtt".
    if (filter.type == TemplateType) {
        known = std::any_of(std::begin(saveFilterTemplates), std::end(saveFilterTemplates),
            [&suffix](const SaveFilterRow &row) { return suffix.toLower() == QLatin1String(row.suffix); });
    } else {
        known = isKnownSuffix(suffix);
    }
    // An entry without a suffix, such as a default one from forFilter, leaves the name alone.
    if (known || filter.suffix.isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + filter.suffix;
}

// The suffix is taken without its dot and in any case. A new export row needs its suffix entered
// here too, otherwise completedFileName would append it to a name that already has it.
bool isKnownSuffix(const QString &suffix)
{
    // Besides the rows' default suffixes this has "htm" and "jpg", the alternative spellings in
    // the filter patterns.
    static const QStringList always
        = { QStringLiteral("vtd"), QStringLiteral("fbd"), QStringLiteral("pnd"), QStringLiteral("mld"),
              QStringLiteral("qcd"), QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("jpeg"),
              QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("txt") };
    static const QList<QPair<QString, int>> byFeature = { { QStringLiteral("doc"), DocFeature },
        { QStringLiteral("docx"), DocxFeature }, { QStringLiteral("odt"), OdtFeature },
        { QStringLiteral("pptx"), PptxFeature }, { QStringLiteral("svg"), SvgFeature },
        { QStringLiteral("pdf"), PdfFeature }, { QStringLiteral("ps"), PostscriptFeature },
        { QStringLiteral("csv"), CsvFeature }, { QStringLiteral("xml"), XmlBibliographyFeature } };
    const QString lower = suffix.toLower();
    if (always.contains(lower))
        return true;
    for (const auto &entry : byFeature) {
        // With its feature off a suffix counts as unknown: "a.pdf" saved as PNG then becomes
        // "a.pdf.png", but stays "a.pdf" with the feature on.
        if (entry.first == lower)
            return saveFilterFeature(entry.second);
    }
    return false;
}

bool canWrite(int type)
{
    // PDF comes from the printing engine; PostScript cannot be written with Qt 5 at all.
    if (type == PdfType)
        return true;
    // This keeps the PostScript row out of the offered filters even with its feature on.
    if (type == PostscriptType)
        return false;
    // An exporter is created just to learn whether the factory has one for this type, and the
    // unique_ptr frees it on return. A null result removes the row from the offered filters.
    const std::unique_ptr<Persistence::DocExporter> exporter(Persistence::createExporter(type, QString()));
    return exporter != nullptr;
}

} // namespace Velto::DocMan::SaveFilter
