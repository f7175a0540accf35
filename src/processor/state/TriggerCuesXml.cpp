/*
 * Turns trigger cues into a "TriggerCues" element and back. Values that are not set are left out
 * when writing, and the reader's defaults stand in for them, so a cue without a loop comes back
 * without one. Reading also keeps note and sync in range and fills in a missing end, colour or
 * name.
 */
#include "processor/state/TriggerCuesXml.h"

#include "processor/state/SavedRootAttributesValues.h"

namespace glimmerkey::processor::state
{

std::unique_ptr<juce::XmlElement> writeTriggerCues (const std::vector<TriggerCue>& cues)
{
    auto e = std::make_unique<juce::XmlElement> ("TriggerCues");
    for (const auto& cue : cues)
    {
        auto* c = e->createNewChildElement ("Cue");
        c->setAttribute ("note", cue.note);
        c->setAttribute ("beat", cue.beat);
        c->setAttribute ("endBeat", cue.endBeat);
        c->setAttribute ("allOctaves", cue.allOctaves ? 1 : 0);
        c->setAttribute ("anyKey", cue.anyKey ? 1 : 0);
        c->setAttribute ("enabled", cue.enabled ? 1 : 0);
        c->setAttribute ("colorIndex", cue.colorIndex);
        // A loopBack of 0 is a set value and is saved; a loopDur of 0 is not and reads back as -1.
        if (cue.loopDur > 0.0)
            c->setAttribute ("loopDur", cue.loopDur);
        if (cue.loopBack >= 0.0)
            c->setAttribute ("loopBack", cue.loopBack);
        if (cue.sync > 0)
            c->setAttribute ("sync", cue.sync);
        if (cue.name.isNotEmpty())
            c->setAttribute ("name", cue.name);
    }
    return e;
}

void readTriggerCues (const juce::XmlElement& element, std::vector<TriggerCue>& cues)
{
    for (auto* c : element.getChildIterator())
    {
        if ((int) cues.size() >= maxTriggerCues)
            break;
        if (c->getTagName() != "Cue")
            continue;

        // Taken before the cue is added: the first cue gets colour 0 and "Trigger 1", the tenth
        // colour 1 (9 % 8) and "Trigger 10".
        const int count = (int) cues.size();
        TriggerCue cue;
        cue.note = juce::jlimit (0, 127, values::readInt (*c, "note", 60));
        cue.beat = values::readDouble (*c, "beat", 0.0);
        cue.endBeat = values::readDouble (*c, "endBeat", -1.0);
        cue.allOctaves = values::readFlag (*c, "allOctaves", false);
        cue.anyKey = values::readFlag (*c, "anyKey", false);
        cue.enabled = values::readFlag (*c, "enabled", true);
        cue.colorIndex = values::readInt (*c, "colorIndex", count % 8);
        cue.loopDur = values::readDouble (*c, "loopDur", -1.0);
        cue.loopBack = values::readDouble (*c, "loopBack", -1.0);
        cue.sync = juce::jlimit (0, 7, values::readInt (*c, "sync", 0));
        cue.name = c->getStringAttribute ("name");
        // A loop length stands in for a missing end: beat 4 with loopDur 2 ends at 6. A saved end
        // of 0 or more stays.
        if (cue.endBeat < 0.0 && cue.loopDur > 0.0)
            cue.endBeat = cue.beat + cue.loopDur;
        if (cue.name.isEmpty())
            cue.name = "Trigger " + juce::String (count + 1);
        cues.push_back (std::move (cue));
    }
}
} // namespace glimmerkey::processor::state
