// FORMPRT, the print program: entry point.
int main() { return 0; }
