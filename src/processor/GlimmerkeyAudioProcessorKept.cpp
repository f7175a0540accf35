// What the stand-alone app keeps of the processor between runs: the counters of saved changes,
// the sketch copied on the message thread and written out on the app's keeper thread, the
// window's values as a small document of their own, and the restore of the two together.
#include "processor/GlimmerkeyAudioProcessor.h"

#include "processor/standalone/KeptStateFiles.h"
#include "processor/state/KeptViewValues.h"
#include "processor/state/SavedStateParser.h"
#include "processor/state/StateReader.h"
#include "processor/state/StateWriter.h"

using namespace glimmerkey;

namespace
{
/** The state as the snapshot holds it, written on whichever thread asks. */
class ProcessorSketchSnapshot final : public processor::standalone::SketchSnapshot
{
public:
    ProcessorSketchSnapshot (processor::state::StateParts p, processor::state::StateWriter::Snapshot s,
                             std::shared_ptr<processor::standalone::SnapshotGate> g)
        : parts (p), snapshot (std::move (s)), gate (std::move (g))
    {
    }
    /** A restore the message thread has yet to apply: its bytes are the state. */
    explicit ProcessorSketchSnapshot (processor::state::StateParts p, juce::MemoryBlock restored)
        : parts (p), pending (std::move (restored)), isPending (true)
    {
    }

    void writeTo (juce::MemoryBlock& out) override
    {
        if (isPending)
            out = pending;
        else if (! gate->passThrough ([&] { processor::state::StateWriter::writeBinary (parts, snapshot, out); }))
            out.reset(); // the plug-in whose parts the notes are written with has ended
    }

    bool streamTo (juce::OutputStream& out) override
    {
        if (isPending)
            return pending.getSize() > 0 && out.write (pending.getData(), pending.getSize());
        bool ok = false;
        gate->passThrough ([&] { ok = processor::state::StateWriter::writeBinary (parts, snapshot, out); });
        return ok;
    }

private:
    processor::state::StateParts parts;
    processor::state::StateWriter::Snapshot snapshot;
    std::shared_ptr<processor::standalone::SnapshotGate> gate;
    juce::MemoryBlock pending;
    bool isPending = false;
};
} // namespace

juce::String GlimmerkeyAudioProcessor::summariseHostedParts()
{
    // Read on the message thread, which is where the mixer and the loads change them.
    juce::String text;
    auto& chain = instruments.fxChain();
    text << "fx " << chain.changeCount.load() << ' ' << chain.masterGain.load() << ' ' << chain.generatorGain.load() << '\n';
    for (int i = 0; i < FxChain::numSlots; ++i)
    {
        const auto& slot = chain.slot (i);
        text << i << ' ' << slot.file << '|' << slot.name << '|' << (int) slot.bypass.load() << (int) slot.midiInput.load() << ' '
             << slot.mix.load() << ' ' << slot.gain.load() << ' ' << (int) slot.placeholder << (int) (slot.plugin != nullptr) << '\n';
    }
    auto& generator = instruments.midiGenerator();
    text << "gen " << generator.changeCount.load() << ' ' << (int) generator.bypass.load() << '\n';
    auto& synth = instruments.synthHost();
    text << "synth " << synth.loadCounter.load() << ' ' << synth.getLoadedFilePath() << '\n';
    return text;
}

processor::standalone::KeptStateSource::Generations GlimmerkeyAudioProcessor::checkKeptGenerations()
{
    // The last look before a write: the open window's view as it is now counts.
    sketch.store().takeWindowHandover();
    savedStateWatcher.checkNow();
    return keptGenerations();
}

std::unique_ptr<processor::standalone::SketchSnapshot> GlimmerkeyAudioProcessor::snapshotSketch()
{
    juce::MemoryBlock restored;
    if (pendingRestore.copyTo (restored))
        return std::make_unique<ProcessorSketchSnapshot> (stateParts(), std::move (restored));
    sketch.store().takeWindowHandover();
    return std::make_unique<ProcessorSketchSnapshot> (stateParts(), processor::state::StateWriter::takeSnapshot (stateParts()),
                                                      snapshotGate);
}

std::unique_ptr<juce::XmlElement> GlimmerkeyAudioProcessor::writeKeptView()
{
    std::unique_ptr<juce::XmlElement> document;
    // As the sketch's snapshot does: a view file older than the sketch's own view would undo it.
    sketch.store().takeWindowHandover();
    sketch.store().viewState.read ([&document] (const processor::state::ViewStateValues& values) {
        document = processor::state::writeViewDocument (values, processor::standalone::KeptStateFiles::viewTag);
    });
    return document;
}

void GlimmerkeyAudioProcessor::restoreKept (const juce::MemoryBlock& kept, const juce::XmlElement* view)
{
    auto parsed = processor::state::parseSavedState (kept.getData(), (int) kept.getSize(), processor::state::StateReader::maxRestoredNotes);
    if (parsed.root != nullptr && view != nullptr)
        processor::state::layViewOver (*parsed.root, *view);
    applyParsedState (std::move (parsed.root), std::move (parsed.mainNotes), &kept);
}
