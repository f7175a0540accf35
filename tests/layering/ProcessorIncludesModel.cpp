// Must compile: the processor sits above the model.
#include "model/NoteData.h"
