/*
 * Supplies the login prompt and a ready-made dialog for it. runAuthenticationPrompt() works on
 * widgets handed in by the caller, so dialogs built from different forms can share it. It first
 * fills the fields from the URL and the authenticator, then takes the answer from an active
 * DialogScript or from running the dialog, and writes to the authenticator as its last step.
 */
#include "widgets/net/authenticationdialog.h"

#include "widgets/dialogscript.h"

#include <QAuthenticator>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

// The two-argument arg() replaces both markers in one pass, so a realm that itself contains "%2"
// is shown as it is instead of receiving the host.
QString siteText(const QString &realm, const QString &host)
{
    return QCoreApplication::translate("Velto::UIUtil::AuthenticationDialog", "%1 at %2").arg(realm, host);
}

} // namespace

AuthenticationDialog::AuthenticationDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}

void AuthenticationDialog::setSiteDescription(const QString &realm, const QString &host)
{
    if (siteDescription)
        siteDescription->setText(siteText(realm, host));
}

void AuthenticationDialog::setUserName(const QString &name)
{
    usernameLE->setText(name);
}

void AuthenticationDialog::setPassword(const QString &password)
{
    passwordLE->setText(password);
}

QString AuthenticationDialog::userName() const
{
    return usernameLE->text();
}

QString AuthenticationDialog::password() const
{
    return passwordLE->text();
}

bool runAuthenticationPrompt(QDialog *dialog, QLabel *site, QLineEdit *userName, QLineEdit *password,
    const QUrl &url, QAuthenticator *authenticator)
{
    site->setText(siteText(authenticator->realm(), url.host(QUrl::FullyDecoded)));
    // Full decoding turns "a%40b" in the address into the "a@b" the server expects.
    userName->setText(url.userName(QUrl::FullyDecoded));
    password->setText(url.password(QUrl::FullyDecoded));

    QString name;
    QString secret;
    if (DialogScript *script = DialogScript::active()) {
        // Built after the fields are filled, so the script sees what a user would see. The
        // password itself is not recorded, just whether one was prefilled and is hidden.
        DialogScript::CredentialsRecord record;
        record.title = dialog->windowTitle();
        record.site = site->text();
        record.initialUserName = userName->text();
        record.passwordPrefilled = !password->text().isEmpty();
        record.passwordHidden = password->echoMode() != QLineEdit::Normal;
        const std::optional<DialogScript::Credentials> answer = script->takeCredentials(record);
        if (!answer)
            return false;
        name = answer->userName;
        secret = answer->password;
    } else {
        if (dialog->exec() != QDialog::Accepted)
            return false;
        name = userName->text();
        secret = password->text();
    }
    authenticator->setUser(name);
    authenticator->setPassword(secret);
    return true;
}

} // namespace Velto::UIUtil
