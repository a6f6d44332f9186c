#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Velto::UIUtil {

// How code below the widgets module asks the user for a file to save to. The widgets module installs
// its file dialog here at start-up (FileDialog::installHooks()); until then every request answers
// as if the user had cancelled.
class SaveFileHook
{
public:
    // Arguments as FileDialog::getSaveFileName: the program's own dialog or the platform's, parent,
    // caption, start folder, filters joined by ";;", the selected filter (in: preselection, out: the
    // chosen one; may be null), option bits (1 folders only, 2 keep symbolic links, 4 no overwrite
    // confirmation). Result: the chosen name, empty on cancel.
    using Function = std::function<QString(bool restricted, QWidget *parent, const QString &caption,
        const QString &dir, const QString &filter, QString *selectedFilter, int options)>;

    // An empty function removes the hook.
    static void install(Function function);
    static bool isInstalled();

    static QString getSaveFileName(bool restricted, QWidget *parent, const QString &caption,
        const QString &dir, const QString &filter, QString *selectedFilter = nullptr, int options = 0);
};

} // namespace Velto::UIUtil
