// Times the clip-art browser in its dock: a find by name over a tree of 10 000 small pictures in 200
// folders (ten categories of nineteen subfolders each, fifty pictures in every folder, one in twenty
// named with the text searched), fed to the shown browser as the viewer's manager feeds it; and
// moving the dock from the right side to the top and back, which rebuilds the browser's button layout.

#include "tools/clipart/cliparticonview.h"
#include "tools/clipart/clipartviewwidget.h"

#include "../../documentapp.h"
#include "../../stopwatch.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "widgets/filesystemworker.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cstdio>

using Velto::ClipartView::ClipartViewWidget;

namespace {

constexpr int hitLimit = 1000;

QByteArray smallPng()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Ten categories, each with nineteen subfolders: 200 folders of fifty pictures.
bool makeTree(const QString &root)
{
    const QByteArray png = smallPng();
    QStringList folders;
    for (int category = 0; category < 10; ++category) {
        const QString top = QStringLiteral("%1/Category%2").arg(root).arg(category);
        folders << top;
        for (int sub = 0; sub < 19; ++sub)
            folders << QStringLiteral("%1/Topic%2").arg(top).arg(sub);
    }
    int number = 0;
    for (const QString &folder : qAsConst(folders)) {
        if (!QDir().mkpath(folder))
            return false;
        for (int i = 0; i < 50; ++i, ++number) {
            const QString name
                = number % 20 == 7 ? QStringLiteral("Apple%1.png") : QStringLiteral("shape%1.png");
            QFile file(folder + QLatin1Char('/') + name.arg(number));
            if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
                return false;
        }
    }
    return true;
}

// The search as the viewer's manager runs it from the find button: the browser cleared and busy, the
// worker's hits added one by one up to the limit.
int find(ClipartViewWidget *browser, const QString &root, const QString &text)
{
    browser->clear();
    browser->setBusyFinding(true);
    Velto::UIUtil::FileSystemWorker worker(nullptr);
    worker.translateNames = true;
    worker.languageCode = QStringLiteral("en");
    worker.skippedSuffixes
        = QStringList({ QStringLiteral("ts"), QStringLiteral("bat"), QStringLiteral("qm") });
    int hits = 0;
    QObject::connect(&worker, &Velto::UIUtil::FileSystemWorker::fileFound, browser, [&](const QString &file) {
        if (hits >= hitLimit)
            return;
        if (++hits == hitLimit)
            worker.stop();
        browser->addFileName(file);
    });
    worker.search(root, text);
    browser->setBusyFinding(false);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return hits;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
    QTemporaryDir dir;
    const QString root = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Clipart")));
    if (!makeTree(root)) {
        std::fprintf(stderr, "writing the tree failed\n");
        return 1;
    }

    // The window and dock as the viewer's manager sets them up.
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto *dock = new QDockWidget(QStringLiteral("Clipart"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    auto *browser = new ClipartViewWidget(dock, window.dockWidgetArea(dock));
    dock->setWidget(browser);
    QObject::connect(dock, &QDockWidget::dockLocationChanged, browser, &ClipartViewWidget::init);
    window.resize(1000, 700);
    window.show();
    browser->setDirPath(root);
    settle();

    int hits = 0;
    for (int run = 1; run <= 3; ++run) {
        Bench::Stopwatch watch;
        hits = find(browser, root, QStringLiteral("apple"));
        Bench::report(
            QByteArray("clipart find, 10000 files in 200 folders, run ") + QByteArray::number(run), watch);
    }
    std::printf("hits: %d, shown: %d\n", hits, browser->iconView()->count());
    for (int run = 1; run <= 3; ++run) {
        Bench::Stopwatch watch;
        hits = find(browser, root, QStringLiteral("nothing"));
        Bench::report(
            QByteArray("clipart find without hits, 10000 files, run ") + QByteArray::number(run), watch);
    }

    for (int run = 1; run <= 3; ++run) {
        Bench::Stopwatch watch;
        window.addDockWidget(Qt::TopDockWidgetArea, dock);
        settle();
        Bench::report(QByteArray("clipart dock to top, run ") + QByteArray::number(run), watch);
        watch.restart();
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        settle();
        Bench::report(QByteArray("clipart dock to right, run ") + QByteArray::number(run), watch);
    }
    const bool column = browser->buttonLayout()->direction() == QBoxLayout::TopToBottom;
    std::printf("buttons in a column at the right: %s\n", column ? "yes" : "no");
    return hits == 0 && column ? 0 : 1;
}
