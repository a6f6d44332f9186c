/*
 * Holds the citation rules of one style as plain fields behind inline getters. Changes go in
 * through the slots, and each value has its own change signal, so views can follow a style without
 * polling it. Templates are kept per reference type in two maps, one for list entries and one for
 * captions, and travel as small type-and-text pairs. The overrides of StyleBase supply the element
 * name, version, attributes and children for saving, and take the attributes back on loading.
 */
#pragma once

// How a document cites its references and lays out its reference list: indexed or author-and-year
// citations, the forms of author names, the "et al." rule, the joining texts, the texts for unknown
// authors and years, the identifier templates and, per reference type, the templates of list entries
// and captions.

#include "document/styles/stylebase.h"
#include "references/model/bibutils.h"

#include <QList>
#include <QMap>
#include <QMetaType>

namespace Velto::Document {

// A template for one reference type; type 0 means none.
class BibMacroForType
{
public:
    // Gives type 0 with no text. QMap::value() needs this constructor to have something to return
    // for a missing key.
    BibMacroForType() = default;
    BibMacroForType(int type, const QString &text)
        : refType(type)
        , macro(text)
    { }
    virtual ~BibMacroForType() = default;
    // Declared because the destructor is: copies are what QMap and QList store and hand out. The
    // text is an implicitly shared QString, so a copy is cheap.
    BibMacroForType(const BibMacroForType &) = default;
    BibMacroForType &operator=(const BibMacroForType &) = default;

    // Both parts count and the text is compared with regard to case: (3, "a") differs from (3,
    // "A"). A pair of type 5 with empty text also differs from the default pair, whose type is 0.
    bool operator==(const BibMacroForType &other) const
    {
        return refType == other.refType && macro == other.macro;
    }

    int refType = 0;
    QString macro;
};

class BibStyle : public StyleBase
{
    Q_OBJECT

public:
    using RefType = BibRefLib::BibUtils::RefType;
    using RefStyle = BibRefLib::BibUtils::RefStyle;
    using SortOrder = BibRefLib::BibUtils::SortOrder;
    using AuthorNameAlgorithm = BibRefLib::BibUtils::AuthorNameAlgorithm;

    explicit BibStyle(QObject *parent);
    ~BibStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;
    void writeAttributes(QXmlStreamWriter *writer) override;
    void writeChildren(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;

    // A QObject cannot be copied or assigned with the equals sign, so the values of another style
    // are taken over through this method.
    void assign(const BibStyle *other);

    // The getters return values, not references. A caller's copy keeps the old text after a later
    // change, so code that must stay current listens to the matching signal.
    QString bibTitle() const { return m_bibTitle; }
    RefStyle refStyle() const { return m_refStyle; }
    AuthorNameAlgorithm authorNameAlgorithm() const { return m_authorNameAlgorithm; }
    AuthorNameAlgorithm authorNameInListAlgorithm() const { return m_authorNameInListAlgorithm; }
    SortOrder sortOrder() const { return m_sortOrder; }
    QString dateFormat() const { return m_dateFormat; }
    int maxNoAuthorsInText() const { return m_maxNoAuthorsInText; }
    int maxNoAuthorsInList() const { return m_maxNoAuthorsInList; }
    QString unknownAuthorString() const { return m_unknownAuthorString; }
    QString andAuthorDirectString() const { return m_andAuthorDirectString; }
    QString andAuthorIndirectString() const { return m_andAuthorIndirectString; }
    QString etalAuthorString() const { return m_etalAuthorString; }
    bool sortAuthorsInRef() const { return m_sortAuthorsInRef; }
    QString unknownYearString() const { return m_unknownYearString; }
    QString inTextIdStyleString() const { return m_inTextIdStyleString; }
    QString inTextIdConcatString() const { return m_inTextIdConcatString; }
    QString inTextIdLastConcatString() const { return m_inTextIdLastConcatString; }
    QString inListIdStyleString() const { return m_inListIdStyleString; }
    int inListIndent() const { return m_inListIndent; }
    QString inTextQuoteStyleString() const { return m_inTextQuoteStyleString; }

    // The stored pair of a type, or the empty pair; all pairs in ascending type order.
    BibMacroForType listTextMacroForType(int type) const { return m_listTextMacros.value(type); }
    // The lookup does not insert, so asking for a type without a template leaves the map, and with
    // it the list from captionMacros(), as it was.
    BibMacroForType captionMacroForType(int type) const { return m_captionMacros.value(type); }
    // A new list is built on each call. Keep it in a variable before iterating, because begin()
    // and end() taken from two calls belong to different lists.
    QList<BibMacroForType> listTextMacros() const { return m_listTextMacros.values(); }
    QList<BibMacroForType> captionMacros() const { return m_captionMacros.values(); }

signals:
    void bibTitleChanged(const QString &title);
    // The enums are written with their full namespace in signals and slots, since string-based
    // connections compare the parameter types as text and would not match a shorter alias.
    void sortOrderChanged(Velto::BibRefLib::BibUtils::SortOrder order);
    void refStyleChanged(Velto::BibRefLib::BibUtils::RefStyle style);
    void authorNameAlgorithmChanged(Velto::BibRefLib::BibUtils::AuthorNameAlgorithm algorithm);
    void authorNameInListAlgorithmChanged(Velto::BibRefLib::BibUtils::AuthorNameAlgorithm algorithm);
    void dateFormatChanged(const QString &format);
    void maxNoAuthorsInTextChanged(int count);
    void maxNoAuthorsInListChanged(int count);
    void unknownAuthorStringChanged(const QString &text);
    void andAuthorDirectStringChanged(const QString &text);
    void andAuthorIndirectStringChanged(const QString &text);
    void etalAuthorStringChanged(const QString &text);
    void sortAuthorsInRefChanged(bool sort);
    void unknownYearStringChanged(const QString &text);
    void inTextIdStyleStringChanged(const QString &text);
    void inTextIdConcatStringChanged(const QString &text);
    void inTextIdLastConcatStringChanged(const QString &text);
    void inListIdStyleStringChanged(const QString &text);
    void inListIndentChanged(int indent);
    void inTextQuoteStyleStringChanged(const QString &text);
    // Reports a single type with its template text. No signal here stands for the map as a whole,
    // so a listener showing all templates updates them type by type.
    void listTextStyleForTypeChanged(Velto::BibRefLib::BibUtils::RefType type, const QString &macro);
    void captionMacroForTypeChanged(Velto::BibRefLib::BibUtils::RefType type, const QString &macro);

public slots:
    void setBibTitle(const QString &title);
    // The forms taking a key ignore a key that names nothing.
    void setSortOrder(Velto::BibRefLib::BibUtils::SortOrder so);
    // The overload makes the plain address of setSortOrder ambiguous, so a pointer-based connect()
    // has to select one with qOverload or a cast. The same holds for setRefStyle and the template
    // slots.
    void setSortOrder(const QString &key);
    void setRefStyle(Velto::BibRefLib::BibUtils::RefStyle rs);
    void setRefStyle(const QString &key);
    void setAuthorNameAlgorithm(Velto::BibRefLib::BibUtils::AuthorNameAlgorithm algorithm);
    void setAuthorNameInListAlgorithm(Velto::BibRefLib::BibUtils::AuthorNameAlgorithm algorithm);
    void setDateFormat(const QString &df);
    void setMaxNoAuthorsInText(int i);
    void setMaxNoAuthorsInList(int i);
    void setUnknownAuthorString(const QString &s);
    void setAndAuthorDirectString(const QString &s);
    void setAndAuthorIndirectString(const QString &s);
    void setEtalAuthorString(const QString &s);
    void setSortAuthorsInRef(bool b);
    void setUnknownYearString(const QString &s);
    void setInTextIdStyleString(const QString &s);
    void setInTextIdConcatString(const QString &s);
    void setInTextIdLastConcatString(const QString &s);
    void setInListIdStyleString(const QString &s);
    void setInListIndent(int i);
    void setInTextQuoteStyleString(const QString &s);

    // Type 0, or a key that names no type, changes nothing; types not given keep their templates.
    void setListTextMacroForType(const Velto::Document::BibMacroForType &pair);
    void setListTextMacroForType(const QString &reftype, const QString &style);
    // Takes the enum, to which an int does not convert by itself. Code that holds the type as an
    // int, as the maps do, uses the pair form or casts first.
    void setListTextMacroForType(Velto::BibRefLib::BibUtils::RefType type, const QString &style);
    // By the rule above, a style with templates for types 2 and 5 that is given 5 and 7 ends with
    // 2, 5 and 7, and type 2 keeps its text.
    void setListTextMacroForTypes(const QList<Velto::Document::BibMacroForType> &l);
    void setCaptionStyleForType(const Velto::Document::BibMacroForType &pair);
    void setCaptionStyleForType(const QString &reftype, const QString &style);
    void setCaptionStyleForType(Velto::BibRefLib::BibUtils::RefType type, const QString &style);
    void setCaptionStyleForTypes(const QList<Velto::Document::BibMacroForType> &l);

private:
    void readStyleAttributes(const QDomElement &element);

    // A new value needs more than a field: a getter, a slot, a signal, a starting value, and a
    // place in assign() and in both reading and writing. Without the last ones it is lost when a
    // style is copied or saved.
    QString m_bibTitle;
    // The key must equal the refType inside the pair. Lookups go by the key, but listTextMacros()
    // hands out the pairs without it, so a receiver knows the type from the pair alone.
    QMap<int, BibMacroForType> m_listTextMacros;
    QMap<int, BibMacroForType> m_captionMacros;
    // The enum, int and bool fields have no initial value here, so the constructor has to set each
    // of them before a getter may read it.
    RefStyle m_refStyle;
    AuthorNameAlgorithm m_authorNameAlgorithm;
    // Separate from the field above, so that names in the reference list can take another form
    // than those in the text. The two author limits are split in the same way.
    AuthorNameAlgorithm m_authorNameInListAlgorithm;
    SortOrder m_sortOrder;
    QString m_dateFormat;
    int m_maxNoAuthorsInText;
    int m_maxNoAuthorsInList;
    QString m_unknownAuthorString;
    QString m_andAuthorDirectString;
    QString m_andAuthorIndirectString;
    QString m_etalAuthorString;
    bool m_sortAuthorsInRef;
    QString m_unknownYearString;
    QString m_inTextIdStyleString;
    QString m_inTextIdConcatString;
    QString m_inTextIdLastConcatString;
    QString m_inListIdStyleString;
    int m_inListIndent;
    QString m_inTextQuoteStyleString;
};

} // namespace Velto::Document

// The choices travel in signals, so listeners and spies can hold them.
Q_DECLARE_METATYPE(Velto::BibRefLib::BibUtils::RefType)
Q_DECLARE_METATYPE(Velto::BibRefLib::BibUtils::RefStyle)
Q_DECLARE_METATYPE(Velto::BibRefLib::BibUtils::SortOrder)
Q_DECLARE_METATYPE(Velto::BibRefLib::BibUtils::AuthorNameAlgorithm)
