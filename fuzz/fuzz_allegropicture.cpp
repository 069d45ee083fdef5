// The loader of pictures that are not PNG: the input is a file the game names as a picture,
// loaded through the helper into a memory bitmap, whose every pixel is then read. Only JPEGs
// are taken: the helper hands every other format to Allegro as it stands, and the game reads a
// PNG itself. A JPEG whose frame header claims a picture of more than 4M pixels is passed over:
// the loader would ask for its whole bitmap at once, which is the fuzzer's memory limit and not
// a fault.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <cstddef>
#include <cstdint>

#include "core/render/AllegroPicture.h"
#include "support/FuzzSupport.h"

namespace
{
    const int64_t cMaxPixels = 1 << 22;
    volatile float xSink = 0;

    // Every byte pair that could start a frame header (SOF0 to SOF15, less DHT, JPG and DAC),
    // wherever it stands: more than the decoder would ever read, never less.
    bool ClaimsAHugePicture(const uint8_t *pData, size_t pSize)
    {
        for(size_t i = 0; i + 9 <= pSize; i++)
        {
            if(pData[i] != 0xFF || (pData[i + 1] & 0xF0) != 0xC0) continue;
            if(pData[i + 1] == 0xC4 || pData[i + 1] == 0xC8 || pData[i + 1] == 0xCC) continue;
            const int64_t tHeight = pData[i + 5] << 8 | pData[i + 6];
            const int64_t tWidth = pData[i + 7] << 8 | pData[i + 8];
            if(tHeight * tWidth > cMaxPixels) return true;
        }
        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if(pSize < 3 || pData[0] != 0xFF || pData[1] != 0xD8 || pData[2] != 0xFF) return 0;
    if(ClaimsAHugePicture(pData, pSize)) return 0;
    static const bool sReady = al_init() && al_init_image_addon();
    if(!sReady) FuzzFail("Allegro's image addon did not start");

    const char *rPath = FuzzScratchPath("Picture.png");
    if(!FuzzWriteFile(rPath, pData, pSize)) FuzzFail("cannot write %s", rPath);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP *nImage = LoadPictureThroughAllegro(rPath, ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    if(!nImage) return 0;
    const int tWidth = al_get_bitmap_width(nImage);
    const int tHeight = al_get_bitmap_height(nImage);
    if(tWidth < 1 || tHeight < 1) FuzzFail("a %i by %i picture was loaded", tWidth, tHeight);
    for(int y = 0; y < tHeight; y++)
    {
        for(int x = 0; x < tWidth; x++) xSink = xSink + al_get_pixel(nImage, x, y).r;
    }
    al_destroy_bitmap(nImage);
    return 0;
}
