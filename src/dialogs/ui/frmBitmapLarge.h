#pragma once
// The large-picture window: pastes the clipboard's picture and writes it as a
// matrix of 0 and 1 values to "bild.bib" in the program's folder.
#include <QDialog>
#include <optional>

#include "platform/Picture.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmBitmapLarge : public QDialog {
    Q_OBJECT
public:
    explicit frmBitmapLarge(QWidget* parent = nullptr);

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtHeight = nullptr;
    QPushButton* Command1 = nullptr;   // Paste
    QPushButton* Command2 = nullptr;   // Copy (no command)
    QPushButton* Command3 = nullptr;   // Save

    void Command1_Click();
    void Command3_Click();

    // The pasted picture and the scale Paste gave it.
    std::optional<Picture> picture;
    int scaleWidth = 0;
    int scaleHeight = 0;
};
