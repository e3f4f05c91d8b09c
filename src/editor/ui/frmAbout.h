#pragma once
#include <QDialog>
#include <array>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the program's title and version, the maker's contact block and
// the system-information tool.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    std::array<QLabel*, 6> contactLabels{};   // Label1 .. Label6
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
};

// On this platform the system-information tool is whatever the user configured
// under "SysInfo" "Path" in the settings; "" when none is configured. The value
// is read like a registry value: true when it was read and is not empty.
bool GetKeyValue(const std::string& keyName, const std::string& valueName, std::string& value);
