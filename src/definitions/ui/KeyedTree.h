#pragma once
// A tree view whose nodes carry keys, as the definition window's trees use them:
// adding a node whose key exists, or under a parent key that does not, fails.
#include <QTreeWidget>
#include <string>

#include "definitions/DefinitionTrees.h"

class KeyedTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyedTree(const QString& name, QWidget* parent = nullptr);

    // Adds a root (empty parentKey) or the last child of the node parentKey.
    // Fails with ProgramError 35602 for a key in use, 35601 for a missing parent.
    QTreeWidgetItem* AddNode(const std::string& parentKey, const std::string& key, const std::string& text);
    QTreeWidgetItem* AddNode(const TreeNodeSpec& spec) { return AddNode(spec.parentKey, spec.key, spec.text); }
    QTreeWidgetItem* Find(const std::string& key) const;
    // Removes the node and its children; a missing key fails with 35601.
    void RemoveKey(const std::string& key);
    void Clear();

    static std::string KeyOf(const QTreeWidgetItem* item);
    static std::string TextOf(const QTreeWidgetItem* item);
    static void SetText(QTreeWidgetItem* item, const std::string& text);
    void SetKey(QTreeWidgetItem* item, const std::string& key);
    // The 1-based position of a node among all nodes in adding order.
    int IndexOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemAtIndex(int index) const;
    // All keys, roots and children, in tree order (for tests and checks).
    std::vector<std::string> Keys() const;

signals:
    void NodeClick(QTreeWidgetItem* node);
};
