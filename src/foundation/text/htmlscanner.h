#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

// A small, forgiving scanner for HTML text, for the places that take HTML apart without a DOM (single
// tags, bookmark files, plain text of a fragment). Every function works on a UTF-16 character array
// with its length and advances the position in place. Characters are returned as code points so that
// references beyond the basic plane survive; 0 stands for "no character" (end of text or a tag).
namespace Velto::Util {

// Whether the text at pos starts with c or s, comparing lower-cased characters.
bool htmlHasPrefix(const QChar *chars, int len, int pos, QChar c);
bool htmlHasPrefix(const QChar *chars, int len, int pos, const QString &s);

// Advances over white space (stopping at U+00A0 unless includeNbsp); whether pos moved.
bool skipHtmlSpace(const QChar *chars, int len, int &pos, bool includeNbsp);

// The next text character: 0 at the end of the text or at a "<" (which is consumed). With
// preserveSpace a line feed becomes U+2028; without it a run of white space reads as one U+00A0.
char32_t readHtmlChar(const QChar *chars, int len, int &pos, bool preserveSpace);

// With pos at a "&": the character of the reference, or "&" (and pos just after it) when the text
// there is no reference the scanner knows.
char32_t readHtmlEntity(const QChar *chars, int len, int &pos);

// A tag name, attribute name or attribute value (quoted or not).
QString readHtmlWord(const QChar *chars, int len, int &pos, bool lower);

// With pos at the "<" of an opening tag: its lower-case name (null for comments and declarations);
// attributes are added to the map under lower-case names.
QString readHtmlOpenTag(
    const QChar *chars, int len, int &pos, QMap<QString, QString> &attributes, bool &emptyTag);

// With pos at the "<" of "</": the lower-case name.
QString readHtmlCloseTag(const QChar *chars, int len, int &pos);

// The text with tags and comments removed and references decoded; line feeds become U+2028.
QString htmlToPlainText(const QString &html);

// The named references the scanner knows, name to character.
const QHash<QByteArray, char16_t> &htmlEntities();

// Appends a code point as one or two UTF-16 units.
void appendCodePoint(QString &out, char32_t code);

} // namespace Velto::Util
