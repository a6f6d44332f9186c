#include "io/export/odtdocexporter.h"

#include "foundation/kernel/exception.h"
#include "io/html/documenthtml.h"

#include <QBuffer>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

namespace Velto::Persistence {

namespace {

// A text document that embeds only the images it was given: left alone, a text document reads any
// file an image source names, and a document from elsewhere could pull the user's files into the
// export that way.
class OdtSealedTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QTextDocument::loadResource(type, name);
        return QVariant();
    }
};

} // namespace

ODTDocExporter::ODTDocExporter(const QString &outputFolder, bool outline)
    : DocExporter(outputFolder)
    , m_outline(outline)
{ }

QStringList ODTDocExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

void ODTDocExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    checkLayer(fileName, document);

    OdtSealedTextDocument text;
    Document::fillTextDocument(document, &text, layer(), nullptr, false, false, m_outline, false);

    // The package writer closes its device when done, which a save file must not be: it writes into
    // memory first.
    QByteArray package;
    QBuffer buffer(&package);
    QTextDocumentWriter writer(&buffer, "ODF");
    if (!writer.write(&text) || package.isEmpty())
        throw Util::Exception(tr("Failed to write file '%1'.").arg(fileName));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Util::Exception(
            tr("Failed to open file '%1' for writing (reason: '%2')").arg(fileName, file.errorString()));
    if (file.write(package) != package.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Util::Exception(tr("Failed to write file '%1'.<br>Reason: '%2'").arg(fileName, reason));
    }
}

} // namespace Velto::Persistence
