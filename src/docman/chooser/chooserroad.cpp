// The road through the start-up chooser: build it, run it, open what was chosen.

#include "docman/chooser/openfiledialog.h"
#include "docman/documentmanagersingleton.h"

#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/settings/settings.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace Velto::DocMan {

namespace {

// Runs the start-up chooser in a loop until the user opens something or gives up. Each pass builds
// a fresh dialog, enables its tabs by feature number, names the known folders, and takes the
// choice and file out before the dialog is destroyed. The choice then leads to loading a file, the
// ordinary open dialog or a blank document, and a failed load leads back to the chooser.
constexpr int chooserRecentFilesFeature = 50;
constexpr int chooserTemplatesFeature = 2;
constexpr int chooserExamplesFeature = 55;
constexpr int chooserPhraseBankFeature = 51;
constexpr int chooserSubjectDictionariesFeature = 59;

bool chooserFeatureOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

// Gives known folders a readable, translated label in the dialog. The application name in some
// labels separates the program's own folders from the user's, as with templates, styles and
// phrasebanks.
void chooserAddAliases(OpenFileDialog *dialog, VeltoBase::AppEnv *env)
{
    const QString app = QCoreApplication::applicationName();
    dialog->addFolderAlias(env->examplesFolder(), OpenFileDialog::tr("%1 Examples").arg(app));
    dialog->addFolderAlias(env->subjectDictionariesFolder(), OpenFileDialog::tr("Subject Dictionaries"));
    dialog->addFolderAlias(env->userPhrasebankFolder(), OpenFileDialog::tr("Phrasebanks"));
    dialog->addFolderAlias(env->userTemplatesFolder(), OpenFileDialog::tr("Templates"));
    dialog->addFolderAlias(env->phrasebankFolder(), OpenFileDialog::tr("%1 Phrasebanks").arg(app));
    dialog->addFolderAlias(env->programStylesFolder(), OpenFileDialog::tr("%1 Styles").arg(app));
    dialog->addFolderAlias(env->programTemplatesFolder(), OpenFileDialog::tr("%1 Templates").arg(app));
    dialog->addFolderAlias(env->userProfilesFolder(), OpenFileDialog::tr("Profiles"));
    dialog->addFolderAlias(env->userStylesFolder(), OpenFileDialog::tr("Styles"));
    dialog->addFolderAlias(Util::userDocumentsFolder(), OpenFileDialog::tr("Documents"));
    dialog->addFolderAlias(Util::userDesktopFolder(), OpenFileDialog::tr("Desktop"));
    dialog->addFolderAlias(Util::userPicturesFolder(), OpenFileDialog::tr("Pictures"));
}

// Maps the tab codes used by callers to the dialog's pages; runInitialOpenFileDialog passes 0 or
// 1. Any other number leaves the dialog on the page it has.
void chooserShowTab(OpenFileDialog *dialog, int tab)
{
    switch (tab) {
    case 0:
        dialog->showRecentFilesTab();
        break;
    case 1:
        dialog->showTemplatesTab();
        break;
    case 2:
        dialog->showExamplesTab();
        break;
    case 3:
        dialog->showPhraseBanksTab();
        break;
    case 4:
        dialog->showSubjectDictionariesTab();
        break;
    default:
        break;
    }
}

} // namespace

// The window may be null: the dialog then has no parent and keeps its own size. The requested tab
// is shown again on each pass.
bool DocumentManagerSingleton::runOpenFileDialog(QWidget *window, int tab)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    DocWindowMan::DocWindowManagerSingleton *windows = DocWindowMan::DocWindowManagerSingleton::instance();
    // Starting over rebuilds the dialog, so the recent files and folders are read afresh each
    // time.
    for (;;) {
        // Declared outside the inner block because they must outlive the dialog, which is gone
        // before any document is loaded or error shown.
        int choice = OpenFileDialog::NoChoice;
        QString file;
        {
            OpenFileDialog dialog(window, true, env->recentFiles(), env->userTemplatesFolder(),
                env->examplesFolder(), env->userPhrasebankFolder(), env->subjectDictionariesFolder(),
                env->programTemplatesFolder(), env->phrasebankFolder());
            dialog.setFilePatterns(documentFilePattern(), templateFilePattern());
            dialog.enableRecentFilesTab(chooserFeatureOn(chooserRecentFilesFeature));
            dialog.enableTemplatesTab(chooserFeatureOn(chooserTemplatesFeature));
            dialog.enableExamplesTab(chooserFeatureOn(chooserExamplesFeature));
            dialog.enablePhraseBanksTab(chooserFeatureOn(chooserPhraseBankFeature));
            dialog.enableSubjectDictionariesTab(chooserFeatureOn(chooserSubjectDictionariesFeature));
            chooserAddAliases(&dialog, env);
            if (window) {
                const QRect frame = window->frameGeometry();
                // Leaves a tenth of the window free on each side. A frame at 100,50 of 1000 by 800
                // gives a dialog at 200,130 of 800 by 640.
                dialog.setGeometry(frame.x() + frame.width() / 10, frame.y() + frame.height() / 10,
                    frame.width() * 8 / 10, frame.height() * 8 / 10);
            }
            // Shown before the tab is selected. If a choice is made and the dialog closes while
            // the tab fills, execDialog is skipped, since it would bring the finished dialog up
            // again.
            dialog.show();
            chooserShowTab(&dialog, tab);
            // A double-click during the first fill has chosen already; a click only selects.
            if ((dialog.choice() == OpenFileDialog::NoChoice || dialog.isVisible())
                && UIUtil::execDialog(&dialog) != QDialog::Accepted)
                return false;
            choice = dialog.choice();
            file = dialog.selectedFile();
        }

        // The range test depends on the order of the enum: the kinds that carry a file must lie
        // between these two values.
        if (choice >= OpenFileDialog::RecentFile && choice <= OpenFileDialog::SubjectDictionary) {
            // A document already on screen is brought up instead of being loaded a second time.
            if (!file.isEmpty() && windows->isDocumentShown(file)) {
                windows->showDocument(file);
                return true;
            }
            // A file choice without a path cannot be opened, so the chooser returns.
            if (file.isEmpty())
                continue;
            Document::DocumentObj *document = nullptr;
            try {
                document
                    = choice == OpenFileDialog::Template ? newDocumentFromTemplate(file) : load(window, file);
            } catch (const Util::Exception &exception) {
                // Back to the chooser after saying why.
                UIUtil::showFatalError(window ? window : activeDocWidget(), exception);
            }
            // Covers both a caught exception and a loader that returned null.
            if (!document)
                continue;
            showLoadedDocument(window, document, document->fileName());
            return true;
        }
        switch (choice) {
        case OpenFileDialog::OpenOther: {
            // Starts where the user last opened a document, or in the documents folder when
            // nothing is remembered.
            QString folder = env->lastVisitedDocumentFolder();
            if (folder.isEmpty())
                folder = env->userDocumentsFolder();
            if (openWithDialog(window, folder, nullptr))
                return false;
            // Inside the switch, continue applies to the surrounding loop, so the chooser opens
            // again.
            continue;
        }
        case OpenFileDialog::BlankDocument:
            // An exception from here is not caught in this method; it goes to the caller.
            return newBlankDocumentWindow(window);
        case OpenFileDialog::Cancelled:
        case OpenFileDialog::Help:
            return false;
        // Covers NoChoice too: a dialog accepted without a choice is simply shown again.
        default:
            continue;
        }
    }
}

} // namespace Velto::DocMan
