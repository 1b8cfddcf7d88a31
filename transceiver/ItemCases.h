#pragma once

struct ItemCall;

// The cases of the item procedure, one family a file; each gets the call with
// the prelude done and leaves the tail to the entry.

// Menus, tool bar and tree nodes: items 5 to 25 and CallSheet.
void RunCommandItem(ItemCall& call);
// Popup-menu entries acting on the sheet's current cell: items 68 and 71 to 77.
void RunPopupEntryItem(ItemCall& call);
// Value-list options, numbering and pillar cells, placeholders.
void RunSheetFurnitureItem(ItemCall& call);
// The warning-check list and the identification sheet: items 51 to 65.
void RunCheckAndInfoItem(ItemCall& call);
// The diagnostic memory view: items 33 to 49.
void RunMemoryViewItem(ItemCall& call);
// Bank names: item 89.
void RunBankNameItem(ItemCall& call);
// Channel cells and WX channel tags: items 92 to 100.
void RunChannelItem(ItemCall& call);
// Common and expert settings: items 101 to 120.
void RunSettingItem(ItemCall& call);
