#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QWidget>

namespace Ui {
class HyperlinkEditWidgetBase;
}

namespace Velto::VeltoUtil {

// The embeddable editor of one hyperlink: title, kind (File, Web, Mail, Idea, Other), the address of
// that kind and, for file links, whether the document keeps the file's bytes. It holds no link of its
// own: the owner (an idea editor) implements the pure operations over its link, and every finished
// edit is written back through them at once. The kind is not stored; it follows from the URL.
class HyperlinkEditWidget : public QWidget
{
    Q_OBJECT

public:
    // `allowFileContained` only decides whether the embedding controls start hidden.
    HyperlinkEditWidget(bool showTitle, bool allowIdeaLinks, bool allowFileContained,
        QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HyperlinkEditWidget() override;

    // The owner's link.
    virtual void setTitle(const QString &title) = 0;
    virtual QString title() const = 0;
    virtual void setUrl(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // Whether the document holds the linked file's bytes.
    virtual void setFileContained(bool contained) = 0;
    virtual bool fileContained() const = 0;
    // Whether embedding and saving are offered at all.
    virtual bool fileCanBeContained() const = 0;
    virtual bool isLocked() const = 0;
    virtual void setFileBlob(const QByteArray &bytes) = 0;
    virtual QByteArray fileBlob() const = 0;
    // Start folder of the file chooser when no file name is set.
    virtual QString defaultFolder() const = 0;
    // The owning document's file; empty when it has none.
    virtual QString documentFileName() const = 0;
    // The ideas a link may point to, with the text to list for each.
    virtual QMap<QUuid, QString> ideas() const = 0;
    // Opens the link.
    virtual void launch() = 0;

    // Fills every control from the owner; the owner calls it once after construction.
    void updateFromClient();

public slots:
    void handleIsLockedChanged(const QUuid &idea, bool locked);
    void handleTitleChanged(const QString &title);
    void handleUrlChanged(const QUrl &url);
    void handleFileContainedChanged(bool contained);
    void handleFileCanBeContainedChanged(bool canBeContained);
    void handleIdeasChanged();
    // Writes title, URL and contained flag to the owner.
    void setSafe();

private slots:
    void fileTypeRBPressed();
    void webTypeRBPressed();
    void mailTypeRBPressed();
    void otherTypeRBPressed();
    void ideaTypeRBPressed();
    void browseClicked();
    void launchClicked();
    void fileContainedClicked();
    void saveClicked();
    void fileNameLEFinished();
    void titleLEFinished();
    void ideaActivated(int) { }

private:
    void kindChosen();
    void applyLockState();
    void updateUrlPage();
    void storeUrl();
    void setUrlPath(const QString &path);

    Ui::HyperlinkEditWidgetBase *ui;
    bool m_showTitle;
    bool m_allowIdeaLinks;
    QMap<QUuid, QString> m_ideas;
};

} // namespace Velto::VeltoUtil
