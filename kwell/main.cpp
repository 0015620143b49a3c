// kwell: the loader.  Everything it does is in kwell/kwell.cpp and the
// modules beside it.
#include "kwell/kwell.h"

int main(int argc, char** argv) {
    return kwell_main(argc, argv);
}
