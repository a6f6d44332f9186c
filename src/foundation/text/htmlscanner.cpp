/*
 * Reads HTML from a character array in small steps: the readers take the text length and a
 * position, and move that position past what they used. Single characters go through readHtmlChar,
 * which leaves "&" references to readHtmlEntity; tags are split into names and attributes with
 * readHtmlWord. htmlToPlainText drives these readers over a whole text and keeps only what stands
 * outside tags. Malformed input raises no error: an unclosed construct runs to the end of the
 * text, and an unknown reference stays as plain characters.
 */
#include "foundation/text/htmlscanner.h"

#include <algorithm>

namespace Velto::Util {

namespace {

// Stands for a newline when blanks are preserved, so that it breaks the line without starting a
// new paragraph.
constexpr char32_t lineSeparator = 0x2028;
constexpr char16_t nbsp = 0x00A0;
// Bounds how far a stray "&" looks ahead. The longest table name, "thetasym", and the highest code
// point, "#x10FFFF", both take exactly 8 characters; a longer name added to the table would not be
// found.
constexpr int maxEntityName = 8;

struct EntityRow
{
    const char *name;
    char16_t ch;
};

// The HTML 4.01 set, except that "and" and "or" give the up and down tacks, plus a few names that
// documents in the wild use.
const EntityRow entityRows[] = {
    { "AElig", 0x00C6 },
    { "AMP", 0x0026 },
    { "Aacute", 0x00C1 },
    { "Acirc", 0x00C2 },
    { "Agrave", 0x00C0 },
    { "Alpha", 0x0391 },
    { "Aring", 0x00C5 },
    { "Atilde", 0x00C3 },
    { "Auml", 0x00C4 },
    { "Beta", 0x0392 },
    { "Ccedil", 0x00C7 },
    { "Chi", 0x03A7 },
    { "Dagger", 0x2021 },
    { "Delta", 0x0394 },
    { "ETH", 0x00D0 },
    { "Eacute", 0x00C9 },
    { "Ecirc", 0x00CA },
    { "Egrave", 0x00C8 },
    { "Epsilon", 0x0395 },
    { "Eta", 0x0397 },
    { "Euml", 0x00CB },
    { "GT", 0x003E },
    { "Gamma", 0x0393 },
    { "Iacute", 0x00CD },
    { "Icirc", 0x00CE },
    { "Igrave", 0x00CC },
    { "Iota", 0x0399 },
    { "Iuml", 0x00CF },
    { "Kappa", 0x039A },
    { "LT", 0x003C },
    { "Lambda", 0x039B },
    { "Mu", 0x039C },
    { "Ntilde", 0x00D1 },
    { "Nu", 0x039D },
    { "OElig", 0x0152 },
    { "Oacute", 0x00D3 },
    { "Ocirc", 0x00D4 },
    { "Ograve", 0x00D2 },
    { "Omega", 0x03A9 },
    { "Omicron", 0x039F },
    { "Oslash", 0x00D8 },
    { "Otilde", 0x00D5 },
    { "Ouml", 0x00D6 },
    { "Phi", 0x03A6 },
    { "Pi", 0x03A0 },
    { "Prime", 0x2033 },
    { "Psi", 0x03A8 },
    { "QUOT", 0x0022 },
    { "Rho", 0x03A1 },
    { "Scaron", 0x0160 },
    { "Sigma", 0x03A3 },
    { "THORN", 0x00DE },
    { "Tau", 0x03A4 },
    { "Theta", 0x0398 },
    { "Uacute", 0x00DA },
    { "Ucirc", 0x00DB },
    { "Ugrave", 0x00D9 },
    { "Upsilon", 0x03A5 },
    { "Uuml", 0x00DC },
    { "Xi", 0x039E },
    { "Yacute", 0x00DD },
    { "Yuml", 0x0178 },
    { "Zeta", 0x0396 },
    { "aacute", 0x00E1 },
    { "acirc", 0x00E2 },
    { "acute", 0x00B4 },
    { "aelig", 0x00E6 },
    { "agrave", 0x00E0 },
    { "alefsym", 0x2135 },
    { "alpha", 0x03B1 },
    { "amp", 0x0026 },
    { "and", 0x22A5 },
    { "ang", 0x2220 },
    { "apos", 0x0027 },
    { "aring", 0x00E5 },
    { "asymp", 0x2248 },
    { "atilde", 0x00E3 },
    { "auml", 0x00E4 },
    { "bdquo", 0x201E },
    { "beta", 0x03B2 },
    { "brvbar", 0x00A6 },
    { "bull", 0x2022 },
    { "cap", 0x2229 },
    { "ccedil", 0x00E7 },
    { "cedil", 0x00B8 },
    { "cent", 0x00A2 },
    { "chi", 0x03C7 },
    { "circ", 0x02C6 },
    { "clubs", 0x2663 },
    { "cong", 0x2245 },
    { "copy", 0x00A9 },
    { "crarr", 0x21B5 },
    { "cup", 0x222A },
    { "curren", 0x00A4 },
    { "dArr", 0x21D3 },
    { "dagger", 0x2020 },
    { "darr", 0x2193 },
    { "deg", 0x00B0 },
    { "delta", 0x03B4 },
    { "diams", 0x2666 },
    { "divide", 0x00F7 },
    { "eacute", 0x00E9 },
    { "ecirc", 0x00EA },
    { "egrave", 0x00E8 },
    { "empty", 0x2205 },
    { "emsp", 0x2003 },
    { "ensp", 0x2002 },
    { "epsilon", 0x03B5 },
    { "equiv", 0x2261 },
    { "eta", 0x03B7 },
    { "eth", 0x00F0 },
    { "euml", 0x00EB },
    { "euro", 0x20AC },
    { "exist", 0x2203 },
    { "fnof", 0x0192 },
    { "forall", 0x2200 },
    { "frac12", 0x00BD },
    { "frac14", 0x00BC },
    { "frac34", 0x00BE },
    { "frasl", 0x2044 },
    { "gamma", 0x03B3 },
    { "ge", 0x2265 },
    { "gt", 0x003E },
    { "hArr", 0x21D4 },
    { "harr", 0x2194 },
    { "hearts", 0x2665 },
    { "hellip", 0x2026 },
    { "iacute", 0x00ED },
    { "icirc", 0x00EE },
    { "iexcl", 0x00A1 },
    { "igrave", 0x00EC },
    { "image", 0x2111 },
    { "infin", 0x221E },
    { "int", 0x222B },
    { "iota", 0x03B9 },
    { "iquest", 0x00BF },
    { "isin", 0x2208 },
    { "iuml", 0x00EF },
    { "kappa", 0x03BA },
    { "lArr", 0x21D0 },
    { "lambda", 0x03BB },
    { "lang", 0x2329 },
    { "laquo", 0x00AB },
    { "larr", 0x2190 },
    { "lceil", 0x2308 },
    { "ldquo", 0x201C },
    { "le", 0x2264 },
    { "lfloor", 0x230A },
    { "lowast", 0x2217 },
    { "loz", 0x25CA },
    { "lrm", 0x200E },
    { "lsaquo", 0x2039 },
    { "lsquo", 0x2018 },
    { "lt", 0x003C },
    { "macr", 0x00AF },
    { "mdash", 0x2014 },
    { "micro", 0x00B5 },
    { "middot", 0x00B7 },
    { "minus", 0x2212 },
    { "mu", 0x03BC },
    { "nabla", 0x2207 },
    { "nbsp", 0x00A0 },
    { "ndash", 0x2013 },
    { "ne", 0x2260 },
    { "ni", 0x220B },
    { "not", 0x00AC },
    { "notin", 0x2209 },
    { "nsub", 0x2284 },
    { "ntilde", 0x00F1 },
    { "nu", 0x03BD },
    { "oacute", 0x00F3 },
    { "ocirc", 0x00F4 },
    { "oelig", 0x0153 },
    { "ograve", 0x00F2 },
    { "oline", 0x203E },
    { "omega", 0x03C9 },
    { "omicron", 0x03BF },
    { "oplus", 0x2295 },
    { "or", 0x22A6 },
    { "ordf", 0x00AA },
    { "ordm", 0x00BA },
    { "oslash", 0x00F8 },
    { "otilde", 0x00F5 },
    { "otimes", 0x2297 },
    { "ouml", 0x00F6 },
    { "para", 0x00B6 },
    { "part", 0x2202 },
    { "percnt", 0x0025 },
    { "permil", 0x2030 },
    { "perp", 0x22A5 },
    { "phi", 0x03C6 },
    { "pi", 0x03C0 },
    { "piv", 0x03D6 },
    { "plusmn", 0x00B1 },
    { "pound", 0x00A3 },
    { "prime", 0x2032 },
    { "prod", 0x220F },
    { "prop", 0x221D },
    { "psi", 0x03C8 },
    { "quot", 0x0022 },
    { "rArr", 0x21D2 },
    { "radic", 0x221A },
    { "rang", 0x232A },
    { "raquo", 0x00BB },
    { "rarr", 0x2192 },
    { "rceil", 0x2309 },
    { "rdquo", 0x201D },
    { "real", 0x211C },
    { "reg", 0x00AE },
    { "rfloor", 0x230B },
    { "rho", 0x03C1 },
    { "rlm", 0x200F },
    { "rsaquo", 0x203A },
    { "rsquo", 0x2019 },
    { "sbquo", 0x201A },
    { "scaron", 0x0161 },
    { "sdot", 0x22C5 },
    { "sect", 0x00A7 },
    { "shy", 0x00AD },
    { "sigma", 0x03C3 },
    { "sigmaf", 0x03C2 },
    { "sim", 0x223C },
    { "spades", 0x2660 },
    { "sub", 0x2282 },
    { "sube", 0x2286 },
    { "sum", 0x2211 },
    { "sup", 0x2283 },
    { "sup1", 0x00B9 },
    { "sup2", 0x00B2 },
    { "sup3", 0x00B3 },
    { "supe", 0x2287 },
    { "szlig", 0x00DF },
    { "tau", 0x03C4 },
    { "there4", 0x2234 },
    { "theta", 0x03B8 },
    { "thetasym", 0x03D1 },
    { "thinsp", 0x2009 },
    { "thorn", 0x00FE },
    { "tilde", 0x02DC },
    { "times", 0x00D7 },
    { "trade", 0x2122 },
    { "uArr", 0x21D1 },
    { "uacute", 0x00FA },
    { "uarr", 0x2191 },
    { "ucirc", 0x00FB },
    { "ugrave", 0x00F9 },
    { "uml", 0x00A8 },
    { "upsih", 0x03D2 },
    { "upsilon", 0x03C5 },
    { "uuml", 0x00FC },
    { "weierp", 0x2118 },
    { "xi", 0x03BE },
    { "yacute", 0x00FD },
    { "yen", 0x00A5 },
    { "yuml", 0x00FF },
    { "zeta", 0x03B6 },
    { "zwj", 0x200D },
    { "zwnj", 0x200C },
};

bool isHtmlSpace(QChar c)
{
    // QChar::isSpace accepts the no-break space too. It is left out here so that it counts as
    // content and is not collapsed with ordinary blanks.
    return c.isSpace() && c.unicode() != nbsp;
}

bool isDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The code point of "#123" or "#x1F600"; 0 when the text is no number or no valid character
// (surrogates and values beyond the last plane stay as text).
char32_t numericReference(const QString &name)
{
    // The caller ensures a leading "#" and at least one more character. A bare "#x" is treated as
    // decimal and fails the digit test below.
    const bool hex = name.size() > 2 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
    const int first = hex ? 2 : 1;
    // Tested before the conversion because toUInt would also accept a sign, as in "#+65".
    if (!std::all_of(name.begin() + first, name.end(), hex ? isHexDigit : isDigit))
        return 0;
    bool ok = false;
    const uint value = name.mid(first).toUInt(&ok, hex ? 16 : 10);
    if (!ok)
        return 0;
    // Only the decimal spelling is mapped: "#151" gives a hyphen, while "#x97", the same number,
    // passes the range check and is returned as it is.
    if (!hex && value == 151)
        return U'-';
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

} // namespace

const QHash<QByteArray, char16_t> &htmlEntities()
{
    // Built once, on the first call, and shared by later ones. Keys are case-sensitive, since
    // "Alpha" and "alpha" are different letters.
    static const QHash<QByteArray, char16_t> table = [] {
        QHash<QByteArray, char16_t> t;
        for (const EntityRow &row : entityRows)
            t.insert(QByteArray(row.name), row.ch);
        return t;
    }();
    return table;
}

void appendCodePoint(QString &out, char32_t code)
{
    // A code above U+FFFF needs two QChars: 0x1F600 is appended as 0xD83D, 0xDE00.
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

bool htmlHasPrefix(const QChar *chars, int len, int pos, QChar c)
{
    return pos >= 0 && pos < len && chars[pos].toLower() == c.toLower();
}

bool htmlHasPrefix(const QChar *chars, int len, int pos, const QString &s)
{
    // The remaining length is compared before any character is read, so the loop stays inside the
    // array. An empty prefix matches at every position from 0 to len.
    if (pos < 0 || len - pos < s.size())
        return false;
    for (int i = 0; i < s.size(); ++i) {
        if (chars[pos + i].toLower() != s.at(i).toLower())
            return false;
    }
    return true;
}

bool skipHtmlSpace(const QChar *chars, int len, int &pos, bool includeNbsp)
{
    const int start = pos;
    while (pos < len && chars[pos].isSpace() && (includeNbsp || chars[pos].unicode() != nbsp))
        ++pos;
    return pos != start;
}

// Returns 0 at the end of the text, for a "<" and for a NUL character alike. The "<" is consumed
// even so, which means a caller that wants the tag has to look for it before calling.
char32_t readHtmlChar(const QChar *chars, int len, int &pos, bool preserveSpace)
{
    if (pos >= len)
        return 0;
    const QChar c = chars[pos++];
    if (c == QLatin1Char('<'))
        return 0;
    if (isHtmlSpace(c)) {
        if (preserveSpace)
            return c == QLatin1Char('\n') ? lineSeparator : char32_t(c.unicode());
        // A run of blanks shrinks to a single no-break space, so "a", three blanks and "b" read as
        // three characters. A no-break space in the source ends the run and is returned by the
        // next call.
        skipHtmlSpace(chars, len, pos, false);
        return nbsp;
    }
    if (c == QLatin1Char('&')) {
        // readHtmlEntity expects the position on the "&" and steps over it itself.
        --pos;
        return readHtmlEntity(chars, len, pos);
    }
    return c.unicode();
}

// Decodes the reference at pos, which must stand on the "&". When that fails it returns the "&"
// itself and leaves pos just after it, so the caller reads the following characters as ordinary
// text and nothing is lost.
char32_t readHtmlEntity(const QChar *chars, int len, int &pos)
{
    ++pos; // the "&"
    const int start = pos;
    while (pos < len && pos - start < maxEntityName && chars[pos] != QLatin1Char(';')
        && !isHtmlSpace(chars[pos]))
        ++pos;
    // No terminator was found within reach, so this is a plain "&". That includes a reference cut
    // off by the end of the text: "&amp" as the last four characters stays as written.
    if (pos >= len || (chars[pos] != QLatin1Char(';') && !isHtmlSpace(chars[pos]))) {
        pos = start;
        return U'&';
    }
    const QString name(chars + start, pos - start);
    // A blank that ends a known reference is used up with it: "&lt b" reads as "<b".
    ++pos; // the ";" or the blank that ended the reference
    char32_t result = 0;
    if (name.size() >= 2 && name.at(0) == QLatin1Char('#')) {
        result = numericReference(name);
    } else {
        const auto &table = htmlEntities();
        const auto it = table.constFind(name.toUtf8());
        if (it != table.constEnd())
            result = *it;
    }
    // Going back to start returns the terminator to the text as well: "&nosuch;" stays whole, and
    // the blank after the "&" in "a & b" is kept.
    if (result == 0) {
        pos = start;
        return U'&';
    }
    return result;
}

// Reads a tag name, attribute name or value in one of three forms: single-quoted, double-quoted or
// bare. The lower flag affects the bare form only; quoted text keeps its case.
QString readHtmlWord(const QChar *chars, int len, int &pos, bool lower)
{
    // Empty instead of null, so that a missing word differs from the null name readHtmlOpenTag
    // returns for comments and declarations.
    QString word = QLatin1String("");
    if (pos >= len)
        return word;
    // Single-quoted text is taken as it stands, without decoding references: 'a&amp;b' keeps its
    // "&amp;". A missing closing quote takes in the rest of the text.
    if (chars[pos] == QLatin1Char('\'')) {
        const int start = ++pos;
        while (pos < len && chars[pos] != QLatin1Char('\''))
            ++pos;
        word = QString(chars + start, pos - start);
        if (pos < len)
            ++pos;
        return word;
    }
    if (chars[pos] == QLatin1Char('"')) {
        ++pos;
        while (pos < len && chars[pos] != QLatin1Char('"')) {
            // References are decoded here, so "a&amp;b" gives "a&b". The look-ahead may run over
            // the closing quote, but no table name contains one, so the reference fails and the
            // quote still ends the value.
            if (chars[pos] == QLatin1Char('&'))
                appendCodePoint(word, readHtmlEntity(chars, len, pos));
            else
                word += chars[pos++];
        }
        if (pos < len)
            ++pos;
        return word;
    }
    while (pos < len) {
        const QChar c = chars[pos];
        // A slash ends the word only right before ">": "<br/>" gives the name "br", while a bare
        // value such as a/b keeps its slash.
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()
            || (c == QLatin1Char('/') && pos + 1 < len && chars[pos + 1] == QLatin1Char('>')))
            break;
        if (c == QLatin1Char('&')) {
            appendCodePoint(word, readHtmlEntity(chars, len, pos));
        } else {
            word += c;
            ++pos;
        }
    }
    return lower ? word.toLower() : word;
}

// Reads a tag, comment or declaration from the "<" at pos to just after its ">". Attributes are
// added to the caller's map without clearing it, and a repeated attribute overwrites the earlier
// value.
QString readHtmlOpenTag(
    const QChar *chars, int len, int &pos, QMap<QString, QString> &attributes, bool &emptyTag)
{
    emptyTag = false;
    if (pos < len)
        ++pos; // the "<"
    if (pos < len && chars[pos] == QLatin1Char('!')) {
        // Wraps the characters without copying them, so it is valid only as long as the source
        // array.
        const QString rest = QString::fromRawData(chars + pos, len - pos);
        if (rest.startsWith(QLatin1String("!--"))) {
            const int end = rest.indexOf(QLatin1String("-->"), 3);
            // The index found is relative to the "!". In "<!--x-->" pos is 1 and end is 4, so
            // reading goes on at 8, just after the comment.
            pos = end < 0 ? len : pos + end + 3;
            emptyTag = true;
        } else {
            const int end = rest.indexOf(QLatin1Char('>'));
            pos = end < 0 ? len : pos + end + 1;
        }
        // Blanks after the comment or declaration go with it, so htmlToPlainText turns "a<!--x-->
        // b" into "ab".
        skipHtmlSpace(chars, len, pos, false);
        return QString();
    }

    const QString name = readHtmlWord(chars, len, pos, true);
    skipHtmlSpace(chars, len, pos, false);
    while (pos < len && chars[pos] != QLatin1Char('>')) {
        if (chars[pos] == QLatin1Char('/') && pos + 1 < len && chars[pos + 1] == QLatin1Char('>')) {
            emptyTag = true;
            break;
        }
        const QString attribute = readHtmlWord(chars, len, pos, true);
        skipHtmlSpace(chars, len, pos, false);
        // An empty name can mean that the word stopped without moving, for instance on a stray
        // "=". Skipping to the ">" keeps the loop from running forever, at the cost of the tag's
        // remaining attributes.
        if (attribute.isEmpty()) {
            while (pos < len && chars[pos] != QLatin1Char('>'))
                ++pos;
            break;
        }
        // An attribute without "=" gets this text as its value, so "<input disabled>" stores
        // "true" under "disabled".
        QString value = QStringLiteral("true");
        if (pos < len && chars[pos] == QLatin1Char('=')) {
            ++pos;
            skipHtmlSpace(chars, len, pos, false);
            value = readHtmlWord(chars, len, pos, false);
        }
        attributes.insert(attribute, value);
        skipHtmlSpace(chars, len, pos, false);
    }
    // The loop stopped on the "/" of "/>", which has to be passed before the ">" can be.
    if (emptyTag && pos < len && chars[pos] == QLatin1Char('/'))
        ++pos;
    if (pos < len && chars[pos] == QLatin1Char('>'))
        ++pos;
    return name;
}

QString readHtmlCloseTag(const QChar *chars, int len, int &pos)
{
    if (pos < len)
        pos = qMin(pos + 2, len); // the "</"
    const QString name = readHtmlWord(chars, len, pos, true);
    skipHtmlSpace(chars, len, pos, false);
    // Anything else after the name, as in "</p x>", is left for the caller to read.
    if (pos < len && chars[pos] == QLatin1Char('>'))
        ++pos;
    return name;
}

QString htmlToPlainText(const QString &html)
{
    const QChar *chars = html.constData();
    const int len = html.size();
    // A "<" after the last ">" starts no tag: it and the rest of the text are kept as text.
    const int lastGt = html.lastIndexOf(QLatin1Char('>'));
    QString text;
    // One allocation is enough, as the result is not longer than the source: even "&#65536;", 8
    // characters, becomes just two.
    text.reserve(len);
    int pos = 0;
    while (pos < len) {
        if (chars[pos] == QLatin1Char('<')) {
            if (pos > lastGt) {
                text += chars[pos++];
                continue;
            }
            QMap<QString, QString> attributes;
            bool emptyTag = false;
            // Closing tags take this way too: "</b>" is read as a tag named "/b". Names and
            // attributes are dropped and nothing is put in their place, so "<p>a</p><p>b</p>"
            // gives "ab".
            readHtmlOpenTag(chars, len, pos, attributes, emptyTag);
            continue;
        }
        const char32_t c = readHtmlChar(chars, len, pos, true);
        // With "<" and the end of the text handled above, 0 can only come from a NUL character,
        // which is left out.
        if (c != 0)
            appendCodePoint(text, c);
    }
    return text;
}

} // namespace Velto::Util
