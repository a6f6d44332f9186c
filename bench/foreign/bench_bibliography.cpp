// Times the bibliography formats at the sizes a class library reaches: opening a RIS file of 5 000
// records as a new document of reference ideas (read, parse, fill), and the test whether a pasted
// EndNote XML text of about 5 MB holds references, with the reading of its records.

#include "document/core/documentobj.h"
#include "io/foreign/bibfileimporter.h"
#include "io/foreign/bibrecognition.h"
#include "references/model/bibrefstruct.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Velto::Persistence;

namespace {

QByteArray risRecords(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "TY  - JOUR\r\nAU  - Author" + QByteArray::number(i) + ", Ann\r\nAU  - Second, Bob\r\n";
        text += "TI  - A study of case " + QByteArray::number(i) + "\r\nT2  - Journal of Benchmarks\r\n";
        text += "PY  - " + QByteArray::number(1950 + i % 70) + "\r\nVL  - 12\r\nIS  - 3\r\nSP  - 10\r\n";
        text += "EP  - 20\r\nUR  - https://example.org/" + QByteArray::number(i) + "\r\nER  - \r\n\r\n";
    }
    return text;
}

QString endNoteText(int bytes)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><xml><records>");
    for (int i = 0; text.size() < bytes; ++i) {
        text += QStringLiteral(
            "<record><rec-number>%1</rec-number><ref-type name=\"Journal Article\">17</ref-type>"
            "<contributors><authors><author><style face=\"normal\" font=\"default\" "
            "size=\"100%\">Author%1, Ann</style></author></authors></contributors><titles>"
            "<title><style face=\"normal\" font=\"default\" size=\"100%\">A study of case %1"
            "</style></title></titles><dates><year><style face=\"normal\" font=\"default\" "
            "size=\"100%\">2005</style></year></dates></record>")
                    .arg(i);
    }
    return text + QStringLiteral("</records></xml>");
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    const QString ris = folder.filePath(QStringLiteral("library.ris"));
    {
        QFile file(ris);
        if (!file.open(QIODevice::WriteOnly) || file.write(risRecords(5000)) < 0)
            return 1;
    }
    {
        Bench::Stopwatch watch;
        const int count = bibReferencesFromFile(ris).size();
        Bench::report("read RIS file of 5000 records", watch);
        if (count != 5000)
            return 1;
    }
    {
        Velto::Document::DocumentObj document;
        RISImporter importer;
        Bench::Stopwatch watch;
        importer.import(ris, &document, false);
        Bench::report("open RIS file of 5000 records", watch);
    }

    const QString pasted = endNoteText(5 * 1024 * 1024);
    Bench::report("pasted EndNote text", pasted.size() / (1024.0 * 1024.0), "M characters");
    {
        Bench::Stopwatch watch;
        const bool found = textHasBibReferences(pasted);
        Bench::report("recognise pasted EndNote text", watch);
        if (!found)
            return 1;
    }
    {
        Bench::Stopwatch watch;
        const int count = bibReferencesFromText(pasted).size();
        Bench::report("read pasted EndNote records", watch);
        Bench::report("pasted EndNote records", count, "records");
    }
    return 0;
}
