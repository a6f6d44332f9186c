/*
 * Shows a dialog that edits two update intervals and can run a check at once. The request, its
 * result and the stored intervals live in the shared UpdateInfoSetting; the dialog starts a
 * request, waits for its finished signal and shows the outcome. updateNowClicked makes that
 * connection, and updateFinished, a failed start or done() takes it back. The intervals are stored
 * only on Ok.
 */
#include "tools/update/updateinfodialog.h"

#include "app/env/appenv.h"
#include "foundation/text/dateintervalutils.h"
#include "richtext/openurl.h"
#include "tools/update/updateinfosetting.h"
#include "widgets/messageboxes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

namespace Velto::UpdateInfoUI {

namespace {

// Each item carries its interval code as data, which okClicked reads back, so the labels are free
// to change. findData answers -1 for a code not in the list, and qMax turns that into index 0.
QComboBox *intervalBox(const char *name, int selected, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (int code : Util::DateIntervalUtils::intervalValues())
        box->addItem(QIcon(), Util::DateIntervalUtils::intervalLabel(code), code);
    // A code no item carries leaves the first one, "Never".
    box->setCurrentIndex(qMax(0, box->findData(selected)));
    return box;
}

QHBoxLayout *labelledRow(QLabel *label, QComboBox *box)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(label);
    row->addWidget(box);
    row->addStretch(1);
    return row;
}

} // namespace

UpdateInfoDialog::UpdateInfoDialog(bool closeWhenNoUpdate, QWidget *parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_closeWhenNoUpdate(closeWhenNoUpdate)
{
    setObjectName(QStringLiteral("UpdateInfoDialogBase"));
    // Closing this dialog as the last visible window must not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(modal);
    resize(299, 297);
    setWindowTitle(tr("%1 Update Information").arg(VeltoBase::AppEnv::instance()->productTitle()));
    UpdateInfoSetting *setting = UpdateInfoSetting::instance();

    updateInfoTB = new QTextBrowser(this);
    updateInfoTB->setObjectName(QStringLiteral("updateInfoTB"));
    // With link handling off the browser does not navigate by itself and only emits anchorClicked,
    // which leaves the decision to onAnchorClicked.
    updateInfoTB->setOpenLinks(false);
    updateInfoTB->setOpenExternalLinks(false);
    automaticUpdateIntervalCB = intervalBox("automaticUpdateIntervalCB", setting->checkInterval(), this);
    reminderIntervalCB = intervalBox("reminderIntervalCB", setting->remindInterval(), this);
    checkUpdateNowPB = new QPushButton(tr("&Check for update now..."), this);
    checkUpdateNowPB->setObjectName(QStringLiteral("checkUpdateNowPB"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(updateInfoTB);
    layout->addLayout(
        labelledRow(new QLabel(tr("Check for updates automatically:"), this), automaticUpdateIntervalCB));
    layout->addLayout(labelledRow(new QLabel(tr("When update found, remind me:"), this), reminderIntervalCB));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(checkUpdateNowPB);
    buttons->addWidget(buttonBox);
    layout->addLayout(buttons);
    setTabOrder(checkUpdateNowPB, buttonBox);
    setTabOrder(buttonBox, updateInfoTB);

    connect(checkUpdateNowPB, &QPushButton::clicked, this, &UpdateInfoDialog::updateNowClicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &UpdateInfoDialog::okClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(updateInfoTB, &QTextBrowser::anchorClicked, this, &UpdateInfoDialog::onAnchorClicked);
}

// Ok and Cancel are disabled along with the check button, while Escape and the window's close
// button still work and end the check through done(). Each end of a check that leaves the dialog
// open must call this with false.
void UpdateInfoDialog::setBusy(bool busy)
{
    checkUpdateNowPB->setEnabled(!busy);
    buttonBox->setEnabled(!busy);
}

void UpdateInfoDialog::updateNowClicked()
{
    UpdateInfoSetting *setting = UpdateInfoSetting::instance();
    if (setting->requestPending()) {
        UIUtil::warningMessage(
            this, tr("Update in progress"), tr("Update information retrieval in progress, please wait.."));
        return;
    }
    if (!setting->checkNetwork()) {
        UIUtil::warningMessage(this, tr("Cannot update now"),
            tr("Cannot get update information now, %1...").arg(setting->errorText()));
        return;
    }
    setBusy(true);
    checkUpdateNowPB->setText(tr("Checking..."));
    updateInfoTB->clear();
    updateInfoTB->append(tr("<html><body><p>Checking for updates for version %1 of %2...</p></body></html>")
                             .arg(QCoreApplication::applicationVersion().toHtmlEscaped(),
                                 VeltoBase::AppEnv::instance()->productTitle().toHtmlEscaped()));
    // Connected before the request starts, so an early answer is not missed. UniqueConnection
    // refuses a second identical connection, which would run updateFinished twice for one answer.
    connect(
        setting, &UpdateInfoSetting::finished, this, &UpdateInfoDialog::updateFinished, Qt::UniqueConnection);
    // A request that did not start brings no answer, so the connection is taken back and the
    // buttons are released here instead of in updateFinished.
    if (!setting->startRequest(10)) {
        disconnect(setting, &UpdateInfoSetting::finished, this, &UpdateInfoDialog::updateFinished);
        updateInfoTB->setHtml(
            tr("<html><body><p>Error %1 when trying to check for update:<br>%2</p></body></html>")
                .arg(0)
                .arg(setting->errorText()));
        checkUpdateNowPB->setText(tr("&Check again..."));
        setBusy(false);
    }
}

void UpdateInfoDialog::updateFinished()
{
    UpdateInfoSetting *setting = UpdateInfoSetting::instance();
    disconnect(setting, &UpdateInfoSetting::finished, this, &UpdateInfoDialog::updateFinished);
    // One answer can carry messages of all three levels, shown one after another before the
    // result. The buttons stay disabled until setBusy(false) below, so this dialog cannot start a
    // new check in between.
    if (!setting->criticalMessage().isEmpty())
        UIUtil::criticalMessage(this, tr("Critical Error"), setting->criticalMessage().toHtmlEscaped());
    if (!setting->warningMessage().isEmpty())
        UIUtil::informationMessage(this, tr("Warning Message"), setting->warningMessage().toHtmlEscaped());
    if (!setting->infoMessage().isEmpty())
        UIUtil::informationMessage(this, tr("Information"), setting->infoMessage().toHtmlEscaped());
    checkUpdateNowPB->setText(tr("&Check again..."));
    setBusy(false);
    // The error is tested first, so a failed check is not reported as "No update found".
    if (setting->hasError()) {
        updateInfoTB->setHtml(
            tr("<html><body><p>Error %1 when trying to check for update:<br>%2</p></body></html>")
                .arg(setting->errorCode())
                .arg(setting->errorText()));
    } else if (setting->updateAvailable()) {
        updateInfoTB->setHtml(setting->updateInfoHtml());
    } else {
        updateInfoTB->setHtml(tr("<html><body><p>No update found.</p></body></html>"));
        // Only a check that found nothing closes the dialog; errors and updates stay on screen.
        // close() leads to reject() and done(), so changed intervals are not stored.
        if (m_closeWhenNoUpdate)
            close();
    }
}

void UpdateInfoDialog::okClicked()
{
    UpdateInfoSetting *setting = UpdateInfoSetting::instance();
    setting->abortRequest();
    setting->setCheckInterval(automaticUpdateIntervalCB->currentData().toInt());
    setting->setRemindInterval(reminderIntervalCB->currentData().toInt());
    accept();
}

void UpdateInfoDialog::onAnchorClicked(const QUrl &url)
{
    // A link with another scheme, such as mailto or file, does nothing.
    const QString scheme = url.scheme().toLower();
    // Links come from the service's answer: only web pages are opened.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        UIUtil::openUrl(url.toString());
}

void UpdateInfoDialog::done(int result)
{
    // Every way out (Ok, Cancel, Escape, the close button) drops a check still running.
    UpdateInfoSetting *setting = UpdateInfoSetting::instance();
    // Disconnected before the abort, so a finished signal sent while aborting cannot open message
    // boxes over a closing dialog. When no check is running there is no connection, and disconnect
    // changes nothing.
    disconnect(setting, &UpdateInfoSetting::finished, this, &UpdateInfoDialog::updateFinished);
    setting->abortRequest();
    QDialog::done(result);
}

} // namespace Velto::UpdateInfoUI
