/*
 * Converts between rows of fields and comma-separated text. For writing, fields are quoted where
 * needed and joined into one string per row. For reading, lines from a list or a file pass through
 * a gatherer that joins them until their quotes balance, and each finished record is then split
 * into fields. The gatherer keeps state between lines, so they must arrive in order and finish()
 * must come last.
 */
#include "foundation/io/csvutils.h"

#include <QFile>
#include <QTextStream>

namespace Velto::Util {

namespace {

const QChar quote = QLatin1Char('"');
// At most this many lines and one more are read, as by the line readers of the file utilities.
const int csvLineLimit = 100000;

// Gathers lines into records: a record is complete when it holds an even number of double quotes; a
// line end inside a quoted field is kept as it was.
class CsvRecords
{
public:
    void addLine(const QString &line, const QString &lineEnd)
    {
        // The previous line's end is added just when a further line joins the same record, so the
        // end of a record's last line is dropped.
        if (m_hasText)
            m_record += m_lineEnd;
        m_record += line;
        m_hasText = true;
        m_lineEnd = lineEnd;
        // A doubled quote inside a field adds two and leaves the parity alone. The line a,"b has
        // one quote and keeps the record open; a following c" makes two and completes it, giving
        // the fields a and b, line end, c.
        if (line.count(quote) % 2 != 0)
            m_oddQuotes = !m_oddQuotes;
        if (!m_oddQuotes)
            flush();
    }

    // A record still open after the last line counts as well.
    QList<QStringList> finish()
    {
        if (m_hasText)
            flush();
        return m_rows;
    }

private:
    void flush()
    {
        m_rows.append(splitCsvRecord(m_record));
        m_record.clear();
        // The parity needs no reset: it is even here, or no more lines follow.
        m_hasText = false;
    }

    QList<QStringList> m_rows;
    QString m_record;
    QString m_lineEnd;
    bool m_hasText = false;
    bool m_oddQuotes = false;
};

} // namespace

bool csvFieldNeedsQuotes(const QString &field)
{
    if (field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('+'))
        || field.startsWith(QLatin1Char('=')) || field.startsWith(QLatin1Char('@')))
        return true;
    for (QChar c : field) {
        if (c == QLatin1Char(',') || c == quote || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

QString joinCsvFields(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &field : fields) {
        if (csvFieldNeedsQuotes(field)) {
            QString quoted = field;
            // The field say "hi" is written as "say ""hi""".
            quoted.replace(quote, QLatin1String("\"\""));
            written.append(quote + quoted + quote);
        } else {
            written.append(field);
        }
    }
    return written.join(QLatin1Char(','));
}

QStringList joinCsvRows(const QList<QStringList> &rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList &row : rows)
        lines.append(joinCsvFields(row));
    return lines;
}

QStringList splitCsvRecord(const QString &record)
{
    QStringList fields;
    QString field;
    bool inQuotes = false;
    const int size = record.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = record.at(i);
        if (inQuotes) {
            if (c == quote) {
                if (i + 1 < size && record.at(i + 1) == quote) {
                    field += quote;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            // A quote opens quoting at the start of a field; later in an unquoted field it is an
            // ordinary character, so a"b" is kept as it stands. The record "x,y",z gives x,y and
            // z.
            field.clear();
        } else if (c == quote && field.isEmpty()) {
            inQuotes = true;
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. An empty record thus gives one empty
    // field, and "a," gives two fields.
    fields.append(field);
    return fields;
}

QList<QStringList> parseCsvLines(const QStringList &lines)
{
    CsvRecords records;
    for (const QString &line : lines)
        records.addLine(line, QStringLiteral("\n"));
    return records.finish();
}

QList<QStringList> readCsvFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextStream stream(&file);
    stream.setAutoDetectUnicode(true);
    // Lines are split here rather than by the stream, which would drop the carriage return of a line
    // end inside a quoted field.
    CsvRecords records;
    QString pending;
    int searchFrom = 0;
    int lineCount = 0;
    while (lineCount <= csvLineLimit && !stream.atEnd()) {
        pending += stream.read(64 * 1024);
        int start = 0;
        for (int lf = pending.indexOf(QLatin1Char('\n'), searchFrom); lf >= 0 && lineCount <= csvLineLimit;
             lf = pending.indexOf(QLatin1Char('\n'), start)) {
            // A carriage return at the end of a block waits in pending for its line feed, so a CR
            // LF split between two reads is still recognised.
            const bool crlf = lf > start && pending.at(lf - 1) == QLatin1Char('\r');
            records.addLine(pending.mid(start, lf - start - (crlf ? 1 : 0)),
                crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
            ++lineCount;
            start = lf + 1;
        }
        pending.remove(0, start);
        // What is left holds no line feed while the loop goes on, so the next search starts behind
        // it and a long line is not scanned again for each block.
        searchFrom = pending.size();
    }
    // Takes a last line without a line end. A file ending in a line feed leaves nothing pending
    // and gets no extra row.
    if (lineCount <= csvLineLimit && !pending.isEmpty())
        records.addLine(pending, QString());
    return records.finish();
}

QStringList readCsvColumn(const QString &path, int column)
{
    QStringList values;
    if (column < 0)
        return values;
    const QList<QStringList> rows = readCsvFile(path);
    for (const QStringList &row : rows) {
        // Shorter rows are passed over, so positions in the result need not match row numbers.
        if (row.size() > column)
            values.append(row.at(column));
    }
    return values;
}

} // namespace Velto::Util
