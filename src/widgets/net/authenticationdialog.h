#pragma once

#include "ui_authenticationdialogbase.h"

#include <QDialog>
#include <QString>

class QAuthenticator;
class QLabel;
class QLineEdit;
class QUrl;

namespace Velto::UIUtil {

// Asks for the user name and password of a site that requires them.
class AuthenticationDialog : public QDialog, public Ui::AuthenticationDialogBase
{
    Q_OBJECT

public:
    explicit AuthenticationDialog(QWidget *parent = nullptr);

    void setSiteDescription(const QString &realm, const QString &host);
    void setUserName(const QString &name);
    void setPassword(const QString &password);
    QString userName() const;
    QString password() const;
};

// The prompt both downloaders show when a server asks for credentials: the site line names the realm
// and the host of `url`, the fields start with the name and password written in the address. Only an
// accepted prompt fills the authenticator; otherwise the request fails. A DialogScript in force answers
// instead of the dialog. Returns whether the prompt was accepted.
bool runAuthenticationPrompt(QDialog *dialog, QLabel *site, QLineEdit *userName, QLineEdit *password,
    const QUrl &url, QAuthenticator *authenticator);

} // namespace Velto::UIUtil
