#include "core/Globals.h"

#include "texts/BuiltinTexts.h"

// Fixed priorities so that the order holds across libraries: the settings
// object comes first (1010), the main controller last (1050).
cmcGTex GTex __attribute__((init_priority(1020)));
cmcHelpGTex HelpGTex __attribute__((init_priority(1030)));
cmcEvMan EvMan __attribute__((init_priority(1040)));

void AttachBuiltinTexts()
{
    GTex.SetLineArray(MainTextLines, MainTextLineCount);
    HelpGTex.SetLineArray(HelpTextLines, HelpTextLineCount);
}
