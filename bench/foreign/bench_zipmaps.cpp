// Times opening generated MindManager, MindGenius and MindView files of 5 000 topics (five levels,
// notes on every tenth, a picture on every fiftieth) as new documents, through the importer factory
// as the program opens them: archive, XML, pictures, the fill and the automatic arrangement.

#include "document/core/documentobj.h"
#include "foundation/io/zip.h"
#include "io/import/docimporter.h"
#include "io/iofactory.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

constexpr int topicCount = 5000;
// Children per topic so that five levels hold 5 000 topics: 1 + 7 + 49 + 343 + 2401 > 2800, and the
// rest fills the fifth level.
constexpr int fanOut = 8;

QByteArray benchPicture()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Calls visit(index, level, open) for each topic in depth-first order and close(level) after its
// children, so that each format writes its own nesting.
template <class Open, class Close> void benchTree(Open open, Close close)
{
    int index = 0;
    std::function<void(int)> walk = [&](int level) {
        const int me = index++;
        open(me, level);
        if (level < 5) {
            for (int child = 0; child < fanOut && index < topicCount; ++child)
                walk(level + 1);
        }
        close(me, level);
    };
    while (index < topicCount)
        walk(1);
}

bool benchWrite(const QString &file, const QList<QPair<QString, QByteArray>> &members)
{
    Velto::Util::Zip zip(file);
    if (!zip.open(QIODevice::WriteOnly))
        return false;
    for (const auto &member : members)
        zip.writeFile(member.first, QString(), QString(), member.second.constData(), member.second.size());
    return zip.close();
}

QString mindManagerFile(const QString &folder, const QByteArray &png)
{
    QByteArray xml = "<ap:Map><ap:OneTopic>";
    QList<QPair<QString, QByteArray>> members;
    benchTree(
        [&](int i, int) {
            xml += "<ap:Topic><ap:Text PlainText=\"Topic " + QByteArray::number(i) + "\"/>";
            if (i % 10 == 0)
                xml += "<ap:NotesGroup><ap:NotesXhtmlData><html><p>Notes of topic " + QByteArray::number(i)
                    + "</p></html></ap:NotesXhtmlData></ap:NotesGroup>";
            if (i % 50 == 0) {
                const QByteArray name = "images/p" + QByteArray::number(i) + ".png";
                xml += "<ap:OneImage><ap:Image><ap:ImageData><cor:Uri>mmarch://" + name
                    + "</cor:Uri></ap:ImageData></ap:Image></ap:OneImage>";
                members.append({ QString::fromLatin1(name), png });
            }
            xml += "<ap:SubTopics>";
        },
        [&](int, int) { xml += "</ap:SubTopics></ap:Topic>"; });
    xml += "</ap:OneTopic></ap:Map>";
    members.prepend({ QStringLiteral("Document.xml"), xml });
    const QString file = folder + QStringLiteral("/bench.mmap");
    return benchWrite(file, members) ? file : QString();
}

QString mindGeniusFile(const QString &folder, const QByteArray &png)
{
    QByteArray xml = "<mg:MindMap>";
    const QByteArray base64 = png.toBase64();
    benchTree(
        [&](int i, int level) {
            xml += level == 1 ? "<mg:Core>" : "<mg:Node>";
            xml += "<mg:Properties><mg:Title><mg:Html>Topic " + QByteArray::number(i)
                + "</mg:Html></mg:Title>";
            if (i % 10 == 0)
                xml += "<mg:Notes><mg:Html>Notes of topic " + QByteArray::number(i) + "</mg:Html></mg:Notes>";
            if (i % 50 == 0)
                xml += "<mg:Picture><mg:Image><mg:Data>" + base64 + "</mg:Data></mg:Image></mg:Picture>";
            xml += "</mg:Properties><mg:Children>";
        },
        [&](int, int level) { xml += level == 1 ? "</mg:Children></mg:Core>" : "</mg:Children></mg:Node>"; });
    xml += "</mg:MindMap>";
    const QString file = folder + QStringLiteral("/bench.mgmx");
    return benchWrite(file, { { QStringLiteral("Document.xml"), xml } }) ? file : QString();
}

QString mindViewFile(const QString &folder, const QByteArray &png)
{
    QByteArray xml = "<mindview><document><docnode><subbranches.list>";
    QList<QPair<QString, QByteArray>> members;
    benchTree(
        [&](int i, int) {
            xml += "<branch><properties.list/><branchcontent.list><branchtext><properties.list><p "
                   "n=\"branchtext.text\" v=\"Topic "
                + QByteArray::number(i) + "\"/></properties.list></branchtext>";
            if (i % 50 == 0) {
                const QByteArray name = "pictures/p" + QByteArray::number(i) + ".png";
                xml += "<branchpicture><filehandle streamname=\"" + name + "\"/></branchpicture>";
                members.append({ QString::fromLatin1(name), png });
            }
            xml += "</branchcontent.list>";
            if (i % 10 == 0) {
                const QByteArray name = "notes/n" + QByteArray::number(i) + ".rtf";
                xml += "<branchresources.list><branchtextnote rtfstream=\"" + name
                    + "\"/></branchresources.list>";
                members.append({ QString::fromLatin1(name),
                    "{\\rtf1\\ansi Notes of topic " + QByteArray::number(i) + "\\par}" });
            }
            xml += "<subbranches.list>";
        },
        [&](int, int) { xml += "</subbranches.list></branch>"; });
    xml += "</subbranches.list></docnode></document></mindview>";
    members.prepend({ QStringLiteral("MindViewData"), xml });
    const QString file = folder + QStringLiteral("/bench.mvdx");
    return benchWrite(file, members) ? file : QString();
}

void benchOpen(const char *name, int type, const QString &file)
{
    if (file.isEmpty()) {
        std::fprintf(stderr, "%s: could not write the file\n", name);
        return;
    }
    const std::unique_ptr<Velto::Persistence::DocImporter> importer(Velto::Persistence::createImporter(type));
    Velto::Document::DocumentObj document;
    Bench::Stopwatch watch;
    importer->import(file, &document, false);
    Bench::report(QByteArray(name), watch);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    const QByteArray png = benchPicture();
    benchOpen("mindmanager_open_5000_topics", 9, mindManagerFile(folder.path(), png));
    benchOpen("mindgenius_open_5000_topics", 7, mindGeniusFile(folder.path(), png));
    benchOpen("mindview_open_5000_topics", 8, mindViewFile(folder.path(), png));
    return 0;
}
