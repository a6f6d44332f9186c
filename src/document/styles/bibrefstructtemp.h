#pragma once

// A reference record prepared for formatting by a bibliography style: the author and year texts, the
// expansion of a style template for this reference, the in-text citation of a run of references and
// the identifier and entry of a reference-list line, and the order of reference lists. Every text is
// an HTML fragment: joining texts, the et-al text and inserted field values are escaped; names, years
// and the style's templates go in as they are.

#include "references/model/bibpersons.h"
#include "references/model/bibrefstruct.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class BibStyle;

class BibRefStructTemp : public BibRefLib::BibRefStruct
{
public:
    using Person = BibRefLib::BibUtils::Person;

    // How author names are joined.
    enum AuthorTextMode
    {
        DirectCitation = 1,
        IndirectCitation = 2,
        ReferenceList = 3
    };

    BibRefStructTemp() = default;
    // The style is not owned; without one every text is empty.
    BibRefStructTemp(const QUuid &ideaId, const BibRefLib::BibRefStruct &reference, const BibStyle *style);
    BibRefStructTemp(const BibRefStructTemp &other) = default;
    BibRefStructTemp &operator=(const BibRefStructTemp &other) = default;
    ~BibRefStructTemp() override;

    const BibStyle *bibStyle() const { return m_bibStyle; }
    void setBibStyle(const BibStyle *style) { m_bibStyle = style; }
    // The number in the list; the caller counts from 1.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QUuid ideaId() const { return m_ideaId; }
    void setIdeaId(const QUuid &id) { m_ideaId = id; }
    // The letter after the year that tells apart works of one author and year; -1 for none.
    int yearSuffixNo() const { return m_yearSuffixNo; }
    void setYearSuffixNo(int number) { m_yearSuffixNo = number; }

    // The authors by the style's name algorithm for the mode. ambiguousLastNames holds last names
    // shared by different people, ambiguousNameKeys last names directly followed by initials.
    QString authorsText(int mode, const QSet<QString> &ambiguousLastNames = {},
        const QSet<QString> &ambiguousNameKeys = {}) const;
    bool hasAuthor() const;
    // The year as stored, or the style's unknown-year text for an empty year or "0".
    QString yearText() const;
    QString yearSuffixText() const;
    QString yearWithSuffix() const;

    // Fills the author, year, field and index macros of a template for this reference.
    QString expandMacros(const QString &macro, int mode) const;
    QString listIdText() const;
    QString listEntryText() const;

    // Whether this record sorts after the other: by index, or by author text, year and suffix.
    bool greaterThan(const BibRefStructTemp &other, int order) const;

    // The citation of the records in their order, in mode 1 or 2.
    static QString citationText(const BibStyle *style, const QVector<BibRefStructTemp> &records, int mode,
        const QSet<QString> &ambiguousLastNames = {}, const QSet<QString> &ambiguousNameKeys = {});

    static QString formatPersonName(const Person &person, int algorithm,
        const QSet<QString> &ambiguousLastNames, const QSet<QString> &ambiguousNameKeys);
    static QString lastNameFirstName(const Person &person);
    static QString lastNameInitials(const Person &person);
    // 0 gives a, 25 z, 26 aa, 27 ab.
    static QString suffixLetters(int number);
    // By last name, first name and initials; equal persons keep their order.
    static void sortPersons(QVector<Person> &persons);

private:
    const BibStyle *m_bibStyle = nullptr;
    int m_index = 0;
    QUuid m_ideaId;
    int m_yearSuffixNo = -1;
};

} // namespace Velto::Document
