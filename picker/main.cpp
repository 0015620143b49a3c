// The report desk: entry point.
#include "picker/picker.h"

int main(int argc, char** argv) { return picker_main(argc, argv); }
