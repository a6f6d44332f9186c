#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;
class QWidget;

namespace Velto::DocLib {

// One entry of the properties dialog's list of embedded files and images: a file a hyperlink idea
// carries or names, a picture used as an idea shape, a picture in an idea's text or a background
// picture. The tree owns the entry. Each kind says what it can do; the dialog enables its buttons
// from that and calls the operations on the current entry. Every change goes to the document at once.
class EmbeddedListViewItem : public QObject, public QTreeWidgetItem
{
    Q_OBJECT

public:
    enum Column
    {
        TitleColumn = 0,
        EmbeddedColumn = 1,
        FileTypeColumn = 2,
        SizeColumn = 3,
        FileNameColumn = 4,
        ImageColumn = 5,
    };

    // Appends itself to the tree as a top-level entry.
    EmbeddedListViewItem(QTreeWidget *tree, const QString &title, bool embedded, int size,
        const QString &fileType, const QString &fileName, const QImage &image);
    ~EmbeddedListViewItem() override;

    virtual bool canSave() const = 0;
    virtual void save(QWidget *parent) = 0;
    virtual bool canLoad() const = 0;
    // False ends a Load All.
    virtual bool load(QWidget *parent, bool all) = 0;
    virtual bool canReplace() const = 0;
    virtual void replace(QWidget *parent) = 0;
    virtual bool canClip() const = 0;
    virtual bool canAdjust() const = 0;
    virtual void clipImage() = 0;
    virtual void adjustImage() = 0;

    QString title() const { return m_title; }
    bool isEmbedded() const { return m_embedded; }
    int size() const { return m_size; }
    QString fileType() const { return m_fileType; }
    QString fileName() const { return m_fileName; }
    QImage image() const { return m_image; }

    void setEmbedded(bool embedded);
    void setSize(int size);
    // Also the size: the image's byte count, shown with its width, height and depth.
    void setImage(const QImage &image);
    void setFileName(const QString &fileName);

    // The open chooser for a replacement picture; a null image when none was chosen or it does not load.
    static QImage chooseReplacementImage(QWidget *parent);
    // Asks for a file name and writes the image there as JPEG, PNG or BMP.
    static void saveImage(QWidget *parent, const QImage &image, const QString &suggestedName);

protected:
    // The folder the choosers start in: the last visited document folder, else the user documents folder.
    static QString documentFolder();
    // The save chooser and the checks of an existing target; empty when the user stopped. With image
    // filters the name gets the format's suffix when it has none of them, and `format` the format.
    static QString chooseSaveTarget(
        QWidget *parent, const QString &suggestedName, bool imageFilters, QString *format);
    // A failed write is reported to the user.
    static bool writeTarget(QWidget *parent, const QString &fileName, const QByteArray &bytes);
    // The document folder and the bare file name of a stored name, so a suggestion never leaves it.
    static QString suggestedPath(const QString &storedName);
    // Pictures from files and blobs are outside input: one that claims an absurd size is not decoded.
    static QImage imageFromFile(const QString &path);
    static QImage imageFromBytes(const QByteArray &bytes);

private:
    QString m_title;
    bool m_embedded = false;
    int m_size = 0;
    QString m_fileType;
    QString m_fileName;
    QImage m_image;
};

} // namespace Velto::DocLib
