// pursconf: prepares a data directory (CLRVALUE, PURSFILE, backup drives).
int main() { return 0; }
