#pragma once

#include "app/container/container.h"

#include <QMainWindow>
#include <QPointer>

// A container that only knows its window; a test puts the managers it needs into the typed pointers.
class WindowContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return m_window; }
    QMainWindow *mainWindow() const override { return m_window; }
    void setDocWindow(QMainWindow *window) override { m_window = window; }

private:
    QPointer<QMainWindow> m_window;
};
