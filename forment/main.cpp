// FORMENT, the form-entry program: entry point.
int main() { return 0; }
