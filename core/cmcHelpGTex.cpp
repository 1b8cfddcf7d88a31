#include "core/cmcHelpGTex.h"
