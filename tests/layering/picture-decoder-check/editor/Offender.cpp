// Decodes outside bytes with JUCE's reader: the check must name this file.
auto image = juce::ImageFileFormat::loadFrom (data, size);
