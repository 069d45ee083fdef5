/*
 * Compares LoadPictureThroughAllegro with Allegro's own loader, first on a whole JPEG and then on
 * a copy cut halfway through its pixel stream. JpegBytes draws the test picture, saves it in the
 * scratch folder with Allegro and reads the bytes back. Rgba packs a pixel so it can be compared
 * exactly, and IsRed sorts colours only roughly, because JPEG is lossy and shifts colours a
 * little. Allegro and its image addon must be initialised before JpegBytes runs. Memory bitmaps
 * are used throughout, so no display is needed.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/render/AllegroPicture.h"
#include "support/ScratchFolder.h"

namespace
{
    // The bytes of a 64 x 64 JPEG, red above and blue below, written by Allegro.
    std::vector<char> JpegBytes(const ScratchFolder &pFolder)
    {
        // A memory bitmap needs no display and can be drawn on and read pixel by pixel.
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        ALLEGRO_BITMAP *nImage = al_create_bitmap(64, 64);
        EXPECT_NE(nullptr, nImage);
        if(!nImage) return {};
        // Allegro draws to the current target bitmap, so the picture is made the target before
        // clearing and drawing, and the target is let go before saving.
        al_set_target_bitmap(nImage);
        al_clear_to_color(al_map_rgb(0, 0, 255));
        for(int y = 0; y < 32; y ++)
        {
            for(int x = 0; x < 64; x ++) al_put_pixel(x, y, al_map_rgb(255, 0, 0));
        }
        al_set_target_bitmap(nullptr);
        const std::string tPath = pFolder.File("whole.jpg");
        EXPECT_TRUE(al_save_bitmap(tPath.c_str(), nImage));
        al_destroy_bitmap(nImage);
        // The buffer holds up to 65536 bytes. The resize trims it to what fread actually read, so
        // the vector ends up the file's length.
        std::vector<char> tBytes(1 << 16);
        FILE *fJpeg = fopen(tPath.c_str(), "rb");
        EXPECT_NE(nullptr, fJpeg);
        if(!fJpeg) return {};
        tBytes.resize(fread(tBytes.data(), 1, tBytes.size(), fJpeg));
        fclose(fJpeg);
        return tBytes;
    }

    uint32_t Rgba(ALLEGRO_BITMAP *pImage, int pX, int pY)
    {
        unsigned char r, g, b, a;
        al_unmap_rgba(al_get_pixel(pImage, pX, pY), &r, &g, &b, &a);
        // Packs the channels as 0xRRGGBBAA, so a mismatch shows as one number in the failure
        // message.
        return (uint32_t)r << 24 | (uint32_t)g << 16 | (uint32_t)b << 8 | a;
    }

    bool IsRed(ALLEGRO_COLOR pColour)
    {
        unsigned char r, g, b;
        al_unmap_rgb(pColour, &r, &g, &b);
        // The bounds leave room for JPEG's lossy colours: a decoded red of 250, 10, 5 still counts
        // as red.
        return r > 200 && g < 60 && b < 60;
    }
}

// A JPEG reads as Allegro reads it; one cut short keeps the rows it has, without the loader
// reading past the end of its data (the sanitizer tree catches such a read).
TEST(AllegroPictureTest, AJpegCutShortKeepsWhatItHas)
{
    ASSERT_TRUE(al_init());
    ASSERT_TRUE(al_init_image_addon());
    ScratchFolder tFolder("allegropicture");
    ASSERT_TRUE(tFolder.IsMade());
    std::vector<char> tBytes = JpegBytes(tFolder);
    ASSERT_GT(tBytes.size(), 200u);

    // al_load_bitmap follows this flag, so the reference picture is also a memory bitmap whose
    // pixels can be read back.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    const std::string tWhole = tFolder.File("whole.jpg");
    ALLEGRO_BITMAP *nOurs = LoadPictureThroughAllegro(tWhole.c_str(), 0);
    ALLEGRO_BITMAP *nAllegros = al_load_bitmap(tWhole.c_str());
    ASSERT_NE(nullptr, nOurs);
    ASSERT_NE(nullptr, nAllegros);
    ASSERT_EQ(64, al_get_bitmap_width(nOurs));
    ASSERT_EQ(64, al_get_bitmap_height(nOurs));
    for(int y = 0; y < 64; y ++)
    {
        for(int x = 0; x < 64; x ++)
        {
            // The match must be exact for every pixel, not merely close, so the loader has to
            // decode the way Allegro does.
            ASSERT_EQ(Rgba(nAllegros, x, y), Rgba(nOurs, x, y)) << x << ", " << y;
        }
    }
    EXPECT_TRUE(IsRed(al_get_pixel(nOurs, 0, 0)));
    // Row 63 lies in the blue lower half.
    EXPECT_FALSE(IsRed(al_get_pixel(nOurs, 0, 63)));
    al_destroy_bitmap(nAllegros);
    al_destroy_bitmap(nOurs);

    // Cut halfway through the pixel stream, which follows the start-of-scan marker.
    const char cScan[] = {(char)0xFF, (char)0xDA};
    // std::search returns end when the marker is missing, which gives tScan equal to the size; the
    // next assertion rejects that case.
    const size_t tScan = std::search(tBytes.begin(), tBytes.end(), cScan, cScan + 2) - tBytes.begin();
    ASSERT_LT(tScan, tBytes.size());
    // Keeps the bytes up to the midpoint between the marker and the end of the file. With the
    // marker at 600 in a 2000-byte file, 1300 bytes are kept.
    ASSERT_TRUE(tFolder.Write("cut.jpg", tBytes.data(), (tScan + tBytes.size()) / 2));
    ALLEGRO_BITMAP *nCut = LoadPictureThroughAllegro(tFolder.File("cut.jpg").c_str(), 0);
    ASSERT_NE(nullptr, nCut);
    // The header before the scan is whole, so the size is still known. The top rows come early in
    // the stream, so the top-left pixel still decodes red.
    EXPECT_EQ(64, al_get_bitmap_width(nCut));
    EXPECT_TRUE(IsRed(al_get_pixel(nCut, 0, 0)));
    al_destroy_bitmap(nCut);
}
