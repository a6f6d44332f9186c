// Times the picture idea's window and the generated lists' windows: the image window opening on a
// 4000 x 3000 picture; each step of a 100-frame 640 x 480 GIF, made at run time by Debian's Python
// imaging library (no large fixture is kept); the contents window over a 10 000-idea branch and its
// sort by title; the list-of-images window over 2 000 picture ideas. Each is shown and painted
// before its watch stops.

#include "../native/nativedocgenerator.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "editors/images/ideaimageedit.h"
#include "editors/lists/ideanumberedlistview.h"
#include "editors/lists/ideatocview.h"
#include "editors/windows/ideaeditorfactories.h"
#include "editors/windows/ideaimageeditsubwindowwidget.h"
#include "editors/windows/idealoiviewsubwindowwidget.h"
#include "editors/windows/ideatocviewsubwindowwidget.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;

namespace {

// Paints what the last step asked for, as the event loop would before reading the next input.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    // Takes the update requests that are still queued after the general pass, so that the repaint
    // falls inside the running watch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// A live picture idea of its own in the document.
IdeaNode *newPictureIdea(DocumentObj *document)
{
    // The id is chosen here because the new child is fetched by it after createChild.
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(IdeaNode::typeCodeOf(IdeaNode::ImageIdea), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    idea->setState_p(Velto::Document::Node::Live);
    return idea;
}

// A gradient from corner to corner under 200 ellipse outlines, so the picture is not one flat
// colour. The ellipses step 20 pixels to the right and 97 down, wrapping at the bottom: number 31
// is at 31 x 97 = 3007, which becomes 7. At four bytes a pixel the image takes 48 MB.
QImage largePicture()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        painter.drawEllipse(QPoint(i * 20, (i * 97) % 3000), 60, 40);
    return image;
}

// A 100-frame 640 x 480 GIF at 25 frames a second, every frame different; empty when Python's
// imaging library is missing.
QByteArray generatedGif(const QString &fileName)
{
    // With -c, sys.argv[1] is the first argument after the script, here the file name. Each frame
    // moves the ellipse 5 pixels right and raises the rectangle by 3, so the last one has them at
    // 495 and 103. The red value wraps at 256: frame 52 gets 260 % 256 = 4. A duration of 40 ms
    // gives the 25 frames a second.
    const char *script = "import sys\n"
                         "from PIL import Image, ImageDraw\n"
                         "frames = []\n"
                         "for i in range(100):\n"
                         "    im = Image.new('RGB', (640, 480), ((i * 5) % 256, 80, 200 - i))\n"
                         "    d = ImageDraw.Draw(im)\n"
                         "    d.ellipse((i * 5, 100, i * 5 + 120, 220), fill=(255, 255, 0))\n"
                         "    d.rectangle((0, 400 - i * 3, 640, 480), fill=(0, 120 + i, 60))\n"
                         "    frames.append(im)\n"
                         "frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:],\n"
                         "               duration=40, loop=0)\n";
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(script), fileName });
    // Waits up to two minutes. The wait also fails when python3 cannot be started, and a missing
    // imaging library ends the script with a non-zero exit code, so each of these cases gives the
    // empty result.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        std::fprintf(stderr, "GIF generation failed: %s\n", python.readAllStandardError().constData());
        return QByteArray();
    }
    QFile file(fileName);
    // A file that cannot be opened looks the same to the caller as a failed script: empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The listed idea the generated tree hangs its list from.
IdeaNode *ideaOfKind(DocumentObj *document, int kind)
{
    // Looks only at the document node's direct children and takes the first match. Children that
    // are not ideas give null and are passed over. The callers use the result unchecked, so they
    // must ask for the kind they passed to generateListedTree.
    for (auto it = document->documentNode()->childIterator(); !it.atEnd(); it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (idea && idea->subtype() == kind)
            return idea;
    }
    return nullptr;
}

void benchLargePicture(QWidget *window)
{
    const std::unique_ptr<DocumentObj> document(new DocumentObj);
    document->initNewDocument();
    IdeaNode *picture = newPictureIdea(document.get());
    picture->setImage_p(largePicture());
    // Started after the picture is drawn and stored, so only making, showing and painting the
    // window counts.
    Bench::Stopwatch watch;
    auto *editor = Velto::DocUI::createIdeaImageEditSubWindowWidget(
        window, picture, nullptr, nullptr, QStringLiteral("Picture"));
    editor->showWindow();
    paintNow();
    Bench::report("image window opens on a 4000x3000 picture", watch);
    // The window goes before the document, which is released at the end of the function with the
    // idea the editor shows.
    delete editor;
}

void benchAnimationSteps(QWidget *window)
{
    // Removes the folder and the GIF in it on return; by then the bytes have been read into
    // memory.
    QTemporaryDir folder;
    const QByteArray gif = generatedGif(folder.filePath(QStringLiteral("frames.gif")));
    // Skips this benchmark alone; generatedGif has already printed the reason if the script
    // failed.
    if (gif.isEmpty())
        return;
    const std::unique_ptr<DocumentObj> document(new DocumentObj);
    document->initNewDocument();
    IdeaNode *picture = newPictureIdea(document.get());
    picture->setMovie_p(gif);
    auto *editor = Velto::DocUI::createIdeaImageEditSubWindowWidget(
        window, picture, nullptr, nullptr, QStringLiteral("Animation"));
    editor->showWindow();
    paintNow();
    Velto::DocUI::IdeaImageEdit *edit = editor->editor();
    // Frame numbers in the spin box are taken to start at 0, so a maximum of 99 means 100 frames.
    // The box is found by its object name: renaming it in the editor makes findChild return null
    // here.
    const int frames = edit->findChild<QSpinBox *>(QStringLiteral("frameNoSB"))->maximum() + 1;
    std::printf("frames: %d, all kept: %s\n", frames, edit->cachesAllFrames() ? "yes" : "no");
    // The timer's steps, taken by hand: the first round decodes, the second shows kept frames.
    for (const char *round : { "first round", "second round" }) {
        double slowest = 0;
        Bench::Stopwatch all;
        for (int i = 0; i < frames; ++i) {
            Bench::Stopwatch step;
            // Emits the timer's signal by name, and the connected slots run before the call
            // returns, so the paint after it shows the new frame. The event loop does not run in
            // between, so the timer's own ticks do not add steps.
            QMetaObject::invokeMethod(edit->frameTimer(), "timeout");
            paintNow();
            // Kept beside the mean because one slow frame hides in it: 99 steps of 2 ms and one of
            // 50 ms have a mean of about 2.5 ms.
            slowest = std::max(slowest, step.wallMs());
        }
        const QByteArray name = QByteArray("animation step of a 100-frame 640x480 GIF, ") + round;
        // The lower bound of 1 avoids a division by zero should the editor report no frames.
        Bench::report((name + ", mean").constData(), all.wallMs() / std::max(frames, 1), "ms");
        Bench::report((name + ", slowest").constData(), slowest, "ms");
    }
    delete editor;
}

void benchContents(QWidget *window)
{
    const std::unique_ptr<DocumentObj> document(
        Bench::generateListedTree(10000, IdeaNode::TextIdea, IdeaNode::TocIdea));
    // Fetched before the watch starts, so the search through the children is not timed.
    IdeaNode *contents = ideaOfKind(document.get(), IdeaNode::TocIdea);
    Bench::Stopwatch watch;
    auto *editor = Velto::DocUI::createIdeaTOCViewSubWindowWidget(
        window, contents, nullptr, nullptr, QStringLiteral("Contents"));
    editor->showWindow();
    paintNow();
    Bench::report("contents window opens over 10000 ideas", watch);
    QTableView *table = editor->editor()->tableView();
    std::printf("contents rows: %d\n", table->model()->rowCount());
    // Starts again from zero, leaving out the opening and the row count printed just before.
    watch.restart();
    table->sortByColumn(2, Qt::AscendingOrder);
    paintNow();
    Bench::report("contents sorted by title, 10000 rows", watch);
    delete editor;
}

void benchListOfImages(QWidget *window)
{
    const std::unique_ptr<DocumentObj> document(
        Bench::generateListedTree(2000, IdeaNode::ImageIdea, IdeaNode::ListOfImagesIdea));
    IdeaNode *list = ideaOfKind(document.get(), IdeaNode::ListOfImagesIdea);
    // Printed before the watch starts: whatever these calls work out is outside the figure. The
    // line also shows whether the list has a central idea and entries to display, without which a
    // fast opening would mean little.
    std::printf("set of the list: %d, cached entries: %d, central: %s\n", list->imageSet(),
        int(list->cachedListOfImagesTable(0).size()), list->centralIdea(0) ? "yes" : "no");
    Bench::Stopwatch watch;
    auto *editor = Velto::DocUI::createIdeaLOIViewSubWindowWidget(
        window, list, nullptr, nullptr, QStringLiteral("Pictures"));
    editor->showWindow();
    paintNow();
    Bench::report("list of images window opens over 2000 pictures", watch);
    // Read from the view's model after the paint, to confirm that the time above was spent on a
    // filled list.
    std::printf("listed pictures: %d\n", editor->editor()->tableView()->model()->rowCount());
    delete editor;
}

} // namespace

// The four benchmarks share only the parent window, which is shown and painted beforehand. Each
// builds its own document and releases it on return, so they can be reordered or run singly, and
// no large picture or tree stays in memory for the next one.
int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    paintNow();
    benchLargePicture(&window);
    benchAnimationSteps(&window);
    benchContents(&window);
    benchListOfImages(&window);
    return 0;
}
