// Times opening the document settings dialog on its "Ideamap View" page for the VeltoMaster variant,
// which offers all nine idea kinds: from the Edit menu's command until the dialog is shown with the page
// built (idea style table with its samples, link width combo), then closed with Cancel. The first
// opening includes making the shape pictures; the later ones are reported as their median.

#include "app/container/container.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "document/core/documentobj.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "mapview/settings/mmviewsettingsdialog.h"
#include "shapes/shapesfactory.h"
#include "widgets/dialogscript.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QMainWindow>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

class BenchContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return m_window; }
    QMainWindow *mainWindow() const override { return m_window; }
    void setDocWindow(QMainWindow *window) override { m_window = window; }

private:
    QPointer<QMainWindow> m_window;
};

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
    Velto::ShapeLib::ShapesFactory::instance(QString());
    Velto::Document::DocumentObj document;
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(
        [&document](QObject *) -> Velto::DocLib::Doc * { return &document; });
    Velto::MMViewSettingsUI::registerMMViewSettingsPage();
    BenchContainer container;
    QMainWindow window;
    container.setDocWindow(&window);
    Velto::SettingsUI::SettingsUIManager manager(27, &container);
    manager.connectManagers();

    std::vector<double> times;
    for (int run = 0; run < 11; ++run) {
        Velto::UIUtil::DialogScript script;
        Bench::Stopwatch watch;
        double shownMs = 0;
        script.handleDialog([&](QDialog *dialog) {
            shownMs = watch.wallMs();
            dialog->reject();
        });
        manager.launchSettings(1, false, -1);
        times.push_back(shownMs);
    }
    Bench::report("mapsettings_open_first", times.front(), "ms");
    std::vector<double> later(times.begin() + 1, times.end());
    std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end());
    Bench::report("mapsettings_open_median", later[later.size() / 2], "ms");
    return 0;
}
