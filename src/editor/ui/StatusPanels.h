#pragma once
#include <QStatusBar>
#include <array>
#include <string>

class QLabel;

// The main window's status bar with its seven panels, numbered 1 to 7:
// 1 page, 2 x, 3 y, 4 refresh time, 5 jump option, 6 row-0 option, 7 program id.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);
    static constexpr int PanelCount = 7;
    QLabel* Panel(int number) const;
    // A panel's text as the program's own text (for the tests, which read the bar).
    std::string PanelText(int number) const;
    void SetPanelText(int number, const std::string& text);

private:
    std::array<QLabel*, PanelCount> panels_{};
};
