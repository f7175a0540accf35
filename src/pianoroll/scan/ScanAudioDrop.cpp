/*
 * Builds the drop target that opens an audio file as a scan; the same extension test decides which
 * files are accepted and which of the dropped paths is used.
 */
#include "pianoroll/scan/ScanAudioDrop.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"

namespace glimmerkey::pianoroll::scanLayers
{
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
        // The absolute path test comes first because juce::File expects a full path. Further paths
        // are ignored once one has been opened.
        for (const auto& path : paths)
            if (juce::File::isAbsolutePath (path) && isScanAudioFile (juce::File (path)))
            {
                openScanAudio (context, juce::File (path));
                return true;
            }
        return false;
    };
    return target;
}
} // namespace glimmerkey::pianoroll::scanLayers
