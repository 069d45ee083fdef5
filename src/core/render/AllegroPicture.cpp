/*
 * Loads pictures through Allegro, handing any JPEG to its decoder from a memory copy instead of
 * from the file. LoadPictureThroughAllegro checks the first three bytes; other files go straight
 * to Allegro by path, while a JPEG is read whole into a PaddedJpeg and opened as an ALLEGRO_FILE
 * over the Padded* callbacks, which serve its bytes and then end-of-image markers without end.
 * LoadPixelsThroughAllegro loads through it into a memory bitmap and copies the pixels out as
 * packed RGBA rows.
 */
#include "core/render/AllegroPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    // Larger files are refused rather than read whole into memory.
    const long cMaxJpegBytes = 256L * 1024 * 1024;

    // The memory file behind one handle: the whole JPEG, its length, and the read position, which
    // may run past the end into the marker bytes.
    struct PaddedJpeg
    {
        uint8_t *mData;
        int64_t mSize;
        int64_t mPosition;
    };

    PaddedJpeg *Padded(ALLEGRO_FILE *pFile)
    {
        return (PaddedJpeg *)al_get_file_userdata(pFile);
    }

    // The caller owns the data and frees it after al_fclose.
    bool PaddedClose(ALLEGRO_FILE *)
    {
        // The handle does not own the bytes, so closing frees nothing here.
        return true;
    }

    // The file's bytes, then 0xFF 0xD9 (end of image) over and over: a read never comes up short.
    size_t PaddedRead(ALLEGRO_FILE *pFile, void *pOut, size_t pSize)
    {
        PaddedJpeg *rJpeg = Padded(pFile);
        uint8_t *rOut = (uint8_t *)pOut;
        size_t tDone = 0;
        if(rJpeg->mPosition < rJpeg->mSize)
        {
            const uint64_t tLeft = (uint64_t)(rJpeg->mSize - rJpeg->mPosition);
            tDone = tLeft < pSize ? (size_t)tLeft : pSize;
            memcpy(rOut, rJpeg->mData + rJpeg->mPosition, tDone);
            rJpeg->mPosition += (int64_t)tDone;
        }
        for(; tDone < pSize; tDone ++, rJpeg->mPosition ++)
        {
            // Past the end the bytes alternate by distance from the end: with a 10-byte file,
            // position 10 gives 0xFF, 11 gives 0xD9, 12 gives 0xFF, and so on.
            rOut[tDone] = ((rJpeg->mPosition - rJpeg->mSize) % 2 == 0) ? 0xFF : 0xD9;
        }
        // The full request is always reported read.
        return pSize;
    }

    size_t PaddedWrite(ALLEGRO_FILE *, const void *, size_t)
    {
        return 0;
    }

    bool PaddedFlush(ALLEGRO_FILE *)
    {
        return true;
    }

    int64_t PaddedTell(ALLEGRO_FILE *pFile)
    {
        return Padded(pFile)->mPosition;
    }

    // A seek past the end lands in the markers; one before the start is refused.
    bool PaddedSeek(ALLEGRO_FILE *pFile, int64_t pOffset, int pWhence)
    {
        PaddedJpeg *rJpeg = Padded(pFile);
        int64_t tBase = pWhence == ALLEGRO_SEEK_SET ? 0 : pWhence == ALLEGRO_SEEK_CUR ? rJpeg->mPosition : rJpeg->mSize;
        // The position never goes below zero, and the bound keeps tBase plus pOffset, and the
        // reads after it, from overflowing.
        if(pOffset < -tBase || pOffset > INT64_MAX / 2 - tBase) return false;
        rJpeg->mPosition = tBase + pOffset;
        return true;
    }

    bool PaddedEnded(ALLEGRO_FILE *)
    {
        // End of file is never reported, since reads past the end still succeed.
        return false;
    }

    int PaddedError(ALLEGRO_FILE *)
    {
        return 0;
    }

    const char *PaddedErrorText(ALLEGRO_FILE *)
    {
        return "";
    }

    void PaddedClearError(ALLEGRO_FILE *)
    {
    }

    off_t PaddedSize(ALLEGRO_FILE *pFile)
    {
        return (off_t)Padded(pFile)->mSize;
    }

    // No fopen: files are made with al_create_file_handle. No ungetc: Allegro keeps its own.
    const ALLEGRO_FILE_INTERFACE cPaddedInterface = {
        nullptr, PaddedClose, PaddedRead, PaddedWrite, PaddedFlush, PaddedTell, PaddedSeek,
        PaddedEnded, PaddedError, PaddedErrorText, PaddedClearError, nullptr, PaddedSize};

    bool StartsAsJpeg(FILE *pFile)
    {
        uint8_t tStart[3];
        // JPEG files start with FF D8 FF; a file shorter than three bytes is not taken as a JPEG.
        return fread(tStart, 1, sizeof(tStart), pFile) == sizeof(tStart) && tStart[0] == 0xFF && tStart[1] == 0xD8 && tStart[2] == 0xFF;
    }

    // The whole file in a new buffer, or null.
    uint8_t *ReadWhole(FILE *pFile, int64_t *pSize)
    {
        if(fseek(pFile, 0, SEEK_END) != 0) return nullptr;
        const long tSize = ftell(pFile);
        // Empty files and files over cMaxJpegBytes are refused, as is a file whose size cannot be
        // found.
        if(tSize <= 0 || tSize > cMaxJpegBytes || fseek(pFile, 0, SEEK_SET) != 0) return nullptr;
        uint8_t *nData = (uint8_t *)malloc((size_t)tSize);
        if(nData && fread(nData, 1, (size_t)tSize, pFile) != (size_t)tSize)
        {
            free(nData);
            return nullptr;
        }
        *pSize = tSize;
        return nData;
    }
}

ALLEGRO_BITMAP *LoadPictureThroughAllegro(const char *pPath, int pFlags)
{
    FILE *fPicture = pPath ? fopen(pPath, "rb") : nullptr;
    if(!fPicture) return nullptr;
    if(!StartsAsJpeg(fPicture))
    {
        fclose(fPicture);
        // A non-JPEG is opened again by Allegro from its path; this handle was only for the check.
        return al_load_bitmap_flags(pPath, pFlags);
    }
    PaddedJpeg tJpeg = {nullptr, 0, 0};
    tJpeg.mData = ReadWhole(fPicture, &tJpeg.mSize);
    fclose(fPicture);
    if(!tJpeg.mData) return nullptr;

    ALLEGRO_BITMAP *nImage = nullptr;
    // The handle reads from tJpeg on the stack, so it must be closed before this function returns.
    ALLEGRO_FILE *nFile = al_create_file_handle(&cPaddedInterface, &tJpeg);
    if(nFile)
    {
        // The ".jpg" extension picks Allegro's JPEG loader, since a memory file has no name to go
        // by.
        nImage = al_load_bitmap_flags_f(nFile, ".jpg", pFlags);
        al_fclose(nFile);
    }
    // Freed only after al_fclose, because PaddedClose leaves the bytes alone.
    free(tJpeg.mData);
    return nImage;
}

uint8_t *LoadPixelsThroughAllegro(const char *pPath, int32_t *pWidth, int32_t *pHeight)
{
    int tOldFormat = al_get_new_bitmap_format();
    int tOldFlags = al_get_new_bitmap_flags();
    // Memory bitmaps in the little-endian ABGR format keep each pixel in memory as the bytes R, G,
    // B, A, which is the order the copy below returns.
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_MIN_LINEAR | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP *nImage = LoadPictureThroughAllegro(pPath, ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    // The thread's settings are put back before the null check, so a failed load restores them
    // too.
    al_set_new_bitmap_format(tOldFormat);
    al_set_new_bitmap_flags(tOldFlags);
    if(!nImage) return nullptr;

    int32_t tWidth = al_get_bitmap_width(nImage);
    int32_t tHeight = al_get_bitmap_height(nImage);
    ALLEGRO_LOCKED_REGION *rLocked = al_lock_bitmap(nImage, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    size_t tRowBytes = (size_t)tWidth * 4;
    uint8_t *nBuffer = (rLocked && tWidth > 0 && tHeight > 0) ? (uint8_t *)malloc(tRowBytes * (size_t)tHeight) : nullptr;
    if(nBuffer)
    {
        for(int32_t y = 0; y < tHeight; y ++)
        {
            // The locked pitch may differ from the packed row size, so rows are copied one at a
            // time.
            const uint8_t *rRow = (const uint8_t *)rLocked->data + (ptrdiff_t)y * rLocked->pitch;
            memcpy(nBuffer + tRowBytes * y, rRow, tRowBytes);
        }
        *pWidth = tWidth;
        *pHeight = tHeight;
    }
    if(rLocked) al_unlock_bitmap(nImage);
    al_destroy_bitmap(nImage);
    return nBuffer;
}
