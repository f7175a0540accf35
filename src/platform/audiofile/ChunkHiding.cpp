#include "platform/audiofile/AudioHeaderChecks.h"

namespace glimmerkey::platform
{
AudioStreamPatch AudioHeaderChecks::hideChunk (std::int64_t position) noexcept
{
    // A name neither library reader parses; both step over such a chunk by its length.
    return { position, { 'J', 'U', 'N', 'K' }, 4 };
}
} // namespace glimmerkey::platform
