#pragma once

#include <string>
#include <vector>

class TWinControl;

enum THelpOutcome { hoOpened, hoMissing, hoNotOpened };

// Help on this platform: the help file is handed, as a local file, to the
// desktop's viewer for its kind of file. Context 0 asks for the contents,
// any other number for popup help on that topic; a desktop viewer cannot jump
// to a topic, so the number only appears in the messages. A missing file, or
// one the desktop cannot open, is told in a box with the title and owner given
// (the path named), as the help viewer itself would.
THelpOutcome ShowHelpFile(TWinControl* owner, const std::string& path, int context, const std::string& title);

// Tests see what would have been opened instead of starting a viewer.
namespace HelpViewerScript {
void Begin();                    // start scripting: nothing opens, opening succeeds
void End();
void SetOpenSucceeds(bool succeeds);
const std::vector<std::string>& Opened();  // paths handed to the desktop
}  // namespace HelpViewerScript
