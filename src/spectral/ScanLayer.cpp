/*
 * Holds a scan layer's analysis state and reports changes to one callback. The mutex covers the
 * end beat, the analysed flag and the callback; the source file, tempo and revision are changed
 * without it. A tempo change goes through spectralAnalysisStart(), which records the source and
 * raises the revision.
 */
#include "spectral/ScanLayer.h"

namespace glimmerkey::spectral
{
bool ScanLayer::hasAnalysis() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return analysed;
}

double ScanLayer::endBeat() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return end;
}

bool ScanLayer::hasAnalysedAudio() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return analysed;
}

void ScanLayer::setAnalysed (double endInBeats, bool analysedAudio)
{
    {
        // The scope must close before notifyChanged(), which locks the same non-recursive mutex.
        const std::lock_guard<std::mutex> lock (mutex);
        end = endInBeats;
        analysed = analysedAudio;
    }
    notifyChanged();
}

void ScanLayer::setChangeCallback (std::function<void()> callback)
{
    const std::lock_guard<std::mutex> lock (mutex);
    changed = std::move (callback);
}

void ScanLayer::notifyChanged()
{
    std::function<void()> call;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // The callback is copied under the lock and called outside it, so it may call endBeat() or
        // hasAnalysis() without deadlocking.
        call = changed;
    }
    if (call)
        call();
}

void ScanLayer::setTempo (double newTempo)
{
    if (newTempo > 0.0 && sourceFile.existsAsFile())
    {
        tempo = newTempo;
        spectralAnalysisStart (*this, sourceFile, newTempo, 0.0);
    }
}

void ScanLayer::applyGradientPreset (int) {}
void ScanLayer::rebuildColourMapFromStops() { ++revision; }

void ScanLayer::stop()
{
    analysing = false;
}

void spectralAnalysisStart (ScanLayer& layer, const juce::File& file, double tempo, double)
{
    layer.sourceFile = file;
    layer.hasSource = file.existsAsFile();
    // A tempo of zero or less falls back to 120.
    layer.tempo = tempo > 0.0 ? tempo : 120.0;
    ++layer.revision;
}
} // namespace glimmerkey::spectral
