auto* reader = wav.createReaderFor (new juce::MemoryInputStream (click, true), true); // the program's own audio
