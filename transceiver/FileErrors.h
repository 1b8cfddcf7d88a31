#pragma once

// Results of reading and writing a data file; every code but FE_None has the
// message "GI_Mess_FileErr_" followed by the word after "FE_".
enum : int {
    FE_None = 0,
    FE_FileOpen = 1,
    FE_FileAccess = 2,
    FE_Model = 3,
    FE_Extra = 4,
    FE_MapRev = 5,
    FE_Format = 6,
    FE_Coverage = 7,
    FE_Data = 8,
    FE_Newer = 9,
};

// "FE_None" to "FE_Newer"; null for any other code.
const char* FileErrorName(int code);

// The data-file error box for codes 1 to 9; nothing for any other code.
void ShowFileError(int code);
