#pragma once

class QImage;

// The program's own 16-pixel icons, in the order of the main form's two
// image lists. A tree view or tool bar without an image list can show them.
enum TBuiltinIconSet { bisNone, bisTree, bisToolBar };

// Platform-internal: the icon at an index of a set, null where it has none.
const QImage* BuiltinIcon(TBuiltinIconSet set, int index);

// Platform-internal: the program's own 32-pixel icon, a hand-held transceiver.
const QImage* ApplicationIcon();
