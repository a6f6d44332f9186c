#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The comma-separated-values form of the CSV export, table files, phrase banks and word lists.
namespace Velto::Util {

// Fields holding a comma, double quote, carriage return or line feed are quoted so they read back as
// written; fields starting with "-", "+", "=" or "@" are quoted too, so spreadsheets do not take them
// for formulas.
bool csvFieldNeedsQuotes(const QString &field);
QString joinCsvFields(const QStringList &fields);
// One line per row, without line ends; a line may hold line feeds of quoted fields.
QStringList joinCsvRows(const QList<QStringList> &rows);
QStringList splitCsvRecord(const QString &record);
// Lines are gathered into records while a quoted field is open; an open record at the end counts too.
QList<QStringList> parseCsvLines(const QStringList &lines);
// No rows when the file cannot be read. Line ends inside quoted fields, CR LF among them, read back as
// written.
QList<QStringList> readCsvFile(const QString &path);
// The field at `column` (from 0) of every row that has it.
QStringList readCsvColumn(const QString &path, int column);

} // namespace Velto::Util
