// Times the rich-text editor on a long text: 100 000 words with a bold or italic word every few words.
// The edit cache after Select All walks format fragments, typing with word counting on recounts the
// whole text, and inserting images named alike looks for a free name each time.
// The editor window: loading a 2 MB HTML file of about 200 pages, and marking 5 000 matches of a word
// through its finder.

#include "../documentapp.h"
#include "../stopwatch.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellinginstaller.h"
#include "richtext/resourcecontainer.h"
#include "textedit/findertoolbar.h"
#include "textedit/texteditmainwidget.h"
#include "textedit/texteditrc.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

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

// About 2 MB of HTML in 200 pages of 25 paragraphs: bold and italic words, a link now and then, and
// the word "tulip" 5 000 times in all (once in every paragraph).
QByteArray longHtml()
{
    QByteArray html = "<html><head><meta charset=\"utf-8\"><title>Long</title></head><body>\n";
    int paragraph = 0;
    for (int page = 0; page < 200; ++page) {
        html += "<h2>Page " + QByteArray::number(page + 1) + "</h2>\n";
        for (int i = 0; i < 25; ++i, ++paragraph) {
            html += "<p>";
            for (int word = 0; word < 60; ++word) {
                const QByteArray text
                    = word == 30 ? QByteArray("tulip") : "word" + QByteArray::number(word % 40);
                if (word % 9 == 4)
                    html += "<b>" + text + "</b> ";
                else if (word % 13 == 6)
                    html += "<i>" + text + "</i> ";
                else if (word == 50 && paragraph % 5 == 0)
                    html += "<a href=\"https://example.org/" + QByteArray::number(paragraph) + "\">" + text
                        + "</a> ";
                else
                    html += text + ' ';
            }
            html += "</p>\n";
        }
    }
    html += "</body></html>\n";
    return html;
}

// Paints what the last step asked for, as the event loop would before reading the next input.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void benchWindow(bool spelling)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.html"));
    const QByteArray html = longHtml();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size()) {
            std::printf("writing %s failed\n", qPrintable(path));
            return;
        }
    }
    Velto::UIUtil::ResourceContainer resources;
    QTextDocument document;
    Velto::TextEditUI::TextEditMainWidget window(
        &resources, &document, -1, true, true, false, true, true, QString(), false, nullptr);
    window.resize(1000, 800);
    window.show();
    paintNow();
    // Opened a moment before the file is chosen: what the window schedules on opening has run.
    QCoreApplication::processEvents();
    const QByteArray size = ' ' + QByteArray::number(html.size() / (1024.0 * 1024.0), 'f', 1) + " MB";
    Bench::Stopwatch loadWatch;
    window.load(path);
    // What the load left for the next turn of the event loop, then the first screen.
    QCoreApplication::processEvents();
    paintNow();
    if (spelling) {
        std::printf("spelling as you type: %s\n",
            window.editor()->spellJob() && Velto::SpellCheckerLib::SpellChecker::instance()->hasDictionary()
                ? "on"
                : "off");
        Bench::report("window loads html with spelling as you type" + size, loadWatch);
        return;
    }
    Bench::report("window loads html" + size, loadWatch);
    std::printf("paragraphs loaded: %d\n", document.blockCount());
    // Qt's own share of the load: its HTML reader filling a document no window shows.
    {
        const QString text = QString::fromUtf8(html);
        Bench::Stopwatch readerWatch;
        QTextDocument alone;
        alone.setHtml(text);
        Bench::report("qt html reader alone" + size, readerWatch);
    }

    // The window lays a long text out a part at a time while it is idle; a search made once the text
    // has been open a moment finds it laid out. Timed apart, so the mark below is the search alone.
    Bench::Stopwatch layoutWatch;
    document.size();
    Bench::report("window lays out the rest" + size, layoutWatch);

    Bench::Stopwatch markWatch;
    window.handleFindClicked(QStringLiteral("tulip"), Velto::FindMan::FinderToolBar::All);
    paintNow();
    Bench::report("window marks all matches" + size, markWatch);
    std::printf("marks on screen: %d\n", int(window.editor()->extraSelections().size()));
}

} // namespace

int main(int argc, char **argv)
{
    // The editor window reads the feature set and the settings store: a home folder of its own.
    const Bench::DocumentApp app(argc, argv);
    benchWindow(false);
    // With spelling as you type, in English when the system has the dictionary.
    const QString dictionary = QStringLiteral("/usr/share/hunspell/en_US");
    if (QFile::exists(dictionary + QLatin1String(".dic"))) {
        Velto::SpellCheckerLib::installSpelling();
        Velto::SpellCheckerLib::SpellChecker::instance()->setDictionary(dictionary);
        benchWindow(true);
        Velto::SpellCheckerLib::uninstallSpelling();
    } else {
        std::printf("no English dictionary: spelling as you type not timed\n");
    }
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
    // The count follows the typing a moment later, once for a burst of keys.
    Bench::report("word count following the typing, 100000 words",
        bestOf([] {}, [&edit] { edit.updateWordCount(); }), "ms");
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
