#include "app/container/container.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printmanager.h"
#include "docman/print/printmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;

namespace {

QByteArray sandboxTmp;

QString printMapOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The program's own container and map view: the map of an opened document goes to paper and PDF.
class TestPrintMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void openedMapSavesAsPdf();
    void pdfThatWroteNothingFails();

private:
    DocWindow *openSmallMap();

    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    QTemporaryDir m_dir;
};

void TestPrintMap::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(Velto::DocMan::DocumentManagerSingleton::instance());
}

void TestPrintMap::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPrintMap::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

DocWindow *TestPrintMap::openSmallMap()
{
    const QString file = m_dir.filePath(QStringLiteral("small.vtd"));
    if (!QFile::exists(file))
        QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), file);
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->openFile(nullptr, file))
        return nullptr;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    return windows.isEmpty() ? nullptr : windows.first().data();
}

void TestPrintMap::openedMapSavesAsPdf()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    // The window's File menu has the print entries after a separator; the map view is printable.
    QMenu *file = window->container()->popupMenuManager->menu(0);
    QStringList texts;
    for (QAction *action : file->actions())
        texts << action->text();
    QVERIFY2(
        texts.join(QLatin1Char('/'))
            .contains(QStringLiteral("//Pa&ge Setup.../&Print.../&Print with all Titles.../P&review...")),
        qPrintable(texts.join(QLatin1Char('/'))));
    QVERIFY(dynamic_cast<Velto::PrintMan::PrintView *>(window->mindmapFrame()));

    const QString pdf = m_dir.filePath(QStringLiteral("map.pdf"));
    QSignalSpy messages(Velto::DocMan::DocumentManagerSingleton::instance(),
        qOverload<const QString &, int>(&Velto::DocMan::DocumentManagerSingleton::message));
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->saveToFile(window, 22, pdf, false));
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("File %1 saved").arg(pdf));
    QVERIFY(
        printMapOutput(QStringLiteral("pdfinfo"), { pdf }).contains(QRegularExpression("Pages:\\s+1\\n")));

    // The page shows the map.
    QTemporaryDir pages;
    printMapOutput(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"), pdf, pages.filePath("p") });
    const QStringList rendered = QDir(pages.path()).entryList({ QStringLiteral("p*.png") }, QDir::Files);
    QCOMPARE(rendered.size(), 1);
    const QImage image(pages.filePath(rendered.first()));
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(marked > 50);
}

void TestPrintMap::pdfThatWroteNothingFails()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    const QString pdf = m_dir.filePath(QStringLiteral("missing/map.pdf"));
    QSignalSpy messages(Velto::DocMan::DocumentManagerSingleton::instance(),
        qOverload<const QString &, int>(&Velto::DocMan::DocumentManagerSingleton::message));
    QVERIFY_EXCEPTION_THROWN(
        Velto::DocMan::DocumentManagerSingleton::instance()->saveToFile(window, 22, pdf, false),
        Velto::Util::Exception);
    QVERIFY(!QFile::exists(pdf));
    for (const QList<QVariant> &message : messages)
        QVERIFY(!message.at(0).toString().startsWith(QStringLiteral("File ")));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestPrintMap>(argc, argv, &sandboxTmp);
}

#include "tst_printmap.moc"
