#pragma once

#include <QString>
#include <QUrl>

class QNetworkRequest;
class QProgressDialog;

// The steps both downloaders take alike.
namespace Velto::UIUtil::DownloadSteps {

// Redirections followed for one download; a longer chain fails.
constexpr int maximumRedirections = 10;

// A GET request whose redirections are left to the caller, so that each one is checked and counted.
QNetworkRequest request(const QUrl &url);
// The transfer on the dialog's bar; an unknown or huge size shows the busy indicator.
void showProgress(QProgressDialog *dialog, qint64 received, qint64 total);
// The address a redirection leads to, resolved against the current one. Invalid, with `reason` set,
// when the chain is too long (`count` counts the redirections so far) or leaves a secure address for
// an insecure one.
QUrl redirectionTarget(const QUrl &current, const QUrl &target, int *count, QString *reason);

} // namespace Velto::UIUtil::DownloadSteps
