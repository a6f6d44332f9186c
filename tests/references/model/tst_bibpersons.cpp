// Person lists: splitting, initials, the text form and the comparison of two lists.
#include "references/model/bibpersons.h"

#include <QtTest>

using namespace Velto::BibRefLib;
using Person = BibUtils::Person;
using Persons = QVector<Person>;

// Test table cells are stored as QVariant, so Person must be known to the meta-type system before
// a column of Persons is added. The macro has to stand at global scope.
Q_DECLARE_METATYPE(Person)

namespace QTest {
// Gives failure messages a readable form such as (Quist|Ana|A.). Qt Test frees the returned text
// with delete[], which is why it is allocated by qstrdup.
template <> char *toString(const Person &person)
{
    return qstrdup(
        qPrintable(QStringLiteral("(%1|%2|%3)").arg(person.lastName, person.firstName, person.initials)));
}
} // namespace QTest

// Persons are parted by semicolons and their parts by commas, in the order last name, first name,
// initials. The slots check this text form in both directions and then the comparison built on
// such texts.
class TestBibPersons : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void derivedInitials();
    void initialsFromFirstName_data();
    void initialsFromFirstName();
    void textFormRoundTrips_data();
    void textFormRoundTrips();
    void samePersons_data();
    void samePersons();
};

void TestBibPersons::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Persons>("persons");
    QTest::newRow("two persons") << "Quist, Ana; Vemmer"
                                 << Persons { { "Quist", "Ana", "" }, { "Vemmer", "", "" } };
    QTest::newRow("separators only") << ";;" << Persons();
    QTest::newRow("empty") << "" << Persons();
    // A piece holding nothing but blanks is skipped, so no person without any name enters the
    // list.
    QTest::newRow("blank piece is no person") << "Quist; ; " << Persons { { "Quist", "", "" } };
    QTest::newRow("white space simplified")
        << "  van  der Berg ,  Ana \t Maria ,A. M. " << Persons { { "van der Berg", "Ana Maria", "A. M." } };
    // Parts are told apart by position, so the empty slot between the commas must be kept or "A."
    // would become the first name.
    QTest::newRow("empty first name slot") << "Quist,,A." << Persons { { "Quist", "", "A." } };
    // Nothing typed is lost: parts after the third stay with the initials.
    QTest::newRow("four parts keep their rest")
        << "Tarn; Quist, Ana, A., Jr.; Vemmer"
        << Persons { { "Tarn", "", "" }, { "Quist", "Ana", "A., Jr." }, { "Vemmer", "", "" } };
}

// False turns off the deriving of initials, so the rows expect just what was typed.
void TestBibPersons::split()
{
    QFETCH(QString, text);
    QFETCH(Persons, persons);
    QCOMPARE(BibUtils::splitPersonList(text, false), persons);
}

void TestBibPersons::derivedInitials()
{
    // The extra parentheses around the expected list are needed: the preprocessor does not see
    // braces as grouping and would take each comma inside them as a new macro argument. Vemmer has
    // no first name, so there is nothing to derive.
    QCOMPARE(BibUtils::splitPersonList(QStringLiteral("Quist, Ana; Vemmer"), true),
        (Persons { { "Quist", "Ana", "A." }, { "Vemmer", "", "" } }));
    // Given initials are kept.
    QCOMPARE(BibUtils::splitPersonList(QStringLiteral("Quist, Ana, X."), true),
        (Persons { { "Quist", "Ana", "X." } }));
}

// Each name gives its first letter in upper case and a stop, joined by single blanks.
void TestBibPersons::initialsFromFirstName_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("initials");
    QTest::newRow("two names") << "ana maria"
                               << "A. M.";
    // Runs of blanks must not count as names, otherwise stray stops would appear between "A." and
    // "M.".
    QTest::newRow("extra blanks") << "  ana   maria "
                                  << "A. M.";
    QTest::newRow("one") << "Ludo"
                         << "L.";
    QTest::newRow("none") << ""
                          << "";
    // Upper case has to follow Unicode rules here; an ASCII conversion would leave the accented
    // letter small.
    QTest::newRow("non-latin") << "élise"
                               << "É.";
}

void TestBibPersons::initialsFromFirstName()
{
    QFETCH(QString, firstName);
    QFETCH(QString, initials);
    QCOMPARE(BibUtils::initialsFromFirstName(firstName), initials);
}

// The written form has no blank after a separator and drops empty parts at the end, but keeps an
// empty one in the middle: Quist with initials alone becomes "Quist,,A.".
void TestBibPersons::textFormRoundTrips_data()
{
    QTest::addColumn<Persons>("persons");
    QTest::addColumn<QString>("text");
    QTest::newRow("initials without first name")
        << Persons { { "Quist", "", "A." }, { "Vemmer", "Ana", "" } } << "Quist,,A.;Vemmer,Ana";
    QTest::newRow("all parts") << Persons { { "Quist", "Ana", "A." } } << "Quist,Ana,A.";
    QTest::newRow("last name only") << Persons { { "Quist", "", "" } } << "Quist";
    // The comma inside the initials survives the way back because the split gathers everything
    // after the second comma into the third part.
    QTest::newRow("several initials") << Persons { { "Quist", "Ana", "A., Jr." } } << "Quist,Ana,A., Jr.";
    QTest::newRow("none") << Persons() << "";
}

void TestBibPersons::textFormRoundTrips()
{
    QFETCH(Persons, persons);
    QFETCH(QString, text);
    QCOMPARE(BibUtils::joinPersonList(persons), text);
    // With true, Vemmer in the first row would come back with the initials "A." and no longer
    // equal the list it was written from.
    QCOMPARE(BibUtils::splitPersonList(text, false), persons);
}

// The last name must always agree. First name and initials are compared where both sides have
// them, and an empty one fits whatever the other side holds.
void TestBibPersons::samePersons_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal texts") << "Quist, Ana"
                                 << "Quist, Ana" << true;
    QTest::newRow("case and blanks") << "Quist, A."
                                     << "quist,  a." << true;
    QTest::newRow("other order") << "Quist, Ana; Vemmer, Ludo"
                                 << "Vemmer, Ludo; Quist, Ana" << true;
    QTest::newRow("same first name, other last name") << "Quist, Ana"
                                                      << "Vemmer, Ana" << false;
    QTest::newRow("same initials, other last name") << "Quist, Ana, A."
                                                    << "Vemmer, Ana, A." << false;
    QTest::newRow("other first name") << "Quist, Ana"
                                      << "Quist, Bea" << false;
    QTest::newRow("other initials") << "Quist, , A."
                                    << "Quist, , B." << false;
    QTest::newRow("empty first name matches") << "Quist"
                                              << "Quist, Ana, A." << true;
    QTest::newRow("empty first name matches, reverse") << "Quist, Ana, A."
                                                       << "Quist" << true;
    // One side has just the first name and the other just the initials, so no part is filled on
    // both sides except the last name.
    QTest::newRow("initials fill the gap") << "Quist, Ana"
                                           << "Quist, , A." << true;
    // An equal first name does not outweigh initials that differ.
    QTest::newRow("first name equal, initials differ") << "Quist, Ana, A."
                                                       << "Quist, Ana, B." << false;
    // Both entries share the last name, so the search has to go on past the first namesake that
    // does not fit.
    QTest::newRow("pair found among namesakes") << "Quist, Ana, A.; Quist, Bea, B."
                                                << "Quist, Bea, B.; Quist, Ana, A." << true;
    // "Ana, B." finds its first name in one namesake and its initials in the other. A match needs
    // both from the same person.
    QTest::newRow("namesakes do not mix") << "Quist, Ana, B.; Quist, Bea, B."
                                          << "Quist, Ana, A.; Quist, Bea, B." << false;
    QTest::newRow("different lengths") << "Quist; Vemmer"
                                       << "Quist" << false;
    // Either bare Quist fits both Ana and Bea, and no one-to-one pairing is demanded. A change to
    // strict pairing would have to keep the equal length check apart from this.
    QTest::newRow("partners need not be distinct") << "Quist; Quist"
                                                   << "Quist, Ana; Quist, Bea" << true;
    // A lone semicolon splits into no persons, so two empty lists are compared.
    QTest::newRow("both empty") << ""
                                << ";" << true;
}

void TestBibPersons::samePersons()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(BibUtils::samePersons(a, b), same);
}

// Nothing here touches Qt Gui, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestBibPersons)
#include "tst_bibpersons.moc"
