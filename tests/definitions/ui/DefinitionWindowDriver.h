/*
 * Owns a frmVarDef and runs its timer handler once on construction, so tests can then select tree
 * nodes by key, switch tabs and look up child widgets by object name.
 */
#pragma once
// Drives the definition window by its controls, after its start-up tick.
#include <gtest/gtest.h>

#include <QString>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <string>

#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmVarDef.h"

struct DefinitionWindow {
    frmVarDef w;
    DefinitionWindow() { w.Timer1_Timer(); }
    void Click(KeyedTree* tree, const std::string& key) {
        QTreeWidgetItem* node = tree->Find(key);
        // A missing key ends only Click; the calling test carries on.
        ASSERT_NE(node, nullptr) << key;
        emit tree->NodeClick(node);
    }
    void Page(int index) { w.SSTab1->setCurrentIndex(index); }
    QWidget* Control(const std::string& name) { return w.findChild<QWidget*>(QString::fromStdString(name)); }
};
