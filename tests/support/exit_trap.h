// Catch the programs' fatal exits in process: the exit routine throws, and
// the test asserts on the code and the message.
#pragma once
#include <string>

#include "lib/fatal.h"

struct ExitTrap {
    int code;
    std::string message;
};

inline void throwing_exit_routine(int code, const char* message) {
    throw ExitTrap{code, message ? message : ""};
}

// Run `body`; returns the trapped exit, or code -1 when it did not exit.
template <class F>
ExitTrap trap_exit(F body) {
    set_exit_routine(throwing_exit_routine);
    try {
        body();
    } catch (const ExitTrap& e) {
        set_exit_routine(nullptr);
        return e;
    }
    set_exit_routine(nullptr);
    return ExitTrap{-1, ""};
}
