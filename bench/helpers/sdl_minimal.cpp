// The start-up benchmark's anchor: the least a program linked with SDL2 does to show a window and end: SDL's
// video started, a window of the desktop's default size made, its surface filled and shown once, the events
// looked at once, and everything closed again. Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, as
// k5 then draws on its headless desktop) SDL's dummy driver (a window in memory) takes it.
#include <SDL2/SDL.h>

#include <cstdlib>

int main(int, char**) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("anchor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768, 0);
    if (!window) {
        SDL_Quit();
        return 1;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 128, 128));
        SDL_UpdateWindowSurface(window);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
