#pragma once
// Mouse input for the window tests: events sent straight to a widget, and a
// left-button drag across the canvas.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "editor/ui/CanvasWidget.h"

inline void SendMouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                      Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

// Press, drag through the middle and release with the left button.
inline void DragOnCanvas(CanvasWidget* canvas, QPointF from, QPointF to,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}
