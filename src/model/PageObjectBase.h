#pragma once
// What every page-object class keeps alike: Tag, ID and the marked state, and
// the selection that draws or erases the handles.
#include "model/cPageObject.h"

class PageObjectBase : public cPageObject {
public:
    int16_t Tag() const override { return tag_; }
    void Tag(int16_t value) override { tag_ = value; }
    std::string ID() const override { return id_; }
    IdSet ID(const std::string& value) override {
        id_ = value;
        return IdSet::Taken;
    }

    bool IsMarked() const override { return marked_; }
    void IsMarked(bool value) override { marked_ = value; }

    // A change of state draws the handles, which erases them when they are shown.
    bool Mark(bool bOn, Picture& pic) override;

protected:
    // Draws the object's handles inverted on the page picture.
    virtual void DrawHandles(Picture& pic) const = 0;
    // After a repaint: shows the handles again when the object is marked.
    void RestoreMark(Picture& pic) const;

    int16_t tag_ = 0;
    std::string id_;
    bool marked_ = false;
};
