// Placeholder until start-up lands (being integrated).
int main() { return 0; }
