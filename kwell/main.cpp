// kwell: the loader.  (Being built: see kwell/.)
int main() { return 0; }
