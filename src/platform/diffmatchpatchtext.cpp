// The patch text form: "@@ -a,b +c,d @@" headers and one percent-encoded line per edit.

#include "platform/diffmatchpatch.h"
#include "platform/diffmatchpatch_p.h"

#include <QRegularExpression>

namespace Velto::Platform {

using namespace DiffMatchPatchDetail;

namespace {

// Expects a single ASCII byte; appendEncoded escapes larger bytes before they can get here.
bool isUriUnreserved(uchar c)
{
    if (isAsciiAlnum(c))
        return true;
    // The percent sign is not in this list, so a literal one is written as %25. That way a '%' in
    // the output starts an escape, which decode relies on.
    static const char marks[] = "-_.!~*'();/?:@&=+$,#";
    for (const char *p = marks; *p; ++p) {
        if (uchar(*p) == c)
            return true;
    }
    return false;
}

// Percent-encodes as URIs do (UTF-8, the URI marks left alone), but keeps spaces for readability.
// A lone surrogate (only in damaged input) is written as its three-byte form so it reads back as is.
void appendEncoded(QString &out, const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Writes one UTF-8 byte, either plainly or as '%' and two upper-case hex digits. A newline
    // becomes %0A, so an edit with line breaks still fills a single line of the patch.
    const auto put = [&](uint byte) {
        if (byte == ' ' || (byte < 0x80 && isUriUnreserved(uchar(byte)))) {
            out += QLatin1Char(char(byte));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[(byte >> 4) & 0xF]);
            out += QLatin1Char(hex[byte & 0xF]);
        }
    };
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        uint cp = text.at(i).unicode();
        // A complete pair is joined into one code point and the index moves past its second half.
        // A half without its partner stays in cp and takes the three-byte branch below.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(QChar(ushort(cp)), text.at(++i));
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // For the euro sign, 0x20AC, the three bytes are E2, 82 and AC, written as
            // "%E2%82%AC".
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
}

// Accepts both letter cases, although appendEncoded writes upper case; -1 marks a character that
// is no hex digit.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reverses appendEncoded. False for a broken escape or a byte sequence that is not UTF-8.
bool decode(const QStringRef &text, QString &out)
{
    out.clear();
    const int n = text.size();
    int i = 0;
    // Reads one "%XX" group and moves pos past it only on success. The length test needs two
    // characters after the '%': "%4" has n = 2 and fails, "%41" has n = 3 and passes.
    const auto byteAt = [&](int &pos, uint &byte) {
        if (pos + 2 >= n)
            return false;
        if (text.at(pos) != QLatin1Char('%'))
            return false;
        const int hi = hexValue(text.at(pos + 1));
        const int lo = hexValue(text.at(pos + 2));
        if (hi < 0 || lo < 0)
            return false;
        byte = uint(hi * 16 + lo);
        pos += 3;
        return true;
    };
    while (i < n) {
        // Characters that are not escaped are taken over as they are, including non-ASCII ones
        // that appendEncoded would have escaped.
        if (text.at(i) != QLatin1Char('%')) {
            out += text.at(i++);
            continue;
        }
        uint lead = 0;
        if (!byteAt(i, lead))
            return false;
        int more;
        uint cp;
        // The smallest code point that needs this many bytes. Longer spellings of smaller values
        // are refused: %C0%80 gives cp 0, below the minimum 0x80.
        uint minimum;
        if (lead < 0x80) {
            out += QChar(ushort(lead));
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        // Continuation bytes must be escaped too and carry the bits 10 at the top; each adds six
        // bits to cp.
        for (int k = 0; k < more; ++k) {
            uint byte = 0;
            if (!byteAt(i, byte) || (byte & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (byte & 0x3F);
        }
        // Values from 0xD800 to 0xDFFF are let through on purpose: strict UTF-8 forbids them, but
        // lone surrogates from appendEncoded have to read back.
        if (cp < minimum || cp > 0x10FFFF)
            return false;
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(ushort(cp));
        }
    }
    return true;
}

// Numbers of the patch header; anything beyond any text's length is damage.
bool parseCount(const QString &digits, int &value)
{
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    // The limit of 2^30 keeps the value well inside int for the cast and for the arithmetic on
    // starts. Empty digits fail through ok.
    if (!ok || v > (1 << 30))
        return false;
    value = int(v);
    return true;
}

} // namespace

QString Patch::toString() const
{
    // Starts count from 0 in Patch and from 1 in the text, except that an empty range keeps its
    // start unshifted. Start 20 gives "21,18" for length 18, "21" for length 1 and "20,0" for
    // length 0. The sum is made in 64 bits so that a very large start cannot overflow.
    const auto coords = [](int start, int length) {
        if (length == 0)
            return QString::number(start) + QLatin1String(",0");
        if (length == 1)
            return QString::number(qint64(start) + 1);
        return QString::number(qint64(start) + 1) + QLatin1Char(',') + QString::number(length);
    };
    QString out = QLatin1String("@@ -") + coords(start1, length1) + QLatin1String(" +")
        + coords(start2, length2) + QLatin1String(" @@\n");
    for (const Diff &diff : diffs) {
        out += diff.operation == Operation::Insert ? QLatin1Char('+')
            : diff.operation == Operation::Delete  ? QLatin1Char('-')
                                                   : QLatin1Char(' ');
        appendEncoded(out, diff.text);
        out += QLatin1Char('\n');
    }
    return out;
}

QString DiffMatchPatch::patch_toText(const QList<Patch> &patches)
{
    QString text;
    for (const Patch &patch : patches)
        text += patch.toString();
    return text;
}

QList<Patch> DiffMatchPatch::patch_fromText(const QString &text) const
{
    QList<Patch> patches;
    QString error;
    // Same parsing as the overload below, with its error message turned into an exception.
    if (!patch_fromText(text, patches, &error))
        throw DiffMatchPatchError(error);
    return patches;
}

bool DiffMatchPatch::patch_fromText(const QString &text, QList<Patch> &patches, QString *errorMessage) const
{
    patches.clear();
    // Clears the list on failure, so a caller never receives the patches read before the damaged
    // line.
    const auto fail = [&](const QString &message) {
        patches.clear();
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    if (text.isEmpty())
        return true;
    static const QRegularExpression header(
        QStringLiteral("^@@ -([0-9]+),?([0-9]*) \\+([0-9]+),?([0-9]*) @@$"));
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    int pointer = 0;
    while (pointer < lines.size()) {
        const QString headerLine = lines.at(pointer).toString();
        const QRegularExpressionMatch match = header.match(headerLine);
        if (!match.hasMatch())
            return fail(QStringLiteral("Invalid patch string: %1").arg(headerLine));
        Patch patch;
        // Undoes the shift made by toString: "21,18" and "21" both give start 20, the latter with
        // length 1, while "20,0" keeps start 20.
        const auto coords = [&](int group, int &start, int &length) {
            if (!parseCount(match.captured(group), start))
                return false;
            const QString count = match.captured(group + 1);
            if (count.isEmpty()) {
                --start;
                length = 1;
                return true;
            }
            if (!parseCount(count, length))
                return false;
            if (count != QLatin1String("0"))
                --start;
            return true;
        };
        if (!coords(1, patch.start1, patch.length1) || !coords(3, patch.start2, patch.length2))
            return fail(QStringLiteral("Invalid patch string: %1").arg(headerLine));
        ++pointer;

        // Reads edits up to the next header. The newline that ends toString's output leaves an
        // empty last line, which is skipped here; a blank line ahead of the first header fails the
        // header match instead.
        while (pointer < lines.size()) {
            const QStringRef line = lines.at(pointer);
            if (line.isEmpty()) {
                ++pointer; // blank lines are tolerated
                continue;
            }
            const QChar sign = line.at(0);
            // An edit whose text begins with '@' is not mistaken for a header, because its sign
            // character comes first.
            if (sign == QLatin1Char('@'))
                break;
            QString decoded;
            if (!decode(line.mid(1), decoded))
                return fail(QStringLiteral("Invalid patch string: %1").arg(line.toString()));
            if (sign == QLatin1Char('-'))
                patch.diffs.append(Diff(Operation::Delete, decoded));
            else if (sign == QLatin1Char('+'))
                patch.diffs.append(Diff(Operation::Insert, decoded));
            else if (sign == QLatin1Char(' '))
                patch.diffs.append(Diff(Operation::Equal, decoded));
            else
                return fail(QStringLiteral("Invalid patch mode '%1' in: %2").arg(sign).arg(decoded));
            ++pointer;
        }
        patches.append(patch);
    }
    return true;
}

} // namespace Velto::Platform
