#include "references/model/bibpersons.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

namespace Velto::BibRefLib::BibUtils {

namespace {

// Whether a trimmed part holds white space other than single blanks.
bool needsSimplifying(const QStringRef &trimmed)
{
    for (int i = 1; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c.isSpace() && (c != QLatin1Char(' ') || trimmed.at(i - 1).isSpace()))
            return true;
    }
    return false;
}

// The part with its white space simplified; most parts need no more than trimming, which saves a copy.
QString simplifiedPart(const QStringRef &part)
{
    const QStringRef trimmed = part.trimmed();
    return needsSimplifying(trimmed) ? trimmed.toString().simplified() : trimmed.toString();
}

// The parts of one person as they stand in the text; initials run to the end of the piece.
struct PersonText
{
    QStringRef lastName;
    QStringRef firstName;
    QStringRef initials;
};

// The part before the first comma, and rest set to what follows it (null when there is no comma).
QStringRef takePart(const QStringRef &text, QStringRef &rest)
{
    const QStringRef whole = text; // text may be rest itself
    const int comma = whole.indexOf(QLatin1Char(','));
    rest = comma < 0 ? QStringRef() : whole.mid(comma + 1);
    return comma < 0 ? whole : whole.left(comma);
}

QVector<PersonText> personTexts(const QString &text)
{
    QVector<PersonText> persons;
    const QVector<QStringRef> pieces = text.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
    persons.reserve(pieces.size());
    for (const QStringRef &piece : pieces) {
        // Blanks carry no meaning, so a piece of blanks ("Quist; ") is no nameless person.
        if (piece.trimmed().isEmpty())
            continue;
        PersonText person;
        QStringRef rest;
        person.lastName = takePart(piece, rest);
        if (!rest.isNull())
            person.firstName = takePart(rest, rest);
        person.initials = rest;
        persons << person;
    }
    return persons;
}

// Initials are everything after the second comma: parts after the third stay, joined by ", ".
QString initialsText(const QStringRef &initials)
{
    if (!initials.contains(QLatin1Char(',')))
        return simplifiedPart(initials);
    QStringList parts;
    for (const QStringRef &part : initials.split(QLatin1Char(',')))
        parts << simplifiedPart(part);
    return parts.join(QLatin1String(", "));
}

} // namespace

QVector<Person> splitPersonList(const QString &text, bool deriveInitials)
{
    QVector<Person> persons;
    const QVector<PersonText> texts = personTexts(text);
    persons.reserve(texts.size());
    for (const PersonText &part : texts) {
        Person person { simplifiedPart(part.lastName), simplifiedPart(part.firstName),
            initialsText(part.initials) };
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

// A person's parts in the order of one index.
using Parts = std::array<QStringRef, 3>;

int compareParts(const Parts &a, const Parts &b, int count)
{
    for (int i = 0; i < count; ++i) {
        const int c = a[i].compare(b[i], Qt::CaseSensitive);
        if (c != 0)
            return c;
    }
    return 0;
}

// The simplified, lower-cased parts of every person of a list as references into one lower-cased copy
// of the list, so that long lists are compared without a copy per name. The few parts that need more
// than trimming are kept in storage.
class PersonParts
{
public:
    explicit PersonParts(const QString &text)
        : m_text(text.toLower())
    {
        const QVector<PersonText> texts = personTexts(m_text);
        m_persons.reserve(texts.size());
        for (const PersonText &person : texts)
            m_persons.push_back({ part(person.lastName), part(person.firstName), initials(person.initials) });
    }

    // The parts point into this object.
    PersonParts(const PersonParts &) = delete;
    PersonParts &operator=(const PersonParts &) = delete;

    const std::vector<Parts> &persons() const { return m_persons; }

private:
    QStringRef part(const QStringRef &text)
    {
        const QStringRef trimmed = text.trimmed();
        return needsSimplifying(trimmed) ? stored(trimmed.toString().simplified()) : trimmed;
    }

    QStringRef initials(const QStringRef &text)
    {
        return text.contains(QLatin1Char(',')) ? stored(initialsText(text)) : part(text);
    }

    QStringRef stored(const QString &text)
    {
        m_storage.push_back(text);
        return QStringRef(&m_storage.back());
    }

    const QString m_text;
    std::deque<QString> m_storage; // a deque keeps the stored texts in place
    std::vector<Parts> m_persons;
};

// The persons of a list sorted by last name and two further parts, so that a lookup by the first one,
// two or three parts takes a binary search instead of a walk over the list.
class PersonIndex
{
public:
    PersonIndex(const std::vector<Parts> &persons, bool initialsFirst)
    {
        m_entries.reserve(persons.size());
        for (const Parts &p : persons)
            m_entries.push_back(initialsFirst ? Parts { p[0], p[2], p[1] } : p);
        std::sort(m_entries.begin(), m_entries.end(),
            [](const Parts &a, const Parts &b) { return compareParts(a, b, 3) < 0; });
    }

    // Whether some person agrees with key in its first count parts.
    bool contains(const Parts &key, int count) const
    {
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
            [count](const Parts &entry, const Parts &k) { return compareParts(entry, k, count) < 0; });
        return it != m_entries.end() && compareParts(*it, key, count) == 0;
    }

private:
    std::vector<Parts> m_entries;
};

// A partner has the same last name, and a first name and initials that equal the person's or are
// empty; an empty part of the person matches anything.
bool hasPartner(const PersonIndex &byFirstName, const PersonIndex &byInitials, const Parts &person)
{
    const QStringRef &last = person[0];
    const QStringRef &first = person[1];
    const QStringRef &initials = person[2];
    const QStringRef empty;
    if (first.isEmpty() && initials.isEmpty())
        return byFirstName.contains({ last, empty, empty }, 1);
    if (first.isEmpty())
        return byInitials.contains({ last, initials, empty }, 2)
            || byInitials.contains({ last, empty, empty }, 2);
    if (initials.isEmpty())
        return byFirstName.contains({ last, first, empty }, 2)
            || byFirstName.contains({ last, empty, empty }, 2);
    for (const QStringRef &f : { first, empty }) {
        for (const QStringRef &i : { initials, empty }) {
            if (byFirstName.contains({ last, f, i }, 3))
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
    const PersonParts personsA(a);
    const PersonParts personsB(b);
    if (personsA.persons().size() != personsB.persons().size())
        return false;
    const PersonIndex byFirstName(personsB.persons(), false);
    const PersonIndex byInitials(personsB.persons(), true);
    for (const Parts &person : personsA.persons()) {
        if (!hasPartner(byFirstName, byInitials, person))
            return false;
    }
    return true;
}

} // namespace Velto::BibRefLib::BibUtils
