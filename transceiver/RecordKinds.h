#pragma once

// Kinds of a decoded channel record (datCh::Kind).
enum : unsigned char {
    DK_None = 0,     // no channel: in use, all values zero
    DK_Channel = 1,  // memory channel 0-199 or recall entry 200-209
    DK_Template = 3, // the template record at 0xD80; loaded only, never stored
};
