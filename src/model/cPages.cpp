#include "model/cPages.h"

#include "model/KeyedList.h"
#include "platform/Legacy.h"

PagePtr cPages::Add(int16_t PageNum, const std::string& Name, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                    int16_t AktZeit) {
    auto page = std::make_shared<cLines>();
    counter_ = ToInteger(counter_ + 1.0);
    page->ID("Page" + FiveDigits(counter_));
    page->PageNum(PageNum);
    page->Name(Name);
    page->X1(X1);
    page->Y1(Y1);
    page->X2(X2);
    page->Y2(Y2);
    page->AktZeit(AktZeit);
    for (const auto& p : pages_)
        if (p->ID() == page->ID()) RaiseDuplicateKey();
    pages_.push_back(page);
    return page;
}

PagePtr cPages::Item(const std::string& key) const {
    for (const auto& p : pages_)
        if (p->ID() == key) return p;
    RaiseMissingItem();
}

PagePtr cPages::Item(long position) const {
    if (position < 1 || position > Count()) RaiseMissingItem();
    return pages_[static_cast<size_t>(position - 1)];
}

void cPages::Remove(const std::string& key) {
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
        if ((*it)->ID() == key) {
            pages_.erase(it);
            return;
        }
    RaiseMissingItem();
}

void cPages::Remove(long position) {
    if (position < 1 || position > Count()) RaiseMissingItem();
    pages_.erase(pages_.begin() + (position - 1));
}
