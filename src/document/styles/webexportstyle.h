/*
 * Holds the settings of a website export in one Qt object that is edited through slots, watched
 * through signals and stored through the read and write overrides. A setting has four parts: a
 * private field, a getter that returns it by value, a set slot, and a Changed signal carrying the
 * same type as the slot takes. The getters don't combine settings, so a text or a level can be
 * read even while the flag that goes with it is off, and the caller has to look at both.
 */
#pragma once

// How a document is published as a website: header and footer of the pages, what is copied next to
// the site, the help-viewer files, links and titles, the idea-map picture, frames and windows, file
// names and the upload. The upload password lives only in memory: documents and style files always
// store it empty.

#include "document/styles/stylebase.h"

namespace Velto::Document {

// A new setting needs its field, getter, signal and slot here, and a place in assign(),
// writeAttributes() and readAttributes() if it is to be copied and stored like the others.
class WebExportStyle : public StyleBase
{
    Q_OBJECT

public:
    // The bool and int fields have no initialisers in the class, so the constructor has to give
    // each of them a value; one left out would hold an indeterminate value until its setter runs.
    explicit WebExportStyle(QObject *parent);
    ~WebExportStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;
    // QXmlStreamWriter takes attributes only directly after a start element, so the element must
    // be open, with no text or child written yet.
    void writeAttributes(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;

    // Settings are copied through this method because QObject has no copy constructor or
    // assignment operator.
    void assign(const WebExportStyle *other);
    QString headerText() const { return m_headerText; }
    QString footerText() const { return m_footerText; }
    bool enableHeader() const { return m_enableHeader; }
    bool enableFooter() const { return m_enableFooter; }
    bool copyImages() const { return m_copyImages; }
    bool copyFiles() const { return m_copyFiles; }
    bool generateXML() const { return m_generateXML; }
    int generateXMLMaxLevel() const { return m_generateXMLMaxLevel; }
    bool addLinks() const { return m_addLinks; }
    bool includeIdeaTitle() const { return m_includeIdeaTitle; }
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    int imageQuality() const { return m_imageQuality; }
    bool openWindow() const { return m_openWindow; }
    bool frames() const { return m_frames; }
    bool ASCIIFileNames() const { return m_asciiFileNames; }
    // The format and the upload mechanism are plain ints, so the compiler can't catch a value
    // passed to the wrong one of the two.
    int uploadFormat() const { return m_uploadFormat; }
    int uploadMech() const { return m_uploadMech; }
    QString uploadLocalFolder() const { return m_uploadLocalFolder; }
    QString uploadHost() const { return m_uploadHost; }
    int uploadPort() const { return m_uploadPort; }
    QString uploadUsername() const { return m_uploadUsername; }
    // Gives the password as it is held in memory. Code that saves this object must not write this
    // value out, or the rule that stored passwords are empty is broken.
    QString uploadPassword() const { return m_uploadPassword; }
    QString uploadFtpFolder() const { return m_uploadFtpFolder; }
    bool uploadRemember() const { return m_uploadRemember; }

signals:
    void headerTextChanged(const QString &text);
    void footerTextChanged(const QString &text);
    void enableHeaderChanged(bool b);
    void enableFooterChanged(bool b);
    void copyImagesChanged(bool b);
    void copyFilesChanged(bool b);
    void generateXMLChanged(bool b);
    void generateXMLMaxLevelChanged(int value);
    void addLinksChanged(bool b);
    void includeIdeaTitleChanged(bool b);
    void imageWidthChanged(int value);
    void imageHeightChanged(int value);
    void imageQualityChanged(int value);
    void openWindowChanged(bool b);
    void framesChanged(bool b);
    void ASCIIFileNamesChanged(bool b);
    void uploadFormatChanged(int value);
    void uploadMechChanged(int value);
    void uploadLocalFolderChanged(const QString &text);
    void uploadHostChanged(const QString &text);
    void uploadPortChanged(int value);
    void uploadUsernameChanged(const QString &text);
    void uploadPasswordChanged(const QString &text);
    void uploadFtpFolderChanged(const QString &text);
    void uploadRememberChanged(bool b);

public slots:
    // The argument types match those of the signals, so another object's signal such as
    // imageWidthChanged(int) can be connected straight to setImageWidth(int).
    void setHeaderText(const QString &text);
    void setFooterText(const QString &text);
    void setEnableHeader(bool b);
    void setEnableFooter(bool b);
    void setCopyImages(bool b);
    void setCopyFiles(bool b);
    void setGenerateXML(bool b);
    void setGenerateXMLMaxLevel(int value);
    void setAddLinks(bool b);
    void setIncludeIdeaTitle(bool b);
    void setImageWidth(int value);
    void setImageHeight(int value);
    void setImageQuality(int value);
    void setOpenWindow(bool b);
    void setFrames(bool b);
    void setASCIIFileNames(bool b);
    void setUploadFormat(int value);
    void setUploadMech(int value);
    void setUploadLocalFolder(const QString &text);
    void setUploadHost(const QString &text);
    void setUploadPort(int value);
    void setUploadUsername(const QString &text);
    void setUploadPassword(const QString &text);
    void setUploadFtpFolder(const QString &text);
    void setUploadRemember(bool b);

private:
    QString m_headerText;
    QString m_footerText;
    bool m_enableHeader;
    bool m_enableFooter;
    bool m_copyImages;
    bool m_copyFiles;
    bool m_generateXML;
    int m_generateXMLMaxLevel;
    bool m_addLinks;
    bool m_includeIdeaTitle;
    int m_imageWidth;
    int m_imageHeight;
    int m_imageQuality;
    bool m_openWindow;
    bool m_frames;
    bool m_asciiFileNames;
    int m_uploadFormat;
    int m_uploadMech;
    QString m_uploadLocalFolder;
    QString m_uploadHost;
    int m_uploadPort;
    QString m_uploadUsername;
    QString m_uploadPassword;
    QString m_uploadFtpFolder;
    bool m_uploadRemember;
};

} // namespace Velto::Document
