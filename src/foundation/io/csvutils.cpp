#include "foundation/io/csvutils.h"

#include "foundation/io/fileutils.h"

namespace Velto::Util {

namespace {

const QChar quote = QLatin1Char('"');
const int csvLineLimit = 100000;

} // namespace

bool csvFieldNeedsQuotes(const QString &field)
{
    if (field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('+'))
        || field.startsWith(QLatin1Char('=')))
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
            field.clear();
        } else if (c == quote && field.isEmpty()) {
            inQuotes = true;
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

QList<QStringList> parseCsvLines(const QStringList &lines)
{
    QList<QStringList> rows;
    QString record;
    bool hasText = false;
    bool oddQuotes = false;
    for (const QString &line : lines) {
        if (hasText)
            record += QLatin1Char('\n');
        record += line;
        hasText = true;
        if (line.count(quote) % 2 != 0)
            oddQuotes = !oddQuotes;
        if (!oddQuotes) {
            rows.append(splitCsvRecord(record));
            record.clear();
            hasText = false;
        }
    }
    if (hasText)
        rows.append(splitCsvRecord(record));
    return rows;
}

QList<QStringList> readCsvFile(const QString &path)
{
    return parseCsvLines(readTextLines(path, csvLineLimit));
}

QStringList readCsvColumn(const QString &path, int column)
{
    QStringList values;
    if (column < 0)
        return values;
    const QList<QStringList> rows = readCsvFile(path);
    for (const QStringList &row : rows) {
        if (row.size() > column)
            values.append(row.at(column));
    }
    return values;
}

} // namespace Velto::Util
