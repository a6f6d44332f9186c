#pragma once

#include <QList>
#include <QString>

// The fixed vocabulary of references: the field table, the reference-type table and the small tables
// of bibliography-style choices, with lookups by key and by key name. Key names are what files and
// templates use; display names and descriptions are translated.
namespace Velto::BibRefLib::BibUtils {

// Keys of the field table, named where the code uses them. The numbers are fixed; their order in the
// table is not numeric.
enum FieldType : qint32
{
    NoField = 0,
    FieldId = 1,
    FieldTag = 2,
    FieldAddress = 3,
    FieldAuthor = 5,
    FieldTranslator = 6,
    FieldEdition = 8,
    FieldEditor = 9,
    FieldEprint = 10,
    FieldJournal = 13,
    FieldMonth = 15,
    FieldNote = 16,
    FieldNumber = 17,
    FieldStandardNumber = 18,
    FieldPages = 20,
    FieldPublisher = 21,
    FieldTitle = 24,
    FieldShortTitle = 25,
    // "type": the kind of a report, such as "Research Note".
    FieldReportType = 26,
    FieldYear = 27,
    FieldUrl = 28,
    FieldDoi = 29,
    FieldVolume = 30,
    FieldAccessDate = 32,
    FieldMedium = 35,
};

// Keys of the reference-type table (only those the code names).
enum RefType : qint32
{
    NoRefType = 0,
    RefTypeArticle = 1,
    RefTypeBook = 2,
    RefTypeBooklet = 3,
    RefTypeBookSection = 4,
    RefTypeBookPart = 5,
    RefTypeManual = 6,
    RefTypeMisc = 8,
    RefTypePhdThesis = 9,
    RefTypeProceedings = 10,
    RefTypeProceedingsArticle = 11,
    RefTypeTechReport = 12,
    RefTypeElectronicArticle = 13,
    RefTypeWebPage = 14,
    RefTypeArtwork = 15,
    RefTypeFilmStill = 19,
    RefTypeFilm = 23,
    RefTypeUnpublished = 24,
};

enum RefStyle : qint32
{
    NoRefStyle = 0,
    RefStyleIndexed = 1,
    RefStyleHarvard = 2,
};

enum SortOrder : qint32
{
    NoSortOrder = 0,
    SortByIndex = 1,
    SortByAuthorYear = 2,
};

enum AuthorNameAlgorithm : qint32
{
    NoAuthorNameAlgorithm = 0,
    LastName = 1,
    LastNameInitials = 2,
    LastNameFirstName = 3,
    LastNameIfNotUniqueInitials = 4,
    LastNameIfNotUniqueFirstName = 5,
    LastNameInitialsIfNotUniqueFirstName = 6,
};

// Fields. Unknown keys and names give 0, an empty text or false.
int fieldFromName(const QString &name);
QString fieldName(int key);
QString fieldDisplayName(int key);
QString fieldDescription(int key);
// The QMetaType id of the field's values (QString, QUrl, QDate or QUuid).
int fieldValueType(int key);
bool isPersonListField(int key);
QList<int> fieldTypes();

// Reference types.
int refTypeFromName(const QString &name);
QString refTypeName(int type);
QString refTypeDisplayName(int type);
QString refTypeDescription(int type);
QList<int> refTypes();
// The fields a type offers, in its order; with requiredOnly set only those it requires.
QList<int> fieldsOfRefType(int type, bool requiredOnly);

// Choices of a bibliography style. No row has key 0, so skipZero (leave key 0 out) changes nothing.
int refStyleFromName(const QString &name);
QString refStyleName(int key);
QString refStyleDisplayName(int key);
QString refStyleDescription(int key);
QList<int> refStyles(bool skipZero = true);

int sortOrderFromName(const QString &name);
QString sortOrderName(int key);
QString sortOrderDisplayName(int key);
QString sortOrderDescription(int key);
QList<int> sortOrders(bool skipZero = true);

int authorNameAlgorithmFromName(const QString &name);
QString authorNameAlgorithmName(int key);
QString authorNameAlgorithmDisplayName(int key);
QList<int> authorNameAlgorithms(bool skipZero = true);

} // namespace Velto::BibRefLib::BibUtils
