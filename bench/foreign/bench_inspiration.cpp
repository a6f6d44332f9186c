// Times opening a generated Inspiration 7 file of 5 000 titled boxes and 5 000 links (every tenth one
// a polyline with bend points) as a new document: the reading of the records, and the whole import
// with the layout, ideas, links and the consistency pass, as the document manager runs it.

#include "document/core/documentobj.h"
#include "io/foreign/inspirationimporter.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QtEndian>

using Velto::Persistence::InspirationImporter;

namespace {

QByteArray be16(int value)
{
    QByteArray out(2, '\0');
    qToBigEndian<quint16>(quint16(value), out.data());
    return out;
}

QByteArray be32(qint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian<qint32>(value, out.data());
    return out;
}

QByteArray record(const QByteArray &name, int id, const QByteArray &body)
{
    return "$$Reco$$" + name.leftJustified(8, ' ') + be16(1) + be32(id) + be32(body.size())
        + QByteArray(34, '\0') + body;
}

QByteArray generatedFile(int boxes)
{
    QByteArray file = QByteArray("application/x-inspiration").leftJustified(128, '\0');
    const int columns = 100;
    for (int i = 0; i < boxes; ++i) {
        QByteArray object(286, '\0');
        object.replace(32, 8, be32(i / columns * 150) + be32(i % columns * 250));
        object.replace(88, 8, be32(60) + be32(180));
        object.replace(128, 4, be16(40 + i % 20) + be16(3));
        object.replace(160, 4, be32(i % 5));
        object.replace(242, 4, be32(100000 + i));
        file += record("Object", i, object);
        QByteArray paragraph(106, '\0');
        paragraph.replace(96, 2, be16(3));
        file += record("Paragrap", 100000 + i, paragraph + "Box number " + QByteArray::number(i));
    }
    for (int i = 0; i < boxes; ++i) {
        QByteArray link(152, '\0');
        const int to = i + 1 < boxes ? i + 1 : 0;
        link.replace(16, 2, be16(i % 3 == 0 ? 2 : 0));
        link.replace(20, 4, be32(i));
        link.replace(32, 4, be32(i % 7 == 0 ? (i + columns) % boxes : to));
        link.replace(48, 4, be32(1));
        link.replace(58, 2, be16(17));
        QByteArray points = be16(0);
        if (i % 10 == 0) {
            link.replace(132, 4, be32(15));
            for (int v : { 0, 0, 0, 0, 0, 0, 40, 120, 60, 160, 0, 0 })
                points += be16(v + i / columns * 150);
        }
        link.replace(148, 4, be32(points.size()));
        file += record("Link", i, link + points);
    }
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath("generated.isf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(generatedFile(5000));
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    {
        Bench::Stopwatch watch;
        InspirationImporter reader;
        reader.readFile(bytes, path);
        Bench::report("inspiration read records 5000 objects 5000 links", watch.wallMs(), "ms");
    }

    Bench::Stopwatch watch;
    Velto::Document::DocumentObj document(nullptr);
    InspirationImporter importer;
    importer.import(path, &document, false);
    document.clearStack();
    Bench::report("inspiration open 5000 objects 5000 links", watch.wallMs(), "ms");
    Bench::report("inspiration open 5000 objects 5000 links cpu", watch.cpuMs(), "ms");
    return 0;
}
