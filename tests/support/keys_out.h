// The end of a test's key script: the keyboard's stop handler throws
// KeysOut, so a test either feeds exactly the keys a path needs or lets
// them run out on purpose to look at the screen the program waits on.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "lib/keyboard.h"
#include "platform/keyboard.h"

struct KeysOut {
    std::string message;
};

inline void throw_keys_out(const char* message) { throw KeysOut{message}; }

// Every key fed was read.
inline void expect_all_keys_used() {
    EXPECT_EQ(key_stack.top, -1) << "keys pushed back and never read";
    EXPECT_FALSE(kbd_waiting()) << "keys left in the script";
}

// Run `body` until the key script runs out; the screen then shows what the
// program was waiting on.  Fails when the body ends by itself.
template <class F>
void until_keys_out(F body) {
    bool out = false;
    try {
        body();
    } catch (const KeysOut&) {
        out = true;
    }
    EXPECT_TRUE(out) << "the program did not wait for another key";
}
