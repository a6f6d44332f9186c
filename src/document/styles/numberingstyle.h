#pragma once

// The common half of the image and table numbering styles: named sets (figures, diagrams ... or
// tables, lists ...) that are numbered each on their own, the number style, and the text templates of
// in-text references, captions and list entries. ImageStyle and TableStyle add their own names.

#include "document/styles/stylebase.h"
#include "foundation/kernel/headingid.h"

#include <QList>
#include <QVector>

namespace Velto::Document {

// One numbered set: its name (its key, compared case-sensitively), a description, the six words used
// for it (by NumberingSet::TextId) and its own number style. A plain value.
class NumberingSet
{
public:
    enum TextId
    {
        InTitle = 0,
        InTextBeginSingular = 1,
        InTextBeginPlural = 2,
        InTextSingular = 3,
        InTextPlural = 4,
        InList = 5,
        TextCount = 6
    };

    NumberingSet();
    NumberingSet(const QString &name, const QString &description, const QVector<QString> &texts);
    virtual ~NumberingSet();
    NumberingSet(const NumberingSet &) = default;
    NumberingSet &operator=(const NumberingSet &) = default;

    bool operator==(const NumberingSet &other) const;
    bool operator!=(const NumberingSet &other) const { return !(*this == other); }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // Empty text for an id outside the six; setting one is ignored.
    QString string(int id) const;
    void setString(int id, const QString &text);

    // The attribute key of a text id, in id order.
    static QString textKey(int id);
    // Sets from rows of name, description and the six texts, each translated in the context.
    using Row = const char *const[2 + TextCount];
    template <int N> static QList<NumberingSet> fromRows(Row (&rows)[N], const char *context)
    {
        QList<NumberingSet> sets;
        for (const Row &row : rows)
            sets.append(fromRow(row, context));
        return sets;
    }
    static NumberingSet fromRow(const Row &row, const char *context);

    int numberStyle = Util::NumberStyleArabic;

private:
    QString m_name;
    QString m_description;
    QVector<QString> m_texts;
};

using ImageSet = NumberingSet;
using TableSet = NumberingSet;

class NumberingStyle : public StyleBase
{
    Q_OBJECT

public:
    // Template ids; written in the order 0, 1, 4, 2, 3, 5, 6.
    enum StringId
    {
        InTextDirectMacro = 0,
        InTextIndirectMacro = 1,
        InCaptionMacro = 2,
        InCaptionEmptyMacro = 3,
        InListMacro = 4,
        InTextConcat = 5,
        InTextLastConcat = 6,
        StringCount = 7
    };

    ~NumberingStyle() override;

    void writeAttributes(QXmlStreamWriter *writer) override;
    void writeChildren(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;

    bool sameNumberStyles() const { return m_sameNumberStyles; }
    // The common number style while all sets are numbered alike, else NumberStyleNone.
    int numberStyle() const;

    // The template, or empty text for an id outside the vector.
    QString string(int id) const;
    QVector<QString> strings() const { return m_strings; }

signals:
    void sameNumberStylesChanged(bool same);
    void numberStyleChanged(int style);
    void stringChanged(int id, const QString &text);

public slots:
    void setSameNumberStyles(bool b);
    void setNumberStyle(Velto::Util::NumberStyle style);
    // For an id inside the vector whose text differs.
    void setString(int id, const QString &text);
    // Replaces the vector, of any length, and announces every entry, changed or not.
    void setStrings(const QVector<QString> &texts);

protected:
    // The default templates are the image style's with this word for "imageset".
    NumberingStyle(QObject *parent, const QString &setWord, const char *translationContext,
        const QList<NumberingSet> &defaultSets);

    virtual QString setElementName() const = 0;
    virtual QString defaultSetAttribute() const = 0;
    // Whether a new common number style goes to every set also while sets are numbered apart.
    virtual bool numberStyleAlwaysReachesSets() const = 0;
    virtual void emitSetChanged(int index) = 0;
    virtual void emitDefaultSetNameChanged(const QString &name) = 0;

    void assignNumbering(const NumberingStyle *other);

    QList<NumberingSet> m_sets;
    QString m_defaultSetName;

    // Set operations shared by the two styles under their own names.
    NumberingSet setAt(int i) const { return m_sets.value(i); }
    QStringList setNames() const;
    bool hasSet(const QString &name) const;
    void addSet(const NumberingSet &set);
    void removeSet(int i);
    void replaceSet(int i, const NumberingSet &set);
    void replaceSets(const QList<NumberingSet> &sets);
    void changeDefaultSetName(const QString &name);

private:
    void readOwnAttributes(const QDomElement &element);
    NumberingSet readSet(const QDomElement &element) const;

    bool m_sameNumberStyles;
    int m_numberStyle;
    QVector<QString> m_strings;
};

} // namespace Velto::Document
