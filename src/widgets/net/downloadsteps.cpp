/*
 * Stateless helpers for a download whose redirections are followed by hand: one builds the
 * request, one shows progress, one vets the next address. The caller owns the redirection counter
 * and resets it per download.
 */
#include "widgets/net/downloadsteps.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QProgressDialog>

#include <limits>

namespace Velto::UIUtil::DownloadSteps {

QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void showProgress(QProgressDialog *dialog, qint64 received, qint64 total)
{
    // The bar counts in int, so 3 GiB would overflow; a maximum of 0 gives the busy indicator.
    if (total <= 0 || total > std::numeric_limits<int>::max()) {
        dialog->setMaximum(0);
        return;
    }
    dialog->setMaximum(int(total));
    dialog->setValue(int(qMin(received, total)));
}

QUrl redirectionTarget(const QUrl &current, const QUrl &target, int *count, QString *reason)
{
    const QUrl next = current.resolved(target);
    // Counted before the test: the tenth redirection passes, the eleventh is refused.
    if (++*count > maximumRedirections) {
        *reason = QCoreApplication::translate("Velto::UIUtil::HttpFileLoaderImpl", "too many redirections");
        return QUrl();
    }
    if (current.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")) {
        *reason = QCoreApplication::translate("Velto::UIUtil::HttpFileLoaderImpl",
            "refused to follow a redirection from a secure address to %1")
                      .arg(next.toDisplayString());
        return QUrl();
    }
    return next;
}

} // namespace Velto::UIUtil::DownloadSteps
