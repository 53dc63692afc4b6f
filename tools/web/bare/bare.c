// The smallest SDL2 page: a canvas cleared to one colour each frame. The web
// build's start-up is measured against the moment this page draws its first
// frame, which it records as window.bareFirstFrame (ms since navigation).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

static SDL_Renderer *renderer;
static int frames;

static void frame(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_SetRenderDrawColor(renderer, 12, 84, 48, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (frames++ == 0) {
    EM_ASM(window.bareFirstFrame = performance.now(); document.title = 'bare: first frame';);
  }
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    EM_ASM({ window.bareError = UTF8ToString($0); }, SDL_GetError());
    return 1;
  }
  SDL_Window *window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        844, 390, SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!renderer) {
    EM_ASM({ window.bareError = UTF8ToString($0); }, SDL_GetError());
    return 1;
  }
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
