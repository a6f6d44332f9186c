#pragma once

#include <QString>
#include <QVector>

// Person lists: the text form of the person fields of a reference ("author", "editor", "publisher" ...).
// Persons are separated by ";", the parts of a person (last name, first name, initials) by ",".
namespace Velto::BibRefLib::BibUtils {

struct Person
{
    QString lastName;
    QString firstName;
    QString initials;

    bool operator==(const Person &other) const
    {
        return lastName == other.lastName && firstName == other.firstName && initials == other.initials;
    }
    bool operator!=(const Person &other) const { return !(*this == other); }
};

// Empty and blank pieces are dropped and every part is simplified. Parts after the third belong to the
// initials (joined by ", "), so that nothing the user typed disappears. With deriveInitials set, empty
// initials are made from the first name.
QVector<Person> splitPersonList(const QString &text, bool deriveInitials);
// The text form that splitPersonList reads back unchanged: a person with initials but no first name
// keeps an empty first-name slot ("Quist,,A.").
QString joinPersonList(const QVector<Person> &persons);
// "ana maria" gives "A. M.".
QString initialsFromFirstName(const QString &firstName);
// Whether two person lists name the same people, in any order and case: every person of a has a
// partner in b with the same last name whose first name and initials do not contradict (an empty part
// matches anything). Partners need not be distinct.
bool samePersons(const QString &a, const QString &b);

} // namespace Velto::BibRefLib::BibUtils
