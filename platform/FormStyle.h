#pragma once

class TForm;

// A small utility window: thin title bar, no system menu or close, minimise
// and maximise buttons, no task-bar entry. Call before the form is shown.
void SetToolWindowBorder(TForm* form);

// Sizes the form so that its client area is width by height pixels, taking in
// the window frame as far as it is known (it is only once the form is shown).
void SetClientSize(TForm* form, int width, int height);
