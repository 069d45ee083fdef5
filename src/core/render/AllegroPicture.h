#pragma once

#include <allegro5/allegro.h>
#include <cstdint>

// Loads a picture in any format Allegro's image addon reads, as al_load_bitmap_flags does; for
// the pictures that are not PNG, which the game reads itself. Allegro's JPEG loader reads on past
// its buffer when a file ends early: its source hands the decoder no bytes, and the decoder's
// count of bytes left wraps below zero. So a JPEG is handed over from memory with end-of-image
// markers past its end without limit, the way libjpeg's own sources end a short file, and the
// loader never meets the end of its data. Null when the file cannot be read.
ALLEGRO_BITMAP *LoadPictureThroughAllegro(const char *pPath, int pFlags);

// A new buffer of RGBA rows, top row first and packed tight, from a picture loaded as above into
// a memory bitmap; the caller frees it. The thread's new-bitmap format and flags are put back,
// so later loads elsewhere are not affected. Null when the picture cannot be loaded or read.
uint8_t *LoadPixelsThroughAllegro(const char *pPath, int32_t *pWidth, int32_t *pHeight);
