#include "editor/services/NewsPictureDecoder.h"

#include "editor/services/NewsItems.h"
#include "files/gif/GifAnimationDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace glimmerkey::editor
{
namespace
{
constexpr int maxPictureSide = 4096;

/** Premultiplied ARGB from straight BGRA rows (libpng's and libjpeg's output). */
juce::Image imageFromBgra (const std::vector<juce::uint8>& bgra, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* in = bgra.data() + (size_t) y * (size_t) width * 4;
        for (int x = 0; x < width; ++x, in += 4)
        {
            juce::PixelARGB p (in[3], in[2], in[1], in[0]);
            p.premultiply();
            *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y)) = p;
        }
    }
    return image;
}

/** libpng's simplified reader: it catches its own errors and reports them as a failed call. */
juce::Image decodePng (const void* data, size_t size)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_memory (&png, data, size))
        return {};
    if (png.width == 0 || png.height == 0 || png.width > (png_uint_32) maxPictureSide || png.height > (png_uint_32) maxPictureSide)
    {
        png_image_free (&png);
        return {};
    }
    png.format = PNG_FORMAT_BGRA;
    std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (png));
    if (! png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free (&png);
        return {};
    }
    return imageFromBgra (pixels, (int) png.width, (int) png.height);
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFails (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

void jpegIsQuiet (j_common_ptr, int) {}
void jpegSaysNothing (j_common_ptr) {}

/** libjpeg with an error handler that jumps back here, as the library requires (it must not
    return). No object with a destructor lives in this frame: the jump would skip it. */
bool readJpeg (const void* data, size_t size, std::vector<juce::uint8>& pixels, int& width, int& height)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = jpegFails;
    errors.manager.emit_message = jpegIsQuiet;
    errors.manager.output_message = jpegSaysNothing;
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    jpeg_create_decompress (&info);
    jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0
        || info.image_width > (JDIMENSION) maxPictureSide || info.image_height > (JDIMENSION) maxPictureSide)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress (&info);
    width = (int) info.output_width;
    height = (int) info.output_height;
    pixels.resize ((size_t) width * (size_t) height * 4);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + (size_t) info.output_scanline * (size_t) width * 4;
        jpeg_read_scanlines (&info, &row, 1);
    }
    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);
    return true;
}

juce::Image decodeJpeg (const void* data, size_t size)
{
    std::vector<juce::uint8> pixels;
    int width = 0, height = 0;
    if (! readJpeg (data, size, pixels, width, height))
        return {};
    return imageFromBgra (pixels, width, height);
}

juce::Image decodeGif (const void* data, size_t size)
{
    std::vector<files::GifFrame> frames;
    if (! files::decodeGifAnimation (data, size, frames) || frames.empty())
        return {};
    return frames.front().image;
}

int bigEndian16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }

bool pngSize (const juce::uint8* d, size_t n, int& w, int& h)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    if (n < 24 || std::memcmp (d, signature, sizeof (signature)) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
        return false;
    const auto w32 = juce::ByteOrder::bigEndianInt (d + 16);
    const auto h32 = juce::ByteOrder::bigEndianInt (d + 20);
    w = (int) juce::jmin<juce::uint32> (w32, 0x7fffffff);
    h = (int) juce::jmin<juce::uint32> (h32, 0x7fffffff);
    return true;
}

bool gifSize (const juce::uint8* d, size_t n, int& w, int& h)
{
    if (n < 10 || (std::memcmp (d, "GIF87a", 6) != 0 && std::memcmp (d, "GIF89a", 6) != 0))
        return false;
    w = d[6] | (d[7] << 8);
    h = d[8] | (d[9] << 8);
    return true;
}

/** Walks the JPEG markers up to the first start-of-frame, which holds the size. */
bool jpegSize (const juce::uint8* d, size_t n, int& w, int& h)
{
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8)
        return false;
    size_t pos = 2;
    while (pos + 4 <= n)
    {
        if (d[pos] != 0xff)
            return false;
        const auto marker = d[pos + 1];
        if (marker == 0xff)
        {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
        {
            pos += 2; // markers without a length
            continue;
        }
        const auto length = (size_t) bigEndian16 (d + pos + 2);
        if (length < 2)
            return false;
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame)
        {
            if (length < 7 || pos + 9 > n)
                return false;
            h = bigEndian16 (d + pos + 5);
            w = bigEndian16 (d + pos + 7);
            return true;
        }
        pos += 2 + length;
    }
    return false;
}
} // namespace

bool readPictureHeaderSize (const juce::uint8* data, size_t size, int& width, int& height)
{
    return data != nullptr && (pngSize (data, size, width, height) || jpegSize (data, size, width, height) || gifSize (data, size, width, height));
}

juce::Image decodeNewsPicture (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || (juce::int64) size > NewsLimits::maxPictureBytes)
        return {};
    int width = 0, height = 0;
    if (! readPictureHeaderSize (static_cast<const juce::uint8*> (data), size, width, height))
        return {};
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide)
        return {};
    const auto* bytes = static_cast<const juce::uint8*> (data);
    juce::Image image;
    if (bytes[0] == 0x89)
        image = decodePng (data, size);
    else if (bytes[0] == 0xff)
        image = decodeJpeg (data, size);
    else
        image = decodeGif (data, size);
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};
    return image;
}
} // namespace glimmerkey::editor
