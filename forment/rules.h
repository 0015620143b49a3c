// Form-specific behaviour attached to fields: leave rules, enter rules and
// page hooks, and their three dispatchers.
#pragma once
#include <cstdint>

using RuleFn = int (*)(int index, int key);
using HookFn = void (*)(int page, int letter);

struct rule_rec {
    char letter;        // 0 never matches
    uint8_t page;       // page within the section, from 0
    uint8_t from, to;   // field indices, inclusive
    RuleFn rule;
};
struct hook_rec {
    char letter;
    uint8_t page;
    HookFn hook;
};

constexpr int LEAVE_RULES_MAX = 150;
constexpr int ENTER_RULES_MAX = 7;
constexpr int PAGE_HOOKS_MAX = 13;

extern rule_rec leave_rules[LEAVE_RULES_MAX];
extern rule_rec enter_rules[ENTER_RULES_MAX];
extern hook_rec page_hooks[PAGE_HOOKS_MAX];

int run_leave_rules(int index, int key);
int run_enter_rules(int index, int key);
void run_page_hooks(int page, int letter);
