#pragma once

#include "platform/MtsEspSource.h"

namespace glimmerkey::platform
{
/** One client of the MTS-ESP library: registers itself on creation when the library is there
    and deregisters on destruction. Without a master it reports 12-TET at 440 Hz and no
    retuning. Message thread only. */
class MtsEspClient
{
public:
    MtsEspClient();
    ~MtsEspClient();

    MtsEspClient (const MtsEspClient&) = delete;
    MtsEspClient& operator= (const MtsEspClient&) = delete;

    /** True when the library is there and a master runs. */
    bool hasMaster() const;

    /** Frequency of key 0..127 in Hz (clamped key); 12-TET without a master. */
    double frequency (int key) const;

    /** Key k's retuning in semitones from 12-TET at 440 Hz; 0 without a master. */
    double retuningSemitones (int key) const;

    /** The master's scale name; empty without the library or without a master. A master whose
        library cannot be asked for the name answers with the client's own name ("12-TET"). */
    juce::String scaleName() const;

private:
    MtsEspSource& source;
    bool registered = false;
    /** What the client calls the tuning until a master names it. */
    juce::String ownName { "12-TET" };
};
} // namespace glimmerkey::platform
