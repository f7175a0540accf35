// Reads a gain straight from an XML attribute, 1.0 if absent.
const double gain = element.getDoubleAttribute ("gain", 1.0);
