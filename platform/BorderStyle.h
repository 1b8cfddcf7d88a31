#pragma once

// A control's border, and the frame and caption boxes the window system
// gives a top-level window.

// bsNone: no border; for a window no caption either. bsSingle: a thin border;
// a window with it cannot be resized by the user. bsDialog: the same frame
// without minimise and maximise boxes. bsSizeable: a frame the user resizes.
// bsToolWindow, bsSizeToolWin: a thin caption with at most a close box and no
// task-bar entry, fixed or resizable.
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// The boxes of a window's caption. The system menu brings the close box (and
// the user's close, Alt+F4 among it); the minimise and maximise boxes come
// only with it. A window without it can be closed by the program alone.
enum TBorderIcon : unsigned { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2 };
using TBorderIcons = unsigned;  // TBorderIcon bits
inline constexpr TBorderIcons NoBorderIcons = 0;
inline constexpr TBorderIcons AllBorderIcons = biSystemMenu | biMinimize | biMaximize;
