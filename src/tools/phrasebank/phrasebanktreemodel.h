#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::PhraseBankMan {

// One line of an idea's notes: a phrase, or a styled label that cannot be inserted.
struct PhraseLine
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool label = false;
    QString marker;
    QString text;

    bool operator==(const PhraseLine &other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline
            && label == other.label && marker == other.marker && text == other.text;
    }
};

// A node of the phrase tree: a group made from an idea, a phrase or a label line. Children are QObject
// children, so deleting an item deletes its subtree.
class PhraseBankTreeItem : public QObject
{
    Q_OBJECT

public:
    explicit PhraseBankTreeItem(
        const QString &text, PhraseBankTreeItem *parent = nullptr, QObject *owner = nullptr);
    ~PhraseBankTreeItem() override;

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString pathName() const { return m_pathName; }
    // The title without "/", made unique among the children the parent already has with " (0)", " (1)"...
    void setPathName(const QString &title);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    bool isLabel() const { return m_label; }
    void setLabel(bool label) { m_label = label; }
    bool isBold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    bool isItalic() const { return m_italic; }
    void setItalic(bool italic) { m_italic = italic; }
    bool isUnderline() const { return m_underline; }
    void setUnderline(bool underline) { m_underline = underline; }
    QString marker() const { return m_marker; }
    void setMarker(const QString &marker) { m_marker = marker; }

    void addChild(PhraseBankTreeItem *item);
    PhraseBankTreeItem *child(int row) const;
    int childCount() const { return m_children.size(); }
    int row() const;
    PhraseBankTreeItem *parentItem() const { return m_parent; }
    // Found through an index of names, not a scan.
    PhraseBankTreeItem *childByName(const QString &name) const;
    // The path names from the top level down to this item, joined by "/"; the root is left out.
    QString path() const;
    int countDescendants() const;
    // Items that can be inserted below this one: without children, neither labels nor links.
    int countPhrases() const;
    void deleteChildren();
    // Deletes the children from `row` on.
    void removeChildrenFrom(int row);

    bool isPhrase() const { return m_children.isEmpty() && !m_label && !m_url.isValid(); }

private:
    QList<QPointer<PhraseBankTreeItem>> m_children;
    QPointer<PhraseBankTreeItem> m_parent;
    QString m_text;
    QString m_pathName;
    QUrl m_url;
    bool m_label = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QString m_marker;
    int m_row = 0;
    // Path name to the first child of that name.
    QHash<QString, PhraseBankTreeItem *> m_childNames;
};

// The phrase tree of the configured phrase-bank files: the central ideas of each file's first layer,
// below each idea its note lines and then its child ideas. One column.
class PhraseBankTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Most items one load takes from all its files together; a file that would pass it is left out.
    static constexpr int maximumItems = 100000;

    explicit PhraseBankTreeModel(QObject *parent = nullptr);
    ~PhraseBankTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    PhraseBankTreeItem *rootItem() const { return m_rootItem; }
    static PhraseBankTreeItem *itemOf(const QModelIndex &index);

    void clear();
    enum LoadResult
    {
        Loaded,
        NotRead, // missing, a folder, or refused by the reader: nothing is said
        TooLarge, // would pass maximumItems; nothing of the file is kept
    };
    LoadResult loadFile(const QString &path);
    // Adds the idea and its subtree below `parent`, walking with a stack of its own. Answers the number
    // of items added; stops once more than `budget` were added.
    int addIdea(Document::IdeaNode *idea, PhraseBankTreeItem *parent, int budget = maximumItems);
    static QList<PhraseLine> parsePhraseLines(const QString &text);
    // Every item and the root.
    int itemCount() const;
    // The items a user can insert.
    int phraseCount() const;
    // The root, then one index per path part that still names a child.
    QModelIndexList indexesForPath(const QString &path) const;
    static QString wrapText(const QString &text, int width);

private:
    PhraseBankTreeItem *newItemFromIdea(Document::IdeaNode *idea, PhraseBankTreeItem *parent);

    QPointer<PhraseBankTreeItem> m_rootItem;
    int m_loadedItems = 0;
};

} // namespace Velto::PhraseBankMan
