/*
 * Keeps a text key and an order number in each tree item's data, so that nodes can be found by
 * either without a separate index. Every lookup walks the tree from the top, parents before their
 * children, so there is no map to keep in step when items move or go. AddNode and SetKey keep keys
 * unique within a tree by searching before they change anything. Keys and texts pass through the
 * Win1252 conversions on their way in and out.
 */
#include "definitions/ui/KeyedTree.h"

#include <functional>

#include "platform/ProgramError.h"
#include "platform/qt/Win1252.h"

namespace {
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int OrderRole = Qt::UserRole + 2;
// One counter serves all KeyedTree objects and Clear does not reset it, so a removed node's number
// is not given out again.
int gNextOrder = 0;
}  // namespace

KeyedTree::KeyedTree(const QString& name, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(name);
    setHeaderHidden(true);
    setColumnCount(1);
    // Passes on clicks made by the user; selecting an item from code does not raise NodeClick.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { emit NodeClick(item); });
}

QTreeWidgetItem* KeyedTree::AddNode(const std::string& parentKey, const std::string& key, const std::string& text) {
    // Both checks come before the item is created, so a failure leaves the tree as it was. A key
    // in use is reported ahead of a missing parent.
    if (Find(key)) throw ProgramError(35602, "KeyedTree", "Key is not unique in collection");
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.empty()) {
        parent = Find(parentKey);
        if (!parent) throw ProgramError(35601, "KeyedTree", "Element not found");
    }
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setData(0, KeyRole, ToQString(key));
    item->setData(0, OrderRole, ++gNextOrder);
    item->setText(0, ToQString(text));
    return item;
}

QTreeWidgetItem* KeyedTree::Find(const std::string& key) const {
    const QString k = ToQString(key);
    // The iterator takes a non-const tree, hence the cast; the walk itself changes nothing.
    QTreeWidgetItemIterator it(const_cast<KeyedTree*>(this));
    while (*it) {
        if ((*it)->data(0, KeyRole).toString() == k) return *it;
        ++it;
    }
    return nullptr;
}

void KeyedTree::RemoveKey(const std::string& key) {
    QTreeWidgetItem* item = Find(key);
    if (!item) throw ProgramError(35601, "KeyedTree", "Element not found");
    // Deleting an item takes it out of the tree and deletes its children with it, so pointers kept
    // to any of them become invalid.
    delete item;
}

void KeyedTree::Clear() { clear(); }

std::string KeyedTree::KeyOf(const QTreeWidgetItem* item) {
    return item ? FromQString(item->data(0, KeyRole).toString()) : std::string();
}

std::string KeyedTree::TextOf(const QTreeWidgetItem* item) { return item ? FromQString(item->text(0)) : std::string(); }

void KeyedTree::SetText(QTreeWidgetItem* item, const std::string& text) {
    if (item) item->setText(0, ToQString(text));
}

void KeyedTree::SetKey(QTreeWidgetItem* item, const std::string& key) {
    // An unchanged key must leave here, because Find would otherwise meet the item itself and
    // report a duplicate. Children hang on the item, not on its key, so they stay attached after
    // the change.
    if (!item || KeyOf(item) == key) return;
    if (Find(key)) throw ProgramError(35602, "KeyedTree", "Key is not unique in collection");
    item->setData(0, KeyRole, ToQString(key));
}

// 0 stands for no item; it cannot be mistaken for a node, since numbering starts at 1.
int KeyedTree::IndexOf(const QTreeWidgetItem* item) const { return item ? item->data(0, OrderRole).toInt() : 0; }

// Gives null for a number whose node has been removed or belongs to another tree.
QTreeWidgetItem* KeyedTree::ItemAtIndex(int index) const {
    QTreeWidgetItemIterator it(const_cast<KeyedTree*>(this));
    while (*it) {
        if ((*it)->data(0, OrderRole).toInt() == index) return *it;
        ++it;
    }
    return nullptr;
}

std::vector<std::string> KeyedTree::Keys() const {
    std::vector<std::string> keys;
    QTreeWidgetItemIterator it(const_cast<KeyedTree*>(this));
    while (*it) {
        keys.push_back(KeyOf(*it));
        ++it;
    }
    return keys;
}
