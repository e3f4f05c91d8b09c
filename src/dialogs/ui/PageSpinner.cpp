/*
 * Builds a widget of two arrow buttons, side by side or stacked, and passes their clicks on as
 * DownClick and UpClick. It holds no value, so the owner of the signals decides what a step means
 * and where it ends.
 */
#include "dialogs/ui/PageSpinner.h"

#include <QBoxLayout>
#include <QToolButton>

PageSpinner::PageSpinner(const QString& name, Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                                 : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    downButton = new QToolButton(this);
    upButton = new QToolButton(this);
    downButton->setObjectName(name + "Down");
    upButton->setObjectName(name + "Up");
    downButton->setArrowType(orientation == Qt::Horizontal ? Qt::LeftArrow : Qt::DownArrow);
    upButton->setArrowType(orientation == Qt::Horizontal ? Qt::RightArrow : Qt::UpArrow);
    downButton->setAutoRaise(false);
    upButton->setAutoRaise(false);
    if (orientation == Qt::Vertical) {
        // Stacked arrows as high as the text box beside them, not two full buttons.
        layout->setSpacing(0);
        for (QToolButton* b : {upButton, downButton}) {
            // The ignored height hint lets the layout squeeze the arrows down to 10 pixels each;
            // at a height of 25 they share it as about 12 and 13.
            b->setFixedWidth(16);
            b->setMinimumHeight(10);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        }
    }
    // Back sits left of forward in a row, but forward sits on top in a stack.
    if (orientation == Qt::Horizontal) {
        layout->addWidget(downButton);
        layout->addWidget(upButton);
    } else {
        layout->addWidget(upButton);
        layout->addWidget(downButton);
    }
    connect(downButton, &QToolButton::clicked, this, &PageSpinner::DownClick);
    connect(upButton, &QToolButton::clicked, this, &PageSpinner::UpClick);
}
