#pragma once
// One display page: its name, number, key, area, refresh time and its objects
// in the order of adding, each under its ID as key.
#include <cstdint>
#include <string>
#include <vector>

#include "model/cPageObject.h"

class cLines {
public:
    std::string Name() const { return name_; }
    void Name(const std::string& v) { name_ = v; }
    int16_t PageNum() const { return pageNum_; }
    void PageNum(int16_t v) { pageNum_ = v; }
    std::string ID() const { return id_; }
    IdSet ID(const std::string& v);   // accepted once
    int16_t X1() const { return x1_; }
    void X1(int16_t v) { x1_ = v; }
    int16_t Y1() const { return y1_; }
    void Y1(int16_t v) { y1_ = v; }
    int16_t X2() const { return x2_; }
    void X2(int16_t v) { x2_ = v; }
    int16_t Y2() const { return y2_; }
    void Y2(int16_t v) { y2_ = v; }
    int16_t AktZeit() const { return aktZeit_; }
    void AktZeit(int16_t v) { aktZeit_ = v; }

    // Gives the object the next ID ("00001", ...) and adds it at the end. A line
    // or bitmap that already has an ID keeps it and is added under it; *idSet
    // (when given) says which, for the caller to tell the user. Returns the page's
    // own pointer to the object, valid while the page is not changed. A pointer
    // handed over by move is taken as it is (left empty only when added).
    const PageObjectPtr& Add(const PageObjectPtr& object, IdSet* idSet = nullptr);
    const PageObjectPtr& Add(PageObjectPtr&& object, IdSet* idSet = nullptr);
    // Room for this many objects in all, so that adding them does not regrow the list.
    void Reserve(size_t count);
    long Count() const { return static_cast<long>(objects_.size()); }
    // By key (an object ID) or by position from 1; a missing one fails (error 5).
    PageObjectPtr Item(const std::string& key) const;
    PageObjectPtr Item(long position) const;
    void Delete(const std::string& key);
    void Delete(long position);
    // Removes every object; the next object added gets ID "00001" again.
    void Clear();

    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

    // The page's line of the project file: "#Page", PageNum, Name, X1, Y1, X2,
    // Y2, AktZeit (the objects' lines follow from the project writer).
    void Save(ItemFileWriter& file) const;
    // The page's 8-byte header record "S": the page area clamped to the display
    // (0..maxX, 0..maxY) and ordered, the refresh time up to 255. The page stays
    // as it was.
    std::string Export(int16_t maxX, int16_t maxY) const;

private:
    std::string name_;
    int16_t pageNum_ = 0;
    std::string id_;
    int16_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, aktZeit_ = 0;
    // The objects and their keys, in the same order. A key the page gave
    // ("00001" ...) is kept as its number; any other text as -1, and the
    // object's own ID then tells it.
    // The position (from 0) of the object with the key; -1 when none.
    long PositionOf(const std::string& key) const;
    // The same for a key already taken apart: its number, or -1 and its text.
    long PositionOf(int32_t number, const std::string& key) const;
    void Erase(size_t i);
    // Both Adds: the object given as it is (a copy or a move of the pointer).
    template <class Ptr>
    const PageObjectPtr& Append(Ptr&& object, IdSet* idSet);

    std::vector<PageObjectPtr> objects_;
    std::vector<int32_t> keys_;
    // Every key is a number and each is greater than the one before (the order
    // the page gives them in): a key is then found by halving.
    bool ascending_ = true;
    int16_t counter_ = 0;
};

using PagePtr = std::shared_ptr<cLines>;
