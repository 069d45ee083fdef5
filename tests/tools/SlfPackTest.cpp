/*
 * Runs the slfpack tool, built alongside the tests, on manifests written into a scratch folder,
 * and reads its output back through CorvelLumpManager. The fixture skips when the tool is not an
 * executable file, then initialises Allegro with its image addon. WritePicture makes the PNG files
 * the manifests name. Each test writes its pictures first, then the manifest, then runs the tool
 * through system() with the manifest and output paths as arguments. It then checks either the
 * records read back or, for bad input, a nonzero exit, no output file, and the exact message on
 * standard error.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/ScriptPackEntry.h"
#include "core/data/CorvelLumpManager.h"
#include "core/render/Bitmap.h"
#include "core/render/Palette.h"
#include "support/ScratchFolder.h"
#include "support/TestText.h"

namespace
{

class SlfPackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CORVEL_BINARY_DIR comes from the build, so the tool is looked up next to the test
        // binary.
        mTool = std::string(CORVEL_BINARY_DIR) + "/slfpack";
        // GTEST_SKIP ends SetUp and skips the test body, so Allegro is never started when the tool
        // is missing.
        if(access(mTool.c_str(), X_OK) != 0) GTEST_SKIP() << "slfpack not built";
        ASSERT_TRUE(al_init());
        ASSERT_TRUE(al_init_image_addon());
        ASSERT_TRUE(mFolder.IsMade());
        mDirectory = mFolder.Path();
    }

    // One pixel to put on a picture's background, at a position and in a colour.
    struct Dot
    {
        int mX, mY;
        ALLEGRO_COLOR mColour;
    };

    // A picture of the background colour with the dots on it, saved in the scratch folder
    // under the name; its path.
    std::string WritePicture(const char *pName, int pWidth, int pHeight, ALLEGRO_COLOR pBackground, std::vector<Dot> pDots)
    {
        // A memory bitmap needs no display to be drawn on or saved.
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        ALLEGRO_BITMAP *nImage = al_create_bitmap(pWidth, pHeight);
        EXPECT_NE(nImage, nullptr);
        if(!nImage) return "";
        al_set_target_bitmap(nImage);
        al_clear_to_color(pBackground);
        for(const Dot &rDot : pDots) al_put_pixel(rDot.mX, rDot.mY, rDot.mColour);
        std::string tPng = mDirectory + "/" + pName;
        EXPECT_TRUE(al_save_bitmap(tPng.c_str(), nImage));
        // Drawing is done, so the target is let go before the bitmap is destroyed.
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(nImage);
        // The path is empty when the bitmap could not be made; the failed expectation has already
        // been reported.
        return tPng;
    }

    std::string mTool;
    // The folder is made when the fixture is built, before SetUp, which only checks that it
    // exists.
    ScratchFolder mFolder{"slfpack"};
    std::string mDirectory;
};

// The packer reads its manifest and writes a file the manager reads back.
TEST_F(SlfPackTest, BuildsAFileFromItsManifest)
{
    // A 3 x 2 picture whose top-left pixel is red and bottom-right one blue.
    WritePicture("pic.png", 3, 2, al_map_rgba(0, 255, 0, 255),
                 {{0, 0, al_map_rgba(255, 0, 0, 255)}, {2, 1, al_map_rgba(0, 0, 255, 255)}});

    // The script source that the manifest packs under Maps/Intro.lua.
    ASSERT_TRUE(mFolder.WriteText("intro.lua", "x = 1\n"));

    std::string tManifest = mDirectory + "/map.txt";
    FILE *fManifest = fopen(tManifest.c_str(), "wb");
    ASSERT_NE(fManifest, nullptr);
    // Each pair after the image's file name is an x and a y, packed later as x + y * 65536. The
    // clip skips the blank line, so ".##" is its second row and the third row is empty. A quoted
    // spawn name keeps its space. A palette colour may be written with or without a leading '#'.
    fputs("# sample\n"
          "header \"Kestra map\"\n"
          "mapinfo AMapInfo 1 1 1 8 3 LA LB CL 4 \"First Level\"\n"
          "image LA000000 pic.png 0 0 2 1 1 1 3 2\n"
          "script Maps/Intro.lua intro.lua\n"
          "clip CL000000 8 3\n"
          "#......#\n"
          "\n"
          ".##\n"
          "end\n"
          "spawns BSpawnInfo\n"
          "Flamingo 10 -20\n"
          "\"Stalactite Small\" 30 40\n"
          "end\n"
          "palette Pal\n"
          "base ff0000 #00ff00\n"
          "variant Dark 800000 008000\n"
          "end\n", fManifest);
    fclose(fManifest);

    std::string tOut = mDirectory + "/map.slf";
    std::string tCommand = mTool + " " + tManifest + " " + tOut;
    // system returns 0 only when the tool exits with status 0.
    ASSERT_EQ(system(tCommand.c_str()), 0);

    CorvelLumpManager tManager;
    tManager.Open(tOut.c_str());
    ASSERT_TRUE(tManager.IsOpen());
    EXPECT_EQ(tManager.GetLumpCount(), 6u);

    MapInfoRecord *tInfo = tManager.ReadMapInfo("AMapInfo");
    ASSERT_NE(tInfo, nullptr);
    EXPECT_STREQ(tInfo->mLevelName, "First Level");
    EXPECT_EQ(tInfo->mChunkHeight, 3);
    FreeMapInfoRecord(tInfo);

    ImageRecord *tImage = tManager.ReadImageRecord("LA000000");
    ASSERT_NE(tImage, nullptr);
    EXPECT_EQ(tImage->mWidth, 3);
    EXPECT_EQ(tImage->mHeight, 2);
    // 3 by 2 pixels at four bytes each makes 24.
    ASSERT_EQ(tImage->mDataSize, 24);
    // Top row first, bytes R, G, B, A.
    EXPECT_EQ(tImage->mData[0], 255);
    EXPECT_EQ(tImage->mData[1], 0);
    // Bytes 20 to 23 are the last pixel, (2, 1), which was drawn blue: blue at 22 and alpha at 23.
    EXPECT_EQ(tImage->mData[22], 255);
    EXPECT_EQ(tImage->mData[23], 255);
    ASSERT_EQ(tImage->mFrameCount, 2);
    // The pair (2, 1) packs to 2 + 65536, and (1, 1) to 1 + 65536.
    EXPECT_EQ(tImage->mFrames[0].mB, 2 + 1 * 65536);
    EXPECT_EQ(tImage->mFrames[1].mA, 1 + 1 * 65536);
    ImageRecord::Free(tImage);

    ClipRecord *tClip = tManager.ClipLump("CL000000");
    ASSERT_NE(tClip, nullptr);
    // The row "#......#" sets its first and last cells. ".##" sets cells 1 and 2 of the second
    // row. Cell 3 of that row and the whole third row are clear.
    EXPECT_EQ(ClipRecordCell(tClip, 0, 0), 1);
    EXPECT_EQ(ClipRecordCell(tClip, 7, 0), 1);
    EXPECT_EQ(ClipRecordCell(tClip, 1, 0), 0);
    EXPECT_EQ(ClipRecordCell(tClip, 1, 1), 1);
    EXPECT_EQ(ClipRecordCell(tClip, 3, 1), 0);
    EXPECT_EQ(ClipRecordCell(tClip, 0, 2), 0);
    FreeClipRecord(tClip);

    int32_t tCount = 0;
    // Whatever the spawn and palette readers print is captured and dropped, so it stays out of the
    // test output.
    testing::internal::CaptureStderr();
    SpawnRecord *tSpawns = tManager.SpawnDatLump("BSpawnInfo", &tCount);
    Palette *tPalette = tManager.ExtractPalette("Pal");
    CapturedStderr();
    ASSERT_EQ(tCount, 2);
    EXPECT_STREQ(tSpawns[1].mName, "Stalactite Small");
    // The spawn's y keeps its minus sign.
    EXPECT_EQ(tSpawns[0].mY, -20);
    free(tSpawns);
    ASSERT_NE(tPalette, nullptr);
    const ColorRGBA *rDark = tPalette->GetVariantColours("Dark");
    ASSERT_NE(rDark, nullptr);
    // Hex 80 is 128, so the dark variant's first red is 128 / 255.
    EXPECT_NEAR(rDark[0].r, 128.0f / 255.0f, 1e-6);
    delete tPalette;

    ScriptPackEntry *tEntry = tManager.ReadTarballLump(tManager.FindLump("Maps/Intro.lua"));
    ASSERT_NE(tEntry, nullptr);
    // The stored name puts Data/Scripts/ in front of the path given in the manifest.
    EXPECT_STREQ(tEntry->mName, "Data/Scripts/Maps/Intro.lua");
    EXPECT_STREQ(tEntry->mSourceText, "x = 1\n");
    DeleteScriptPackEntry(tEntry);

    // A manifest mistake names its line and writes nothing.
    FILE *fBad = fopen(tManifest.c_str(), "wb");
    // A row of five cells in a clip declared four wide, on the manifest's second line.
    fputs("clip C 4 1\n#####\nend\n", fBad);
    fclose(fBad);
    std::string tBadOut = mDirectory + "/bad.slf";
    // The tool's message is sent to /dev/null here, since only the exit status and the missing
    // file are checked.
    EXPECT_NE(system((mTool + " " + tManifest + " " + tBadOut + " 2>/dev/null").c_str()), 0);
    EXPECT_NE(access(tBadOut.c_str(), F_OK), 0);
}

// A trimmed picture keeps only its drawn part, with the offset of that part and the whole
// picture's size, so the engine draws it where it stood; a picture with nothing drawn is refused.
TEST_F(SlfPackTest, TrimmedPicturesKeepTheirPlace)
{
    // 10 x 8, clear but for a red pixel at (4, 5) and a blue one at (6, 6); and one all clear.
    WritePicture("drawn.png", 10, 8, al_map_rgba(0, 0, 0, 0),
                 {{4, 5, al_map_rgba(255, 0, 0, 255)}, {6, 6, al_map_rgba(0, 0, 255, 255)}});
    // Every pixel transparent, so trimming finds nothing drawn.
    WritePicture("empty.png", 10, 8, al_map_rgba(0, 0, 0, 0), {});

    std::string tManifest = mDirectory + "/overlays.txt";
    FILE *fManifest = fopen(tManifest.c_str(), "wb");
    ASSERT_NE(fManifest, nullptr);
    fputs("trimmed Drawn drawn.png\n", fManifest);
    fclose(fManifest);
    std::string tOut = mDirectory + "/overlays.slf";
    ASSERT_EQ(system((mTool + " " + tManifest + " " + tOut).c_str()), 0);

    CorvelLumpManager tManager;
    tManager.Open(tOut.c_str());
    ASSERT_TRUE(tManager.IsOpen());
    ImageRecord *tImage = tManager.ReadImageRecord("Drawn");
    ASSERT_NE(tImage, nullptr);
    EXPECT_EQ(4, tImage->mOffsetX);
    EXPECT_EQ(5, tImage->mOffsetY);
    // The drawn pixels span x 4 to 6 and y 5 to 6, so the trimmed part is 3 wide and 2 high. 3 * 2
    // * 4 gives the 24 bytes.
    EXPECT_EQ(3, tImage->mWidth);
    EXPECT_EQ(2, tImage->mHeight);
    EXPECT_EQ(10, tImage->mFullWidth);
    EXPECT_EQ(8, tImage->mFullHeight);
    ASSERT_EQ(24, tImage->mDataSize);
    // The red pixel opens the first row, the blue one closes the last.
    EXPECT_EQ(255, tImage->mData[0]);
    EXPECT_EQ(255, tImage->mData[3]);
    // Byte 7 is the alpha of (5, 5), which was left clear, so undrawn pixels inside the trimmed
    // part stay transparent.
    EXPECT_EQ(0, tImage->mData[7]);
    // Bytes 22 and 23 are the blue and alpha of the last pixel, (6, 6).
    EXPECT_EQ(255, tImage->mData[22]);
    EXPECT_EQ(255, tImage->mData[23]);
    ImageRecord::Free(tImage);
    // The file is closed before the manifest is rewritten for the second run.
    tManager.Close();

    fManifest = fopen(tManifest.c_str(), "wb");
    ASSERT_NE(fManifest, nullptr);
    fputs("trimmed Empty empty.png\n", fManifest);
    fclose(fManifest);
    std::string tError = mDirectory + "/error.txt";
    std::string tEmptyOut = mDirectory + "/empty.slf";
    // Standard error goes to a file so its first line can be compared.
    EXPECT_NE(system((mTool + " " + tManifest + " " + tEmptyOut + " 2>" + tError).c_str()), 0);
    EXPECT_NE(access(tEmptyOut.c_str(), F_OK), 0);
    FILE *fError = fopen(tError.c_str(), "rb");
    ASSERT_NE(fError, nullptr);
    char tLine[512] = {0};
    EXPECT_NE(fgets(tLine, sizeof(tLine), fError), nullptr);
    fclose(fError);
    // The message gives the tool's name, the manifest path, the manifest line number, then the
    // reason.
    EXPECT_EQ("slfpack: " + tManifest + ":1: nothing drawn in empty.png\n", std::string(tLine));
}

// A picture cut short is refused with its reader's reason, and nothing of the failed read is left
// behind (the sanitizer tree sees the packer's leaks in what it prints).
TEST_F(SlfPackTest, ADamagedPictureIsRefusedWithItsReason)
{
    std::string tWhole = WritePicture("whole.png", 16, 16, al_map_rgba(0, 128, 255, 255), {{3, 4, al_map_rgba(255, 0, 0, 255)}});
    FILE *fWhole = fopen(tWhole.c_str(), "rb");
    ASSERT_NE(fWhole, nullptr);
    std::vector<char> tBytes(4096);
    size_t tSize = fread(tBytes.data(), 1, tBytes.size(), fWhole);
    fclose(fWhole);
    // Half the PNG's bytes, which its reader cannot finish.
    ASSERT_TRUE(mFolder.Write("cut.png", tBytes.data(), tSize / 2));
    ASSERT_TRUE(mFolder.WriteText("cut.txt", "image Cut cut.png\n"));

    std::string tManifest = mFolder.File("cut.txt");
    std::string tError = mFolder.File("error.txt");
    EXPECT_NE(system((mTool + " " + tManifest + " " + mFolder.File("cut.slf") + " 2>" + tError).c_str()), 0);
    FILE *fError = fopen(tError.c_str(), "rb");
    ASSERT_NE(fError, nullptr);
    char tText[4096] = {0};
    size_t tRead = fread(tText, 1, sizeof(tText) - 1, fError);
    fclose(fError);
    const std::string tPicture = mFolder.File("cut.png");
    // The whole of standard error must be exactly these two lines: the reader's reason, then the
    // tool's line naming the manifest line and the picture. Any other output, such as a leak
    // report, breaks the match.
    EXPECT_EQ("DecodePngFile: " + tPicture + ": Read Error\nslfpack: " + tManifest + ":1: cannot load image " + tPicture + "\n",
              std::string(tText, tRead));
}

} // namespace
