// FORMPRT, the print program: entry point.
#include "formprt/formprt.h"

int main(int argc, char** argv) { return formprt_main(argc, argv); }
