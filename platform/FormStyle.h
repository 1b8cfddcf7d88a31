#pragma once

class TForm;

// Sizes the form so that its client area is width by height pixels, taking in
// the window frame as far as it is known (it is only once the form is shown).
void SetClientSize(TForm* form, int width, int height);
