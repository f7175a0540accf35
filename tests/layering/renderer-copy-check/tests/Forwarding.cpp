// A test renderer over the forwarding one, and calls naming JUCE's renderer: the check lets it be.
class Counting : public glimmerkey::test::ForwardingRenderer
{
    void fillAll() { auto r = std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (image); }
    using juce::LowLevelGraphicsSoftwareRenderer::getFont;
};
