// Exercises every library of the web build once in the browser and reports
// each result in window.libcheck (name -> "ok" or what went wrong), so the
// browser test can tell a library that links from one that works:
// SQLite on the in-memory file system (with the WAL journal the game's store
// uses), SDL2_ttf rendering through FreeType, SDL2_image saving and reading
// back a PNG, SDL2_mixer decoding a WAV and an Ogg Vorbis file.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

// Each check starts with the message "ok", overwrites it at the step that fails and hands it over
// here after its cleanup. The first call creates the JavaScript object, so reports may come in any
// order. A failed check doesn't stop the ones after it; only a failed SDL_Init ends the run early.
static void report(const char *name, const char *result) {
  EM_ASM({ (window.libcheck = window.libcheck || {})[UTF8ToString($0)] = UTF8ToString($1); }, name, result);
}

static void check_sqlite(void) {
  sqlite3 *db = NULL;
  char message[256] = "ok";
  char *error = NULL;
  const char *setup =
      "CREATE TABLE chips(seat INTEGER PRIMARY KEY, stack INTEGER NOT NULL);"
      "INSERT INTO chips VALUES (1, 1500), (2, 2500), (3, 1000);";
  sqlite3_stmt *wal = NULL;
  if (sqlite3_open("/tmp/libcheck.db", &db) == SQLITE_OK)
    sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &wal, NULL);
  int in_wal = wal && sqlite3_step(wal) == SQLITE_ROW &&
               strcmp((const char *)sqlite3_column_text(wal, 0), "wal") == 0;
  sqlite3_finalize(wal);
  if (!in_wal) {
    snprintf(message, sizeof message, "journal_mode=WAL: %s", sqlite3_errmsg(db));
  } else if (sqlite3_exec(db, setup, NULL, NULL, &error) != SQLITE_OK) {
    snprintf(message, sizeof message, "setup: %s", error ? error : sqlite3_errmsg(db));
  } else {
    sqlite3_stmt *sum = NULL;
    sqlite3_prepare_v2(db, "SELECT sum(stack) FROM chips", -1, &sum, NULL);
    // 1500 + 2500 + 1000 = 5000.
    if (!sum || sqlite3_step(sum) != SQLITE_ROW || sqlite3_column_int(sum, 0) != 5000)
      snprintf(message, sizeof message, "sum: %s", sqlite3_errmsg(db));
    sqlite3_finalize(sum);
  }
  // The text from sqlite3_exec must be freed here, while that from sqlite3_errmsg belongs to the
  // connection; message holds a copy of either.
  sqlite3_free(error);
  sqlite3_close(db);
  report("sqlite", message);
}

static void check_ttf(void) {
  char message[256] = "ok";
  TTF_Font *font = TTF_Init() == 0 ? TTF_OpenFont("/font.ttf", 24) : NULL;
  SDL_Surface *text = font ? TTF_RenderUTF8_Blended(font, "Ace High \xE2\x99\xA0", (SDL_Color){255, 255, 255, 255}) : NULL;
  if (!text || text->w < 40 || text->h < 20)
    snprintf(message, sizeof message, "render: %s", SDL_GetError());
  SDL_FreeSurface(text);
  if (font) TTF_CloseFont(font);
  report("ttf", message);
}

static void check_image(void) {
  char message[256] = "ok";
  static unsigned char png[4096];
  SDL_Surface *source = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(source, NULL, SDL_MapRGBA(source->format, 200, 30, 60, 255));
  SDL_RWops *out = SDL_RWFromMem(png, sizeof png);
  // The last argument, 0, leaves the stream open so that its position can be read as the length of
  // the PNG.
  if (IMG_SavePNG_RW(source, out, 0) != 0) {
    snprintf(message, sizeof message, "save: %s", IMG_GetError());
  } else {
    Sint64 size = SDL_RWtell(out);
    SDL_Surface *loaded = IMG_Load_RW(SDL_RWFromConstMem(png, (int)size), 1);
    // RGBA32 fixes the byte order as R, G, B, A whatever format the loader chose, and PNG is
    // lossless, so the first pixel must match the fill colour exactly.
    SDL_Surface *rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : NULL;
    const Uint8 *pixel = rgba ? (const Uint8 *)rgba->pixels : NULL;
    if (!pixel || rgba->w != 8 || pixel[0] != 200 || pixel[1] != 30 || pixel[2] != 60)
      snprintf(message, sizeof message, "load: %s", IMG_GetError());
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
  }
  SDL_RWclose(out);
  SDL_FreeSurface(source);
  report("image", message);
}

// Shifting puts the lowest byte first on any host: 17676 (0x450C) becomes 0C 45 00 00.
static void put_le32(unsigned char *at, Uint32 value) {
  for (int i = 0; i < 4; i++) at[i] = (unsigned char)(value >> (8 * i));
}

// A tenth of a second of 16-bit stereo silence as a RIFF WAVE file.
static size_t make_wav(unsigned char *wav, size_t capacity) {
  // 4410 frames of 4 bytes make 17640; with the 44-byte header the file exactly fills the buffer
  // in check_mixer.
  const Uint32 rate = 44100, data = rate / 10 * 4;
  if (capacity < 44 + data) return 0;
  memset(wav, 0, 44 + data);
  memcpy(wav, "RIFF", 4);
  put_le32(wav + 4, 36 + data);
  memcpy(wav + 8, "WAVEfmt ", 8);
  // Two 16-bit fields share a word, the first in the low half: PCM (1) with 2 channels, and 4
  // bytes per frame with 16 bits per sample.
  const Uint32 fmt[] = {16, 1 | (2u << 16), rate, rate * 4, 4 | (16u << 16)};
  for (int i = 0; i < 5; i++) put_le32(wav + 16 + 4 * i, fmt[i]);
  memcpy(wav + 36, "data", 4);
  put_le32(wav + 40, data);
  return 44 + data;
}

static void check_mixer(void) {
  char message[256] = "ok";
  static unsigned char wav[44 + 44100 / 10 * 4];
  size_t wav_size = make_wav(wav, sizeof wav);
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    snprintf(message, sizeof message, "init: %s", Mix_GetError());
  } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    snprintf(message, sizeof message, "open: %s", Mix_GetError());
  } else {
    Mix_Chunk *sound = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav, (int)wav_size), 1);
    Mix_Music *music = Mix_LoadMUS("/tone.ogg");
    // Decoded in full, a quarter second in the format opened above is 11025 * 4 = 44100 bytes, so
    // the floor of 40000 leaves a little slack.
    Mix_Chunk *decoded = Mix_LoadWAV("/tone.ogg");
    if (!sound)
      snprintf(message, sizeof message, "wav: %s", Mix_GetError());
    else if (!music || Mix_GetMusicType(music) != MUS_OGG)
      snprintf(message, sizeof message, "ogg music: %s", Mix_GetError());
    else if (!decoded || decoded->alen < 40000)
      snprintf(message, sizeof message, "ogg decode: %s", Mix_GetError());
    else if (Mix_PlayMusic(music, 0) != 0 || Mix_PlayChannel(-1, sound, 0) < 0)
      snprintf(message, sizeof message, "play: %s", Mix_GetError());
    // Playback stops before the sounds it uses are freed.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_FreeChunk(decoded);
    Mix_FreeMusic(music);
    Mix_FreeChunk(sound);
    Mix_CloseAudio();
  }
  report("mixer", message);
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    report("sdl", SDL_GetError());
    return 1;
  }
  report("sdl", "ok");
  check_sqlite();
  check_ttf();
  check_image();
  check_mixer();
  // Set after all four checks have reported, whether they passed or not; a failed SDL_Init leaves
  // it unset.
  EM_ASM(window.libcheckDone = true;);
  return 0;
}
