/*
 * Holds the vocabulary of the reference library as constant tables and answers each lookup by
 * scanning one of them. A key has a fixed name for storage and lookup, and a display name and
 * description for the user; the public functions differ mainly in the table they pass to a few
 * shared templates. The fixed names do not change with the language, while display texts go
 * through translated() on every call. 0 means "no such key" throughout, so no row may use it. A
 * failed lookup gives 0, false, or an empty string or list.
 */
#include "references/model/bibutils.h"

#include <QCoreApplication>
#include <QMetaType>

namespace Velto::BibRefLib::BibUtils {

namespace {

// Must equal the literal in the TR macro below: a translation is found by context and source text
// together, and a mismatch would show the English text.
constexpr const char *context = "Velto::BibRefLib::BibUtils";

// Runs at each call rather than once, so a translator installed later takes effect on the next
// lookup. Without a matching entry the English source text comes back.
QString translated(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// One field of a reference. The strings are literals with static lifetime, so rows can be handed
// out by pointer and nothing is freed.
struct FieldRow
{
    // Unique and not 0. BibRefStruct keys its field map by this number.
    int key;
    // Written to and looked up from the "RefField" elements, so a renamed field would no longer be
    // found in files written before.
    const char *name;
    const char *displayName;
    const char *description;
    // A QMetaType id. It steers the conversion in setFieldFromString and the order in
    // compareByField.
    int valueType;
    // Marks a text that holds persons, which sameReference hands to samePersons instead of
    // comparing it directly.
    bool personList;
};

// Marks a text for extraction and leaves it unchanged, as the tables are set up before any
// translator is installed. The context is spelled out because the extraction tool reads the source
// and needs a literal. The macro is undefined again after the last table.
#define TR(text) QT_TRANSLATE_NOOP("Velto::BibRefLib::BibUtils", text)

// Row order is the order fieldTypes() returns and is independent of the keys: "month" (15) stands
// before "day" (14), and "chapter" (31) follows "pages" (20). The keys 1 to 49 are all taken, so
// the next free one is 50. Everything is text except "id", "url" and "accessdate"; year, month and
// day are text too, which lets them hold entries such as "c. 1900". Person lists are text as well
// and are told apart by the flag alone.
const FieldRow fieldTable[] = {
    { 1, "id", TR("Id"), TR("Uuid, a permanent identifier."), QMetaType::QUuid, false },
    { 2, "tag", TR("Tag"), TR("Short title used to identify the reference in the document."),
        QMetaType::QString, false },
    { 3, "address", TR("Address"),
        TR("Publisher's address (usually just the city, but can be the full address for lesser-known "
           "publishers)."),
        QMetaType::QString, false },
    { 4, "country", TR("Country"), TR("Country (of the publisher)."), QMetaType::QString, false },
    { 5, "author", TR("Author"),
        TR("The name(s) of the author(s) (in the case of more than one author, separated by semicolon (e.g. "
           "\"Olvenby, B.; Taske, Ludo\"))."),
        QMetaType::QString, true },
    { 6, "translator", TR("Translator"),
        TR("The name(s) of the translator(s) (in the case of more than one author, separated by semicolon "
           "(e.g. \"Olvenby, B.; Taske, Ludo\"))."),
        QMetaType::QString, true },
    { 7, "booktitle", TR("Book Title"), TR("The title of the book, if only part of it is being cited."),
        QMetaType::QString, false },
    { 8, "edition", TR("Edition"), TR("The edition of a book, long form (such as \"first\" or \"second\")."),
        QMetaType::QString, false },
    { 9, "editor", TR("Editor"), TR("The name(s) of the editor(s)."), QMetaType::QString, true },
    { 10, "eprint", TR("EPrint"),
        TR("A specification of an electronic publication, often a preprint or a technical report."),
        QMetaType::QString, false },
    { 11, "howpublished", TR("Publishing Method"),
        TR("How it was published, if the publishing method is nonstandard."), QMetaType::QString, false },
    { 12, "institution", TR("Institution"),
        TR("The institution that was involved in the publishing, but not necessarily the publisher."),
        QMetaType::QString, false },
    { 13, "journal", TR("Journal"), TR("The journal or magazine the work was published in."),
        QMetaType::QString, false },
    { 15, "month", TR("Month"), TR("The month of publication (or, if unpublished, the month of creation)."),
        QMetaType::QString, false },
    { 14, "day", TR("Day"), TR("The day of publication (or, if unpublished, the day of creation)."),
        QMetaType::QString, false },
    { 16, "note", TR("Note"), TR("Miscellaneous extra information."), QMetaType::QString, false },
    { 17, "number", TR("Number"),
        TR("The \"(issue) number\" of a journal, magazine, or tech-report, if applicable. (Most publications "
           "have a \"volume\", but no \"number\" field.)."),
        QMetaType::QString, false },
    { 18, "standardnumber", TR("Standard Number"), TR("The standard number, usually ISBN."),
        QMetaType::QString, false },
    { 19, "organization", TR("Organisation"), TR("The conference sponsor."), QMetaType::QString, false },
    { 20, "pages", TR("Pages"),
        TR("Page number(s) or page range, separated either by commas or dash to express range."),
        QMetaType::QString, false },
    { 31, "chapter", TR("Chapter"),
        TR("Chapter number(s) or chapter range, separated either by commas or dash to express range."),
        QMetaType::QString, false },
    { 21, "publisher", TR("Publisher"), TR("The publisher's name."), QMetaType::QString, true },
    { 22, "school", TR("School"), TR("The school where the thesis was written."), QMetaType::QString, false },
    { 23, "series", TR("Book Series"),
        TR("The series of books the book was published in (e.g. \"The Hardy Boys\" or \"Lecture Notes in "
           "Computer Science\")."),
        QMetaType::QString, false },
    { 24, "title", TR("Title"), TR("The title of the work."), QMetaType::QString, false },
    { 25, "shorttitle", TR("Short Title"), TR("The short title of the work."), QMetaType::QString, false },
    { 26, "type", TR("Type"), TR("The type of report, for example, \"Research Note\"."), QMetaType::QString,
        false },
    { 28, "url", TR("URL"), TR("The Uniform Resource Locator address (usually \"http://servername/link\")."),
        QMetaType::QUrl, false },
    { 29, "doi", TR("DOI"), TR("The Digital Object Identifier (DOI number)."), QMetaType::QString, false },
    { 30, "volume", TR("Volume"), TR("The volume of a journal or multi-volume book"), QMetaType::QString,
        false },
    { 27, "year", TR("Year"), TR("The year of publication (or, if unpublished, the year of creation)"),
        QMetaType::QString, false },
    { 32, "accessdate", TR("Access Date"), TR("The date this reference was accessed."), QMetaType::QDate,
        false },
    { 33, "quote", TR("Quote"), TR("The actual text quoted."), QMetaType::QString, false },
    { 34, "artist", TR("Artist"), TR("The artist name (for works of art)."), QMetaType::QString, true },
    { 35, "medium", TR("Medium"), TR("The medium of the original work of art."), QMetaType::QString, false },
    { 36, "repository", TR("Repository"),
        TR("The repository (museum, gallery) which houses the original work of art."), QMetaType::QString,
        false },
    { 37, "dimension", TR("Dimension"), TR("The dimension of the original work of art."), QMetaType::QString,
        false },
    { 38, "figureno", TR("Figure No."), TR("The figure number referenced to."), QMetaType::QString, false },
    { 39, "plateno", TR("Plate No."), TR("The plate number referenced to."), QMetaType::QString, false },
    { 40, "campaigntitle", TR("Campaign Title"), TR("The title of the advertising campaign."),
        QMetaType::QString, false },
    { 41, "photographer", TR("Photographer"), TR("The name of the photographer."), QMetaType::QString, true },
    { 42, "filmtitle", TR("Film title"), TR("The name of the film."), QMetaType::QString, false },
    { 43, "director", TR("Director"), TR("The name of the (film) director."), QMetaType::QString, true },
    { 47, "distributor", TR("Distributor"), TR("The name of the (film) distributor."), QMetaType::QString,
        true },
    { 48, "performer", TR("Performer"), TR("The name of the (film) performer(s)."), QMetaType::QString,
        true },
    { 49, "writer", TR("Writer"), TR("The name of the (film) writer(s)."), QMetaType::QString, true },
    { 44, "owner", TR("Owner"), TR("The owner of the referenced item."), QMetaType::QString, true },
    { 46, "placeofproduction", TR("Place of production"),
        TR("The place (country, studio) where the film was produced."), QMetaType::QString, false },
    { 45, "studio", TR("Studio or production company"),
        TR("The studio or production company that produced the film."), QMetaType::QString, false },
};

struct RefTypeRow
{
    int key;
    // Stands in the "reftype" attribute of the "BibRef" element, so it must stay the same for
    // stored files to keep their type.
    const char *name;
    const char *displayName;
    const char *description;
    // Key names of the offered fields in order, separated by blanks; "*" marks a required one.
    const char *fields;
};

// Row order is what refTypes() returns: "electronicarticle" (13) stands right after "article" (1).
// Keys 1 to 24 are taken. Each word in a field list must be a name from fieldTable, because
// fieldsOfRefType drops unknown ones without notice. Where a list is split over two literals, the
// first must end in a blank: "month" and "note" would otherwise join to "monthnote" and both
// fields would vanish.
const RefTypeRow refTypeTable[] = {
    { 1, "article", TR("Article"), TR("An article from a journal or magazine."),
        "author* title* journal* year* volume number pages month quote note" },
    { 13, "electronicarticle", TR("Electronic Journal Article"), TR("An article from an online journal."),
        "author* title* journal* year* url volume number pages month note accessdate quote" },
    { 2, "book", TR("Book"), TR("A book with an explicit publisher."),
        "author* editor* title* publisher* year* volume series address country edition month note quote" },
    { 3, "booklet", TR("Booklet"),
        TR("A work that is printed and bound, but without a named publisher or sponsoring institution."),
        "title* author howpublished address country month year note quote" },
    { 4, "booksection", TR("Book Section"),
        TR("A part of a book, usually untitled. May be a chapter (or section or whatever) and/or a range of "
           "pages."),
        "author* editor* title* chapter* pages* publisher* year* volume series address country edition month "
        "note quote" },
    { 5, "bookpart", TR("Book Part"), TR("A part of a book having its own title."),
        "author* title* chapter* pages* publisher* year* volume series address country edition month note "
        "quote" },
    { 6, "manual", TR("Manual"), TR("Technical documentation."),
        "title* author organization address edition month year note pages quote" },
    { 7, "mastersthesis", TR("Master's Thesis"), TR("A Master's thesis."),
        "author* title* school* year* address country month note pages quote" },
    { 8, "misc", TR("Miscellaneous Publication"),
        TR("Miscellaneous Publication, use when nothing else fits."),
        "author title howpublished month* year note pages quote" },
    { 9, "phdthesis", TR("PhD Thesis"), TR("A PhD thesis."),
        "author* title* school* year* address country month note pages quote" },
    { 10, "proceedings", TR("Proceedings"), TR("The proceedings of a conference."),
        "author* title* booktitle* year* editor pages organization publisher address country month note "
        "quote" },
    { 11, "proceedingsarticle", TR("Proceedings Article"), TR("An article in a conference proceedings."),
        "author* title* booktitle* year* editor series pages organization publisher address country month "
        "note quote" },
    { 12, "techreport", TR("Report"),
        TR("A report published by a school or other institution, usually numbered within a series."),
        "author* title* institution* year* type number address country month note pages quote" },
    { 14, "webpage", TR("Web Page"), TR("A web page."),
        "author* title* organization* year* url accessdate note quote" },
    { 24, "unpublished", TR("Unpublished"),
        TR("A document having an author and title, but not formally published."),
        "author* title* note* month year pages quote" },
    { 15, "artwork", TR("Work of Art"), TR("Work of visual art such as painting, sculpture or installation."),
        "artist* title* year* month medium dimension repository note" },
    { 16, "advertisement", TR("Advertisement (visual)"),
        TR("Advertising image (in a news publication, online, etc)."),
        "title* year* month medium* campaigntitle* url accessdate note" },
    { 17, "photographonline", TR("Photograph (published)"), TR("Photograph published online"),
        "photographer* title* year* month medium url accessdate note" },
    { 18, "unpublishedphotograph", TR("Photograph (unpublished)"), TR("Photograph unpublished"),
        "photographer* title* year* month medium owner note" },
    { 19, "filmstill", TR("Film still photograph"), TR("Film still photograph"),
        "title* filmtitle* year* director studio placeofproduction medium url accessdate note" },
    { 23, "film", TR("Film"), TR("Film"),
        "title* filmtitle* year* director studio placeofproduction medium url distributor performer writer "
        "accessdate note" },
    { 20, "onlineimage", TR("Online Image"), TR("Image obtained online"),
        "artist* title* year* medium url accessdate note" },
    { 21, "bookimage", TR("Book Image"), TR("Image scanned from a book"),
        "artist* title* year* medium author booktitle plateno address country publisher note" },
    { 22, "magazineimage", TR("Magazine Image"), TR("Image scanned from a magazine or journal"),
        "artist* title* year medium author journal volume pages note" },
};

struct ChoiceRow
{
    int key;
    const char *name;
    const char *displayName;
    const char *description;
};

// Each choice table numbers its rows from 1 on its own, so 1 means "indexed" here and "index"
// among the sort orders. A key has to be used with the functions of its own table.
const ChoiceRow refStyleTable[] = {
    { 1, "indexed", TR("Indexed"), TR("e.g. \"[1]\", \"[2]\" etc.") },
    { 2, "harvard", TR("Harvard"), TR("e.g. \"Bloggs, Joe (2000)\"") },
};

const ChoiceRow sortOrderTable[] = {
    { 1, "index", TR("By Index"), TR("Ordered by appearance in the text.") },
    { 2, "authoryear", TR("By Author & Year"), TR("Ordered by author name and year.") },
};

// Keys 1 to 3 stand for one fixed form of the name. Keys 4 to 6 stand for a short form that gives
// way to a longer one where names would clash. The rows hold names and texts only; no person's
// name is formatted here.
const ChoiceRow authorNameAlgorithmTable[] = {
    { 1, "lastname", TR("Last Name"), TR("\"Last Name\" only.") },
    { 2, "lastnameinitials", TR("Last Name, Initials"), TR("\"Last Name, Initials\" only.") },
    { 3, "lastnamefirstname", TR("Last Name, First Name"), TR("\"Last Name, First Name\" only.") },
    { 4, "lastnameifnotuniqueinitials", TR("Last Name (or \"Last Name, Initials\" if not unique)"),
        TR("\"Last Name\" or if the same last name appears with different initials: \"Last Name, "
           "Initials\".") },
    { 5, "lastnameifnotuniquefirstname", TR("Last Name (or \"Last Name, First Name\" if not unique)"),
        TR("\"Last Name\" or if the same last name appears with different first names: \"Last Name, First "
           "Name\".") },
    { 6, "lastnameinitialsifnotuniquefirstname",
        TR("Last Name, Initials (or \"Last Name, First Name\" if not unique)"),
        TR("\"Last Name, Initials\" or if the same last name and initials appear with different first names: "
           "\"Last Name, First Name\".") },
};

#undef TR

// Every lookup walks its table in order and stops at the first match.
template <typename Row, size_t N> const Row *byKey(const Row (&table)[N], int key)
{
    // A scan needs no order among the keys, so rows can stand in the order they are to be listed.
    // The result points into the static table and stays valid; null means no such key, and callers
    // test for it.
    for (const Row &row : table) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

// Compares whole names with regard to case, so "Author" does not find "author". No row has an
// empty name, so an empty or unknown name gives 0.
template <typename Row, size_t N> int keyOfName(const Row (&table)[N], const QString &name)
{
    for (const Row &row : table) {
        if (name == QLatin1String(row.name))
            return row.key;
    }
    return 0;
}

template <typename Row, size_t N> QList<int> keys(const Row (&table)[N])
{
    QList<int> result;
    result.reserve(int(N));
    for (const Row &row : table)
        result << row.key;
    return result;
}

// This and the two helpers below accept the null of a failed byKey and turn it into an empty
// string, so the public functions need no check of their own.
template <typename Row> QString nameOf(const Row *row)
{
    return row ? QString::fromLatin1(row->name) : QString();
}

template <typename Row> QString displayNameOf(const Row *row)
{
    return row ? translated(row->displayName) : QString();
}

template <typename Row> QString descriptionOf(const Row *row)
{
    return row ? translated(row->description) : QString();
}

} // namespace

// Gives 0 for an unknown name, which makes readRefField skip the element.
int fieldFromName(const QString &name)
{
    return keyOfName(fieldTable, name);
}

// The inverse of fieldFromName for keys in the table; this untranslated name is the one to store.
QString fieldName(int key)
{
    return nameOf(byKey(fieldTable, key));
}

QString fieldDisplayName(int key)
{
    return displayNameOf(byKey(fieldTable, key));
}

QString fieldDescription(int key)
{
    return descriptionOf(byKey(fieldTable, key));
}

int fieldValueType(int key)
{
    const FieldRow *row = byKey(fieldTable, key);
    // 0 is QMetaType's unknown type. In BibRefStruct it lands in the default branches, so a key
    // outside the table is handled as text.
    return row ? row->valueType : 0;
}

bool isPersonListField(int key)
{
    const FieldRow *row = byKey(fieldTable, key);
    return row && row->personList;
}

QList<int> fieldTypes()
{
    return keys(fieldTable);
}

// A name missing from the table gives 0, so a reference read with an unknown "reftype" ends up
// with no type but keeps its fields.
int refTypeFromName(const QString &name)
{
    return keyOfName(refTypeTable, name);
}

QString refTypeName(int type)
{
    return nameOf(byKey(refTypeTable, type));
}

QString refTypeDisplayName(int type)
{
    return displayNameOf(byKey(refTypeTable, type));
}

QString refTypeDescription(int type)
{
    return descriptionOf(byKey(refTypeTable, type));
}

QList<int> refTypes()
{
    return keys(refTypeTable);
}

// Resolves a type's word list to field keys, in the order of that list. For "webpage" (14)
// requiredOnly gives 5, 24, 19, 27 (author, title, organization, year); without it 28, 32, 16, 33
// (url, accessdate, note, quote) follow. An unknown type gives an empty list.
QList<int> fieldsOfRefType(int type, bool requiredOnly)
{
    QList<int> result;
    const RefTypeRow *row = byKey(refTypeTable, type);
    if (!row)
        return result;
    const QStringList names = QString::fromLatin1(row->fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString name : names) {
        const bool required = name.endsWith(QLatin1Char('*'));
        // The star has to go before the lookup, since no field name in the table carries one.
        if (required)
            name.chop(1);
        const int key = fieldFromName(name);
        // Lets through a known field that is required or wanted anyway, and keeps the first of any
        // repeated word.
        if (key && (required || !requiredOnly) && !result.contains(key))
            result << key;
    }
    return result;
}

int refStyleFromName(const QString &name)
{
    return keyOfName(refStyleTable, name);
}

QString refStyleName(int key)
{
    return nameOf(byKey(refStyleTable, key));
}

QString refStyleDisplayName(int key)
{
    return displayNameOf(byKey(refStyleTable, key));
}

QString refStyleDescription(int key)
{
    return descriptionOf(byKey(refStyleTable, key));
}

// The flag is not read: true and false both give 1, 2.
QList<int> refStyles(bool)
{
    return keys(refStyleTable);
}

int sortOrderFromName(const QString &name)
{
    return keyOfName(sortOrderTable, name);
}

QString sortOrderName(int key)
{
    return nameOf(byKey(sortOrderTable, key));
}

QString sortOrderDisplayName(int key)
{
    return displayNameOf(byKey(sortOrderTable, key));
}

QString sortOrderDescription(int key)
{
    return descriptionOf(byKey(sortOrderTable, key));
}

// As with refStyles, the argument has no effect on the list.
QList<int> sortOrders(bool)
{
    return keys(sortOrderTable);
}

// The names share their beginnings and match only in full: "lastname" gives 1 and
// "lastnameinitials" gives 2.
int authorNameAlgorithmFromName(const QString &name)
{
    return keyOfName(authorNameAlgorithmTable, name);
}

QString authorNameAlgorithmName(int key)
{
    return nameOf(byKey(authorNameAlgorithmTable, key));
}

QString authorNameAlgorithmDisplayName(int key)
{
    return displayNameOf(byKey(authorNameAlgorithmTable, key));
}

QList<int> authorNameAlgorithms(bool)
{
    // Gives 1 to 6 in order, the fixed forms before the conditional ones.
    return keys(authorNameAlgorithmTable);
}

} // namespace Velto::BibRefLib::BibUtils
