// A seam in the file layer for tests.  Every host step of saving a file, and
// every delete and rename by name, asks it first whether to fail, so that a
// test can fail each step in turn and see that no file is ever lost or left
// half written.  Programs link the inert default of dosfault.cpp, which
// never fails a step; a test program links its own definition
// (tests/support/fault_seam.cpp), which follows a plan.
#pragma once

enum class DosStep {
    create,   // a new file beside the one being saved
    write,    // writing its contents
    sync,     // committing them to the disk
    close,    // closing it
    link,     // giving the previous file a second name (the backup to be)
    rename,   // a new file taking its final name; a file moved by name
    dirsync,  // committing the folder's names to the disk
    remove,   // deleting a file by name
};

// 0: go on with the step; else the errno value that this call of the step
// fails with.
int dos_fault(DosStep step);
