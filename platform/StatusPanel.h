#pragma once

#include <string>

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

// One panel of a status bar; the bar owns it.
struct TStatusPanel {
    int Width = 50;
    TStatusPanelStyle Style = psText;
    TStatusPanelBevel Bevel = pbLowered;
    std::string Text;  // ANSI; shown by text panels
};
