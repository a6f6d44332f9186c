/*
 * Shows the installation's support contacts as one HTML page and opens the support web site. The
 * constructor builds the page once from InstallationInfo, and supportAddress supplies the address
 * for both the link in the page and the button. A clicked link goes through openBrowserLink, which
 * also restores the page's text, while the button opens the address directly.
 */
#include "tools/help/helpsupportdialogimpl.h"

#include "app/env/appenv.h"
#include "foundation/settings/installationinfo.h"
#include "richtext/openurl.h"
#include "tools/help/helpaboutdialogimpl.h"
#include "widgets/animation/mousecursorhandle.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace Velto::HelpLib {

HelpSupportDialogImpl::HelpSupportDialogImpl(QWidget *parent, const char *name, bool modal)
    : QDialog(parent)
{
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    resize(303, 187);
    setSizeGripEnabled(true);
    setWindowTitle(tr("Support Information"));

    supportInfoTextBrowser = new QTextBrowser(this);
    supportInfoTextBrowser->setObjectName(QStringLiteral("supportInfoTextBrowser"));
    okPushButton = new QPushButton(tr("&OK"), this);
    okPushButton->setObjectName(QStringLiteral("okPushButton"));
    gotoSupportPushButton = new QPushButton(tr("&Go to Support Website..."), this);
    gotoSupportPushButton->setObjectName(QStringLiteral("gotoSupportPushButton"));
    // Keeps Enter from opening the web site; OK remains the auto-default button.
    gotoSupportPushButton->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(supportInfoTextBrowser);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(okPushButton);
    buttons->addWidget(gotoSupportPushButton);
    layout->addLayout(buttons);

    supportInfoTextBrowser->setReadOnly(true);
    supportInfoTextBrowser->setAcceptRichText(true);
    // Clicks then arrive only as anchorClicked, so the browser does not try to load the web page
    // itself.
    supportInfoTextBrowser->setOpenLinks(false);
    // The values come from the installation's settings: they are text, never markup.
    const QString page = Util::InstallationInfo::supportPage();
    QString host = page;
    // Only the shown text loses its scheme; the link itself uses supportAddress, which keeps or
    // adds one.
    host.remove(QRegExp(QStringLiteral("^[a-zA-Z]+://")));
    // One arg call with all six values replaces the markers in a single pass, so a %1 inside a
    // value is not filled in again.
    supportInfoTextBrowser->setHtml(
        tr("<html><body><b>Support Information:</b><br>support website: <a href=\"%1\">%2</a><br>support "
           "email: %3<br>support phone: %4<br>support opening hours: %5<br><br>Please have the information "
           "displayed in <b>Help->About %6...</b> to hand when contacting our support team.</body></html>")
            .arg(supportAddress().toHtmlEscaped(), host.toHtmlEscaped(),
                Util::InstallationInfo::supportEmail().toHtmlEscaped(),
                Util::InstallationInfo::supportPhone().toHtmlEscaped(),
                Util::InstallationInfo::supportHours().toHtmlEscaped(),
                VeltoBase::AppEnv::instance()->productTitle().toHtmlEscaped()));

    connect(okPushButton, &QPushButton::clicked, this, &HelpSupportDialogImpl::okClicked);
    connect(gotoSupportPushButton, &QPushButton::clicked, this, &HelpSupportDialogImpl::gotoSupportClicked);
    connect(supportInfoTextBrowser, &QTextBrowser::anchorClicked, this,
        &HelpSupportDialogImpl::supportInfoAnchorClicked);
}

QString HelpSupportDialogImpl::supportAddress()
{
    const QString page = Util::InstallationInfo::supportPage().trimmed();
    if (page.isEmpty() || page.contains(QLatin1String("://")))
        return page;
    return QLatin1String("http://") + page;
}

void HelpSupportDialogImpl::okClicked()
{
    close();
}

void HelpSupportDialogImpl::gotoSupportClicked()
{
    const QString address = supportAddress();
    if (address.isEmpty())
        return;
    UIUtil::MouseCursorHandle wait;
    UIUtil::openUrl(address);
}

void HelpSupportDialogImpl::supportInfoAnchorClicked(const QUrl &url)
{
    openBrowserLink(supportInfoTextBrowser, url);
}

// A dialog made with a null parent is the caller's to delete.
QDialog *createHelpSupportDialog(QWidget *parent, bool modal)
{
    return new HelpSupportDialogImpl(parent, nullptr, modal);
}

} // namespace Velto::HelpLib
