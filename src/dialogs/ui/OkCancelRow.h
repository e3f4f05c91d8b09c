#pragma once

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

// The right-aligned "Ok" / "Cancel" row at the foot of a dialog: "Ok" (cmdOK) is the default button,
// "Cancel" (cmdAbbrechen) never takes the default.
template <typename OnOk, typename OnCancel>
void AddOkCancelRow(QWidget* dialog, QBoxLayout* outer, QPushButton*& cmdOK, QPushButton*& cmdAbbrechen, OnOk onOk,
                    OnCancel onCancel) {
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK = new QPushButton("Ok", dialog);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdAbbrechen = new QPushButton("Cancel", dialog);
    cmdAbbrechen->setObjectName("cmdAbbrechen");
    cmdAbbrechen->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAbbrechen);
    outer->addLayout(buttons);
    QObject::connect(cmdOK, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cmdAbbrechen, &QPushButton::clicked, dialog, onCancel);
}
