// A core file that reaches up into a folder: the check must name it and the include.
#include "pianoroll/core/Fine.h"
#include "pianoroll/press/Above.h"
