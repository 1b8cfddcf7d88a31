// The clone commands of the main controller and the handlers that judge the
// transceiver's answers. Not built yet: no run starts, answers pass unchanged.
#include "app/cuiMain.h"

void cuiMain::CloneRead() {}

void cuiMain::CloneWrite() {}

void cuiMain::CloneInfo() {}

void cuiMain::CloneAdjust() {}

void cuiMain::CheckIdentAnswer(void*, dst_CDrv_Result*) {}

void cuiMain::CheckReadAnswer(void*, dst_CDrv_Result*) {}
