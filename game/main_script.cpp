// The scripted driver: replaced by the full driver with the platform layer.
int main() { return 0; }
