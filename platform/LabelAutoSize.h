#pragma once

class TLabel;

// Sizes the label to its caption in its font, as an auto-sized label: every
// line shown whole, with the toolkit's own line spacing.
void AutoSizeLabel(TLabel* label);
