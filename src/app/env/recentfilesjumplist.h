#pragma once

#include <QStringList>

namespace Velto::VeltoBase {

// Where a desktop shows a program's recent files outside the program (the Windows taskbar's jump
// list). The application environment hands it the first five recent files whenever it saves a
// changed list. Linux desktops have no such list, so nothing installs one there.
class RecentFilesJumpList
{
public:
    virtual ~RecentFilesJumpList();
    // At most five files, most recent first; an empty list hides the category.
    virtual void setRecentFiles(const QStringList &files) = 0;
};

} // namespace Velto::VeltoBase
