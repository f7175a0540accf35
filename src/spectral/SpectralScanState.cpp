#include "spectral/SpectralScanState.h"
