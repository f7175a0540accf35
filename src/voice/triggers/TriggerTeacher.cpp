/*
 * Runs the teaching of trigger pads: it edits the pad list, arms capture, and turns the detector's
 * published captures into takes. While capture is armed, repeated calls to captureTriggerTake pick
 * up new captures, and teach then replaces a take, holds the hit back as a possible variant, or
 * appends it. A full pad goes to finishPad, which ends capture and reports. The selected index,
 * the take to redo and the held variant carry over between hits. Changes reach the outside through
 * optional service callbacks, with republish as the request to rebuild from the changed pads.
 */
#include "voice/triggers/TriggerTeacher.h"

#include "platform/CheckedFileOutput.h"
#include "voice/triggers/TriggerTable.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
// Half a second at 48 kHz.
constexpr int recentSamples = 24000;

juce::String twoDecimals (double v)
{
    return juce::String (v, 2);
}
} // namespace

TriggerTeacher::Hit TriggerTeacher::hitFromCapture (const TriggerDetector::Capture& c) noexcept
{
    Hit h;
    std::copy (c.means.begin(), c.means.end(), h.features.begin());
    // The means come first and the deltas start at index 16. Stored takes keep this layout, and
    // hits are compared with them position by position.
    std::copy (c.deltas.begin(), c.deltas.end(), h.features.begin() + 16);
    h.peak = c.windowPeak;
    h.decision = c.peakAtFreeze;
    h.brightness = c.meanBrightness;
    return h;
}

TriggerTeacher::TriggerTeacher (Services s, std::vector<VoiceTrigger>& padList) : pads (padList), services (std::move (s)) {}

// Resolves the index without changing it: a negative one means the first pad, one past the end the
// last, so 5 with three pads gives index 2. The pointer is good only until the list is resized.
VoiceTrigger* TriggerTeacher::selectedTrigger() noexcept
{
    if (pads.empty())
        return nullptr;
    if (selected < 0)
        return &pads.front();
    return &pads[(size_t) std::min (selected, (int) pads.size() - 1)];
}

void TriggerTeacher::select (int index)
{
    selected = index;
    notify (services.padEditorsChanged);
}

bool TriggerTeacher::addPad()
{
    if ((int) pads.size() >= maxPads)
        return false;
    VoiceTrigger pad;
    pad.name = "Trigger " + juce::String ((int) pads.size() + 1);
    pad.note = 38;
    pads.push_back (std::move (pad));
    // Selecting comes after the push, so a listener told of the change already finds the new pad.
    select ((int) pads.size() - 1);
    return true;
}

// Allows one Reject pad, and only while the list has six pads or fewer, so adding it makes at most
// seven.
bool TriggerTeacher::canAddRejectPad() const noexcept
{
    return (int) pads.size() <= 6 && std::none_of (pads.begin(), pads.end(), [] (const VoiceTrigger& p) { return p.isReject(); });
}

bool TriggerTeacher::addRejectPad()
{
    if (! canAddRejectPad())
        return false;
    VoiceTrigger pad;
    pad.name = "Reject";
    pad.type = triggerReject;
    pad.velocityFromHit = false;
    pads.push_back (std::move (pad));
    select ((int) pads.size() - 1);
    notify (services.republish);
    say ("Reject pad added", "Teach it 12 takes of your NOISES - typing, breathing, clicks. When it matches one live, the system stays silent.");
    return true;
}

bool TriggerTeacher::deleteSelected()
{
    // The last remaining pad cannot be deleted.
    if (pads.size() < 2)
        return false;
    const int index = std::clamp (selected, 0, (int) pads.size() - 1);
    pads.erase (pads.begin() + index);
    // A waiting redo names a take of the deleted pad, so it is dropped.
    redo = -1;
    // The selection stays at the same position, or moves to the new last pad: deleting index 2 of
    // three selects index 1.
    select (std::min (index, (int) pads.size() - 1));
    notify (services.republish);
    return true;
}

void TriggerTeacher::clearSelected()
{
    if (auto* pad = selectedTrigger())
        pad->clearTeaching();
    notify (services.republish);
    redo = -1;
}

void TriggerTeacher::setCapturing (bool on)
{
    if (on == capturing)
        return;
    if (on)
    {
        capturing = true;
        // Makes the next capture call note the current version as its starting point.
        sequenceSeen = false;
        // The input is switched on only if it was off, and that is remembered so that endCapture
        // leaves an input the user had switched on alone.
        if (services.voiceInputOn && ! services.voiceInputOn() && services.setVoiceInput)
        {
            services.setVoiceInput (true);
            captureTurnedInputOn = true;
        }
    }
    else
    {
        endCapture();
        redo = -1;
    }
    notify (services.captureChanged);
}

// Marks one existing take for replacement by the next hit; k counts from 0. Arming capture does
// not touch the mark, whereas switching capture off clears it.
bool TriggerTeacher::redoTake (int k)
{
    auto* pad = selectedTrigger();
    if (pad == nullptr || k < 0 || k >= pad->takeCount)
        return false;
    redo = k;
    if (! capturing)
        setCapturing (true);
    say ("Redo take " + juce::String (k + 1), "Play the sound once - it replaces just that take.");
    return true;
}

// Stops capture and gives the voice input back as it was. It neither notifies nor clears a waiting
// redo; the callers do what they need of that.
void TriggerTeacher::endCapture()
{
    capturing = false;
    if (captureTurnedInputOn && services.setVoiceInput)
        services.setVoiceInput (false);
    captureTurnedInputOn = false;
}

// Made to be called repeatedly; it teaches at most one hit per call. An odd version means a write
// is under way, and an unchanged one means nothing new.
void TriggerTeacher::captureTriggerTake (const PublishedRecord<TriggerDetector::Capture>& capture)
{
    if (! capturing || selectedTrigger() == nullptr)
        return;
    uint32_t version = capture.version();
    if (! sequenceSeen)
    {
        // What the engine published before capture was armed is not a take.
        sequenceSeen = true;
        lastSequence = version;
        return;
    }
    if (version == lastSequence || (version & 1u) != 0)
        return;
    TriggerDetector::Capture c;
    // The copy counts only if the version is the same before and after the read. If 6 became 8,
    // the record was rewritten meanwhile and is read again as 8; if it became 7, the call gives
    // up, and as lastSequence is unchanged, the next call tries again.
    for (;;)
    {
        c = capture.read();
        const auto after = capture.version();
        if (after == version)
            break;
        if ((after & 1u) != 0)
            return;
        version = after;
    }
    lastSequence = version;
    teach (hitFromCapture (c));
}

// Fills one place of the pad's parallel take arrays and leaves takeCount to the caller. Without
// audio it sets just the features and figures.
void TriggerTeacher::storeTake (VoiceTrigger& pad, int index, const Hit& hit, bool withAudio)
{
    const auto i = (size_t) index;
    pad.bank[i] = hit.features;
    pad.takeDbE[i] = triggerLevelDb (hit.decision);
    pad.takeBrightness[i] = hit.brightness;
    pad.takeDb[i] = triggerLevelDb (hit.peak);
    if (! withAudio)
        return;
    // The buffer starts as silence, so it holds defined samples even without a recentInput
    // service.
    std::vector<float> recent ((size_t) recentSamples, 0.0f);
    if (services.recentInput)
        services.recentInput (recent);
    auto& audio = pad.takeAudio[i];
    audio.setSize (1, (int) recent.size());
    audio.copyFrom (0, 0, recent.data(), (int) recent.size());
    trimTakeAudio (audio);
    pad.takeHasAudio[i] = true;
}

void TriggerTeacher::teach (const Hit& hit)
{
    auto* padPointer = selectedTrigger();
    if (padPointer == nullptr)
        return;
    auto& pad = *padPointer;
    int n = std::clamp (pad.takeCount, 0, VoiceTrigger::maxTakes);

    // A full pad takes no further hits unless one of its takes is being redone.
    if (n >= VoiceTrigger::maxTakes && redo < 0)
    {
        finishPad (pad);
        return;
    }
    // The similarity to the nearest earlier take, without weights. A first take has nothing to
    // compare with and keeps 1.
    double bestSim = 1.0;
    if (n > 0)
    {
        bestSim = -1.0;
        for (int i = 0; i < n; ++i)
            bestSim = std::max (bestSim, triggerCosine (hit.features.data(), pad.bank[(size_t) i].data(), VoiceTrigger::featureCount));
    }

    // The hit overwrites its take in place, so takeCount stays as it is, and capture ends after
    // this one hit. The index is copied first because redo is reset before the message uses it.
    if (redo >= 0 && redo < n)
    {
        const int r = redo;
        redo = -1;
        storeTake (pad, r, hit, true);
        endCapture();
        notify (services.captureChanged);
        notify (services.republish);
        say ("Take " + juce::String (r + 1) + " redone", "Replaced just that take. The bank re-learned.");
        return;
    }

    // Brightness from 0.35 to 0.65 maps to 0..1, and brighter hits get lower bars. At 0.5 the
    // openness is 0.5, so the bar against earlier takes is 0.265 and the bar between two variant
    // hits is 0.425.
    const double openness = std::clamp ((hit.brightness - 0.35) / 0.3, 0.0, 1.0);
    // The first two takes are accepted however different they are, and a Reject pad accepts any
    // hit because noises need not resemble each other.
    if (! pad.isReject() && n >= 2)
    {
        const double need = 0.35 - 0.17 * openness;
        if (bestSim < need)
        {
            const double variantSim = pendingVariant.pending
                                          ? triggerCosine (hit.features.data(), pendingVariant.features.data(), VoiceTrigger::featureCount)
                                          : -1.0;
            // A variant needs a held hit that resembles this one and two free places, one for
            // each. Otherwise this hit becomes the held one, replacing any earlier.
            if (variantSim < 0.5 - 0.15 * openness || n + 2 > VoiceTrigger::maxTakes)
            {
                pendingVariant.features = hit.features;
                pendingVariant.peakDb = triggerLevelDb (hit.peak);
                pendingVariant.decisionDb = triggerLevelDb (hit.decision);
                pendingVariant.brightness = hit.brightness;
                pendingVariant.pending = true;
                say ("Take held back", "Matched the earlier takes at " + twoDecimals (bestSim) + ", needed " + twoDecimals (need)
                                           + ". If it IS a variant, do it again now - two in a row teaches it.");
                return;
            }
            // The held hit goes in first. Only its features and figures were kept, so its place is
            // marked as having no audio.
            const auto i = (size_t) n;
            pad.bank[i] = pendingVariant.features;
            pad.takeDbE[i] = pendingVariant.decisionDb;
            pad.takeBrightness[i] = pendingVariant.brightness;
            pad.takeDb[i] = pendingVariant.peakDb;
            pad.takeAudio[i].setSize (0, 0);
            pad.takeHasAudio[i] = false;
            pad.takeCount = n + 1;
            pendingVariant.pending = false;
            say ("New variant learned", "Two matching takes taught this pad a second sound.");
            // Moves on to the next free place, where the code below stores the present hit.
            n = pad.takeCount;
        }
    }

    // The figures are stored before the log line because writeLog reads them back from the pad.
    storeTake (pad, n, hit, false);
    writeLog (pad, n);
    storeTake (pad, n, hit, true);
    pad.takeCount = n + 1;
    // simLo follows the weakest accepted match. A hit taken as a variant has a similarity below
    // 0.35, so it does not pull the value down.
    if (pad.takeCount > 1 && bestSim >= 0.35)
        pad.simLo = std::min (pad.simLo, (float) bestSim);
    const int t = pad.templateCount + 1;
    // A running mean that needs no earlier hits: a value of 0.4 after one hit, followed by 0.6,
    // moves by 0.2 / 2 to 0.5.
    for (int k = 0; k < VoiceTrigger::templateSize; ++k)
        pad.templ[(size_t) k] += (hit.features[(size_t) k] - pad.templ[(size_t) k]) / (float) t;
    pad.templateCount = t;
    notify (services.republish);
    if (pad.takeCount >= VoiceTrigger::maxTakes)
        finishPad (pad);
}

// Ends teaching for a pad, with at least one notification even when nothing is left to learn. The
// type found for an Auto pad is used for the guard and the message; pad.type itself stays Auto.
void TriggerTeacher::finishPad (VoiceTrigger& pad)
{
    endCapture();
    notify (services.captureChanged);
    int kind = pad.type;
    if (pad.type == triggerAuto)
    {
        kind = classifyTriggerType (pad);
        // A guard of exactly 30 ms counts as not yet chosen and gets the type's default; 45 ms,
        // for example, is kept.
        if (pad.guardMs == 30.0f)
            pad.guardMs = defaultGuardMs (kind);
    }
    notify (services.padEditorsChanged);
    notify (services.republish);
    float loudest = -120.0f, softest = 0.0f;
    for (int i = 0; i < std::min (pad.takeCount, VoiceTrigger::maxTakes); ++i)
    {
        loudest = std::max (loudest, pad.takeDb[(size_t) i]);
        softest = std::min (softest, pad.takeDb[(size_t) i]);
    }
    if (pad.isReject())
    {
        say ("Noises taught", juce::String (pad.takeCount) + " noises learned - when one is heard live, the system stays SILENT.");
        return;
    }
    auto detail = juce::String (pad.takeCount) + " takes learned. Sounds like a " + triggerTypeName (kind) + ". Play it!";
    // Takes between -20 and -14 dB span only 6 dB and bring the hint about loudness.
    if (loudest - softest < 8.0f)
        detail << " Heads-up: every take was about the same loudness - soft and loud hits may miss. Re-teach with a soft/normal/hard sweep if they do.";
    say ("Taught - triggers are LIVE", detail);
}

// The take must already be stored, as the figures come from the pad. The index counts from 0 and
// is printed from 1. Without a log file or its folder, nothing is written.
void TriggerTeacher::writeLog (const VoiceTrigger& pad, int take)
{
    const auto& file = services.logFile;
    if (file == juce::File() || ! file.getParentDirectory().isDirectory())
        return;
    const auto& f = pad.bank[(size_t) take];
    const double balance = triggerTilt (f.data());
    juce::String line = juce::Time::getCurrentTime().formatted ("%H:%M:%S  ");
    line << pad.name << " take " << (take + 1) << "  " << (int) pad.takeDb[(size_t) take] << " dB  br "
         << twoDecimals (pad.takeBrightness[(size_t) take]) << "  bal " << twoDecimals (balance) << "\r\n";
    platform::CheckedFileOutput::appendText (file, line);
}

void TriggerTeacher::say (const juce::String& title, const juce::String& detail) const
{
    if (services.banner)
        services.banner (title, detail);
}
} // namespace glimmerkey::voice
