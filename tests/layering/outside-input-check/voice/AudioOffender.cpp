// Opens an audio file with JUCE's own reader, without a guard.
std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
