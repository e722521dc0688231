// Draws the background pictures PAGE1.HVN and PAGE3.HVN. (Not yet built.)
int main() { return 0; }
