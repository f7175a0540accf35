#pragma once

#include "processor/clap/ClapNoteOutput.h"

#include <atomic>
#include <functional>
#include <mutex>

/** What a CLAP host wrapper asks the processor: the note dialects of its ports, whether it sends
    note expressions, and its own output events after each block. Outside a CLAP host nothing
    asks. The processor overrides clapBlockSettings to hand over its MIDI output settings. */
class ClapCapabilities
{
public:
    virtual ~ClapCapabilities() = default;

    /** The port of this direction speaks the CLAP note dialect. */
    bool supportsClapNoteDialect (bool isInput) const noexcept { return ! isInput; }

    /** The plug-in sends CLAP note expressions. */
    bool supportsClapNoteExpressions() const noexcept
    {
        return clapOutput.isExpressionModeActive() || clapOutput.isExpressionOutputOn();
    }

    /** Converts the block's MIDI into events on the host's output queue (audio thread). */
    void addClapOutboundEvents (const clapabi::OutputEvents* queue, const juce::MidiBuffer& midi, int sampleOffset) noexcept
    {
        clapOutput.addOutboundEvents (queue, midi, sampleOffset, clapBlockSettings());
    }

    /** The port of this direction prefers the CLAP note dialect (a host that reads CLAP notes). */
    bool prefersClapNoteDialect (bool isInput) const noexcept { return ! isInput && clapHostIsBitwig.load(); }

    /** The port of this direction carries CLAP notes with expressions right now. */
    bool carriesClapNoteExpressions (bool isInput) const noexcept
    {
        return ! isInput && clapHostIsBitwig.load() && clapOutput.isExpressionOutputOn();
    }

    /** The wrapper tells the processor which host loaded it. */
    void setClapHostIsBitwig (bool isBitwig)
    {
        clapHostIsBitwig.store (isBitwig);
        updateClapExpressionOutput();
    }
    bool isClapHostBitwig() const noexcept { return clapHostIsBitwig.load(); }
    /** `clapExpressionNotesSent`: notes that left as CLAP notes with expressions. */
    int clapExpressionNotesSent() const noexcept { return clapOutput.expressionNotesSent(); }

    /** Follows the user's per-note expression preference (constructor and preference changes). */
    void setClapNoteExpressionsPreference (bool on)
    {
        clapExpressionsPreferred.store (on);
        updateClapExpressionOutput();
    }

    /** Called, on the thread that made the change, whenever the expression output switches on or
        off; the CLAP wrapper uses it to have the host read the note ports again. */
    void setClapExpressionOutputObserver (std::function<void()> observer)
    {
        const std::lock_guard<std::mutex> lock (observerLock);
        expressionOutputObserver = std::move (observer);
    }

    /** Ends the CLAP notes still sounding at the next block (prepare and release). */
    void requestClapOutputReset() noexcept { clapOutput.requestReset(); }

protected:
    /** The output settings for the current block; read on the audio thread. */
    virtual ClapBlockSettings clapBlockSettings() const noexcept { return {}; }

private:
    void updateClapExpressionOutput()
    {
        if (! clapOutput.setExpressionOutput (clapExpressionsPreferred.load() && clapHostIsBitwig.load()))
            return;
        const std::lock_guard<std::mutex> lock (observerLock);
        if (expressionOutputObserver != nullptr)
            expressionOutputObserver();
    }

    ClapNoteOutput clapOutput;
    std::atomic<bool> clapHostIsBitwig { false };
    std::atomic<bool> clapExpressionsPreferred { false };
    std::mutex observerLock;
    std::function<void()> expressionOutputObserver;
};
