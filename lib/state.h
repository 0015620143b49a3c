// The buffers and flags that the library shares with the program that links
// it: FORMENT's and FORMPRT's start-up allocate them and register the
// program's own save routine (used when memory runs out while editing).
#pragma once
#include <cstdint>

constexpr int RPT_PATH_SIZE = 80;
constexpr int WORK_BUF_SIZE = 1000;
constexpr int IO_BUF_SIZE = 4096;

struct LibState {
    char* rpt_path;          // 80 bytes: makepath's result
    char* work_buf;          // 1000 bytes: command lines, messages, the edit string
    uint8_t* io_buf;         // 4096 bytes: stream buffer and scratch area
    uint8_t* scratch_next;   // first free byte of the scratch area
    int editing;             // set while the section loop runs
    // Save the user's report (and addendum) before a fatal end; null when
    // the program has nothing to save.  `retry` asks A/R after a failure.
    void (*save_work)(bool retry);
    // Remove the files the program keeps only for a while (FORMPRT's print
    // data files while a report prints) when a termination request ends
    // it; null when there are none.
    void (*drop_work_files)();
};
extern LibState lib;

// Allocate rpt_path, work_buf and io_buf with getmem and reset the scratch
// area.
void lib_alloc_buffers();
void lib_free_buffers();
