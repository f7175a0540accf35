#pragma once

namespace glimmerkey::editor
{
/** The window's audio export choices: they start at these values with every window and keep the
    user's last choices while it lives (not saved with the sketch). */
struct ExportSettings
{
    double sampleRate = 48000.0; ///< 44100, 48000 or 96000
    int bitDepth = 24;           ///< 16, 24 or 32 (32 = float, WAV only)
    bool flac = false;
    bool normalize = false;
    bool includeEffects = true;
    double tailSeconds = 2.0; ///< 0..10 in steps of 0.5
    int range = 1;            ///< 0 all content, 1 loop region, 2 selection
    int scanRange = 1;        ///< the scan render's range: 1 loop, 0 whole track
    bool scanReplaceActive = false;
};
} // namespace glimmerkey::editor
