// The main window's canvas and Edit commands: the canvas widget forwards its
// mouse here, the handlers run the editor's canvas, selection and clipboard
// procedures and show what they changed.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

#include "editor/Canvas.h"
#include "editor/ClipboardCommands.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"

namespace {

// The canvas's view of the main window.
class WindowCanvasView : public CanvasView {
public:
    explicit WindowCanvasView(frmMorvelan* window) : window_(window) {}
    ~WindowCanvasView() override {
        if (TheCanvasView() == this) SetCanvasView(nullptr);
    }

    void PopupEditMenu(int x, int y) override {
        // Shown without waiting: the menu's entries run the commands themselves.
        window_->mnuBearbeiten->popup(window_->picEdit->mapToGlobal(QPoint(x, y)));
    }
    void ShowMousePointer(MousePointer pointer) override {
        Qt::CursorShape shape = Qt::CrossCursor;
        if (pointer == MousePointer::Arrow) shape = Qt::ArrowCursor;
        else if (pointer == MousePointer::IBeam) shape = Qt::IBeamCursor;
        if (window_->picEdit->cursor().shape() != shape) window_->picEdit->setCursor(shape);
    }
    void ShowStatusPanel(int panel, const std::string& text) override {
        window_->StatusBar1->SetPanelText(panel, text);
    }
    void ShowSelectTool() override {
        if (QAction* point = window_->Button(window_->Toolbar1, "point")) point->setChecked(true);
    }

private:
    frmMorvelan* window_;
};

}  // namespace

void frmMorvelan::ConnectCanvasCommands() {
    auto view = std::make_shared<WindowCanvasView>(this);
    SetCanvasView(view.get());
    canvasView_ = view;

    picEdit->onMouseDown = [this](int b, int s, int x, int y) { picEdit_MouseDown(b, s, x, y); };
    picEdit->onMouseMove = [this](int b, int s, int x, int y) { picEdit_MouseMove(b, s, x, y); };
    picEdit->onMouseUp = [this](int b, int s, int x, int y) { picEdit_MouseUp(b, s, x, y); };
    picEdit->onDoubleClick = [this] { picEdit_DblClick(); };

    Connect(mnuEditCut, &frmMorvelan::mnuEditCut_Click);
    Connect(mnuEditCopy, &frmMorvelan::mnuEditCopy_Click);
    Connect(mnuEditPaste, &frmMorvelan::mnuEditPaste_Click);
    Connect(mnuEditDelete, &frmMorvelan::mnuEditDelete_Click);
    Connect(mnuEditCopyBM, &frmMorvelan::mnuEditCopyBM_Click);
    Connect(mnuEditProperties, &frmMorvelan::mnuEditProperties_Click);

    // The button bar's Edit buttons run the same commands, except while a
    // simulation runs.
    const std::pair<const char*, void (frmMorvelan::*)()> buttons[] = {
        {"cut", &frmMorvelan::mnuEditCut_Click},
        {"copy", &frmMorvelan::mnuEditCopy_Click},
        {"paste", &frmMorvelan::mnuEditPaste_Click},
        {"delete", &frmMorvelan::mnuEditDelete_Click},
    };
    for (const auto& [key, handler] : buttons) {
        QAction* button = Button(tlbButtons, key);
        if (!button) continue;
        Connect(button, handler);
        // Connect runs the handler on every trigger; a running simulation
        // leaves the button without effect.
        disconnect(button, &QAction::triggered, this, nullptr);
        connect(button, &QAction::triggered, this, [this, handler = handler] {
            if (mnuSimuAktiv->isChecked()) return;
            Guarded([this, handler] { (this->*handler)(); });
        });
    }
}

void frmMorvelan::picEdit_MouseDown(int Button, int Shift, float X, float Y) {
    Guarded([&] { ::picEdit_MouseDown(static_cast<int16_t>(Button), static_cast<int16_t>(Shift), X, Y); });
    picEdit->update();
}

void frmMorvelan::picEdit_MouseMove(int Button, int Shift, float X, float Y) {
    Guarded([&] { ::picEdit_MouseMove(static_cast<int16_t>(Button), static_cast<int16_t>(Shift), X, Y); });
    picEdit->update();
}

void frmMorvelan::picEdit_MouseUp(int Button, int Shift, float X, float Y) {
    Guarded([&] { ::picEdit_MouseUp(static_cast<int16_t>(Button), static_cast<int16_t>(Shift), X, Y); });
    picEdit->update();
}

void frmMorvelan::picEdit_DblClick() {
    Guarded([] { ::picEdit_DblClick(); });
    picEdit->update();
}

void frmMorvelan::mnuEditCut_Click() { ::mnuEditCut_Click(); }
void frmMorvelan::mnuEditCopy_Click() { ::mnuEditCopy_Click(); }
void frmMorvelan::mnuEditPaste_Click() { ::mnuEditPaste_Click(); }
void frmMorvelan::mnuEditDelete_Click() { ::mnuEditDelete_Click(); }
void frmMorvelan::mnuEditCopyBM_Click() { ::mnuEditCopyBM_Click(); }
void frmMorvelan::mnuEditProperties_Click() { ::mnuEditProperties_Click(); }
void frmMorvelan::PasteObjects(std::string& text) { ::PasteObjects(text); }

void frmMorvelan::Form_KeyDown(int KeyCode, int Shift) {
    Guarded([&] { ::Form_KeyDown(static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift)); });
}

void frmMorvelan::keyPressEvent(QKeyEvent* event) {
    // Only the Delete key means something to the window (when the menu's
    // shortcut has not taken it already).
    if (event->key() == Qt::Key_Delete) {
        Form_KeyDown(KeyDelete, static_cast<int>(ShiftCode(event->modifiers())));
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
