#include "editor/services/NewsPictureDecoder.h"

#include "editor/services/NewsItems.h"
#include "files/picture/PictureReader.h"

namespace glimmerkey::editor
{
bool readPictureHeaderSize (const juce::uint8* data, size_t size, int& width, int& height)
{
    const auto header = files::scanPictureHeader (data, size);
    if (! header.valid)
        return false;
    width = header.width;
    height = header.height;
    return true;
}

juce::Image decodeNewsPicture (const void* data, size_t size)
{
    files::PictureLimits limits;
    limits.maxBytes = NewsLimits::maxPictureBytes;
    return files::readPicture (data, size, limits).image;
}
} // namespace glimmerkey::editor
