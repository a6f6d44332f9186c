/*
 * Converts RTF to HTML in two passes. read() turns the stream into a tree of "group", "keyword"
 * and "text" elements; toHtml() then walks that tree in document order, so read() has to come
 * first. During the walk a stack of format states follows the RTF groups, and a second stack holds
 * the HTML elements still open, so that closing tags come out in the right order. Pictures are
 * decoded, put in the given ResourceContainer and referred to by name. The font and color tables
 * are filled as the walk meets them, so they serve the text that comes after.
 */
#include "richtext/rtfreader.h"

#include "foundation/text/valuetext.h"
#include "platform/wmfpicture.h"
#include "richtext/htmlsearch.h"
#include "richtext/resourcecontainer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextStream>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

namespace Velto::UIUtil {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page leaves a value undefined.
const char16_t cp1252High[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

// Compared as prefixes by isIgnoredDestination(): a short entry such as "do" or "pn" skips every
// group whose first keyword starts with it. Check new entries against ordinary keywords that may
// open a group.
const char *const ignoredDestinations[] = { "filetbl", "filelistname", "leveltext", "levelnumbers", "revtbl",
    "title", "subject", "author", "manager", "company", "operator", "category", "keywords", "comment",
    "doccomm", "nextfile", "template", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
    "pnseclvl", "header", "footer", "headerl", "headerr", "headerf", "footerl", "footerr", "footerf",
    "pntext", "pn", "pntxta", "pntxtb", "listtext", "shppict", "picprop", "objclass", "objname", "objdata",
    "objalias", "objsect", "result", "do", "fldinst", "fldrslt", "ffname", "ffdeftext", "ffdefres",
    "ffformat", "ffhelptext", "ffsttattext", "ffentrymcr", "ffexitmcr", "ffl", "txe", "rxe", "generator" };

// Divides the bounds of a metafile that does not tell its units per inch.
constexpr double unitsPerPixel = 28.346456692913385;
// Caps each side of a painted metafile, in pixels, before the pixel budget is checked.
constexpr int maxPictureSide = 4096;
constexpr int maxFontSize = 400;

int parameter(const QDomElement &keyword)
{
    return keyword.attribute(QStringLiteral("parameter")).toInt(nullptr, 10);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QByteArray hexToBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (int i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexValue(text.at(i));
        const int low = hexValue(text.at(i + 1));
        // A pair with a bad digit becomes a zero byte, which keeps the bytes after it in place:
        // "FFx101" gives FF, 00, 01. A single digit left at the end is dropped.
        bytes.append(char(high < 0 || low < 0 ? 0 : high * 16 + low));
    }
    return bytes;
}

// Font names go into a style value unquoted: keep only what a family name is made of.
QString cssSafeFamily(const QString &family)
{
    // "Arial; color:red" becomes "Arial colorred": without quotes, colons and semicolons the name
    // can end neither the style value nor the attribute around it.
    QString safe;
    for (const QChar c : family) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.'))
            safe.append(c);
    }
    return safe.simplified();
}

// Links from imported text may only lead to the web, to mail or to files, or be relative (an
// address beside the document or a "#name" in it): a scheme that could run something is dropped.
QString safeLinkTarget(const QString &target)
{
    if (target.isEmpty())
        return QString();
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https")
        && scheme != QLatin1String("mailto") && scheme != QLatin1String("file"))
        return QString();
    // The encoded address may still hold "&", so convertField() escapes it for HTML as well.
    return url.toString(QUrl::FullyEncoded);
}

// The "\l" switch of a HYPERLINK field names a bookmark in the same document.
bool hasLocationSwitch(const QString &rest)
{
    // Words from the first quote on do not count, so a "\l" inside a quoted file name is not taken
    // for the switch.
    const int quote = rest.indexOf(QLatin1Char('"'));
    const QStringList words
        = rest.left(quote < 0 ? rest.size() : quote).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.contains(QLatin1String("\\l"));
}

// The first quoted argument of a field instruction, else its first word.
QString fieldArgument(const QString &rest)
{
    const int open = rest.indexOf(QLatin1Char('"'));
    if (open >= 0) {
        // Without a closing quote the argument runs to the end of the instruction.
        const int close = rest.indexOf(QLatin1Char('"'), open + 1);
        return rest.mid(open + 1, close < 0 ? -1 : close - open - 1).simplified();
    }
    return rest.simplified().section(QLatin1Char(' '), 0, 0);
}

// Null when the picture claims more than maxPixels; overBudget then tells the caller.
QImage decodeImage(const QByteArray &bytes, qint64 maxPixels, bool &overBudget)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so an oversized picture costs no pixel memory. A
    // format that does not tell its size counts as 0 here and is measured after reading.
    const QSize size = reader.size();
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    // A picture too large in itself is left out without setting overBudget, so the caller gives no
    // warning about the document's budget.
    if (pixels > RTFReader::maxImagePixels)
        return QImage();
    if (pixels > maxPixels) {
        overBudget = true;
        return QImage();
    }
    QImage image = reader.read();
    if (qint64(image.width()) * image.height() > maxPixels) {
        overBudget = true;
        return QImage();
    }
    return image;
}

} // namespace

RTFReader::RTFReader()
    : m_tokenTree(QStringLiteral("RTFTree"))
    , m_codePageTable(256)
{
    // Bytes outside 0x80 to 0x9F have the same number in Unicode: 0x41 is "A" and 0xE9 is "é",
    // while 0x80 becomes U+20AC. Undefined bytes map to the null character, which writeText()
    // drops.
    for (int i = 0; i < 256; ++i)
        m_codePageTable[i] = (i >= 0x80 && i < 0xA0) ? QChar(cp1252High[i - 0x80]) : QChar(char16_t(i));
}

RTFReader::~RTFReader() = default;

// Does nothing here. read() calls it after each token and readChar() at every hundredth character,
// with the number of characters read so far.
void RTFReader::progress(int)
{ }

bool RTFReader::isRtfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reading at most 64 characters keeps the test cheap on a file that is one endless line.
    QTextStream stream(&file);
    return stream.readLine(64).startsWith(QLatin1String("{\\rtf1"));
}

// ---------------------------------------------------------------------------------------------
// First pass: the token tree

bool RTFReader::read(QTextStream *stream)
{
    m_stream = stream;
    QDomElement root = m_tokenTree.createElement(QStringLiteral("root"));
    m_tokenTree.appendChild(root);
    m_currentGroup = root;
    m_charCount = 0;
    m_depth = 0;
    m_flatDepth = 0;
    // Without a stream the tree is a bare root, from which toHtml() makes an empty body.
    if (!stream)
        return true;
    // The parser looks one character ahead. Each of the four readers below starts on a character
    // not yet used up and has to leave the next one in m_currentChar; one that did not move on
    // would keep this loop running forever.
    readChar();
    while (m_haveChar) {
        const char16_t c = m_currentChar.unicode();
        if (c == '\\')
            readControl();
        else if (c == '{')
            openGroup();
        else if (c == '}')
            closeGroup();
        else
            readText();
        progress(m_charCount);
    }
    // The stream belongs to the caller and is not needed by the second pass.
    m_stream = nullptr;
    return true;
}

void RTFReader::readChar()
{
    if (m_stream->atEnd()) {
        m_haveChar = false;
        m_currentChar = QChar();
        return;
    }
    *m_stream >> m_currentChar;
    m_haveChar = true;
    ++m_charCount;
    if (m_charCount % 100 == 0)
        progress(m_charCount);
}

void RTFReader::openGroup()
{
    // Groups past the limit get no element of their own; their content lands in the deepest group
    // kept. The second pass calls itself once per level, so this limit also bounds its use of the
    // call stack.
    if (m_depth >= maxGroupDepth) {
        ++m_flatDepth;
    } else {
        QDomElement group = m_tokenTree.createElement(QStringLiteral("group"));
        m_currentGroup.appendChild(group);
        m_currentGroup = group;
        ++m_depth;
    }
    readChar();
}

void RTFReader::closeGroup()
{
    // A "}" without its "{" is dropped, so the text after it still arrives.
    if (m_flatDepth > 0) {
        // The innermost groups are the flattened ones, so they are closed first. Two groups past
        // the limit raise the count to 2, and the next two "}" bring it back to 0 without leaving
        // a real group.
        --m_flatDepth;
    } else if (m_depth > 0) {
        // The test on m_depth keeps the current group from climbing above the root.
        m_currentGroup = m_currentGroup.parentNode().toElement();
        --m_depth;
    }
    readChar();
}

void RTFReader::readText()
{
    QString run;
    while (m_haveChar) {
        const char16_t c = m_currentChar.unicode();
        if (c == '{' || c == '}' || c == '\\')
            break;
        // Line breaks in the source are mere layout. Dropping them joins picture data spread over
        // many lines into one run, as convertPicture() needs it.
        if (c != '\r' && c != '\n' && c != '\t' && c != 0)
            run.append(m_currentChar);
        readChar();
    }
    // A run of nothing but line breaks adds no element; otherwise it would stand after a group's
    // real last text and isLastChild() would miss that one.
    if (!run.isEmpty()) {
        QDomElement text = m_tokenTree.createElement(QStringLiteral("text"));
        text.setAttribute(QStringLiteral("text"), run);
        m_currentGroup.appendChild(text);
    }
}

void RTFReader::readControl()
{
    readChar();
    if (!m_haveChar)
        return;
    const QChar c = m_currentChar;
    QString token;
    // Tells the end of this method whether the token is text or a keyword.
    m_symbolPending = false;
    if (c.isLetter() && c != QLatin1Char('\'')) {
        // A control word: letters, an optional signed number, and a blank that belongs to it.
        while (m_haveChar && m_currentChar.isLetter()) {
            token.append(m_currentChar);
            readChar();
        }
        if (m_haveChar && m_currentChar == QLatin1Char('-')) {
            token.append(m_currentChar);
            readChar();
        }
        while (m_haveChar && isAsciiDigit(m_currentChar)) {
            token.append(m_currentChar);
            readChar();
        }
        // One blank ends the word and is used up; a second one is text.
        if (m_haveChar && m_currentChar == QLatin1Char(' '))
            readChar();
        // "\binN" is followed by N bytes of raw data, which are neither text nor RTF.
        if (token.startsWith(QLatin1String("bin")) && token.size() > 3 && isAsciiDigit(token.at(3))) {
            // Here m_currentChar is the first of the raw data, so N steps end on the character
            // after it. Read as RTF, a brace or backslash in the data would upset the groups. A
            // length that does not parse skips nothing, and the end of the input stops the loop.
            bool ok = false;
            const qint64 length = token.midRef(3).toLongLong(&ok);
            for (qint64 i = 0; ok && i < length && m_haveChar; ++i)
                readChar();
        }
    } else if (c == QLatin1Char('*') || c == QLatin1Char('~')) {
        // These two become keyword elements: destination() looks for "*", and convertKeyword()
        // turns "~" into a fixed blank.
        token = c;
        readChar();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        // A backslash before a line break is a paragraph mark.
        token = QStringLiteral("par");
        // Of a "\r\n" pair the "\r" is used up here and readText() drops the "\n", so one
        // paragraph mark results.
        readChar();
    } else if (c == QLatin1Char('\'')) {
        QString digits;
        for (int i = 0; i < 2; ++i) {
            readChar();
            if (m_haveChar)
                digits.append(m_currentChar);
        }
        bool ok = false;
        const int value = digits.toInt(&ok, 16);
        if (!ok || digits.size() < 2 || hexValue(digits.at(0)) < 0)
            token = QString(QChar(0));
        else
            token = value > 255 ? digits : QString(m_codePageTable.at(value));
        m_symbolPending = true;
        readChar();
    } else {
        // "\-" is an optional hyphen; any other symbol stands for itself.
        token = c == QLatin1Char('-') ? QString(QChar(0x00AD)) : QString(c);
        // Escaped braces and backslashes arrive here, so "\{" gives the text "{" and opens no
        // group.
        m_symbolPending = true;
        readChar();
    }
    if (token.isEmpty())
        return;
    if (m_symbolPending) {
        m_symbolPending = false;
        // An escape is an element of its own: "caf\'e9" makes the two texts "caf" and "é". Code
        // that reads names has to join such pieces.
        QDomElement text = m_tokenTree.createElement(QStringLiteral("text"));
        text.setAttribute(QStringLiteral("text"), token);
        m_currentGroup.appendChild(text);
        return;
    }
    // "fs24" splits into "fs" and "24", "u-10179" into "u" and "-10179". For "~" the keyword is
    // empty and the sign lands in the parameter.
    QString keyword, param;
    for (const QChar ch : token) {
        if (ch.isLetter() || ch == QLatin1Char('*'))
            keyword.append(ch);
        else
            param.append(ch);
    }
    QDomElement element = m_tokenTree.createElement(QStringLiteral("keyword"));
    element.setAttribute(QStringLiteral("keyword"), keyword);
    element.setAttribute(QStringLiteral("parameter"), param);
    m_currentGroup.appendChild(element);
}

// ---------------------------------------------------------------------------------------------
// Second pass: HTML

QString RTFReader::toHtml(ResourceContainer *resources)
{
    // Without a store for the pictures nothing is converted and the result is a null string.
    if (!resources)
        return QString();
    m_resources = resources;
    // State left by an earlier call is cleared, since the same tree may be converted again.
    // m_imageCounter runs on, and newImageName() takes care of names already in use.
    m_output.clear();
    m_formatStack.clear();
    m_openElements.clear();
    m_inListItem = false;
    m_headingOpen = false;
    m_anchorWritten = false;
    m_skipCount = 0;
    m_highSurrogate = 0;
    m_picturePixels = 0;
    m_pictureBudgetWarned = false;
    m_storedPictures = 0;
    m_shapePicture.clear();

    convertChildren(m_tokenTree.documentElement());
    // Whatever the RTF left open is closed before the empty tags are removed and the body is
    // wrapped round the output.
    closeAllElements();
    m_output = removeEmptyTags(m_output);
    return QStringLiteral("<html><head></head><body>") + m_output + QStringLiteral("</body></html>");
}

// Text takes font 0 of the font table until a keyword picks another; while the table is not read
// the family is empty.
RTFFormatState RTFReader::defaultState() const
{
    RTFFormatState state;
    state.fontFamily = m_fontTable.value(0);
    return state;
}

RTFFormatState RTFReader::currentState() const
{
    return m_formatStack.isEmpty() ? defaultState() : m_formatStack.last();
}

// Null while no group is open. A change made through the pointer touches the innermost group's
// state alone, so use it before the stack changes.
RTFFormatState *RTFReader::topState()
{
    return m_formatStack.isEmpty() ? nullptr : &m_formatStack.last();
}

void RTFReader::resetFormat()
{
    // The states of the enclosing groups stay as they are and return when this group ends.
    if (RTFFormatState *top = topState())
        *top = defaultState();
}

bool RTFReader::isLastChild(const QDomElement &element)
{
    return element.nextSibling().isNull();
}

QString RTFReader::destination(const QDomElement &group)
{
    // The first keyword counts as the destination even when it is plain formatting: "{\b text}"
    // gives "b", which no rule matches, so its content is converted as usual. "{\*\fldinst …}"
    // gives "fldinst". A group that starts with text has none.
    QDomElement first = group.firstChildElement();
    if (first.tagName() != QLatin1String("keyword"))
        return QString();
    QString name = first.attribute(QStringLiteral("keyword"));
    if (name == QLatin1String("*")) {
        const QDomElement second = first.nextSiblingElement();
        if (second.tagName() != QLatin1String("keyword"))
            return QString();
        name = second.attribute(QStringLiteral("keyword"));
    }
    return name;
}

bool RTFReader::isIgnoredDestination(const QString &destination)
{
    if (destination.isEmpty())
        return false;
    for (const char *name : ignoredDestinations) {
        // A prefix match: "footer" also covers "footerl" and "footerr".
        if (destination.startsWith(QLatin1String(name)))
            return true;
    }
    return false;
}

void RTFReader::convertChildren(const QDomElement &node)
{
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("group"))
            convertGroup(child);
        else if (tag == QLatin1String("keyword"))
            convertKeyword(child);
        else if (tag == QLatin1String("text"))
            convertText(child);
    }
}

void RTFReader::convertGroup(const QDomElement &group)
{
    // The group starts with a copy of the state around it, so changes made inside are gone after
    // its "}".
    m_formatStack.append(currentState());
    const QString dest = destination(group);
    const bool optional
        = group.firstChildElement().attribute(QStringLiteral("keyword")) == QLatin1String("*");
    // Destinations handled by name are tested before the "\*" rule, so "{\*\shppict …}" is still
    // read although it is marked as optional.
    if (dest == QLatin1String("rtf")) {
        convertChildren(group);
    } else if (dest == QLatin1String("fonttbl")) {
        convertFontTable(group);
    } else if (dest == QLatin1String("colortbl")) {
        convertColorTable(group);
    } else if (dest == QLatin1String("stylesheet") || dest == QLatin1String("revtbl")
        || dest == QLatin1String("listtable") || dest == QLatin1String("listoverridetable")) {
        // Tables without text of their own.
    } else if (dest == QLatin1String("listtext")) {
        // The bullet or number in the group is not written. The flag makes the next writeText()
        // open the list and its item, and "\par" ends the item.
        m_inListItem = true;
    } else if (dest == QLatin1String("field")) {
        convertField(group);
    } else if (dest == QLatin1String("pict")) {
        convertPicture(group);
    } else if (dest == QLatin1String("shppict")) {
        // The metafile of the "\nonshppict" group that follows is the picture read; this one only
        // stands in when there is no such group or its metafile gives no image, so nothing is lost.
        const QDomElement next = group.nextSiblingElement();
        if (next.tagName() == QLatin1String("group") && destination(next) == QLatin1String("nonshppict"))
            m_shapePicture = group;
        else
            convertChildren(group);
    } else if (dest == QLatin1String("nonshppict")) {
        // The count shows whether the metafile gave an image; if it did, converting the shape
        // picture too would show the same picture twice.
        const int stored = m_storedPictures;
        convertChildren(group);
        if (m_storedPictures == stored && !m_shapePicture.isNull())
            convertChildren(m_shapePicture);
        m_shapePicture.clear();
    } else if (!optional && !isIgnoredDestination(dest)) {
        // "\*" marks a destination that a reader which does not know it must skip.
        convertChildren(group);
    }
    // The entry of the outermost group stays, so topState() still finds a state after its last
    // "}".
    if (m_formatStack.size() > 1)
        m_formatStack.removeLast();
}

void RTFReader::closeListIfNeeded()
{
    // The list stays open after an item's "\par", because the next item may follow. It is closed
    // here once something else comes.
    if (!m_inListItem && isOpen(Element::List))
        closeElement(Element::List);
}

void RTFReader::convertKeyword(const QDomElement &element)
{
    const QString keyword = element.attribute(QStringLiteral("keyword"));
    const QString param = element.attribute(QStringLiteral("parameter"));
    RTFFormatState *top = topState();
    // "\b" and "\b1" switch on, "\b0" switches off.
    const bool on = param.isEmpty() || param == QLatin1String("1");

    // The sign stands in the parameter because readControl() puts only letters and "*" into the
    // keyword.
    if (param == QLatin1String("~")) {
        m_output += QStringLiteral("&nbsp;");
    } else if (keyword == QLatin1String("plain")) {
        resetFormat();
        m_skipCount = 0;
    } else if (keyword == QLatin1String("b") || keyword == QLatin1String("i")
        || keyword == QLatin1String("ul")) {
        // Formatting switched on outside an item means the list is over.
        if (on && !m_inListItem && !isOpen(Element::ListItem))
            closeListIfNeeded();
        if (top) {
            bool &flag = keyword == QLatin1String("b") ? top->bold
                : keyword == QLatin1String("i")        ? top->italic
                                                       : top->underline;
            flag = on;
        }
    } else if (keyword == QLatin1String("ulnone")) {
        if (top)
            top->underline = false;
    } else if (keyword == QLatin1String("par") || keyword == QLatin1String("line")) {
        // One mark has three meanings: it ends the heading, ends the list item, or breaks the
        // line. The first two end blocks, so a "<br>" there would add an empty line.
        if (m_headingOpen) {
            // The heading is a block of its own: it ends with its paragraph.
            closeHeading();
        } else if (m_inListItem) {
            closeElement(Element::ListItem);
            m_inListItem = false;
        } else {
            m_output += QStringLiteral("<br>");
        }
    } else if (keyword == QLatin1String("f")) {
        const int n = parameter(element);
        // A number the font table lacks gets an empty family name.
        if (!m_fontTable.contains(n))
            m_fontTable.insert(n, QString());
        if (top)
            top->fontFamily = m_fontTable.value(n);
    } else if (keyword == QLatin1String("cf") || keyword == QLatin1String("cb")
        || keyword == QLatin1String("chcbpat")) {
        const int n = parameter(element);
        // Numbers start at 1, the first complete color of the table; others leave the color as it
        // is.
        if (top && n >= 1 && n <= m_colorTable.size()) {
            const QString name = htmlColorName(m_colorTable.at(n - 1));
            (keyword == QLatin1String("cf") ? top->color : top->backgroundColor) = name;
        }
    } else if (keyword == QLatin1String("fs")) {
        // The parameter counts half points: "\fs24" is 12 pt. "\fs0" and "\fs1" are raised to 1,
        // and huge values stop at maxFontSize.
        if (top)
            top->fontSize = std::clamp(parameter(element) / 2, 1, maxFontSize);
    } else if (keyword == QLatin1String("qc")) {
        openParagraph(QStringLiteral("<p align = \"center\">"));
    } else if (keyword == QLatin1String("qr")) {
        openParagraph(QStringLiteral("<p align = \"right\">"));
    } else if (keyword == QLatin1String("qj")) {
        openParagraph(QStringLiteral("<p align = \"justify\">"));
    } else if (keyword == QLatin1String("ql")) {
        openParagraph(QStringLiteral("<p>"));
    } else if (keyword == QLatin1String("pard")) {
        // The heading and paragraph end here, but not a list: the next text or paragraph decides
        // whether it goes on.
        resetFormat();
        m_skipCount = 0;
        closeHeading();
        closeParagraph();
    } else if (keyword == QLatin1String("outlinelevel")) {
        // Levels 0 to 8 are headings; 9 and beyond mean body text.
        const int n = parameter(element);
        // Level 0 gives H1 and level 5 H6; levels 6 to 8 also give H6, the smallest heading HTML
        // has.
        if (n >= 0 && n <= 8)
            openHeading(std::min(n + 1, 6));
    } else if (keyword == QLatin1String("tab")) {
        m_output += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    } else if (keyword == QLatin1String("uc")) {
        if (top)
            top->unicodeSkip = std::clamp(parameter(element), 0, 16);
    } else if (keyword == QLatin1String("u")) {
        writeUnicode(parameter(element));
        afterLastChild(element);
        m_skipCount = currentState().unicodeSkip;
    }
}

void RTFReader::afterLastChild(const QDomElement &element)
{
    // After the last text of a group its format and any pending skip are cleared. Inside a heading
    // they stay, since its text may go on after the group.
    if (isLastChild(element) && !m_headingOpen) {
        resetFormat();
        m_skipCount = 0;
    }
}

void RTFReader::convertText(const QDomElement &element)
{
    QString text = element.attribute(QStringLiteral("text"));
    if (m_skipCount > 0) {
        // The count may span several texts. With 3 to skip, "ab" is dropped and 1 remains for the
        // next element; with 2 to skip, "abc" leaves "c".
        if (text.size() <= m_skipCount) {
            m_skipCount -= text.size();
            return;
        }
        text.remove(0, m_skipCount);
        m_skipCount = 0;
    }
    if (text.isEmpty())
        return;
    writeText(text);
    afterLastChild(element);
}

void RTFReader::writeUnicode(int value)
{
    // RTF writes the code as a signed 16-bit number, so -10179 means 55357, or 0xD83D.
    const int code = value < 0 ? value + 65536 : value;
    if (QChar::isHighSurrogate(char32_t(code))) {
        m_highSurrogate = char16_t(code);
        return;
    }
    if (QChar::isLowSurrogate(char32_t(code))) {
        if (m_highSurrogate) {
            const QChar pair[2] = { QChar(m_highSurrogate), QChar(char16_t(code)) };
            writeText(QString(pair, 2));
        }
        // A second half without its first is dropped, as neither stands for a character alone.
        m_highSurrogate = 0;
        return;
    }
    m_highSurrogate = 0;
    if (code > 0 && code <= 0x10FFFF) {
        const char32_t ucs4 = char32_t(code);
        writeText(QString::fromUcs4(&ucs4, 1));
    }
}

void RTFReader::writeText(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    for (const QChar c : raw) {
        // Control characters go, among them the null characters that stand for undefined bytes and
        // broken escapes.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            text.append(c);
    }
    // This has to come before any element is opened, or text that writes nothing would leave an
    // empty list item or anchor behind.
    if (text.isEmpty())
        return;

    if (m_inListItem && !isOpen(Element::ListItem)) {
        if (!isOpen(Element::List)) {
            // A list is a block, so an open paragraph ends before it.
            closeParagraph();
            openElement(Element::List, QStringLiteral("<ul>"));
        }
        openElement(Element::ListItem, QStringLiteral("<li>"));
    } else if (!m_inListItem && isOpen(Element::List)) {
        // Text outside an item is what ends a list whose last item was closed by "\par".
        closeElement(Element::List);
    }

    // Anchors do not nest: inside a link the heading gets its mark from a later text, or none.
    if (m_headingOpen && !m_anchorWritten && !isOpen(Element::Link)) {
        // The first text of the heading names the anchor: "1.2 Set-up" gives "1_2_Set_up". A
        // heading made of several texts is named by its first piece.
        QString name = text;
        name.replace(QLatin1Char('.'), QLatin1Char('_'))
            .replace(QLatin1Char(' '), QLatin1Char('_'))
            .replace(QLatin1Char('-'), QLatin1Char('_'));
        // The anchor stays on the stack and closes with the heading, or sooner when a link opens.
        openElement(Element::Anchor, QStringLiteral("<a name=\"%1\">").arg(name.toHtmlEscaped()));
        m_anchorWritten = true;
    }

    // Each text carries its whole format and closes its own tags, so bold, underline, italic and
    // span need no place in m_openElements, and a format change has nothing to close.
    const RTFFormatState state = currentState();
    QString html;
    if (state.bold)
        html += QStringLiteral("<b>");
    if (state.underline)
        html += QStringLiteral("<u>");
    if (state.italic)
        html += QStringLiteral("<i>");
    html += QStringLiteral("<span style=\"font-family:") + cssSafeFamily(state.fontFamily)
        + QStringLiteral(";font-size:") + QString::number(state.fontSize) + QStringLiteral("pt;color:")
        + state.color + QLatin1Char(';');
    if (!state.backgroundColor.isEmpty())
        html += QStringLiteral("background-color:") + state.backgroundColor + QLatin1Char(';');
    html += QStringLiteral(" \">") + text.toHtmlEscaped() + QStringLiteral("</span>");
    if (state.italic)
        html += QStringLiteral("</i>");
    if (state.underline)
        html += QStringLiteral("</u>");
    if (state.bold)
        html += QStringLiteral("</b>");
    m_output += html;
}

void RTFReader::openParagraph(const QString &openTag)
{
    // Headings and list items are blocks already; the alignment does not open a second one.
    if (m_headingOpen || m_inListItem)
        return;
    // A list left over from earlier items and the previous paragraph end first, so paragraphs do
    // not nest.
    closeListIfNeeded();
    closeParagraph();
    openElement(Element::Paragraph, openTag);
}

void RTFReader::closeParagraph()
{
    closeElement(Element::Paragraph);
}

void RTFReader::openHeading(int level)
{
    // The old heading has to close before m_headingLevel changes, because closingTag() reads it:
    // an open H2 would otherwise end with "</H3>".
    closeHeading();
    closeParagraph();
    closeListIfNeeded();
    m_headingLevel = QString::number(level);
    m_output += QLatin1Char('\n');
    openElement(Element::Heading, QStringLiteral("<H%1>").arg(level));
    // The flags are set after the closing calls above, which clear m_headingOpen.
    m_headingOpen = true;
    m_anchorWritten = false;
}

void RTFReader::closeHeading()
{
    // Anchors or links opened inside the heading are closed along with it.
    closeElement(Element::Heading);
    m_headingOpen = false;
}

void RTFReader::openElement(Element element, const QString &openTag)
{
    if (element == Element::Link) {
        // Links do not nest, and a heading's anchor is only a mark.
        closeElement(Element::Anchor);
        closeElement(Element::Link);
    }
    // Tag and stack entry go together; an element written without its entry would not be closed by
    // closeElement().
    m_output += openTag;
    m_openElements.append(element);
}

void RTFReader::closeElement(Element element)
{
    // Nothing happens when the element is not open, so callers need not ask first.
    const int index = m_openElements.lastIndexOf(element);
    if (index < 0)
        return;
    // Everything opened after the element is closed too, innermost first: closing the list in
    // list, item, link writes "</a></li></ul>". Those inner elements are not opened again.
    for (int i = m_openElements.size() - 1; i >= index; --i)
        m_output += closingTag(m_openElements.at(i));
    m_openElements.resize(index);
    // The heading may have been one of the elements closed on the way, so its flag follows the
    // stack.
    m_headingOpen = m_headingOpen && isOpen(Element::Heading);
}

bool RTFReader::isOpen(Element element) const
{
    return m_openElements.contains(element);
}

void RTFReader::closeAllElements()
{
    // Closing the outermost element takes all the others with it.
    if (!m_openElements.isEmpty())
        closeElement(m_openElements.first());
    m_headingOpen = false;
}

QString RTFReader::closingTag(Element element) const
{
    switch (element) {
    case Element::Paragraph:
        return QStringLiteral("</p>");
    case Element::Heading:
        // One level is enough to remember, since openHeading() closes the heading before it.
        return QStringLiteral("</H") + m_headingLevel + QLatin1Char('>');
    case Element::List:
        return QStringLiteral("</ul>");
    case Element::ListItem:
        return QStringLiteral("</li>");
    case Element::Link:
    case Element::Anchor:
        return QStringLiteral("</a>");
    }
    return QString();
}

void RTFReader::convertFontTable(const QDomElement &table)
{
    // An entry looks like "{\f0\fswiss Arial;}". The number links it to "\f0" in the text, and the
    // generic keyword gives a family in case no name follows.
    for (QDomElement entry = table.firstChildElement(QStringLiteral("group")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("group"))) {
        // -1 marks an entry without "\f", which is not stored.
        int number = -1;
        QString generic, name;
        bool haveText = false, afterGroup = false;
        for (QDomElement child = entry.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("keyword")) {
                static const QMap<QString, QString> genericNames = {
                    { QStringLiteral("fnil"), QString() },
                    { QStringLiteral("froman"), QStringLiteral("Times New Roman") },
                    { QStringLiteral("fswiss"), QStringLiteral("Arial") },
                    { QStringLiteral("fmodern"), QStringLiteral("Courier New") },
                    { QStringLiteral("fscript"), QStringLiteral("Cursive") },
                    { QStringLiteral("fdecor"), QStringLiteral("Old English") },
                    { QStringLiteral("ftech"), QStringLiteral("Symbol") },
                    { QStringLiteral("fbidi"), QStringLiteral("Miriam") },
                };
                const QString keyword = child.attribute(QStringLiteral("keyword"));
                if (keyword == QLatin1String("f"))
                    number = parameter(child);
                else if (genericNames.contains(keyword))
                    generic = genericNames.value(keyword);
            } else if (child.tagName() == QLatin1String("text")) {
                // A name may come in pieces (hex escapes); the ";" after an alternative name
                // ("Name{\*\falt Other};") must not erase it.
                if (!afterGroup || name.isEmpty()) {
                    name += child.attribute(QStringLiteral("text"));
                    haveText = true;
                }
            } else {
                afterGroup = true;
            }
        }
        // A written name wins over the generic family; the ";" that ends the entry is not part of
        // it.
        const QString family = haveText ? name.remove(QLatin1Char(';')).trimmed() : generic;
        if (number >= 0)
            m_fontTable.insert(number, family);
    }
}

void RTFReader::convertColorTable(const QDomElement &table)
{
    m_colorTable.clear();
    // -1 means not seen yet. A color is complete when all three parts are there, whatever their
    // order; the ";" is not looked at. So the empty first entry of
    // "{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}" adds nothing, "\cf1" is red and
    // "\cf2" blue.
    int red = -1, green = -1, blue = -1;
    for (QDomElement child = table.firstChildElement(QStringLiteral("keyword")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("keyword"))) {
        const QString keyword = child.attribute(QStringLiteral("keyword"));
        // Parts outside the range are clamped, since QColor would refuse them: 300 counts as 255.
        const int n = std::clamp(parameter(child), 0, 255);
        if (keyword == QLatin1String("red"))
            red = n;
        else if (keyword == QLatin1String("green"))
            green = n;
        else if (keyword == QLatin1String("blue"))
            blue = n;
        if (red >= 0 && green >= 0 && blue >= 0) {
            m_colorTable.append(QColor(red, green, blue));
            red = green = blue = -1;
        }
    }
}

QString RTFReader::collectText(const QDomElement &group)
{
    QString text;
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("text")) {
            if (m_skipCount > 0)
                --m_skipCount;
            else
                text += child.attribute(QStringLiteral("text"));
        } else if (tag == QLatin1String("keyword")) {
            if (child.attribute(QStringLiteral("keyword")) == QLatin1String("u")) {
                const int value = parameter(child);
                const int code = value < 0 ? value + 65536 : value;
                // Codes are appended as UTF-16 units, so the two halves of a pair make one
                // character without the waiting that writeUnicode() does.
                if (code > 0 && code <= 0xFFFF)
                    text += QChar(char16_t(code));
                m_skipCount = currentState().unicodeSkip;
            }
        } else if (tag == QLatin1String("group")) {
            // Nested groups add their text in place, so an instruction split up by formatting
            // comes out as one string.
            text += collectText(child);
        }
    }
    return text;
}

void RTFReader::convertField(const QDomElement &field)
{
    // The instruction group comes first and may open a link; the result group is the visible text
    // inside it, and closing the link ends the field. When no link was opened the text is written
    // plainly.
    for (QDomElement group = field.firstChildElement(QStringLiteral("group")); !group.isNull();
         group = group.nextSiblingElement(QStringLiteral("group"))) {
        const QString dest = destination(group);
        if (dest == QLatin1String("fldinst")) {
            // The instruction is read as bare text and none of it reaches the output.
            const QString instruction = collectText(group);
            if (instruction.startsWith(QLatin1String("HYPERLINK"))) {
                const QString rest = instruction.mid(9);
                // For an instruction HYPERLINK \l "sec1" the argument is "sec1" and the target
                // "#sec1", a place in the same document.
                const QString argument = fieldArgument(rest);
                const QString target = safeLinkTarget(
                    hasLocationSwitch(rest) && !argument.isEmpty() ? QLatin1Char('#') + argument : argument);
                if (!target.isEmpty())
                    openElement(Element::Link, QStringLiteral("<a href=\"%1\">").arg(target.toHtmlEscaped()));
            } else if (instruction.startsWith(QLatin1String("CITATION"))) {
                const QString tag = instruction.mid(8).simplified();
                if (!tag.isEmpty())
                    openElement(Element::Link,
                        QStringLiteral("<a href=\"#%1\">").arg(citationTagToUuid(tag).toString()));
            } else if (instruction.startsWith(QLatin1String("INCLUDEPICTURE"))) {
                // Never a local file: the document must not make us read what it names. A web
                // address stays a reference that the text document does not fetch by itself.
                const QUrl url(fieldArgument(instruction.mid(14)), QUrl::TolerantMode);
                const QString scheme = url.scheme().toLower();
                if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
                    m_output += QStringLiteral("<img src=\"%1\">")
                                    .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped());
            }
        } else if (dest == QLatin1String("fldrslt")) {
            convertChildren(group);
            closeElement(Element::Link);
        }
    }
}

void RTFReader::convertPicture(const QDomElement &group)
{
    // The keywords before the data tell its kind and the wanted size, so they are gathered first,
    // in document order; the data is a single run of hex digits.
    QImage image;
    bool metafile = false;
    int goalWidth = 0, goalHeight = 0; // twips
    bool overBudget = false;
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("keyword")) {
            const QString keyword = child.attribute(QStringLiteral("keyword"));
            if (keyword == QLatin1String("wmetafile"))
                metafile = true;
            else if (keyword == QLatin1String("picwgoal"))
                goalWidth = parameter(child);
            else if (keyword == QLatin1String("pichgoal"))
                goalHeight = parameter(child);
            continue;
        }
        // The first data that gives an image is used and later text in the group is passed over.
        if (child.tagName() != QLatin1String("text") || !image.isNull())
            continue;
        // What this conversion may still spend on pixels, over all its pictures.
        const qint64 budget = maxDocumentPicturePixels - m_picturePixels;
        const QByteArray bytes = hexToBytes(child.attribute(QStringLiteral("text")));
        if (!metafile) {
            image = decodeImage(bytes, budget, overBudget);
            if (overBudget)
                break;
            continue;
        }
        Platform::WmfPicture picture;
        if (!picture.load(bytes))
            continue;
        // The size the document asks for (twips, 15 per pixel), else the metafile's own.
        QSizeF size(goalWidth / 15.0, goalHeight / 15.0);
        // With either goal missing or under a pixel the metafile's own bounds count: 1000 units at
        // 1000 per inch give 96 pixels. A goal of 1440 twips also gives 96.
        if (size.width() < 1 || size.height() < 1) {
            const QRect bounds = picture.boundingRect();
            size = picture.unitsPerInch() > 0
                ? QSizeF(bounds.width() * 96.0 / picture.unitsPerInch(),
                    bounds.height() * 96.0 / picture.unitsPerInch())
                : QSizeF(bounds.width() / unitsPerPixel, bounds.height() / unitsPerPixel);
        }
        const int width = int(std::min<qreal>(size.width(), maxPictureSide));
        const int height = int(std::min<qreal>(size.height(), maxPictureSide));
        if (width < 1 || height < 1)
            continue;
        // Checked before the image is made, so a picture past the budget takes no memory.
        if (qint64(width) * height > budget) {
            overBudget = true;
            break;
        }
        QImage painted(width, height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined content, and a metafile need not paint its whole area.
        painted.fill(Qt::white);
        picture.paint(&painted);
        image = painted;
    }
    if (overBudget) {
        // One warning per conversion is enough; toHtml() clears the flag.
        if (!m_pictureBudgetWarned)
            qWarning().noquote() << QObject::tr(
                "RTF text: pictures past %1 million pixels in one document are left out")
                                        .arg(maxDocumentPicturePixels / 1000000);
        m_pictureBudgetWarned = true;
        return;
    }
    if (!image.isNull() && m_resources) {
        // Only stored pictures use up the budget, so after one that did not fit a smaller one may
        // still be taken.
        m_picturePixels += qint64(image.width()) * image.height();
        storeImage(image);
    }
}

QString RTFReader::newImageName()
{
    QString name;
    // Names already in the store are passed over, so pictures from earlier texts in the same store
    // are not overwritten. With "image1.png" taken, the first new name is "image2.png".
    do {
        ++m_imageCounter;
        name = QStringLiteral("image%1.png").arg(m_imageCounter);
    } while (m_resources->hasImage(name));
    return name;
}

void RTFReader::storeImage(const QImage &image)
{
    const QString name = newImageName();
    m_resources->addImage(name, image);
    m_output += QStringLiteral("<img src=\"") + name + QStringLiteral("\" >");
    // convertGroup() compares this count to see whether a metafile gave an image.
    ++m_storedPictures;
}

QUuid citationTagToUuid(const QString &tag)
{
    // 32 characters are taken as a UUID without its dashes and cut into 8, 4, 4, 4 and 12. Other
    // lengths go to QUuid as they are, which gives a null UUID for what it cannot read.
    if (tag.size() == 32) {
        return QUuid(QStringLiteral("{%1-%2-%3-%4-%5}")
                         .arg(tag.mid(0, 8), tag.mid(8, 4), tag.mid(12, 4), tag.mid(16, 4), tag.mid(20, 12)));
    }
    return QUuid(tag);
}

} // namespace Velto::UIUtil
