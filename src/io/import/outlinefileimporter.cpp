/*
 * Takes an import from file name to filled document in one fixed sequence, to which a format adds
 * only its texts and its readEntries. The decoded text becomes parallel lists, and these go to
 * fillDocument with a new id for each entry. The layer, the file size and the entry count are
 * checked before that call, and a failure leaves as an exception, past the closing messages.
 */
#include "io/import/outlinefileimporter.h"

#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "io/fill/documentfill.h"
#include "io/import/importtext.h"
#include "references/model/bibrefstruct.h"

#include <QCoreApplication>
#include <QImage>
#include <QUuid>

namespace Velto::Persistence {

QString logClientTr(const char *text)
{
    return QCoreApplication::translate("Velto::UIUtil::LogClient", text);
}

// Only these five lists grow together; a reader that has dates, fonts or colours adds them itself,
// one per entry.
void ImportedLists::append(const QString &title, int level, int type)
{
    titles.append(title);
    levels.append(level);
    texts.append(QString());
    types.append(type);
    urls.append(QUrl());
}

void OutlineFileImporter::runImport(const QString &fileName, Document::DocumentObj *document, const Run &run)
{
    if (!document)
        return;
    emit message(logClientTr("Reading %1...").arg(fileName), 0);
    document->ensureStructureIfIncomplete();
    // Both values go into one arg call, so a "%2" inside the file name is not taken for the
    // layer's placeholder.
    if (!document->isValidLayer(layer()))
        throw Util::Exception(logClientTr("Failed to import %1.\nThe document has no layer %2.")
                                  .arg(fileName, QString::number(layer())));
    start();
    setStepTitle(logClientTr(run.stepTitle));

    // The text is translated while it still holds "%1", because the translation is looked up by
    // the untranslated text; the file name goes in afterwards.
    const QByteArray bytes = readImportFile(fileName, logClientTr(run.openFailure).arg(fileName));
    message(logClientTr(run.readingPhase));
    const QString text = decodeImportText(bytes);

    message(logClientTr(run.analysingPhase));
    ImportedLists lists;
    readEntries(text, lists);
    checkImportEntries(fileName, lists.size());
    const int n = lists.size();
    // The titles read are plain text, and the filling reads titles as HTML: a "<" or "&" in a
    // title must stay what it is.
    for (QString &title : lists.titles)
        title = title.toHtmlEscaped();
    QVector<QUuid> ids;
    ids.reserve(n);
    for (int i = 0; i < n; ++i)
        ids.append(QUuid::createUuid());

    message(logClientTr(run.fillingPhase));
    try {
        Document::fillDocument(document, layer(), ids, lists.titles, lists.fonts, lists.fillColors,
            lists.levels, lists.texts, lists.types, QVector<QString>(n).toList(), QVector<QImage>(n),
            QVector<BibRefLib::BibRefStruct>(n), lists.urls, QVector<QString>(n), lists.datesAdded,
            lists.datesModified, lists.datesVisited, run.subtreeLayout, this);
    } catch (const Util::Exception &e) {
        // Without a line of its own the format passes the filling's exception on unchanged.
        if (!run.fillFailure)
            throw;
        throw Util::Exception::withContext(e, logClientTr(run.fillFailure));
    }

    message(logClientTr("Done."));
    done();
    emit message(logClientTr("Parsing %1 done.").arg(fileName), 0);
}

} // namespace Velto::Persistence
