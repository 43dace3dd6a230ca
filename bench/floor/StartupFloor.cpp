// The floor of a start: the least a program must do to show the game's first
// frame without a window. It starts SDL as the headless game does, decodes
// the splash picture (the path given), draws it into an offscreen frame of
// the design size, presents that frame and writes "frame". Only SDL and
// SDL_image are linked, so its loading is theirs alone.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_floor PICTURE\n");
        return 2;
    }
    constexpr int kWidth = 640, kHeight = 1136;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    SDL_Surface* picture = IMG_Load(argv[1]);
    SDL_Texture* texture = renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (!texture) return 1;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::printf("frame\n");
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    SDL_Quit();
    return 0;
}
