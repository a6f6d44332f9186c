/*
 * Asks a configured web service whether a newer version exists and keeps the answer, the chosen
 * intervals and the time stamps in the user's settings. startRequest sends a GET and arms one
 * timeout; onHttpFinished follows redirections or reads the body, and takeReplyBody turns it into
 * an HTML page, message texts and the update flag. m_reply and m_requestPending together decide
 * whether an arriving signal still belongs to the current request. The flag steers isCheckDue and
 * isReminderDue, which cannot both be true for the same state. The free functions at the end work
 * on the one shared instance.
 */
#include "tools/update/updateinfosetting.h"

#include "app/env/appenv.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/singleshottimer.h"
#include "foundation/kernel/versionid.h"
#include "foundation/settings/settings.h"
#include "foundation/text/dateintervalutils.h"
#include "foundation/text/networkerrorstrings.h"
#include "tools/update/updateinfodialog.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

namespace Velto::UpdateInfoUI {

using Util::DateIntervalUtils;

namespace {

const char *const keyCheckDisabled = "UpdateInfoCheckDisabled";
const char *const keyUpdateAvailable = "UpdateInfoUpdateAvailable";
const char *const keyCheckInterval = "UpdateInfoCheckInterval";
const char *const keyRemindInterval = "UpdateInfoRemindInterval";
const char *const keyLastChecked = "UpdateInfoLastChecked";
const char *const keyLastReminded = "UpdateInfoLastReminded";

// An invalid moment is stored as an empty string, which readSettings skips, so "not yet checked"
// survives being written and read back.
QString dateText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(Qt::ISODate) : QString();
}

// The host test also turns down addresses that have a web scheme but name no server.
bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

UpdateInfoSetting *UpdateInfoSetting::instance()
{
    // The settings are read only by the call that creates the object; later calls keep the state
    // held in memory.
    if (!existingInstance())
        createInstance()->readSettings();
    return existingInstance();
}

UpdateInfoSetting::UpdateInfoSetting()
    : m_networkManager(new QNetworkAccessManager(this))
    , m_timeout(new Util::SingleShotTimer(this))
{
    // One connection on the manager serves the replies of all requests, including those already
    // given up, so onHttpFinished has to sort out which one is current.
    connect(
        m_networkManager.data(), &QNetworkAccessManager::finished, this, &UpdateInfoSetting::onHttpFinished);
    connect(m_timeout, &Util::SingleShotTimer::timeout, this, &UpdateInfoSetting::onTimeout);
}

UpdateInfoSetting::~UpdateInfoSetting()
{
    if (m_reply) {
        m_reply->abort();
        delete m_reply.data();
    }
}

// Reads the machine-wide store only, so a user setting cannot redirect the check. A missing store,
// a missing value and plain white space all give an empty address.
QString UpdateInfoSetting::serviceAddress()
{
    QSettings *global = Util::Settings::globalSettings();
    return global ? global->value(QStringLiteral("UpdateServiceAddress")).toString().trimmed() : QString();
}

void UpdateInfoSetting::readSettings()
{
    QSettings *global = Util::Settings::globalSettings();
    if (global && global->contains(QLatin1String(keyCheckDisabled)))
        m_checkDisabled = global->value(QLatin1String(keyCheckDisabled)).toInt() == 1;
    QSettings *user = Util::Settings::userSettings();
    if (user) {
        // Read after the global value, so the user's entry wins in both directions: 1 switches the
        // check off, anything else switches it on again.
        if (user->contains(QLatin1String(keyCheckDisabled)))
            m_checkDisabled = user->value(QLatin1String(keyCheckDisabled)).toInt() == 1;
        // Unlike the intervals below, a missing entry is not skipped here: it reads as empty text
        // and clears the flag.
        m_updateAvailable
            = user->value(QLatin1String(keyUpdateAvailable)).toString() == QLatin1String("true");
        // An empty or missing interval keeps the default from the class.
        const QString check = user->value(QLatin1String(keyCheckInterval)).toString();
        if (!check.isEmpty())
            m_checkInterval = DateIntervalUtils::intervalFromKey(check);
        const QString remind = user->value(QLatin1String(keyRemindInterval)).toString();
        if (!remind.isEmpty())
            m_remindInterval = DateIntervalUtils::intervalFromKey(remind);
        // Text that is not an ISO date gives an invalid QDateTime, which the due tests treat like
        // no date at all.
        const QString checked = user->value(QLatin1String(keyLastChecked)).toString();
        if (!checked.isEmpty())
            m_lastChecked = QDateTime::fromString(checked, Qt::ISODate);
        const QString reminded = user->value(QLatin1String(keyLastReminded)).toString();
        if (!reminded.isEmpty())
            m_lastReminded = QDateTime::fromString(reminded, Qt::ISODate);
    }
    // Without a service there is nothing to ask: the check is off, and nothing is stored for it.
    if (serviceAddress().isEmpty())
        m_checkDisabled = true;
}

// With the check off nothing is written, so the values already in the user store stay as they are.
// The disabled switch itself is only read, not written back.
void UpdateInfoSetting::writeSettings()
{
    QSettings *user = Util::Settings::userSettings();
    if (m_checkDisabled || !user)
        return;
    user->setValue(QLatin1String(keyUpdateAvailable),
        m_updateAvailable ? QStringLiteral("true") : QStringLiteral("false"));
    user->setValue(QLatin1String(keyCheckInterval), DateIntervalUtils::intervalToKey(m_checkInterval));
    user->setValue(QLatin1String(keyRemindInterval), DateIntervalUtils::intervalToKey(m_remindInterval));
    user->setValue(QLatin1String(keyLastChecked), dateText(m_lastChecked));
    user->setValue(QLatin1String(keyLastReminded), dateText(m_lastReminded));
}

// Once an update is known there is no point in asking again, so the flag blocks further checks and
// isReminderDue takes over.
bool UpdateInfoSetting::isCheckDue() const
{
    if (m_checkDisabled || m_updateAvailable || m_checkInterval == DateIntervalUtils::Never)
        return false;
    if (!m_lastChecked.isValid())
        return true;
    // The comparison is strict: if the interval ends at 10:00:00.000, the check is not due at that
    // instant but is right after it.
    return DateIntervalUtils::addInterval(m_checkInterval, m_lastChecked) < Util::Clock::currentDateTime();
}

bool UpdateInfoSetting::isReminderDue() const
{
    if (m_checkDisabled || !m_updateAvailable || m_remindInterval == DateIntervalUtils::Never)
        return false;
    if (!m_lastReminded.isValid())
        return true;
    return DateIntervalUtils::addInterval(m_remindInterval, m_lastReminded) < Util::Clock::currentDateTime();
}

// Stamps the reminder too, so an update found by this check is not announced again at once; the
// reminder interval starts counting here. Only a successful reply gets here from onHttpFinished,
// so a failed check stays due.
void UpdateInfoSetting::markChecked()
{
    m_lastChecked = Util::Clock::currentDateTime();
    m_lastReminded = m_lastChecked;
    writeSettings();
}

void UpdateInfoSetting::markReminded()
{
    m_lastReminded = Util::Clock::currentDateTime();
    writeSettings();
}

// The code is taken without a range check and stored at once, unless the check is off; then it
// changes only in memory.
void UpdateInfoSetting::setCheckInterval(int code)
{
    m_checkInterval = code;
    writeSettings();
}

void UpdateInfoSetting::setRemindInterval(int code)
{
    m_remindInterval = code;
    writeSettings();
}

// A disabled check returns false without touching m_errorText, so the text may be left from an
// earlier call.
bool UpdateInfoSetting::checkNetwork()
{
    if (m_checkDisabled)
        return false;
    if (!m_networkManager) {
        m_errorText = tr("NetworkAccessManager not created error.");
        return false;
    }
    if (!Util::isNetworkConnected()) {
        m_errorText = tr("Not connected to network");
        return false;
    }
    return true;
}

QString UpdateInfoSetting::versionQuery()
{
    const Util::VersionId version(QCoreApplication::applicationVersion());
    QString language = VeltoBase::AppEnv::instance()->languageCode();
    if (language.isEmpty())
        language = QStringLiteral("en");
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("program"), QCoreApplication::applicationName());
    query.addQueryItem(QStringLiteral("lang"), language);
    query.addQueryItem(QStringLiteral("os"), QStringLiteral("Linux"));
    query.addQueryItem(QStringLiteral("major"), QString::number(version.major()));
    query.addQueryItem(QStringLiteral("minor"), QString::number(version.minor()));
    query.addQueryItem(QStringLiteral("patchlevel"), QString::number(version.patchLevel()));
    // Fully encoded, because requestUrl hands the text to setQuery in strict mode.
    return query.toString(QUrl::FullyEncoded);
}

// Builds the script's address below the configured one. The address must carry its own scheme,
// since without http or https isWebLink turns it down; a query it already has is replaced.
QUrl UpdateInfoSetting::requestUrl() const
{
    const QString address = serviceAddress();
    if (address.isEmpty())
        return QUrl();
    QUrl url(address, QUrl::TolerantMode);
    if (!isWebLink(url))
        return QUrl();
    // Trailing slashes go first so that the joint has exactly one: "/updates//" becomes
    // "/updates/cgi-bin/updateinfo.cgi", and a bare "/" becomes "/cgi-bin/updateinfo.cgi".
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String("/cgi-bin/updateinfo.cgi"));
    url.setQuery(versionQuery(), QUrl::StrictMode);
    return url;
}

// Results of the previous check are cleared before anything can fail, so the getters do not show
// an old page. When it returns false, only errorText() tells why: hasError() stays false and
// finished() is not emitted.
bool UpdateInfoSetting::startRequest(int timeoutSecs)
{
    if (m_checkDisabled)
        return true;
    m_hasError = false;
    m_errorCode = 0;
    m_errorText.clear();
    m_updateInfoHtml.clear();
    m_criticalMessage.clear();
    m_warningMessage.clear();
    m_infoMessage.clear();
    const QUrl url = requestUrl();
    if (!m_networkManager || url.isEmpty()) {
        m_errorText = tr("The update service address is not a web address.");
        return false;
    }
    abortRequest();
    // Reset here and not in sendRequest, which also runs for each redirection and would otherwise
    // restart the count.
    m_redirections = 0;
    sendRequest(url);
    m_requestPending = true;
    // Zero or negative seconds count as one, giving 1000. The timer is not restarted for
    // redirections, so it limits the whole chain and not each hop.
    m_timeout->start(qMax(1, timeoutSecs) * 1000);
    return true;
}

void UpdateInfoSetting::sendRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Makes redirections come back to onHttpFinished, where scheme, host and count are tested
    // before the next request goes out.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_networkManager->get(request);
}

// Closes the current request without aborting it. The reply may be the one whose finished signal
// is being handled, so it is deleted later and not on the spot.
void UpdateInfoSetting::endRequest()
{
    m_requestPending = false;
    m_timeout->stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
    m_reply = nullptr;
}

void UpdateInfoSetting::abortRequest()
{
    if (!m_requestPending)
        return;
    QNetworkReply *reply = m_reply.data();
    // Cleared before abort(), which emits finished synchronously: onHttpFinished then sees a reply
    // that is not current and drops it instead of reporting an error.
    m_reply = nullptr;
    m_requestPending = false;
    m_timeout->stop();
    if (reply) {
        reply->abort();
        reply->deleteLater();
    }
}

// Ends the request and sets the error state before emitting, so a connected slot can read the
// error or start a new request straight away.
void UpdateInfoSetting::fail(int code, const QString &text)
{
    endRequest();
    m_errorCode = code;
    m_hasError = true;
    m_errorText = text;
    emit finished();
}

void UpdateInfoSetting::onHttpFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    // Replies of aborted, replaced or timed-out requests are dropped, so finished() comes once.
    if (reply != m_reply.data() || !m_requestPending) {
        reply->deleteLater();
        return;
    }
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (reply->error() == QNetworkReply::NoError && target.isValid()) {
        // The target may be relative, so it is resolved against the address that sent it.
        const QUrl next = reply->url().resolved(target.toUrl());
        // Compared hop by hop: http to https is allowed, but once a hop uses https the following
        // ones must as well.
        const bool downgrade = reply->url().scheme().toLower() == QLatin1String("https")
            && next.scheme().toLower() != QLatin1String("https");
        QString refusal;
        if (downgrade)
            refusal = tr("The update service redirected to an insecure address.");
        else if (!isWebLink(next))
            refusal = tr("The update service redirected to an address that is not a web address.");
        else if (++m_redirections > maximumRedirections)
            refusal = tr("The update service redirected too often.");
        if (!refusal.isEmpty()) {
            // The limit is the only refusal that is neither a downgrade nor a bad address, so it
            // alone gets the other code. With a maximum of 5, the sixth redirection ends here.
            fail(downgrade || !isWebLink(next) ? QNetworkReply::InsecureRedirectError
                                               : QNetworkReply::TooManyRedirectsError,
                tr("Error communicating with host <b>%1</b><br>%2")
                    .arg(reply->url().host().toHtmlEscaped(), refusal));
            return;
        }
        // The request stays pending and its timeout keeps running; sendRequest puts the new reply
        // into m_reply.
        reply->deleteLater();
        sendRequest(next);
        return;
    }
    const int code = reply->error();
    if (code != QNetworkReply::NoError) {
        fail(code,
            tr("Error communicating with host <b>%1</b><br>").arg(reply->url().host().toHtmlEscaped())
                + Util::NetworkErrorStrings::errorString(code));
        return;
    }
    // One byte more than allowed is asked for, so an oversized answer shows: 65536 bytes pass,
    // 65537 are refused.
    const QByteArray body = reply->read(maximumReplySize + 1);
    if (body.size() > maximumReplySize || reply->bytesAvailable() > 0) {
        fail(QNetworkReply::UnknownContentError,
            tr("The update service sent more than %1 KiB; the answer was not read.")
                .arg(maximumReplySize / 1024));
        return;
    }
    endRequest();
    m_hasError = false;
    m_errorCode = 0;
    markChecked();
    takeReplyBody(body);
    emit finished();
}

// Parses lines of the form key=text plus the bare word noupdate; other lines are ignored. It
// neither stamps the check time nor emits finished(), which is left to onHttpFinished.
void UpdateInfoSetting::takeReplyBody(const QByteArray &body)
{
    struct Field
    {
        const char *key;
        QString text;
    };
    Field fields[] = { { "downloadlink", {} }, { "version", {} }, { "initmessage", {} },
        { "mainmessage", {} }, { "errormessage", {} }, { "exitmessage", {} }, { "infomessage", {} },
        { "warningmessage", {} }, { "criticalmessage", {} } };
    // These values index fields[] by position, so both lists must keep the same order.
    enum
    {
        Download,
        Version,
        Init,
        Main,
        Error,
        Exit,
        Info,
        Warning,
        Critical
    };
    bool noUpdate = false;
    const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Trimming also removes the carriage return of CRLF line ends, which would otherwise spoil
        // the noupdate comparison.
        const QString line = raw.trimmed();
        if (line == QLatin1String("noupdate")) {
            noUpdate = true;
            continue;
        }
        for (Field &field : fields) {
            const QString prefix = QLatin1String(field.key) + QLatin1Char('=');
            if (line.startsWith(prefix)) {
                // Repeated keys are joined without a separator: "infomessage=a" and
                // "infomessage=b" give "ab".
                field.text += line.mid(prefix.size());
                break;
            }
        }
    }
    // These three stay out of the page and are offered through their own getters.
    m_infoMessage = fields[Info].text;
    m_warningMessage = fields[Warning].text;
    m_criticalMessage = fields[Critical].text;

    const QString running = QCoreApplication::applicationVersion().toHtmlEscaped();
    QString html = QStringLiteral("<html><body>");
    if (!fields[Init].text.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(fields[Init].text.toHtmlEscaped());
    if (!fields[Version].text.isEmpty()) {
        html += tr("<p>This is version %1, version %2 is available.</p>")
                    .arg(running, Util::VersionId(fields[Version].text).toString().toHtmlEscaped());
        m_updateAvailable = true;
        writeSettings();
    }
    const QString &link = fields[Download].text;
    if (!link.isEmpty()) {
        const QUrl url(link, QUrl::StrictMode);
        // Only web links become links; anything else is shown as text the user cannot follow.
        if (isWebLink(url)) {
            // Escaping after encoding turns each & of a query into &amp;, which keeps the
            // attribute well formed.
            const QString href = QString::fromUtf8(url.toEncoded()).toHtmlEscaped();
            // Both values go into one arg() call, which replaces in a single pass; chained calls
            // could take a percent sequence in the address, such as %20, for a place marker.
            html += tr("<p>Click <a href=\"%1\">%2</a> to download the update.</p>")
                        .arg(href, link.toHtmlEscaped());
        } else {
            html += tr("<p>The update is offered at %1.</p>").arg(link.toHtmlEscaped());
        }
        m_updateAvailable = true;
        writeSettings();
    }
    // Handled after version and download link, so noupdate wins if an answer has both. An answer
    // with none of the three leaves the flag as it was.
    if (noUpdate) {
        html += tr("<p>This is version %1, no update found.</p>").arg(running);
        m_updateAvailable = false;
        writeSettings();
    }
    for (int index : { Main, Error, Exit }) {
        if (!fields[index].text.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(fields[index].text.toHtmlEscaped());
    }
    html += QStringLiteral("</body></html>");
    m_updateInfoHtml = html;
}

void UpdateInfoSetting::onTimeout()
{
    if (!m_requestPending)
        return;
    QNetworkReply *reply = m_reply.data();
    // Cleared before abort() for the same reason as in abortRequest; otherwise finished() would be
    // emitted for the abort and again below.
    m_reply = nullptr;
    m_requestPending = false;
    if (reply) {
        reply->abort();
        reply->deleteLater();
    }
    m_hasError = true;
    m_errorCode = QNetworkReply::TimeoutError;
    m_errorText = tr("Timeout occured");
    emit finished();
}

// Like the functions below, this creates the shared instance and reads the settings if nothing has
// done so yet.
bool isUpdateCheckDisabled()
{
    return UpdateInfoSetting::instance()->checkDisabled();
}

bool isUpdateAvailable()
{
    return UpdateInfoSetting::instance()->updateAvailable();
}

bool isUpdateCheckDue()
{
    return UpdateInfoSetting::instance()->isCheckDue();
}

bool isUpdateReminderDue()
{
    return UpdateInfoSetting::instance()->isReminderDue();
}

// Also false when the check is switched off, not just when the network is missing.
bool isNetworkReady()
{
    return UpdateInfoSetting::instance()->checkNetwork();
}

void showUpdateInfoDialog(QWidget *parent, bool checkNow, bool closeWhenNoUpdate)
{
    UpdateInfoDialog dialog(closeWhenNoUpdate, parent, true);
    // Delayed so that the check starts from an event loop and not before the dialog is run. With
    // the dialog as context, the call is dropped if the dialog is gone by then.
    if (checkNow)
        QTimer::singleShot(10, &dialog, &UpdateInfoDialog::updateNowClicked);
    UIUtil::execDialog(&dialog);
}

} // namespace Velto::UpdateInfoUI
