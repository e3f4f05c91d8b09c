/*
 * Creates pages and keeps them in a keyed list, each under an ID made from a counter that Remove
 * leaves alone, so a removed page's number is not handed out again.
 */
#include "model/cPages.h"

#include "model/KeyedList.h"
#include "platform/Legacy.h"

PagePtr cPages::Add(int16_t PageNum, const std::string& Name, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                    int16_t AktZeit) {
    auto page = std::make_shared<cLines>();
    // Adding 1.0 makes the sum a double, so a counter of 32767 reaches ToInteger as 32768.
    counter_ = ToInteger(counter_ + 1.0);
    page->ID("Page" + FiveDigits(counter_));   // a new page: always taken
    page->PageNum(PageNum);
    page->Name(Name);
    page->X1(X1);
    page->Y1(Y1);
    page->X2(X2);
    page->Y2(Y2);
    page->AktZeit(AktZeit);
    pages_.Add(page->ID(), page);
    return page;
}

PagePtr cPages::Item(const std::string& key) const { return pages_.WithKey(key); }
PagePtr cPages::Item(long position) const { return pages_.At(position); }
void cPages::Remove(const std::string& key) { pages_.Remove(key); }
void cPages::Remove(long position) { pages_.Remove(position); }
