/*
 * Holds the options for exporting a document as web pages and for uploading the result, and moves
 * them to and from XML attributes. Each option has a setter that stores through changeValue and
 * emits a signal when that reports a change; assign and readAttributes use the same setters, so a
 * loaded or copied style notifies its listeners one option at a time. The options do not influence
 * one another here. The upload password is the exception in storage: it lives in the object and is
 * copied by assign, but its value is not written to XML.
 */
#include "document/styles/webexportstyle.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace VT = Velto::UIUtil;

namespace Velto::Document {

// These values apply until a file or another style replaces them. Port 21 and the user name
// "anonymous" are the usual settings for public FTP servers. Images start at 800 by 600 with
// quality 50, and header, footer and XML generation start switched off.
WebExportStyle::WebExportStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_headerText(QString())
    , m_footerText(QString())
    , m_enableHeader(false)
    , m_enableFooter(false)
    , m_copyImages(true)
    , m_copyFiles(true)
    , m_generateXML(false)
    , m_generateXMLMaxLevel(2)
    , m_addLinks(false)
    , m_includeIdeaTitle(true)
    , m_imageWidth(800)
    , m_imageHeight(600)
    , m_imageQuality(50)
    , m_openWindow(true)
    , m_frames(true)
    , m_asciiFileNames(false)
    , m_uploadFormat(0)
    , m_uploadMech(0)
    , m_uploadLocalFolder(QString())
    , m_uploadHost(QString())
    , m_uploadPort(21)
    , m_uploadUsername(QStringLiteral("anonymous"))
    , m_uploadPassword(QString())
    , m_uploadFtpFolder(QString())
    , m_uploadRemember(false)
{ }

WebExportStyle::~WebExportStyle() = default;

QString WebExportStyle::elementName() const
{
    return QStringLiteral("WebExportStyle");
}

Util::VersionId WebExportStyle::version() const
{
    return Util::VersionId(1, 0, 0);
}

// The pattern for the setters below: changeValue receives the field by reference and does the
// storing, and the signal is emitted only if it answers true. Assigning to a field directly would
// leave listeners with the old value.
void WebExportStyle::setHeaderText(const QString &text)
{
    if (changeValue(m_headerText, text))
        emit headerTextChanged(text);
}

void WebExportStyle::setFooterText(const QString &text)
{
    if (changeValue(m_footerText, text))
        emit footerTextChanged(text);
}

// Switching the header off leaves its text in place, so it is there again when the header is
// switched back on. The footer works the same way.
void WebExportStyle::setEnableHeader(bool b)
{
    if (changeValue(m_enableHeader, b))
        emit enableHeaderChanged(b);
}

void WebExportStyle::setEnableFooter(bool b)
{
    if (changeValue(m_enableFooter, b))
        emit enableFooterChanged(b);
}

void WebExportStyle::setCopyImages(bool b)
{
    if (changeValue(m_copyImages, b))
        emit copyImagesChanged(b);
}

void WebExportStyle::setCopyFiles(bool b)
{
    if (changeValue(m_copyFiles, b))
        emit copyFilesChanged(b);
}

void WebExportStyle::setGenerateXML(bool b)
{
    if (changeValue(m_generateXML, b))
        emit generateXMLChanged(b);
}

// The level is stored whether or not XML generation is enabled, and without a range check, so the
// code that uses it has to test m_generateXML and cope with odd levels.
void WebExportStyle::setGenerateXMLMaxLevel(int value)
{
    if (changeValue(m_generateXMLMaxLevel, value))
        emit generateXMLMaxLevelChanged(value);
}

void WebExportStyle::setAddLinks(bool b)
{
    if (changeValue(m_addLinks, b))
        emit addLinksChanged(b);
}

void WebExportStyle::setIncludeIdeaTitle(bool b)
{
    if (changeValue(m_includeIdeaTitle, b))
        emit includeIdeaTitleChanged(b);
}

// Width and height are independent: going from 800 to 400 here leaves the height at 600. A caller
// that wants to keep the proportions has to set both.
void WebExportStyle::setImageWidth(int value)
{
    if (changeValue(m_imageWidth, value))
        emit imageWidthChanged(value);
}

void WebExportStyle::setImageHeight(int value)
{
    if (changeValue(m_imageHeight, value))
        emit imageHeightChanged(value);
}

// The number is not clamped, so a caller should pass a value that the image writer in use accepts.
void WebExportStyle::setImageQuality(int value)
{
    if (changeValue(m_imageQuality, value))
        emit imageQualityChanged(value);
}

void WebExportStyle::setOpenWindow(bool b)
{
    if (changeValue(m_openWindow, b))
        emit openWindowChanged(b);
}

void WebExportStyle::setFrames(bool b)
{
    if (changeValue(m_frames, b))
        emit framesChanged(b);
}

// The signal begins with a capital, unlike the others in this class; connections written as text
// have to match that spelling.
void WebExportStyle::setASCIIFileNames(bool b)
{
    if (changeValue(m_asciiFileNames, b))
        emit ASCIIFileNamesChanged(b);
}

void WebExportStyle::setUploadFormat(int value)
{
    if (changeValue(m_uploadFormat, value))
        emit uploadFormatChanged(value);
}

// Choosing another upload method leaves folder, host, port and account as they are, so their
// values survive switching back and forth. It also means that the port does not follow the method
// and has to be set separately.
void WebExportStyle::setUploadMech(int value)
{
    if (changeValue(m_uploadMech, value))
        emit uploadMechChanged(value);
}

void WebExportStyle::setUploadLocalFolder(const QString &text)
{
    if (changeValue(m_uploadLocalFolder, text))
        emit uploadLocalFolderChanged(text);
}

void WebExportStyle::setUploadHost(const QString &text)
{
    if (changeValue(m_uploadHost, text))
        emit uploadHostChanged(text);
}

// Takes any int, although TCP ports end at 65535, so the range has to be kept by the caller.
void WebExportStyle::setUploadPort(int value)
{
    if (changeValue(m_uploadPort, value))
        emit uploadPortChanged(value);
}

void WebExportStyle::setUploadUsername(const QString &text)
{
    if (changeValue(m_uploadUsername, text))
        emit uploadUsernameChanged(text);
}

// The signal hands the password itself to the listeners, so a connected slot must not log it or
// write it to a file.
void WebExportStyle::setUploadPassword(const QString &text)
{
    if (changeValue(m_uploadPassword, text))
        emit uploadPasswordChanged(text);
}

void WebExportStyle::setUploadFtpFolder(const QString &text)
{
    if (changeValue(m_uploadFtpFolder, text))
        emit uploadFtpFolderChanged(text);
}

// Only records the choice. Whatever its value, writeAttributes leaves the password out, so setting
// it does not make a saved file carry one.
void WebExportStyle::setUploadRemember(bool b)
{
    if (changeValue(m_uploadRemember, b))
        emit uploadRememberChanged(b);
}

void WebExportStyle::assign(const WebExportStyle *other)
{
    // A null source is ignored and the current options stay as they are.
    if (!other)
        return;
    // The base part is copied first, then the options one by one. Signals go out during the
    // copying, so a listener that reads other options at that moment may find a mixture of old and
    // new values.
    assignBase(other);
    setHeaderText(other->m_headerText);
    setFooterText(other->m_footerText);
    setEnableHeader(other->m_enableHeader);
    setEnableFooter(other->m_enableFooter);
    setCopyImages(other->m_copyImages);
    setCopyFiles(other->m_copyFiles);
    setGenerateXML(other->m_generateXML);
    setGenerateXMLMaxLevel(other->m_generateXMLMaxLevel);
    setAddLinks(other->m_addLinks);
    setIncludeIdeaTitle(other->m_includeIdeaTitle);
    setImageWidth(other->m_imageWidth);
    setImageHeight(other->m_imageHeight);
    setImageQuality(other->m_imageQuality);
    setOpenWindow(other->m_openWindow);
    setFrames(other->m_frames);
    setASCIIFileNames(other->m_asciiFileNames);
    setUploadFormat(other->m_uploadFormat);
    setUploadMech(other->m_uploadMech);
    setUploadLocalFolder(other->m_uploadLocalFolder);
    setUploadHost(other->m_uploadHost);
    setUploadPort(other->m_uploadPort);
    setUploadUsername(other->m_uploadUsername);
    // Copies the password as well, so a duplicate made within the session can upload without
    // asking again. An empty password in the source clears the one held here, unlike in
    // readAttributes.
    setUploadPassword(other->m_uploadPassword);
    setUploadFtpFolder(other->m_uploadFtpFolder);
    setUploadRemember(other->m_uploadRemember);
}

void WebExportStyle::writeAttributes(QXmlStreamWriter *writer)
{
    // The base class writes into the same start element. Its attributes and the ones below need
    // different names, because an XML element may not carry the same attribute twice.
    StyleBase::writeAttributes(writer);
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("headertext", m_headerText);
    write("footertext", m_footerText);
    write("enableheader", VT::boolToString(m_enableHeader));
    write("enablefooter", VT::boolToString(m_enableFooter));
    write("copyimages", VT::boolToString(m_copyImages));
    write("copyfiles", VT::boolToString(m_copyFiles));
    write("generatexml", VT::boolToString(m_generateXML));
    write("generatexmlmaxlevel", VT::intToString(m_generateXMLMaxLevel));
    write("addlinks", VT::boolToString(m_addLinks));
    write("includeideatitle", VT::boolToString(m_includeIdeaTitle));
    write("imagewidth", VT::intToString(m_imageWidth));
    write("imageheight", VT::intToString(m_imageHeight));
    write("imagequality", VT::intToString(m_imageQuality));
    write("openwindow", VT::boolToString(m_openWindow));
    write("frames", VT::boolToString(m_frames));
    write("asciifilenames", VT::boolToString(m_asciiFileNames));
    write("uploadformat", VT::intToString(m_uploadFormat));
    write("uploadmech", VT::intToString(m_uploadMech));
    // The attribute name is spelled exactly as in readAttributes. Changing it on one side alone
    // would lose the folder on loading, and changing it on both would leave the folder in existing
    // files unread.
    write("uploadocalfolder", m_uploadLocalFolder);
    write("uploadhost", m_uploadHost);
    write("uploadport", VT::intToString(m_uploadPort));
    write("uploadusername", m_uploadUsername);
    // A secret: the attribute stays for older readers, but never holds the password.
    write("uploadpassword", QString());
    write("uploadftpfolder", m_uploadFtpFolder);
    write("uploadremember", VT::boolToString(m_uploadRemember));
}

bool WebExportStyle::readAttributes(const QDomNode &node)
{
    // The lambda receives the element from readStyleElement and fills this object through the
    // setters; the answer of readStyleElement becomes the result of the method.
    return readStyleElement(node, [this](const QDomElement &element) {
        // For a missing attribute QDomElement gives an empty text, the same as for one that is
        // present but empty, so the setters below cannot tell the two apart.
        const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
        // Plain texts are taken over as they come, so an element without this attribute clears the
        // header text.
        setHeaderText(text("headertext"));
        setFooterText(text("footertext"));
        setEnableHeader(VT::stringToBool(text("enableheader")));
        setEnableFooter(VT::stringToBool(text("enablefooter")));
        setCopyImages(VT::stringToBool(text("copyimages")));
        setCopyFiles(VT::stringToBool(text("copyfiles")));
        setGenerateXML(VT::stringToBool(text("generatexml")));
        setGenerateXMLMaxLevel(VT::stringToInt(text("generatexmlmaxlevel")));
        setAddLinks(VT::stringToBool(text("addlinks")));
        setIncludeIdeaTitle(VT::stringToBool(text("includeideatitle")));
        setImageWidth(VT::stringToInt(text("imagewidth")));
        setImageHeight(VT::stringToInt(text("imageheight")));
        setImageQuality(VT::stringToInt(text("imagequality")));
        setOpenWindow(VT::stringToBool(text("openwindow")));
        setFrames(VT::stringToBool(text("frames")));
        setASCIIFileNames(VT::stringToBool(text("asciifilenames")));
        setUploadFormat(VT::stringToInt(text("uploadformat")));
        setUploadMech(VT::stringToInt(text("uploadmech")));
        setUploadLocalFolder(text("uploadocalfolder"));
        setUploadHost(text("uploadhost"));
        // An element without a port does not keep the default 21; the field takes what stringToInt
        // gives for an empty text.
        setUploadPort(VT::stringToInt(text("uploadport")));
        setUploadUsername(text("uploadusername"));
        // Files store no password, so an empty one keeps the session's; a password found in an older
        // file is used in this session and not written again.
        if (!text("uploadpassword").isEmpty())
            setUploadPassword(text("uploadpassword"));
        setUploadFtpFolder(text("uploadftpfolder"));
        // Restores the choice only. It is read after the password and has no influence on whether
        // a password found in the element is used.
        setUploadRemember(VT::stringToBool(text("uploadremember")));
    });
}

} // namespace Velto::Document
