#pragma once

#include <QString>
#include <functional>

class QUrl;

// Opening links from texts and lists with the desktop's handler. Web and mail links open at once;
// other schemes, and local files that are programs or desktop entries, only when the confirmation
// hook agrees. The message boxes live above this module, so the program installs the hook.
namespace Velto::UIUtil {

// Line breaks, tabs and blanks percent-encoded ("%0D%0A", "%09", "%20").
QString encodeUrlWhitespace(const QString &text);

// What openUrl puts in error when the user (or a missing confirmation hook) declined the link: no
// failure to report.
constexpr int openUrlDeclined = -2;

// A target is a URL or the path of a file or folder. False when it is not opened; error, when given,
// is then -1 when the URL is invalid or the handler refuses, openUrlDeclined when it was declined.
bool openUrl(const QString &target, int *error = nullptr);
bool openUrl(const QUrl &url, int *error = nullptr);

// Hands a URL to the desktop; a null opener restores QDesktopServices::openUrl.
void setUrlOpener(std::function<bool(const QUrl &)> opener);
// Asks the user whether to open a URL that could run something; without one such URLs are refused.
void setUrlOpenConfirmation(std::function<bool(const QUrl &)> confirmation);

} // namespace Velto::UIUtil
