/*
 * Turns the document's outline into UTF-8 plain text, one entry after another. writeStream takes
 * its title and number settings from the text view style, walks the entries that
 * collectDocumentOutline returns and gathers the text in one string before it goes to the stream.
 * A null document or a missing layer writes nothing.
 */
#include "io/export/textdocexporter.h"

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "io/export/documentoutline.h"

#include <QTextDocument>
#include <QTextStream>

namespace Velto::Persistence {

QStringList TextDocExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

void TextDocExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    if (!document || !document->isValidLayer(layer()))
        return;
    const QPointer<Document::DocumentSettings> settings = document->documentSettings();
    if (const Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr) {
        m_includeTitles = style->includeIdeaTitlesInText();
        m_titlesMaxLevel = style->ideaTitlesMaxLevel();
        m_includeNumbers = style->includeLabelNumbersInText();
        m_numbersMaxLevel = style->labelNumbersMaxLevel();
    }
    stream.setCodec("UTF-8");
    QString out;
    QTextDocument converter;
    const QVector<OutlineEntry> outline = collectDocumentOutline(document, layer());
    for (const OutlineEntry &entry : outline) {
        // The heading number has one part per level: 2.1.3 gives 3, so a title limit of 2 drops
        // that title while its body is still written. Passing only the number limit drops just the
        // number.
        const int levels = entry.headingId.count();
        if (m_includeTitles && levels <= m_titlesMaxLevel) {
            // An idea without a number (a central idea) starts its line with its title.
            if (m_includeNumbers && levels > 0 && levels <= m_numbersMaxLevel) {
                QStringList numbers;
                for (int number : entry.headingId.levels())
                    numbers.append(QString::number(number));
                out += numbers.join(QLatin1Char('.'));
                out += QLatin1Char(' ');
            }
            out += entry.idea->title();
            out += QLatin1Char('\n');
        }
        const QString body = entry.idea->bodyHtml(layer(), true, QString());
        if (!body.isEmpty()) {
            // One converter serves all bodies, as setHtml replaces what it held before.
            converter.setHtml(body);
            out += converter.toPlainText();
            out += QLatin1Char('\n');
        }
    }
    stream << out;
}

} // namespace Velto::Persistence
