#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Small text helpers: the filters that make the spell checker's word lists, first-occurrence
// replacement and the sorting of string pairs.
namespace Velto::Util {

QStringList keepLettersDigitsAndSpaces(const QStringList &strings);
QStringList textBeforeFirstSpace(const QStringList &strings);
// Words without "-" and "_" that do not start with a decimal digit.
QStringList plainWords(const QStringList &strings);
QStringList dropSingleCharacters(const QStringList &strings);
QStringList removeDuplicates(const QStringList &strings);

// An empty `what` never matches, so the text comes back unchanged.
QString replaceFirst(const QString &text, const QString &what, const QString &with);
QString removeFirst(const QString &text, const QString &what);

// Drops the characters an XML 1.0 document cannot hold: controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF and halves of surrogate pairs standing alone. The rest is kept
// as it was; a text without such characters is not copied.
void removeNonXmlCharacters(QString &text);

// Mode 0: by the length of the first string, longest first. Mode 1: by the first, then the second
// string, ascending. Other modes: unchanged. Equal keys keep their order.
QList<QPair<QString, QString>> sortStringPairs(const QList<QPair<QString, QString>> &pairs, int mode);

} // namespace Velto::Util
