/*
 * Draws a picture it does not own and passes mouse events, in widget coordinates, to whichever
 * handlers are set. SetPicture keeps only the pointer, so the picture must stay alive until
 * another one or null is set.
 */
#include "editor/ui/CanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtClipboard.h"

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("picEdit");
    setMouseTracking(true);
    // Qt then leaves the background unpainted, so paintEvent has to cover the whole widget in both
    // of its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::SetPicture(const Picture* picture) {
    picture_ = picture;
    if (picture_) setFixedSize(picture_->Width(), picture_->Height());
    update();
}

QSize CanvasWidget::sizeHint() const {
    return picture_ ? QSize(picture_->Width(), picture_->Height()) : QSize(480, 256);
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picture_) p.drawImage(0, 0, ImageFromPicture(*picture_));
    else p.fillRect(rect(), Qt::white);
}

int ButtonCode(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
}
void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
    // A move event has no single causing button, so the held ones are combined: left and right
    // together give 3, none gives 0.
    if (onMouseMove) onMouseMove(ButtonCode(e->buttons()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
}
void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
}
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick) onDoubleClick();
}
