#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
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

// A device window has no default button: Enter in one of its fields must never
// reset the device or start an exchange, whichever button last had the focus.
inline void RemoveDefaultButtons(QDialog* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}
