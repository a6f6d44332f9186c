// Times the rich-text editor on a long text: 100 000 words with a bold or italic word every few words.
// The edit cache after Select All walks format fragments, typing with word counting on recounts the
// whole text, and inserting images named alike looks for a free name each time.

#include "../stopwatch.h"
#include "richtext/resourcecontainer.h"
#include "textedit/texteditrc.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTextCursor>

#include <functional>

using Velto::TextEditUI::TextEditRC;

namespace {

// The best of five runs; prepare runs before each, untimed.
double bestOf(const std::function<void()> &prepare, const std::function<void()> &run)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        prepare();
        Bench::Stopwatch watch;
        run();
        best = qMin(best, watch.wallMs());
    }
    return best;
}

void fill(TextEditRC &edit, int words)
{
    QTextCursor cursor(edit.document());
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.beginEditBlock();
    for (int i = 0; i < words; ++i) {
        const QTextCharFormat &format = i % 5 == 2 ? bold : i % 7 == 3 ? italic : plain;
        cursor.insertText(QStringLiteral("word%1").arg(i % 100), format);
        cursor.insertText(i % 200 == 199 ? QStringLiteral("\n") : QStringLiteral(" "), plain);
    }
    cursor.endEditBlock();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Velto::UIUtil::ResourceContainer resources;
    TextEditRC edit(nullptr, &resources);
    edit.resize(800, 600);
    fill(edit, 100000);

    Bench::report("edit cache after select all, 100000 words",
        bestOf([&edit] { edit.setCursorPosition(0); }, [&edit] { edit.selectAll(); }), "ms");

    edit.setWordCountEnabled(true);
    Bench::report("one key typed with word counting, 100000 words",
        bestOf([&edit] { edit.moveCursor(QTextCursor::End); },
            [&edit] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(&edit, &press);
                QApplication::sendEvent(&edit, &release);
            }),
        "ms");
    std::printf("words counted: %d\n", edit.wordCount());

    // Counting would time the recount of every insert, not the inserts.
    edit.setWordCountEnabled(false);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    Bench::report("100 inserts of images named photo",
        bestOf([&resources] { resources = Velto::UIUtil::ResourceContainer(); },
            [&edit, &photo] {
                for (int i = 0; i < 100; ++i)
                    edit.insertImage(photo, QStringLiteral("photo"));
            }),
        "ms");
    return 0;
}
