#pragma once

#include <QChar>
#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QUuid>
#include <QVector>

class QImage;
class QTextStream;

namespace Velto::UIUtil {

class ResourceContainer;

// Character format of one open RTF group.
struct RTFFormatState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString fontFamily;
    int fontSize = 12; // points
    QString color = QStringLiteral("#000000");
    QString backgroundColor; // empty: none
    int unicodeSkip = 1;
};

// Turns RTF into HTML for a QTextDocument in two passes: read() builds a token tree (one element per
// group, control word, control symbol and text run), toHtml() walks it. RTF comes from imported files,
// so everything it carries into the HTML is escaped, links are limited to a few schemes and no local
// file named by the RTF is ever read.
class RTFReader
{
public:
    // Deeper groups are kept flat; real documents nest a few dozen levels at most.
    static constexpr int maxGroupDepth = 256;
    // Pictures beyond this many pixels are not decoded.
    static constexpr qint64 maxImagePixels = 64 * 1024 * 1024;
    // All pictures of one document together (256 MiB at four bytes a pixel); later ones are left out.
    static constexpr qint64 maxDocumentPicturePixels = 64 * 1024 * 1024;

    RTFReader();
    virtual ~RTFReader();
    RTFReader(const RTFReader &) = delete;
    RTFReader &operator=(const RTFReader &) = delete;

    // Builds the token tree from the whole stream. Always true: input that is not RTF is read as text.
    bool read(QTextStream *stream);
    // The HTML document of the tree; pictures go into resources. Null when resources is null.
    QString toHtml(ResourceContainer *resources);

    const QDomDocument &tokenTree() const { return m_tokenTree; }

    // Whether the file's first line starts with "{\rtf1".
    static bool isRtfFile(const QString &path);

protected:
    // Called after every token and every 100 characters read.
    virtual void progress(int charCount);

private:
    // First pass
    void readChar();
    void readControl();
    void readText();
    void openGroup();
    void closeGroup();

    // Second pass
    void convertChildren(const QDomElement &node);
    void convertGroup(const QDomElement &group);
    void convertKeyword(const QDomElement &keyword);
    void convertText(const QDomElement &text);
    void convertFontTable(const QDomElement &group);
    void convertColorTable(const QDomElement &group);
    void convertField(const QDomElement &group);
    void convertPicture(const QDomElement &group);
    QString collectText(const QDomElement &group);
    static QString destination(const QDomElement &group);
    static bool isIgnoredDestination(const QString &destination);
    static bool isLastChild(const QDomElement &element);

    void writeText(const QString &text);
    void writeUnicode(int value);
    void afterLastChild(const QDomElement &element);
    QString newImageName();
    void storeImage(const QImage &image);

    RTFFormatState defaultState() const;
    RTFFormatState currentState() const;
    RTFFormatState *topState();
    void resetFormat();
    void closeListIfNeeded();
    void openParagraph(const QString &openTag);
    void openHeading(int level);
    void closeHeading();
    void closeParagraph();

    // Every block and link element goes through this stack, so the HTML stays balanced whatever
    // order the RTF switches things on and off in.
    enum class Element
    {
        Paragraph,
        Heading,
        List,
        ListItem,
        Link,
        Anchor
    };
    void openElement(Element element, const QString &openTag);
    void closeElement(Element element);
    bool isOpen(Element element) const;
    void closeAllElements();
    QString closingTag(Element element) const;

    // First pass state
    QDomDocument m_tokenTree;
    QDomElement m_currentGroup;
    QTextStream *m_stream = nullptr;
    QChar m_currentChar;
    bool m_haveChar = false;
    bool m_symbolPending = false;
    int m_charCount = 0;
    int m_depth = 0; // groups open in the tree
    int m_flatDepth = 0; // groups beyond maxGroupDepth, kept in their parent
    QVector<QChar> m_codePageTable;

    // Second pass state
    QString m_output;
    QString m_headingLevel = QStringLiteral("0");
    QMap<int, QString> m_fontTable;
    QVector<QColor> m_colorTable;
    ResourceContainer *m_resources = nullptr;
    QVector<RTFFormatState> m_formatStack;
    QVector<Element> m_openElements;
    bool m_inListItem = false;
    bool m_headingOpen = false;
    bool m_anchorWritten = false;
    int m_skipCount = 0;
    int m_imageCounter = 0;
    qint64 m_picturePixels = 0; // of the pictures stored by this conversion
    bool m_pictureBudgetWarned = false;
    int m_storedPictures = 0;
    QDomElement m_shapePicture; // a "\shppict" group waiting for the "\nonshppict" after it
    char16_t m_highSurrogate = 0; // first half of a character written as two \u keywords
};

// The uuid a citation tag stands for: 32 hex digits are read as a uuid without dashes, anything else
// as uuid text (the null uuid when it is not one).
QUuid citationTagToUuid(const QString &tag);

} // namespace Velto::UIUtil
