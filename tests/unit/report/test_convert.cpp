// The version conversion table and the conversion lists built from it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "report/convert.h"

namespace {

using Nodes = std::vector<std::pair<int, int>>;

Nodes nodes_of(ConvNode* list) {
    Nodes n;
    for (; list; list = list->next) n.push_back({list->position, list->count});
    return n;
}

TEST(Convert, ListsOfTheConvertibleVersions) {
    ConvNode* v3 = buildconv(3, 5, conv_table);
    EXPECT_EQ(nodes_of(v3), (Nodes{{249, 1}, {256, 143}, {451, 154}, {605, 20}}));
    freelist(&v3);
    EXPECT_EQ(v3, nullptr);

    ConvNode* v4 = buildconv(4, 5, conv_table);
    EXPECT_EQ(nodes_of(v4), (Nodes{{605, 20}}));
    freelist(&v4);
}

TEST(Convert, OtherVersionsGiveNoList) {
    for (int v : {0, 1, 2, 5, 6, 200}) EXPECT_EQ(buildconv(v, 5, conv_table), nullptr) << v;
}

TEST(Convert, PositionsOfOneVersionShiftByTheEarlierRowsOfIt) {
    // Version 1 lacks 3 fields at its 20 and 2 at its 10, version 2 lacks 4
    // at its 5.  In version 3's numbering the 2 come after the 4 (at 14),
    // and the 3 after both (20 + 2 + 4).
    const ConvRow table[] = {{1, 20, 3}, {1, 10, 2}, {2, 5, 4}, {0, 0, 0}};
    ConvNode* l = buildconv(1, 3, table);
    EXPECT_EQ(nodes_of(l), (Nodes{{5, 4}, {14, 2}, {26, 3}}));
    freelist(&l);
}

TEST(Convert, AbsentFieldsAreUsedUpInOrder) {
    ConvNode* l = buildconv(4, 5, conv_table);
    std::vector<int> absent;
    for (int n = 0; n < 625; n++)
        if (conv_absent(&l, n)) absent.push_back(n);
    ASSERT_EQ(absent.size(), 20u);
    EXPECT_EQ(absent.front(), 605);
    EXPECT_EQ(absent.back(), 624);
    EXPECT_EQ(l, nullptr);  // the used-up node was released
}

}  // namespace
