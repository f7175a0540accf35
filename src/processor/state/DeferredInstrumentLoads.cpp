#include "processor/state/DeferredInstrumentLoads.h"

#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/ExistingFile.h"

namespace glimmerkey::processor::state
{
namespace
{
template <typename Load, typename Run>
void postWithWeakReference (GlimmerkeyAudioProcessor& processor, const Load& load, Run run)
{
    std::weak_ptr<int> alive = processor.stateStore().aliveToken;
    auto* target = &processor;
    juce::MessageManager::callAsync ([alive, target, load, run] {
        if (alive.lock() != nullptr)
            run (*target, load);
    });
}
} // namespace

void runSamplerLoad (GlimmerkeyAudioProcessor& processor, const SamplerLoad& load)
{
    if (load.generation != processor.stateStore().samplerLoadGeneration.load())
        return;

    auto& sampler = processor.builtInSampler();
    const auto file = existingFile (load.file);
    if (! file || ! sampler.loadSample (*file))
    {
        sampler.unloadSample();
        return;
    }
    sampler.setRootNote (load.rootNote);
    sampler.setLoopMode (load.loopMode);
    if (load.loopStart < load.loopEnd)
        sampler.setLoopRange (load.loopStart, load.loopEnd);
    if (load.playStart < load.playEnd)
        sampler.setPlayRange (load.playStart, load.playEnd);
    if (load.crossfade >= 0)
        sampler.setLoopCrossfade (load.crossfade);
}

void runSoundFontLoad (GlimmerkeyAudioProcessor& processor, const SoundFontLoad& load)
{
    if (load.generation != processor.stateStore().soundFontLoadGeneration.load())
        return;

    auto& player = processor.soundFontPlayer();
    if (load.file.isEmpty())
    {
        player.unloadKeepingPending ({});
        player.selectPreset (load.preset);
        return;
    }

    const auto file = existingFile (load.file);
    if (file && player.isLoaded() && file->getFullPathName().equalsIgnoreCase (player.file()))
    {
        player.selectPreset (load.preset);
        return;
    }
    if (file && player.loadFile (*file))
    {
        player.selectPreset (load.preset);
        return;
    }
    // Kept as the pending path, so the next save still names the font (in one step, so a save
    // made meanwhile never finds neither).
    player.unloadKeepingPending (load.file);
    player.selectPreset (load.preset);
}

void postSamplerLoad (GlimmerkeyAudioProcessor& processor, const SamplerLoad& load)
{
    postWithWeakReference (processor, load, [] (GlimmerkeyAudioProcessor& p, const SamplerLoad& l) { runSamplerLoad (p, l); });
}

void postSoundFontLoad (GlimmerkeyAudioProcessor& processor, const SoundFontLoad& load)
{
    postWithWeakReference (processor, load, [] (GlimmerkeyAudioProcessor& p, const SoundFontLoad& l) { runSoundFontLoad (p, l); });
}
} // namespace glimmerkey::processor::state
