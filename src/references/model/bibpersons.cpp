#include "references/model/bibpersons.h"

#include <QHash>
#include <QSet>

namespace Velto::BibRefLib::BibUtils {

QVector<Person> splitPersonList(const QString &text, bool deriveInitials)
{
    QVector<Person> persons;
    const QVector<QStringRef> pieces = text.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
    persons.reserve(pieces.size());
    for (const QStringRef &piece : pieces) {
        // Blanks carry no meaning, so a piece of blanks ("Quist; ") is no nameless person.
        if (piece.trimmed().isEmpty())
            continue;
        const QVector<QStringRef> parts = piece.split(QLatin1Char(','));
        Person person;
        person.lastName = parts.at(0).toString().simplified();
        if (parts.size() > 1)
            person.firstName = parts.at(1).toString().simplified();
        if (parts.size() > 2) {
            QStringList rest;
            for (int i = 2; i < parts.size(); ++i)
                rest << parts.at(i).toString().simplified();
            person.initials = rest.join(QLatin1String(", "));
        }
        if (deriveInitials && person.initials.isEmpty())
            person.initials = initialsFromFirstName(person.firstName);
        persons << person;
    }
    return persons;
}

QString joinPersonList(const QVector<Person> &persons)
{
    QString text;
    for (const Person &person : persons) {
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += person.lastName;
        if (!person.firstName.isEmpty() || !person.initials.isEmpty())
            text += QLatin1Char(',') + person.firstName;
        if (!person.initials.isEmpty())
            text += QLatin1Char(',') + person.initials;
    }
    return text;
}

QString initialsFromFirstName(const QString &firstName)
{
    QString initials;
    const QVector<QStringRef> names = firstName.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QStringRef &name : names)
        initials += name.at(0).toUpper() + QLatin1String(". ");
    return initials.simplified();
}

namespace {

// What is known of the people of b who share one last name, enough to answer in constant time
// whether some of them fits a given first name and initials.
struct NameGroup
{
    QSet<QString> firstNames;
    QSet<QString> initials;
    QSet<QPair<QString, QString>> firstNamesAndInitials;
};

Person normalised(const Person &person)
{
    return { person.lastName.toLower().simplified(), person.firstName.toLower().simplified(),
        person.initials.toLower().simplified() };
}

bool fits(const NameGroup &group, const Person &person)
{
    const QString empty;
    const bool anyFirst = person.firstName.isEmpty();
    const bool anyInitials = person.initials.isEmpty();
    if (anyFirst && anyInitials)
        return true;
    if (anyFirst)
        return group.initials.contains(person.initials) || group.initials.contains(empty);
    if (anyInitials)
        return group.firstNames.contains(person.firstName) || group.firstNames.contains(empty);
    for (const QString &first : { person.firstName, empty }) {
        for (const QString &initials : { person.initials, empty }) {
            if (group.firstNamesAndInitials.contains(qMakePair(first, initials)))
                return true;
        }
    }
    return false;
}

} // namespace

bool samePersons(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QVector<Person> personsA = splitPersonList(a, false);
    const QVector<Person> personsB = splitPersonList(b, false);
    if (personsA.size() != personsB.size())
        return false;

    // An index by last name keeps long lists linear.
    QHash<QString, NameGroup> groups;
    groups.reserve(personsB.size());
    for (const Person &raw : personsB) {
        const Person person = normalised(raw);
        NameGroup &group = groups[person.lastName];
        group.firstNames.insert(person.firstName);
        group.initials.insert(person.initials);
        group.firstNamesAndInitials.insert(qMakePair(person.firstName, person.initials));
    }
    for (const Person &raw : personsA) {
        const Person person = normalised(raw);
        const auto group = groups.constFind(person.lastName);
        if (group == groups.constEnd() || !fits(*group, person))
            return false;
    }
    return true;
}

} // namespace Velto::BibRefLib::BibUtils
