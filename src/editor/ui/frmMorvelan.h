#pragma once
#include <QMainWindow>

#include "platform/Picture.h"

class CanvasWidget;

// The editor's main window.
class frmMorvelan : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMorvelan(QWidget* parent = nullptr);
    CanvasWidget* picEdit = nullptr;

private:
    Picture picture_;
};
