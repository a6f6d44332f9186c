#pragma once

#include <QStringList>

#include <functional>

namespace Velto::VeltoApp {

// The first windows of a start: a session the platform restores (or the first stored one) when it
// reopens a window; otherwise the command-line files, after the files already queued, go through
// the load queue in order, the document loader first giving an empty document its window; without
// files the loader's start-up document or empty document. False after a fatal error while the first
// document was made (the box has been shown); the program then ends.
bool openStartupWindows(const QStringList &files);

// Shows a start-up step on the splash screen, when there is one, and lets it repaint.
void showStartupMessage(const QString &text);

// Receives every message the splash screen shows during start-up, in order; none while there is no
// splash screen. An empty function stops the hand-over.
void setStartupMessageListener(std::function<void(const QString &)> listener);

} // namespace Velto::VeltoApp
