/*
 * Turns the error code of a network reply into a translated sentence and decides whether the
 * machine looks connected. The sentences come from a constant table that is searched from the top
 * for each request. The connectivity answer takes one of two paths: a replacement function, if one
 * has been set, answers alone; otherwise the state of the machine's interfaces is gathered into a
 * list and handed to the overload that decides. The replacement is the only state kept between
 * calls.
 */
#include "foundation/text/networkerrorstrings.h"

#include <QNetworkInterface>
#include <QNetworkReply>

namespace Velto::Util {

namespace {

// One code with its untranslated sentence; the pointer refers to a string literal, so a row owns
// nothing.
struct ErrorRow
{
    int code;
    const char *text;
};

// QT_TRANSLATE_NOOP leaves just the literal, so the table holds source texts and tr() looks them
// up later. The context must stay the one Q_DECLARE_TR_FUNCTIONS gives the class, or the lookup
// finds no translation.
#define NET_TEXT(text) QT_TRANSLATE_NOOP("Velto::Util::NetworkErrorStrings", text)

// Not all Qt codes have a row: InternalServerError, for example, is missing and reads as "Unknown
// error". Order matters only if a code were listed twice, as the first match wins.
const ErrorRow errorRows[] = {
    { QNetworkReply::NoError, NET_TEXT("No error condition.") },
    { QNetworkReply::ConnectionRefusedError,
        NET_TEXT("The remote server refused the connection (the server is not accepting requests)") },
    { QNetworkReply::RemoteHostClosedError,
        NET_TEXT(
            "The remote server closed the connection prematurely, before the entire reply was received and "
            "processed") },
    { QNetworkReply::HostNotFoundError, NET_TEXT("The remote host name was not found (invalid hostname)") },
    { QNetworkReply::TimeoutError, NET_TEXT("The connection to the remote server timed out") },
    { QNetworkReply::OperationCanceledError,
        NET_TEXT("The operation was canceled via calls to abort() or close() before it was finished.") },
    { QNetworkReply::SslHandshakeFailedError,
        NET_TEXT("The SSL/TLS handshake failed and the encrypted channel could not be established. The "
                 "sslErrors() signal should have been emitted.") },
    { QNetworkReply::TemporaryNetworkFailureError,
        NET_TEXT("The connection was broken due to disconnection from the network, however the system has "
                 "initiated roaming to another access point. The request should be resubmitted and will be "
                 "processed as soon as the connection is re-established.") },
    { QNetworkReply::UnknownNetworkError, NET_TEXT("An unknown network-related error was detected") },
    { QNetworkReply::ProxyConnectionRefusedError,
        NET_TEXT(
            "The connection to the proxy server was refused (the proxy server is not accepting requests)") },
    { QNetworkReply::ProxyConnectionClosedError,
        NET_TEXT(
            "The proxy server closed the connection prematurely, before the entire reply was received and "
            "processed") },
    { QNetworkReply::ProxyNotFoundError,
        NET_TEXT("The proxy host name was not found (invalid proxy hostname)") },
    { QNetworkReply::ProxyTimeoutError,
        NET_TEXT(
            "The connection to the proxy timed out or the proxy did not reply in time to the request sent") },
    { QNetworkReply::ProxyAuthenticationRequiredError,
        NET_TEXT("The proxy requires authentication in order to honour the request but did not accept any "
                 "credentials offered (if any)") },
    { QNetworkReply::UnknownProxyError, NET_TEXT("An unknown proxy-related error was detected") },
    { QNetworkReply::ContentAccessDenied,
        NET_TEXT("The access to the remote content was denied (similar to HTTP error 401)") },
    { QNetworkReply::ContentOperationNotPermittedError,
        NET_TEXT("The operation requested on the remote content is not permitted") },
    { QNetworkReply::ContentNotFoundError,
        NET_TEXT("The remote content was not found at the server (similar to HTTP error 404)") },
    { QNetworkReply::AuthenticationRequiredError,
        NET_TEXT(
            "The remote server requires authentication to serve the content but the credentials provided "
            "were not accepted (if any)") },
    { QNetworkReply::ContentReSendError,
        NET_TEXT(
            "The request needed to be sent again, but this failed for example because the upload data could "
            "not be read a second time.") },
    { QNetworkReply::UnknownContentError,
        NET_TEXT("An unknown error related to the remote content was detected") },
    { QNetworkReply::ProtocolUnknownError,
        NET_TEXT("The Network Access API cannot honor the request because the protocol is not known") },
    { QNetworkReply::ProtocolInvalidOperationError,
        NET_TEXT("The requested operation is invalid for this protocol") },
    { QNetworkReply::ProtocolFailure,
        NET_TEXT(
            "A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)") },
};

#undef NET_TEXT

} // namespace

// Translates on each call, not when the table is built, so the sentence follows the translators
// installed at that moment. NoError has a row too and gives a sentence, not an empty string.
QString NetworkErrorStrings::errorString(int code)
{
    for (const ErrorRow &row : errorRows) {
        if (row.code == code)
            return tr(row.text);
    }
    return tr("Unknown error");
}

namespace {
// Returns a reference so that the setter and the reader share one object. Being local to the
// function, it is constructed on first use, whatever the order of static initialisation; no lock
// guards later replacement.
std::function<bool()> &networkConnectedSource()
{
    static std::function<bool()> source;
    return source;
}
} // namespace

void setNetworkConnectedSource(std::function<bool()> source)
{
    networkConnectedSource() = std::move(source);
}

bool isNetworkConnected()
{
    // An empty std::function tests false here; calling it would throw std::bad_function_call. With
    // a function set, the interfaces are not read.
    if (networkConnectedSource())
        return networkConnectedSource()();
    // Read afresh on each call, so a cable pulled between two calls shows in the second answer.
    QList<NetworkInterfaceState> states;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        NetworkInterfaceState state;
        state.up = iface.flags().testFlag(QNetworkInterface::IsUp);
        state.loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        // Counting addresses is only worth it for interfaces that can count.
        if (state.up && !state.loopback)
            state.addressCount = iface.addressEntries().size();
        // Interfaces that are down or loopback are listed as well, with an address count of 0; the
        // decision below rejects them by their flags.
        states.append(state);
    }
    // The list argument selects the other overload, so this is no recursion.
    return isNetworkConnected(states);
}

// An empty list gives false. True says only that an address is assigned, not that a remote host
// can be reached.
bool isNetworkConnected(const QList<NetworkInterfaceState> &interfaces)
{
    for (const NetworkInterfaceState &state : interfaces) {
        // One interface must meet all three conditions: a loopback with one address beside a
        // network card that is up with none gives false.
        if (state.up && !state.loopback && state.addressCount > 0)
            return true;
    }
    return false;
}

} // namespace Velto::Util
