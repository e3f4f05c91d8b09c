#include "editor/ui/frmMorvelan.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/ui/CanvasWidget.h"

frmMorvelan::frmMorvelan(QWidget* parent) : QMainWindow(parent), picture_(480, 256, 0xFFFFFF) {
    setObjectName("frmMorvelan");
    setWindowTitle("Morvelan");
    menuBar();
    addToolBar("Tools")->setObjectName("Toolbar1");
    statusBar()->setObjectName("StatusBar1");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    picEdit = new CanvasWidget(central);
    picEdit->SetPicture(&picture_);
    layout->addWidget(picEdit, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    setCentralWidget(central);
}
