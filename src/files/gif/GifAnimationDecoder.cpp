#include "files/gif/GifAnimationDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace glimmerkey::files
{
namespace
{
struct MemoryReader
{
    const GifByteType* data;
    std::size_t size;
    std::size_t position = 0;
};

int readFromMemory (GifFileType* gif, GifByteType* out, int count)
{
    auto* reader = static_cast<MemoryReader*> (gif->UserData);
    const auto n = (std::size_t) juce::jmax (0, juce::jmin (count, (int) (reader->size - reader->position)));
    std::memcpy (out, reader->data + reader->position, n);
    reader->position += n;
    return (int) n;
}

struct GifCloser
{
    void operator() (GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile (gif, &error);
    }
};

/** The values the next image takes from the graphic control extension before it. */
struct PendingControl
{
    int delayMs = 100;
    int transparent = -1;
    int disposal = 0;
};

juce::Colour colourOf (const ColorMapObject& map, int index)
{
    const auto& c = map.Colors[index];
    return juce::Colour (c.Red, c.Green, c.Blue);
}

/** Skips the data sub-blocks of an extension up to its terminator; false when the data ends. */
bool skipExtensionBlocks (GifFileType* gif, GifByteType* block)
{
    while (block != nullptr)
        if (DGifGetExtensionNext (gif, &block) == GIF_ERROR)
            return false;
    return true;
}
/** Where an image's data ends (just past its terminator, or at the end of the data), from the
    blocks' own lengths, and the minimum code size its data starts with. A frame whose codes do
    not decode ends giflib's reading inside its data; the walk goes on from its end, so one
    damaged frame does not take the ones after it. */
struct GifImageData
{
    std::size_t end = 0;
    int codeSize = 0;
};

std::vector<GifImageData> gifImageDataEnds (const GifByteType* d, std::size_t size)
{
    std::vector<GifImageData> ends;
    const auto tableBytes = [] (int packed) { return (packed & 0x80) != 0 ? (std::size_t) 3 << ((packed & 7) + 1) : 0u; };
    const auto skipSubBlocks = [d, size] (std::size_t at) {
        while (at < size)
        {
            const std::size_t n = d[at];
            at += 1 + n;
            if (n == 0)
                break;
        }
        return std::min (at, size);
    };
    std::size_t at = 13 + tableBytes (d[10]);
    while (at < size && d[at] != 0x3b)
    {
        if (d[at] == 0x21)
            at = skipSubBlocks (at + 2);
        else if (d[at] == 0x2c)
        {
            if (size - at < 10)
                break;
            at = std::min (at + 10 + tableBytes (d[at + 9]), size); // the descriptor and its table
            const int codeSize = at < size ? d[at] : 0;
            at = skipSubBlocks (std::min (at + 1, size));
            ends.push_back ({ at, codeSize });
        }
        else
            ++at; // a byte that starts no block
    }
    return ends;
}
} // namespace

int gifDelayMs (int hundredths) noexcept
{
    const int ms = hundredths * 10;
    return ms == 0 ? 100 : juce::jmax (20, ms);
}

std::vector<int> gifDisplayRows (int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve ((std::size_t) juce::jmax (0, height));
    if (! interlaced)
    {
        for (int y = 0; y < height; ++y)
            rows.push_back (y);
        return rows;
    }
    const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back (y);
    return rows;
}

bool decodeGifAnimation (const void* data, std::size_t size, std::vector<GifFrame>& frames, int maxFrames)
{
    const auto* bytes = static_cast<const GifByteType*> (data);
    if (bytes == nullptr || size <= 12 || std::memcmp (bytes, "GIF", 3) != 0)
        return false;
    const int width = bytes[6] | (bytes[7] << 8), height = bytes[8] | (bytes[9] << 8);
    if (width < 1 || height < 1 || width > GifLimits::maxSide || height > GifLimits::maxSide)
        return false;
    const std::size_t canvasBytes = (std::size_t) width * (std::size_t) height * 4u;
    // The canvas and its saved copy must fit the budget beside at least one frame.
    if (canvasBytes * 3u > GifLimits::maxFrameBytes)
        return false;

    MemoryReader reader { bytes, size };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif (DGifOpen (&reader, &readFromMemory, &error));
    if (gif == nullptr)
        return false;

    const ColorMapObject* global = gif->SColorMap;
    juce::Image canvas (juce::Image::ARGB, width, height, true);
    if (global != nullptr && gif->SBackGroundColor < global->ColorCount)
        canvas.clear (canvas.getBounds(), colourOf (*global, gif->SBackGroundColor));

    const auto imageEnds = gifImageDataEnds (bytes, size);
    std::size_t imageIndex = 0;
    const auto framesBefore = frames.size();
    std::size_t budget = GifLimits::maxFrameBytes - 2u * canvasBytes;
    PendingControl pending;

    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        gif->Error = 0; // only this call's own fault may pass a byte over
        if (DGifGetRecordType (gif.get(), &record) == GIF_ERROR)
        {
            // A byte that starts no block (some encoders pad between frames) is passed over, one
            // byte a call; only the end of the data ends the walk.
            if (gif->Error == D_GIF_ERR_WRONG_RECORD)
                continue;
            break;
        }
        if (record == TERMINATE_RECORD_TYPE)
            break;

        if (record == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension (gif.get(), &code, &block) == GIF_ERROR)
                break;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
            {
                const int flags = block[1];
                pending.delayMs = gifDelayMs (block[2] | (block[3] << 8));
                pending.transparent = (flags & 1) != 0 ? block[4] : -1;
                pending.disposal = (flags >> 2) & 7;
            }
            if (! skipExtensionBlocks (gif.get(), block))
                break;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc (gif.get()) == GIF_ERROR)
            break;
        const auto image = imageIndex < imageEnds.size() ? imageEnds[imageIndex] : GifImageData { size, 0 };
        ++imageIndex;
        // giflib reads codes of 0 or 1 bit as well, which no encoder writes: the walk ends there.
        if (image.codeSize < 2)
            break;
        const auto& desc = gif->Image;
        const ColorMapObject* table = desc.ColorMap != nullptr ? desc.ColorMap : global;
        const int w = desc.Width, h = desc.Height;
        if (w < 0 || h < 0 || (std::size_t) w * (std::size_t) h > (std::size_t) GifLimits::maxSide * GifLimits::maxSide)
            break;
        if (budget < canvasBytes || frames.size() - framesBefore >= (std::size_t) juce::jlimit (0, GifLimits::maxFrames, maxFrames))
            break;

        juce::Image saved;
        if (pending.disposal == 3)
            saved = canvas.createCopy();

        // Rows come in stored order; a row that does not decode ends this image: the rows read so
        // far are shown, the rest leave the canvas as it was. A frame's pixels are
        // either opaque or transparent, so drawing it over the canvas is a copy of its opaque
        // pixels, clipped to the canvas.
        bool intact = true;
        if (w > 0 && h > 0)
        {
            std::vector<GifPixelType> line ((std::size_t) w);
            const auto rows = gifDisplayRows (h, desc.Interlace);
            juce::Image::BitmapData pixels (canvas, juce::Image::BitmapData::readWrite);
            for (const int row : rows)
            {
                if (DGifGetLine (gif.get(), line.data(), w) == GIF_ERROR)
                {
                    intact = false;
                    break;
                }
                const int y = desc.Top + row;
                if (y < 0 || y >= height)
                    continue;
                for (int x = 0; x < w; ++x)
                {
                    const int index = line[(std::size_t) x];
                    const int cx = desc.Left + x;
                    if (cx >= 0 && cx < width && index != pending.transparent && table != nullptr && index < table->ColorCount)
                        pixels.setPixelColour (cx, y, colourOf (*table, index));
                }
            }
        }

        frames.push_back ({ canvas.createCopy(), pending.delayMs });
        budget -= canvasBytes;

        if (pending.disposal == 2)
            canvas.clear (juce::Rectangle<int> (desc.Left, desc.Top, w, h).getIntersection (canvas.getBounds()));
        else if (pending.disposal == 3 && saved.isValid())
            canvas = saved;
        pending = {};

        // giflib keeps a record of every image read (for its whole-file reader), grown by one
        // reallocation per image; dropping it each frame keeps a long animation linear.
        GifFreeSavedImages (gif.get());
        gif->ImageCount = 0;

        if (! intact)
        {
            // The rest of this image's data is passed over; the next block follows it.
            reader.position = std::max (reader.position, image.end);
            continue;
        }
        // Skip what is left of the image data so the next block can be read.
        if (w == 0 || h == 0)
        {
            GifByteType* code = nullptr;
            int codeSize = 0;
            if (DGifGetCode (gif.get(), &codeSize, &code) == GIF_ERROR)
                break;
            while (code != nullptr)
                if (DGifGetCodeNext (gif.get(), &code) == GIF_ERROR)
                    break;
        }
    }
    return frames.size() > framesBefore;
}
} // namespace glimmerkey::files
