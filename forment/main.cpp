// FORMENT, the form-entry program: entry point.
#include "forment/forment.h"

int main(int argc, char** argv) { return forment_main(argc, argv); }
