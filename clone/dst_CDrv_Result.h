#pragma once

#include <cstdint>
#include <string>

#include "clone/CloneCodes.h"
#include "core/cmcBuff.h"
#include "transceiver/cmcEeprom.h"

// The record of one clone run, handed to the run's completion and freed when
// the completion returns: whoever needs its contents copies them then.
struct dst_CDrv_Result {
    uint8_t Operation = 0;
    uint8_t Code = CE_ComAccess;
    int32_t Value1 = 0;  // the model code: the one sent, after an answer the one received
    int32_t Value2 = 0;  // the second value: likewise, the map revision received
    cmcBuff Info;        // the identification answer's information bytes
    cmcEeprom Image;     // read: the bytes received; write: the image to send
    cmcBuff Received;    // bit (a & 7) of byte (a >> 3) set once address a arrived
    // With CE_ComAccess from a failed open: the device, what failed and the
    // system's reason, and the system's error number (cmcComm::OpenFailure).
    std::string PortFailure;
    int PortFailureNumber = 0;

    bool HasReceived(int32_t address) const
    {
        int32_t index = address >> 3;
        return address >= 0 && index < Received.GetLength() && (Received.Data()[index] >> (address & 7)) & 1;
    }
};

// A completion: called once per started run with (Data, the record).
using CloneDoneFunction = void (*)(void* data, dst_CDrv_Result* result);
struct CloneDone {
    CloneDoneFunction Function = nullptr;
    void* Data = nullptr;
};
