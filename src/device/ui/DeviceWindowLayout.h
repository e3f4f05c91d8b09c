#pragma once

#include <QHBoxLayout>
#include <QVBoxLayout>

// Building blocks shared by the device windows.

// Gives a widget its object name and hands it back, so it can be named where it is made.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

struct DeviceColumns {
    QVBoxLayout* left;
    QVBoxLayout* right;
};

// Splits the top of a device window into a left and a right column of frames.
inline DeviceColumns AddDeviceColumns(QVBoxLayout* outer) {
    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    columns->addLayout(left);
    columns->addLayout(right);
    outer->addLayout(columns);
    return {left, right};
}
