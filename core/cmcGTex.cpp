#include "core/cmcGTex.h"
