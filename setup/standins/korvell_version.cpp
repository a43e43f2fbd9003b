// The payload's second program: prints the version of the installed product.
#include <cstdio>

int main() {
    std::puts("Korvell 2 version 2.0");
    return 0;
}
