// Hostile sizes for the reference model: a 10 MB web page (ordinary and made of unterminated meta tags),
// 10 000 citation anchors, and person lists of 100 000 people split and compared.
#include "references/model/bibcitation.h"
#include "references/model/bibpersons.h"
#include "references/model/bibrefstruct.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>

using namespace Velto::BibRefLib;

namespace {

// Compared with QString::size(), so it counts UTF-16 units: a page of this size takes about 20 MB
// in memory.
constexpr int tenMegabytes = 10 * 1024 * 1024;

// The best of three runs: the machine is shared, and the slower runs measure the neighbours.
void report(const char *name, const std::function<void()> &work)
{
    // Starts at the largest value so that the first run replaces it.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed());
    }
    std::printf("%s: %.1f ms\n", name, best / 1e6);
    std::fflush(stdout);
}

// Head with a title, 40 numbered meta tags, then author and date, followed by one paragraph
// repeated. The length is tested before each append, so the page passes the target by less than a
// paragraph plus the closing tags.
QString ordinaryPage()
{
    QString html = QStringLiteral("<html><head><title>A long page</title>");
    for (int i = 0; i < 40; ++i)
        html += QStringLiteral("<meta name=\"m%1\" content=\"value %1\">").arg(i);
    html += QStringLiteral(
        "<meta name=\"author\" content=\"Quist, Ana\"><meta name=\"date\" content=\"2019-03-04\">"
        "</head><body>");
    const QString paragraph = QStringLiteral("<p>Some text with <a href=\"x.html\">a link</a> and "
                                             "<img src=\"i.png\"/> an image.</p>\n");
    while (html.size() < tenMegabytes)
        html += paragraph;
    return html + QStringLiteral("</body></html>");
}

// Appends whole copies until `size` is reached, so the result can be up to one character short of
// a piece too long: "<meta " needs 1 747 627 copies and gives 10 485 762 characters. `piece` must
// not be empty, or the loop would not end.
QString repeatedTo(const QString &piece, int size)
{
    QString html;
    // The extra piece covers the overshoot, so the appends need no reallocation.
    html.reserve(size + piece.size());
    while (html.size() < size)
        html += piece;
    return html;
}

// Entries look like "Name7, First7, F." or, with one last name, "Quist, First7, F."; the numbered
// first name keeps the persons distinct in both cases.
QString personList(int count, bool sameLastName)
{
    QStringList persons;
    persons.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString last = sameLastName ? QStringLiteral("Quist") : QStringLiteral("Name%1").arg(i);
        persons << QStringLiteral("%1, First%2, F.").arg(last).arg(i);
    }
    return persons.join(QStringLiteral("; "));
}

// Splits at the bare semicolon, so the space after it travels with the person: "A; B; C" can
// become " C;A; B". The comparison therefore has to cope with uneven spacing as well as with
// another order.
QString shuffled(const QString &list)
{
    QStringList persons = list.split(QLatin1Char(';'));
    // The fixed seed gives the same order each time the benchmark runs.
    std::mt19937 generator(1);
    std::shuffle(persons.begin(), persons.end(), generator);
    return persons.join(QLatin1Char(';'));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QUrl url(QStringLiteral("https://example.org/some/page.html"));

    const QString page = ordinaryPage();
    report("web page, ordinary 10 MB", [&] {
        BibRefStruct ref;
        ref.referenceFromWebPage(url, page);
    });
    const QString unterminated = repeatedTo(QStringLiteral("<meta name=\"x\" content=\"y\">"), tenMegabytes);
    report("web page, 10 MB of unterminated meta tags", [&] {
        BibRefStruct ref;
        ref.referenceFromWebPage(url, unterminated);
    });
    // The repeated piece holds no quote, so the first one never closes. A parser that looked for
    // the closing quote anew from each "<meta " would read to the end about 1.7 million times.
    const QString openQuote
        = QStringLiteral("<meta name=\"") + repeatedTo(QStringLiteral("<meta "), tenMegabytes);
    report("web page, 10 MB inside one open quote", [&] {
        BibRefStruct ref;
        ref.referenceFromWebPage(url, openQuote);
    });
    const QString noTitleEnd = QStringLiteral("<title>") + repeatedTo(QStringLiteral("<title"), tenMegabytes);
    report("web page, 10 MB unterminated title", [&] {
        BibRefStruct ref;
        ref.referenceFromWebPage(url, noTitleEnd);
    });

    // Groups of three bracketed citations: "(Ref0, Ref1, Ref2) and (Ref3, ...".
    QString citations;
    // Grows in step with `citations`: the same visible text without the anchors.
    QString plain;
    for (int i = 0; i < 10000; ++i) {
        const QString before
            = i == 0 ? QStringLiteral("(") : (i % 3 ? QStringLiteral(", ") : QStringLiteral(") and ("));
        citations += before + QStringLiteral("<a href=\"#%1\">Ref%1</a>").arg(i);
        plain += before + QStringLiteral("Ref%1").arg(i);
    }
    citations += QLatin1Char(')');
    plain += QLatin1Char(')');
    report("citation groups, 10000 anchors", [&] {
        const auto groups = BibUtils::findCitationGroups(
            citations, plain, { ',', ';', ' ' }, { { '(', ')' }, { '{', '}' }, { '[', ']' } });
        // 10 000 anchors in threes make 3 333 full groups, and Ref9999 opens one more on its own.
        if (groups.size() != 3334)
            std::printf("unexpected group count %d\n", groups.size());
    });
    // The piece is 14 characters long, so the size gives exactly 10 000 anchor starts.
    const QString unmatched
        = repeatedTo(QStringLiteral("<a href=\"#1\">x"), 10000 * 14) + QStringLiteral("/a>");
    report("citation groups, 10000 anchor starts, one end", [&] {
        BibUtils::findCitationGroups(unmatched, plain, { ',' }, { { '(', ')' } });
    });

    for (const bool sameLastName : { false, true }) {
        const QString list = personList(100000, sameLastName);
        // The same persons in another order, so the comparison below has to find the lists equal.
        // With one last name, the last name alone cannot tell the entries apart.
        const QString other = shuffled(list);
        const char *splitName = sameLastName ? "split 100000 persons, one last name" : "split 100000 persons";
        const char *compareName
            = sameLastName ? "compare 100000 persons, one last name" : "compare 100000 persons, shuffled";
        report(splitName, [&] {
            if (BibUtils::splitPersonList(list, true).size() != 100000)
                std::printf("unexpected person count\n");
        });
        report(compareName, [&] {
            if (!BibUtils::samePersons(list, other))
                std::printf("lists should be the same\n");
        });
    }
    // A failed check above only prints a line and leaves the exit code at 0, so the output has to
    // be read.
    return 0;
}
