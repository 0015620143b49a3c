// The version conversion table and the conversion lists built from it.
#include "report/convert.h"

#include <new>

// Version 3 had no certification field on the reconciliation page, no
// second market grid, no additional comments, no photo pages and no grid
// options page; version 4 had no custom page.
const ConvRow conv_table[] = {
    {3, 249, 1}, {3, 255, 143}, {3, 307, 154}, {4, 605, 20}, {0, 0, 0},
};

int addnode(ConvNode** list, int position, int count) {
    ConvNode* node = new (std::nothrow) ConvNode{position, count, nullptr};
    if (!node) return 0;
    ConvNode** at = list;
    while (*at && (*at)->position < position) at = &(*at)->next;
    node->next = *at;
    *at = node;
    return 1;
}

void freelist(ConvNode** list) {
    while (*list) {
        ConvNode* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

ConvNode* buildconv(int from, int to, const ConvRow* table) {
    int first = 0;
    while (table[first].version != 0 && table[first].version < from) first++;
    if (table[first].version != from) return nullptr;

    ConvNode* list = nullptr;
    for (int r = first; table[r].version != 0 && table[r].version < to; r++) {
        // The row's position is in its own version's numbering.  Every later
        // version group shifts it by the fields that group adds before it.
        int g = r;
        while (g > 0 && table[g - 1].version == table[r].version) g--;
        int pos = table[r].position;
        int acc = 0;
        for (int j = g; table[j].version != 0 && table[j].version < to; j++) {
            if (table[j].position < pos) acc += table[j].count;
            if (table[j + 1].version > table[j].version) {
                pos += acc;
                acc = 0;
            }
        }
        pos += acc;
        if (!addnode(&list, pos, table[r].count)) {
            freelist(&list);
            return nullptr;
        }
    }
    return list;
}

int conv_absent(ConvNode** list, int field_no) {
    while (*list && (*list)->count <= 0) {
        ConvNode* used = *list;
        *list = used->next;
        delete used;
    }
    if (!*list || (*list)->position > field_no) return 0;
    if (--(*list)->count == 0) {
        ConvNode* used = *list;
        *list = used->next;
        delete used;
    }
    return 1;
}
