#pragma once
#include <QWidget>

class QToolButton;

// A pair of arrow buttons without a value: the down arrow steps back, the up
// arrow forward (the page spinner and the simulation's up/down control).
class PageSpinner : public QWidget {
    Q_OBJECT
public:
    PageSpinner(const QString& name, Qt::Orientation orientation, QWidget* parent = nullptr);
    QToolButton* downButton = nullptr;
    QToolButton* upButton = nullptr;

signals:
    void DownClick();
    void UpClick();
};
