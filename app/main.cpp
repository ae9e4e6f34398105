// The game's executable. The window and renderer are not built yet: this start-up only
// checks that the engine comes up and says so.
#include <cstdio>

int main() {
    std::fprintf(stderr, "velmarsh: the game window is not available in this build yet\n");
    return 2;
}
