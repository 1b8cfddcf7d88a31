#include "clone/CloneCodes.h"

namespace {

const char* const Names[CloneResultCodeCount] = {
    "CE_OK",          "CE_CannotClone",    "CE_ComAccess",       "CE_ComOverflow",
    "CE_ComPort",     "CE_NoAnswer",       "CE_IllegalData",     "CE_DataCounter",
    "CE_NotEnoughData", "CE_DataOverflow", "CE_CannotWrite",     "CE_IllegalInfo",
    "CE_IllegalInfo2", "CE_VersionMismatch", "CE_IncompatibleModel", "CE_IllegalImage",
    "CE_UpdateSoftware", "CE_CloneFailed",
};

}  // namespace

const char* CloneResultName(int code)
{
    return code >= 0 && code < CloneResultCodeCount ? Names[code] : "CE_?";
}
