// Times the clip-art view showing a folder of 1 000 PNG pictures of 512 by 512 pixels, with the
// folder's thumbnail file and without it (pictures decoded at icon size), and listing a folder of
// 10 000 entries while the view is hidden (names only, as when the dock is closed).

#include "tools/clipart/cliparticonview.h"

#include "../../documentapp.h"
#include "../../stopwatch.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using Velto::ClipartView::ClipartIconView;

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 1 000 distinct pictures, and optionally the folder's "thumbnails-64.sdb" with a 64-pixel thumbnail
// of each (magic, version 100, then value, name and PNG bytes per record).
void makePictures(const QString &folder, bool withThumbnails)
{
    QDir().mkpath(folder);
    QByteArray thumbnails;
    QDataStream out(&thumbnails, QIODevice::WriteOnly);
    out << quint32(0xA0B0C0D0) << qint32(100);
    for (int i = 0; i < 1000; ++i) {
        QImage image(512, 512, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 7 % 360, 200, 230));
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv(i * 13 % 360, 255, 120));
        painter.drawEllipse(40 + i % 100, 60, 300, 200 + i % 150);
        painter.end();
        const QString name = QStringLiteral("picture%1.png").arg(i, 4, 10, QLatin1Char('0'));
        image.save(folder + QLatin1Char('/') + name, "PNG");
        if (withThumbnails) {
            const QByteArray png = pngOf(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            out << quint32(0) << name << qint32(png.size());
            out.writeRawData(png.constData(), png.size());
        }
    }
    if (withThumbnails) {
        QFile file(folder + QStringLiteral("/thumbnails-64.sdb"));
        file.open(QIODevice::WriteOnly);
        file.write(thumbnails);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    QTemporaryDir dir;
    makePictures(dir.filePath(QStringLiteral("thumbs")), true);
    makePictures(dir.filePath(QStringLiteral("plain")), false);
    const QString many = dir.filePath(QStringLiteral("many"));
    QDir().mkpath(many);
    for (int i = 0; i < 10000; ++i) {
        QFile file(many + QStringLiteral("/entry%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
    }

    ClipartIconView view(nullptr, QStringLiteral("en"));
    view.resize(800, 600);
    view.show();
    Bench::Stopwatch watch;
    view.setDirPath(dir.filePath(QStringLiteral("thumbs")));
    Bench::report("clipart 1000 pictures with thumbnails", watch);
    watch.restart();
    view.setDirPath(dir.filePath(QStringLiteral("plain")));
    Bench::report("clipart 1000 pictures decoded", watch);

    view.hide();
    watch.restart();
    view.setDirPath(many);
    Bench::report("clipart listing 10000 entries", watch);
    return view.fileNames().size() == 10000 ? 0 : 1;
}
