// The order of the list and the find filter: which reports are shown, and
// in which order.
#pragma once
#include <vector>

#include "picker/picker.h"

// The view of `entries`: those the find text matches (without regard to
// case, in the name, the file number, the borrower, the property address
// or the date shown), in the sort order.  Reports are read as the order or
// the filter needs their values: sorting by the last change or the name
// reads nothing.
void order_view(std::vector<DeskEntry>& entries, SortOrder sort, const char* filter,
                std::vector<int>* view);
// View index of the report of that name (any case), or -1.
int order_find(const std::vector<DeskEntry>& entries, const std::vector<int>& view,
               const char* name);
// The order that follows `sort` on the sort key.
SortOrder order_next(SortOrder sort);
// How the list is sorted, for the screen ("last change", ...).
const char* order_title(SortOrder sort);
