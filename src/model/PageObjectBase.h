#pragma once
// What every page-object class keeps alike: Tag, ID and the marked state, and
// the selection that draws or erases the handles.
#include <cstdint>
#include <string>

#include "model/DragOutline.h"
#include "model/RareTexts.h"
#include "model/cPageObject.h"

// An object's ID. The IDs a page gives ("00001" ...) are kept as their number;
// any other text is kept in full, outside the object.
class ObjectID {
public:
    ObjectID& operator=(const std::string& value);
    // The same as the text FiveDigits(number).
    void SetNumber(int32_t number);
    std::string Text() const;
    // The number of a five-digit ID; -1 for any other.
    int32_t Number() const { return number_; }
    bool empty() const { return number_ < 0 && other_.empty(0); }

private:
    RareTexts<1> other_;
    int32_t number_ = -1;   // -1: the ID is other_'s text
};

class PageObjectBase : public cPageObject {
public:
    PageObjectBase() = default;
    // A copy is not being dragged, whatever the original is.
    PageObjectBase(const PageObjectBase&) = default;
    PageObjectBase& operator=(const PageObjectBase&) = default;
    ~PageObjectBase() override;

    int16_t Tag() const override { return tag_; }
    void Tag(int16_t value) override { tag_ = value; }
    std::string ID() const override { return id_.Text(); }
    IdSet ID(const std::string& value) override {
        id_ = value;
        return IdSet::Taken;
    }
    IdSet TakePageNumber(int32_t number) override {
        id_.SetNumber(number);
        return IdSet::Taken;
    }
    int32_t IDNumber() const override { return id_.Number(); }

    bool IsMarked() const override { return marked_; }
    void IsMarked(bool value) override { marked_ = value; }

    // A change of state draws the handles, which erases them when they are shown.
    bool Mark(bool bOn, Picture& pic) override;

protected:
    // Draws the object's handles inverted on the page picture.
    virtual void DrawHandles(Picture& pic) const = 0;
    // After a repaint: shows the handles again when the object is marked.
    void RestoreMark(Picture& pic) const;
    // The rubber outline while the object is dragged, made by the first step.
    DragOutline& Outline() { return OutlineOf(this); }
    // The drop takes the outline: the object keeps none after it.
    DragOutline EndDrag() { return TakeOutline(this); }

    // The tag and the marked state fill the room the ID leaves at its end.
    [[no_unique_address]] ObjectID id_;
    int16_t tag_ = 0;
    bool marked_ = false;
};
