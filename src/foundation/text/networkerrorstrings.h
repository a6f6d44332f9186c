#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

namespace Velto::Util {

// User-readable sentences for the error codes of a finished network reply.
class NetworkErrorStrings
{
    Q_DECLARE_TR_FUNCTIONS(Velto::Util::NetworkErrorStrings)
public:
    // The code is a QNetworkReply::NetworkError value; codes without a sentence give "Unknown error".
    static QString errorString(int code);
};

// What the connectivity check needs to know of one network interface.
struct NetworkInterfaceState
{
    bool up = false;
    bool loopback = false;
    int addressCount = 0;
};

// True when the machine has an interface that is up, is not a loopback interface and has an address.
bool isNetworkConnected();
// The decision of isNetworkConnected over given interface states, so it can be checked without the
// machine's own interfaces.
bool isNetworkConnected(const QList<NetworkInterfaceState> &interfaces);
// Replaces the machine's answer of isNetworkConnected(); a null function restores it. Tests only, from
// the GUI thread, like the clock.
void setNetworkConnectedSource(std::function<bool()> source);

} // namespace Velto::Util
