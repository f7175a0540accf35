/*
 * Turns a list of frames into the bytes of a GIF89a file for the decoder tests. A test sets the
 * canvas and palette in the constructor, fills frames, and calls bytes(), which runs the whole
 * encoder each time and collects its output through the write callback.
 */
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerkey::testsupport
{
/** Writes GIF files in memory with giflib's encoder, frame by frame, for the decoder's tests. */
class GifBuilder
{
public:
    struct Frame
    {
        int left = 0, top = 0, width = 1, height = 1;
        std::vector<std::uint8_t> indices; ///< stored order (already interlaced when `interlaced`)
        bool interlaced = false;
        bool control = true; ///< with a graphic control extension
        // A transparent index of -1 is giflib's value for no transparent colour.
        int delayHundredths = 0, transparent = -1, disposal = 0;
    };

    /** A palette of `colours` (0xRRGGBB, padded to a power of two), background index 0. */
    GifBuilder (int width, int height, std::vector<std::uint32_t> colours) : w (width), h (height), palette (std::move (colours)) {}

    std::vector<Frame> frames;

    std::string bytes() const
    {
        std::string out;
        int error = 0;
        GifFileType* gif = EGifOpen (&out, &write, &error);
        // giflib makes a colour map only for a power of two, so 5 colours take 8 entries; the
        // unused ones stay black.
        int size = 2;
        while (size < (int) palette.size())
            size *= 2;
        std::vector<GifColorType> colours ((std::size_t) size);
        for (std::size_t i = 0; i < palette.size(); ++i)
            colours[i] = { (GifByteType) (palette[i] >> 16), (GifByteType) (palette[i] >> 8), (GifByteType) palette[i] };
        ColorMapObject* map = GifMakeMapObject (size, colours.data());
        // Has to come before the screen descriptor, because that call writes the version into the
        // file's first bytes.
        EGifSetGifVersion (gif, true);
        EGifPutScreenDesc (gif, w, h, 8, 0, map);
        for (const auto& f : frames)
        {
            if (f.control)
            {
                GraphicsControlBlock gcb {};
                gcb.DisposalMode = f.disposal;
                gcb.DelayTime = f.delayHundredths;
                gcb.TransparentColor = f.transparent;
                GifByteType ext[4];
                EGifGCBToExtension (&gcb, ext);
                EGifPutExtension (gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
            }
            EGifPutImageDesc (gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
            // EGifPutLine takes a pointer to non-const pixels and may mask them, so it works on a
            // copy.
            auto pixels = f.indices;
            for (int y = 0; y < f.height; ++y)
                EGifPutLine (gif, pixels.data() + (std::size_t) y * (std::size_t) f.width, f.width);
        }
        // Writes the trailer and frees gif, so out is complete only after this call.
        EGifCloseFile (gif, &error);
        GifFreeMapObject (map);
        return out;
    }

private:
    // UserData is the address of out given to EGifOpen; returning count tells giflib that
    // everything was written.
    static int write (GifFileType* gif, const GifByteType* data, int count)
    {
        static_cast<std::string*> (gif->UserData)->append (reinterpret_cast<const char*> (data), (std::size_t) count);
        return count;
    }

    int w, h;
    std::vector<std::uint32_t> palette;
};
} // namespace glimmerkey::testsupport
