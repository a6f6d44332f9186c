#pragma once

#include <QWidget>

namespace Velto::VeltoWidgets {

class MainWindow;

// Base of a secondary plain window (the idea editors' and grid settings' windows): a tool window of
// its owner that registers with it, so that it moves with the owner.
class SubWindowWidget : public QWidget
{
    Q_OBJECT

public:
    // The name is not used.
    SubWindowWidget(MainWindow *owner, const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SubWindowWidget() override;

private:
    MainWindow *m_owner;
};

} // namespace Velto::VeltoWidgets
