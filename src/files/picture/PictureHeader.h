#pragma once

#include <cstddef>
#include <cstdint>

namespace glimmerkey::files
{
/** The raster formats an outside picture may come in. */
enum class PictureFormat
{
    unknown,
    png,
    jpeg,
    gif,
    bmp
};

/** What a PNG, JPEG or GIF file declares before any pixel is decoded, read the way its decoder
    will read it: PNG's IHDR (the signature whole, IHDR the first chunk); every JPEG segment up to
    the end of the picture, markers without a length (RSTn, TEM) and the bytes libjpeg skips
    between segments included, so a marker cannot hide the frame libjpeg will size the picture
    from; every GIF block with every frame descriptor, since the decoder sizes each frame from its
    own descriptor and not from the screen size. */
struct PictureHeader
{
    PictureFormat format = PictureFormat::unknown;
    /** False when the bytes are none of the three formats, the header is cut short, or the
        layout is one the decoder refuses (a second JPEG frame, a JPEG without a frame). */
    bool valid = false;
    /** The picture's size: the PNG's, the JPEG frame's, the GIF's screen. */
    int width = 0, height = 0;
    /** The largest width, the largest height and the most pixels of any frame (the picture
        itself for PNG and JPEG; every frame descriptor of a GIF, and its screen). */
    int largestWidth = 0, largestHeight = 0;
    std::int64_t largestPixels = 0;
    /** GIF frames, JPEG scans; 1 for a PNG. */
    int frames = 0;
};

/** Reads the header as described above (a BMP's through scanBmpHeader); never reads past `size`. */
PictureHeader scanPictureHeader (const std::uint8_t* data, std::size_t size) noexcept;
} // namespace glimmerkey::files
