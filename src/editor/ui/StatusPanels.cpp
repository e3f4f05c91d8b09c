/*
 * Builds a status bar of fixed, sunken text panels and gives access to them by a number that
 * starts at 1. Reading and writing both go through Panel(), which does the range check for them.
 */
#include "editor/ui/StatusPanels.h"

#include <QLabel>

#include "platform/qt/Win1252.h"

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(true);
    // Minimum widths that hold each panel's usual text; the last three share the rest.
    const int widths[PanelCount] = {110, 52, 52, 170, 110, 100, 150};
    const int stretch[PanelCount] = {0, 0, 0, 0, 1, 1, 2};
    for (int i = 0; i < PanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(widths[i]);
        label->setContentsMargins(4, 0, 4, 0);
        // Plain text keeps Qt from reading markup characters in a panel's text as formatting.
        label->setTextFormat(Qt::PlainText);
        panels_[i] = label;
        addPermanentWidget(label, stretch[i]);
    }
}

// Maps 1..7 to array slots 0..6, so panel 7 is panels_[6]. Numbers such as 0 or 8 give nullptr,
// which PanelText turns into an empty string and SetPanelText ignores.
QLabel* StatusPanels::Panel(int number) const {
    return number >= 1 && number <= PanelCount ? panels_[number - 1] : nullptr;
}

std::string StatusPanels::PanelText(int number) const {
    const QLabel* p = Panel(number);
    return p ? FromQString(p->text()) : std::string();
}

void StatusPanels::SetPanelText(int number, const std::string& text) {
    if (QLabel* p = Panel(number)) p->setText(ToQString(text));
}
