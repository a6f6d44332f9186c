#include "io/import/taboutlineimporter.h"

#include "io/fill/importedidea.h"
#include "io/import/importtext.h"

#include <QFile>

namespace Velto::Persistence {

void TabOutlineImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    static const Run run { QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Tabulated Outline Importer"),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "TabOutlineImporter failed to open document %1"),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Reading File..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Analysing File..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Filling New Document (this may take a while)..."),
        nullptr, 0 };
    runImport(fileName, document, run);
}

QString TabOutlineImporter::filter() const
{
    return logClientTr("Outline Tabulated Text Documents (*.txt)");
}

QString TabOutlineImporter::description() const
{
    return logClientTr("Outline Tabulated Text Document");
}

QStringList TabOutlineImporter::extensions() const
{
    return { QStringLiteral("txt") };
}

bool TabOutlineImporter::canRead(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly);
}

void TabOutlineImporter::readEntries(const QString &text, ImportedLists &lists) const
{
    // Empty pieces between line feeds give nothing; a carriage return keeps its line, which the
    // filling trims to an empty title.
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QStringRef &line : lines) {
        int tabs = 0;
        while (tabs < line.size() && line.at(tabs) == QLatin1Char('\t'))
            ++tabs;
        // A tab after the text's start means nothing to the outline; as a blank it lays out as one,
        // where a title of thousands of tabs kept the title layout busy for minutes.
        QString title = line.mid(tabs).toString();
        title.replace(QLatin1Char('\t'), QLatin1Char(' '));
        lists.append(title, tabs + 1, Document::ImportedIdea::TextType);
        if (lists.size() > maxImportEntries)
            return;
    }
}

} // namespace Velto::Persistence
