#pragma once

#include <QLatin1String>
#include <QWidget>

namespace Ui {

// A child widget of the hand-written forms, named as a designer form would name it so that code and
// tests find it by name.
template <class T> T *formWidget(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace Ui
