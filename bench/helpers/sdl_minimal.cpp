// The start-up benchmark's anchor: the least a program linked with SDL2 does, starting SDL without a
// subsystem and ending.
#include <SDL2/SDL.h>

int main(int, char**) {
    if (SDL_Init(0) != 0) return 1;
    SDL_Quit();
    return 0;
}
