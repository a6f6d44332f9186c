#pragma once

#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "document/core/docguard.h"
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "options/documentpagefactories.h"
#include "widgets/dialogscript.h"

#include "app/windowcontainer.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

// The document settings dialog as Edit > Document Settings opens it, over a new document of the model,
// with this module's document pages registered. Each test function gets a fresh document.
class DocumentPageFixture
{
public:
    using SettingsDialog = Velto::SettingsUI::SettingsDialog;

    // Once per test program.
    static void setUpProgram()
    {
        Velto::IconDB::PixmapDatabaseImpl::create(2015);
        Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
        Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
        setFeatures({});
        Velto::SettingsUI::SettingsUIManager::addPageFactoryCreator(
            Velto::OptionsUI::createDocumentPageFactories);
    }

    // VeltoMaster's features with the website export and its settings (37, 38, 40), which no variant
    // offers together, and `changes`.
    static void setFeatures(std::initializer_list<std::pair<int, bool>> changes)
    {
        using Velto::FeatureMan::FeatureManager;
        Velto::FeatureMan::Features features
            = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
        for (int number : { 37, 38, 40 })
            features.setFeature(number, true);
        for (const auto &change : changes)
            features.setFeature(change.first, change.second);
        FeatureManager::overrideFeatures(features);
    }
    static void restoreFeatures() { setFeatures({}); }

    void open()
    {
        m_document = new Velto::Document::DocumentObj;
        Velto::DocLib::DocGuard::setCurrentDocumentResolver(
            [this](QObject *) -> Velto::DocLib::Doc * { return m_document; });
        m_window = new QMainWindow;
        m_container.setDocWindow(m_window);
        m_manager = new Velto::SettingsUI::SettingsUIManager(27, &m_container);
        m_manager->connectManagers();
    }

    void close()
    {
        delete m_manager;
        delete m_window;
        delete m_document;
        m_document = nullptr;
    }

    Velto::Document::DocumentObj *document() const { return m_document; }
    Velto::Document::DocumentSettings *settings() const { return m_document->documentSettings(); }

    // Opens the dialog on the page of `order`, works the page with `work` while the dialog runs, and
    // proves that it ran.
    template <class Page>
    void runPage(Velto::UIUtil::DialogScript &script, int order,
        const std::function<void(SettingsDialog *, Page *)> &work)
    {
        bool ran = false;
        script.handleDialog([&](QDialog *shown) {
            auto *dialog = qobject_cast<SettingsDialog *>(shown);
            QVERIFY(dialog);
            auto *page = dynamic_cast<Page *>(dialog->currentPage());
            QVERIFY(page);
            ran = true;
            work(dialog, page);
        });
        m_manager->launchSettings(order, false, -1);
        QVERIFY(ran);
    }

    static void press(SettingsDialog *dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog->buttonBox()->button(which), Qt::LeftButton);
    }

    // Replaces a field's text by typing, as a person does.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    static void clickListEntry(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        QVERIFY(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

private:
    WindowContainer m_container;
    QMainWindow *m_window = nullptr;
    Velto::SettingsUI::SettingsUIManager *m_manager = nullptr;
    Velto::Document::DocumentObj *m_document = nullptr;
};
