/*
 * Defines the shared controller pointer, null until a controller sets it.
 */
#include "transceiver/MainAccess.h"

MainAccess* MainAccessor = nullptr;
