#pragma once

#include "widgets/windows/mainwindow.h"

namespace Velto::VeltoWidgets {

// Base of a secondary main window (the scribble window): a tool window of its owner that registers
// with it, so that it moves and locks its tool bars with the owner.
class SubWindow : public MainWindow
{
    Q_OBJECT

public:
    SubWindow(MainWindow *owner, Qt::WindowFlags flags = Qt::WindowFlags(), bool hasStatusBar = false);
    ~SubWindow() override;

private:
    MainWindow *m_owner;
};

} // namespace Velto::VeltoWidgets
