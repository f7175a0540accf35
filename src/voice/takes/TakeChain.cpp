/*
 * Runs a recorded note through its stages in a fixed order, each editing the note in place and
 * reporting to the optional log before and after it. Simplification runs for every note, while
 * capture and polish depend on the raw flag and the settings. Simplification is also told whether
 * capture found anything.
 */
#include "voice/takes/TakeChain.h"

#include "voice/takes/RecordSimplify.h"

namespace glimmerkey::voice
{
int processTake (model::NoteData& note, const TakeChainSettings& settings, const TakeChainLogger& log)
{
    const auto say = [&log] (const juce::String& line) {
        if (log)
            log (line);
    };

    // Read before any stage touches the note, so the polish test further down goes by the flag the
    // note arrived with.
    const bool raw = note.rawTake;
    say ("drain: note pts=" + juce::String ((int) note.pitchPoints.size())
         + " pressure=" + juce::String ((int) note.pressurePoints.size())
         + " slide=" + juce::String ((int) note.slidePoints.size())
         + " len=" + juce::String (note.lengthBeats, 2));

    int captured = 0;
    if (raw && settings.captureLfos)
    {
        say ("  -> LFODetect::run");
        captured = LFODetect::run (note, settings.lfoOptions, nullptr);
        say ("  <- LFODetect ok, captured=" + juce::String (captured));
    }

    say ("  -> RecordSimplify");
    RecordSimplify (note, settings.highSample, settings.simplifyMode, settings.gridBeats, settings.strength,
                    settings.strengthExpr, captured > 0);
    say ("  <- RecordSimplify ok pts=" + juce::String ((int) note.pitchPoints.size()));

    if (raw && settings.simplifyMode == recordSimplifyMusical && settings.strength >= 0.999)
    {
        say ("  -> TakePolish");
        TakePolish (note, settings.gridBeats, settings.polish);
        say ("  <- TakePolish ok");
    }
    return captured;
}
} // namespace glimmerkey::voice
