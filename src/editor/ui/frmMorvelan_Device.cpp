// The main window's device commands: the five entries of the "Sen&d" menu, which
// start the download and show how it ended, and what the device link shows
// through this window (the menu lock, the transfer panel in place of the link
// tree). The work is done by the device link (device/DeviceLink.h).
#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "device/DeviceLink.h"
#include "device/ui/DeviceResultMessages.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/qt/Win1252.h"

namespace {

// The device link's view of the main window; unregisters itself with the window.
class MainWindowDeviceView : public DeviceView {
public:
    explicit MainWindowDeviceView(frmMorvelan* w) : w_(w) { SetDeviceView(this); }
    ~MainWindowDeviceView() override {
        if (&TheDeviceView() == this) SetDeviceView(nullptr);
    }

    void SetMenusEnabled(bool on) override {
        for (QMenu* m : {w_->mnuDatei, w_->mnuBearbeiten, w_->mnuPage, w_->mnuBitmap, w_->mnuExtras, w_->mnuSimu,
                         w_->mnuInfo})
            m->menuAction()->setEnabled(on);
    }
    void ShowLinkTree(bool on) override {
        w_->TreeView1->setVisible(on);
        w_->Label4->setVisible(on);
    }
    void ShowTransferPanel(bool on) override {
        for (QWidget* c : {static_cast<QWidget*>(w_->Label1), static_cast<QWidget*>(w_->Label2),
                           static_cast<QWidget*>(w_->Label3), static_cast<QWidget*>(w_->cmdCancelSend)})
            c->setVisible(on);
        w_->fraTransfer->setVisible(on);
    }
    void ShowAddress(const std::string& text) override { w_->Label3->setText(ToQString(text)); }
    void ShowChecksumError(bool on) override { w_->Label5->setVisible(on); }
    void EndProgram() override { QCoreApplication::exit(0); }

private:
    frmMorvelan* w_;
};

}  // namespace

void frmMorvelan::ConnectDeviceCommands() {
    deviceView_ = std::make_shared<MainWindowDeviceView>(this);
    Connect(mnuSendAll, &frmMorvelan::mnuSendAll_Click);
    Connect(mnuSendPage, &frmMorvelan::mnuSendPage_Click);
    Connect(mnuSendInit, &frmMorvelan::mnuSendInit_Click);
    Connect(mnuSendBitmap, &frmMorvelan::mnuSendBitmap_Click);
    Connect(mnuSendLast, &frmMorvelan::mnuSendLast_Click);
}

void frmMorvelan::mnuSendAll_Click() { SendProject(DownloadKind::All); }
void frmMorvelan::mnuSendPage_Click() { SendProject(DownloadKind::Page); }
void frmMorvelan::mnuSendInit_Click() { SendProject(DownloadKind::Init); }
void frmMorvelan::mnuSendBitmap_Click() { SendProject(DownloadKind::Bitmap); }
void frmMorvelan::mnuSendLast_Click() { SendProject(DownloadKind::Last); }

void frmMorvelan::SendProject(DownloadKind kind) {
    try {
        ShowDeviceResult(::SendProject(kind));
    } catch (const ProgramEnd&) {
        // The window has closed: the program ends once this handler returns.
    }
}
