// libFuzzer entry for the metafile reader; built and run by hand, not part of the test build:
//   clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -I src \
//     $(pkg-config --cflags Qt5Gui) tests/platform/fuzz/wmfpicture_fuzzer.cpp src/platform/wmfpicture.cpp \
//     $(pkg-config --libs Qt5Gui) -o wmf_fuzzer
//   QT_QPA_PLATFORM=offscreen ./wmf_fuzzer -max_len=65536 -timeout=10 corpus tests/data/wmf
// Build with -DFUZZ_LARGE to paint into a larger image, where hostile geometry costs more.
#include "platform/wmfpicture.h"

#include <QGuiApplication>
#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    Velto::Platform::WmfPicture picture;
    if (picture.load(QByteArray(reinterpret_cast<const char *>(data), int(size)))) {
#ifdef FUZZ_LARGE
        QImage image(640, 480, QImage::Format_RGB32);
#else
        QImage image(48, 32, QImage::Format_RGB32);
#endif
        image.fill(Qt::white);
        picture.paint(&image);
    }
    return 0;
}
