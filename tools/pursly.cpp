// pursly: shows the week's budget from PURSFILE, read-only.
int main() { return 0; }
