/*
 * Decodes an outside picture in stages, each relying on the one before. Size checks come first,
 * then the header scan and the limits, and only then a decoder chosen by the scanned format. The
 * PNG and JPEG decoders compare the library's own dimensions with the scanned ones before filling
 * a BGRA buffer, which is then premultiplied into an image. GIFs are tried as an animation first
 * when the limits allow it, otherwise as one frame. Failures inside a decoder come back as an
 * invalid image or an empty list, and readPicture turns a missing image into a message.
 */
#include "files/picture/PictureReader.h"

#include "files/gif/GifAnimationDecoder.h"
#include "files/picture/BmpPicture.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace glimmerkey::files
{
namespace
{
/** Premultiplied ARGB from straight BGRA rows (libpng's and libjpeg's output). */
juce::Image pictureFromBgra (const std::vector<juce::uint8>& bgra, int width, int height)
{
    // The pixels start uncleared, which is fine only because the loops below write every one of
    // them. `bgra` must hold width x height x 4 bytes with no padding between rows.
    juce::Image image (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* in = bgra.data() + (size_t) y * (size_t) width * 4;
        for (int x = 0; x < width; ++x, in += 4)
        {
            // The bytes lie in memory as B, G, R, A while the constructor takes A, R, G, B, hence
            // the reversed indices. Premultiplying then scales the colours by alpha: at alpha 128
            // a red of 255 becomes about half.
            juce::PixelARGB p (in[3], in[2], in[1], in[0]);
            p.premultiply();
            *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y)) = p;
        }
    }
    return image;
}

/** libpng's simplified reader catches its own errors (it jumps inside the library) and reports
    them as a failed call. */
juce::Image decodePngPicture (const void* data, std::size_t size, const PictureHeader& header)
{
    // The simplified API requires the structure zeroed and its version set before the first call.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_memory (&png, data, size))
        return {};
    // The limits were checked against the scanned header, so a different size here would allocate
    // a buffer nobody approved. The comparison is 64-bit because libpng's sizes are unsigned.
    if ((juce::int64) png.width != header.width || (juce::int64) png.height != header.height)
    {
        png_image_free (&png);
        return {};
    }
    // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it: 100 x 50 pixels at 4 bytes each give 20,000.
    png.format = PNG_FORMAT_BGRA;
    std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (png));
    // No background is needed since alpha is kept, and a stride of 0 means tightly packed rows, as
    // pictureFromBgra expects.
    if (! png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free (&png);
        return {};
    }
    return pictureFromBgra (pixels, (int) png.width, (int) png.height);
}

// `manager` must stay the first member: libjpeg hands back only a pointer to it, and
// pictureJpegFails casts that to the whole structure to reach `jump`.
struct PictureJpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void pictureJpegFails (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<PictureJpegErrors*> (info->err)->jump, 1);
}

// Warnings are dropped, so damage libjpeg can recover from still yields a picture; only its fatal
// errors end the decode.
void pictureJpegWarning (j_common_ptr, int) {}
void pictureJpegMessage (j_common_ptr) {}

/** libjpeg with an error handler that jumps back here, as the library requires (it must not
    return). No object with a destructor lives in this frame: the jump would skip it. The size is
    taken again from libjpeg's own header read and must be the one the check saw. */
bool readJpegPicture (const void* data, std::size_t size, const PictureHeader& header, std::vector<juce::uint8>& pixels)
{
    jpeg_decompress_struct info;
    PictureJpegErrors errors;
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = pictureJpegFails;
    errors.manager.emit_message = pictureJpegWarning;
    errors.manager.output_message = pictureJpegMessage;
    // Set before jpeg_create_decompress, since that call can already fail and would otherwise jump
    // to an unset buffer.
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    jpeg_create_decompress (&info);
    jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK || (int) info.image_width != header.width
        || (int) info.image_height != header.height)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    // Output settings go between the header read, which resets them to defaults, and
    // jpeg_start_decompress, which fixes them.
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = info.scale_denom = 1;
    jpeg_start_decompress (&info);
    // The buffer is sized from `header` but libjpeg writes output_width pixels per row, so the two
    // must agree before any row is read.
    if ((int) info.output_width != header.width || (int) info.output_height != header.height)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    pixels.resize ((size_t) header.width * (size_t) header.height * 4);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + (size_t) info.output_scanline * (size_t) header.width * 4;
        jpeg_read_scanlines (&info, &row, 1);
    }
    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);
    return true;
}

// Owns the pixel buffer outside the frame that longjmp returns to, so it is released normally
// after a failure.
juce::Image decodeJpegPicture (const void* data, std::size_t size, const PictureHeader& header)
{
    std::vector<juce::uint8> pixels;
    if (! readJpegPicture (data, size, header, pixels))
        return {};
    return pictureFromBgra (pixels, header.width, header.height);
}

juce::Image decodeGifPicture (const void* data, std::size_t size)
{
    std::vector<GifFrame> frames;
    if (! decodeGifAnimation (data, size, frames, 1) || frames.empty())
        return {};
    return frames.front().image;
}

/** All frames of an animation whose canvases fit in `maxBytes`; empty for a still picture or
    frames that do not decode (the caller then reads the first frame alone). */
std::vector<GifFrame> decodeGifFramesWithin (const void* data, std::size_t size, const PictureHeader& header, std::size_t maxBytes)
{
    // At least 1 x 1, so the division below cannot be by zero. A 200 x 100 canvas takes 80,000
    // bytes, so 1,000,000 bytes fit 12 frames.
    const auto canvasBytes = (std::size_t) juce::jmax (1, header.width) * (std::size_t) juce::jmax (1, header.height) * 4u;
    const auto fit = maxBytes / canvasBytes;
    std::vector<GifFrame> frames;
    if (header.frames < 2 || fit < 2)
        return frames;
    // The minimum is taken in size_t and narrowed afterwards, so a huge `fit` cannot wrap into a
    // wrong int.
    const int most = (int) juce::jmin ((std::size_t) GifLimits::maxFrames, fit);
    if (! decodeGifAnimation (data, size, frames, most) || frames.size() < 2)
        frames.clear();
    return frames;
}

// Whole megabytes are asked for without decimals, others with one: 1,572,864 bytes give "1.5 MB".
juce::String megabytes (juce::int64 bytes)
{
    return juce::String ((double) bytes / (1024.0 * 1024.0), bytes % (1024 * 1024) == 0 ? 0 : 1) + " MB";
}

PictureRead refused (const juce::String& problem)
{
    return { {}, problem, {} };
}
} // namespace

PictureRead readPicture (const void* data, std::size_t size, const PictureLimits& limits)
{
    if (data == nullptr || size == 0)
        return refused ("The picture file is empty.");
    if ((juce::int64) size > limits.maxBytes)
        return refused ("The picture file is larger than " + megabytes (limits.maxBytes) + ".");

    const auto header = scanPictureHeader (static_cast<const std::uint8_t*> (data), size);
    if (header.format == PictureFormat::unknown)
        return refused ("This file is not a PNG, JPEG, GIF or BMP picture.");
    if (! header.valid)
        return refused ("The picture file is damaged or cut short.");
    // Uses the largest frame, not the screen: a GIF with a 10 x 10 screen and a frame 5,000 wide
    // is refused at a side limit of 4,096. Values equal to a limit pass.
    if (header.largestWidth > limits.maxSide || header.largestHeight > limits.maxSide || header.largestPixels > limits.maxPixels)
        return refused ("The picture is too large (" + juce::String (header.largestWidth) + " x " + juce::String (header.largestHeight)
                        + " pixels); pictures of up to " + juce::String (limits.maxSide) + " x " + juce::String (limits.maxSide)
                        + " pixels and " + juce::String (limits.maxPixels / (1024 * 1024)) + " megapixels are read.");
    if (header.format == PictureFormat::jpeg && header.frames > limits.maxJpegScans)
        return refused ("The JPEG picture has more than " + juce::String (limits.maxJpegScans) + " scans and is not read.");

    // An empty result is no error here; control falls through to the single-frame decode below.
    if (header.format == PictureFormat::gif && limits.maxAnimationBytes > 0)
        if (auto frames = decodeGifFramesWithin (data, size, header, limits.maxAnimationBytes); ! frames.empty())
        {
            // The first image is taken before the list is moved from; the other order would read
            // an emptied vector.
            PictureRead read { frames.front().image, {}, {} };
            read.frames = std::move (frames);
            return read;
        }

    juce::Image image;
    switch (header.format)
    {
        case PictureFormat::png: image = decodePngPicture (data, size, header); break;
        case PictureFormat::jpeg: image = decodeJpegPicture (data, size, header); break;
        case PictureFormat::gif: image = decodeGifPicture (data, size); break;
        case PictureFormat::bmp: image = decodeBmpPicture (static_cast<const std::uint8_t*> (data), size); break;
        case PictureFormat::unknown: break;
    }
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return refused ("The picture could not be decoded: the file is damaged.");
    return { image, {}, {} };
}

PictureRead readPictureFile (const juce::File& file, const PictureLimits& limits)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return refused ("The picture file was not found.");
    // Checked before loading so that an oversized file never fills memory; readPicture checks the
    // loaded size again, which covers a file that grew in between.
    if (file.getSize() > limits.maxBytes)
        return refused ("The picture file is larger than " + megabytes (limits.maxBytes) + ".");
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return refused ("The picture file could not be read.");
    return readPicture (bytes.getData(), bytes.getSize(), limits);
}
} // namespace glimmerkey::files
