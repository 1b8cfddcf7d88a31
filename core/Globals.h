#pragma once

#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcHelpGTex.h"

// Process-wide objects of the core, constructed in this order after the
// settings object and before the main controller, destroyed in reverse.
extern cmcGTex GTex;
extern cmcHelpGTex HelpGTex;
extern cmcEvMan EvMan;

// Attaches the built-in main and help lines to GTex and HelpGTex; a second
// call changes nothing.
void AttachBuiltinTexts();
