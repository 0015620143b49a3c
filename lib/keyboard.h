// Keys through the push-back stack, prompts and timed waits.
#pragma once
#include <cstdint>

constexpr int PUSHBACK_SIZE = 51;

struct KeyStack {
    uint16_t keys[PUSHBACK_SIZE];
    int top;                  // -1 = empty
};
extern KeyStack key_stack;

uint16_t getkey();
uint16_t readkey();
// Asks the keyboard only; keys on the push-back stack do not count.
int keywaiting();
int pushkey(uint16_t key);
// Pushes the zero-terminated list from its end, so getkey returns it in order; a full stack loses
// the leading keys.
int pushkeys(const uint16_t* keys);
int pushstr(const char* text);
uint16_t peekkey();
void clearkeys();
int getchoice(const char* allowed, int upcase);
void beep();
void showmsg(const char* text);
void waitsecs(double seconds);
