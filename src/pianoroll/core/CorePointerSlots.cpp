#include "pianoroll/core/CorePointerSlots.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/ScanLayerBookkeeping.h"

namespace glimmerkey::pianoroll::coreSlots
{
bool dismissTipOffItsAnchor (const RollContext& context, const RollPress& pointer)
{
    auto& tip = context.state.hover.tip;
    if (tip.title.isNotEmpty() && ! tip.area.contains (pointer.point()))
    {
        tip.clear();
        context.host.repaintRoll();
    }
    return false;
}

void clearTipOnExit (const RollContext& context)
{
    auto& tip = context.state.hover.tip;
    if (! tip.hasText())
        return;
    tip.clear();
    context.host.repaintRoll();
}

bool isScanAudioFile (const juce::File& file)
{
    return file.hasFileExtension (".wav;.mp3;.ogg;.flac;.aiff;.aif");
}

RollDropTarget scanAudioDrop()
{
    RollDropTarget target;
    target.accepts = isScanAudioFile;
    target.drop = [] (const RollContext& context, const juce::StringArray& paths, float, float) {
        if (context.services.scanLayers == nullptr)
            return false;
        for (const auto& path : paths)
            if (juce::File::isAbsolutePath (path) && isScanAudioFile (juce::File (path)))
            {
                scanLayers::openScanAudio (context, juce::File (path));
                return true;
            }
        return false;
    };
    return target;
}
} // namespace glimmerkey::pianoroll::coreSlots
