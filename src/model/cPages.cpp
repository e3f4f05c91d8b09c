#include "model/cPages.h"

#include "model/KeyedList.h"
#include "platform/Legacy.h"

namespace {
std::string PageKey(const PagePtr& page) { return page->ID(); }
}  // namespace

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
    if (FindKey(pages_, page->ID(), PageKey)) RaiseDuplicateKey();
    pages_.push_back(page);
    return page;
}

PagePtr cPages::Item(const std::string& key) const { return ItemWithKey(pages_, key, PageKey); }
PagePtr cPages::Item(long position) const { return ItemAtPosition(pages_, position); }
void cPages::Remove(const std::string& key) { RemoveKey(pages_, key, PageKey); }
void cPages::Remove(long position) { RemovePosition(pages_, position); }
