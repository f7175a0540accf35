#pragma once

namespace glimmerkey::processor
{
/** A controller being recorded into a CC lane (-1 pitch wheel, -2 channel pressure). */
struct RecorderWatchEntry
{
    int controller = 0;
    int channel = 1;
    int editorTag = 0;
};
} // namespace glimmerkey::processor
