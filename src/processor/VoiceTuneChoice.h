#pragma once

namespace glimmerkey::processor
{
/** The voice Tune tab's key and scale as the last window left them. The auto-tune targets they
    set live in the voice engine and outlive the window, so the next window starts from the choice
    that set them: a window that started from "Roll" would follow the roll and lose a chosen key.
    Message thread only. */
struct VoiceTuneChoice
{
    int keyChoice = 100; ///< 100 follows the roll, 1..12 C..B
    int scale = 1;       ///< scale combo id 1..8
    int scaleSel = 1;    ///< 1 follow the roll, 0 chromatic, 2..8 scale id
    int scaleRoot = 0;
};
} // namespace glimmerkey::processor
