#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clone/dst_CDrv_Result.h"
#include "transceiver/datAddrRange.h"

class cmcCloneDrv;
class cmcEeprom;
class cmcTask;
class TForm;
class TPaintBox;

// The main controller's one door to the transceiver. It sets the driver up
// for the link speed (or adjust mode) before every run, starts the
// identification, read or write, shows the "Cloning" window during reads and
// writes, and at the end of a run lets the identification or read handler
// judge the result, shows the clone error message, sends EV_Clone_ProgressClosed
// and EV_Clone_Finished, and calls the run's completion exactly once. The
// result record is freed when the completion returns.
class indCloneMan {
public:
    indCloneMan();
    // A run going on ends without its completion.
    ~indCloneMan();
    indCloneMan(const indCloneMan&) = delete;
    indCloneMan& operator=(const indCloneMan&) = delete;

    void SetModelCode(int32_t value1, int32_t value2);
    void SetImageSize(int32_t size);
    // Called with (data, record) for every identification / read result; a
    // handler may change the record's Code.
    void SetInfoHandler(CloneDone handler) { OnInfo = handler; }
    void SetReadHandler(CloneDone handler) { OnRead = handler; }

    // Before the adjust-mode write: high link speed from now on (saved at
    // exit), the adjust-mode speed-change script for the next run.
    void PrepareAdjustMode();
    int32_t GetAdjustMode() const { return AdjustMode; }
    void ClearAdjustMode() { AdjustMode = 0; }

    // Each returns false and does nothing while a run is going on, its end
    // (handlers, message, events) included; a completion may start the next.
    // The ranges must outlive the run; the image is copied.
    bool StartInfo(CloneDone done);
    bool StartRead(const datAddrRange* ranges, CloneDone done);
    bool StartWrite(const cmcEeprom& image, const datAddrRange* ranges, CloneDone done);
    bool IsBusy() const;

    // The message for a result code: head line, an empty line, the check
    // lines. For a port that would not open, then an empty line, the device
    // with the system's reason and, for a refused permission, the remedy.
    static std::string CloneErrorText(int code, const std::string& portFailure = {}, int portFailureNumber = 0);
    // Progress segments (of 32) that show as filled.
    static int FilledSegments(int32_t dataCount, int32_t expectedBytes);

    // For the commands' own checks and for tests.
    cmcCloneDrv& GetDriver() { return *Driver; }
    TForm* GetProgressForm() const { return ProgressForm; }
    TPaintBox* GetProgressBox() const { return ProgressBox; }
    int32_t GetExpectedBytes() const { return ExpectedBytes; }
    bool IsRepaintRunning() const;

    static constexpr int Segments = 32;

private:
    void PrepareLink(bool highSpeed);
    static void OnDriverDone(void* data, dst_CDrv_Result* result);
    void Finish(dst_CDrv_Result* result);
    void ShowCloneError(const dst_CDrv_Result& result);
    void ShowProgress();
    void PlaceProgress();
    void HideProgress();
    void OnProgressDestroy();
    void PaintProgress();
    static void OnUiTick(void* data, cmcTask* task);

    TForm* ProgressForm = nullptr;  // owned
    TPaintBox* ProgressBox = nullptr;
    CloneDone OnInfo;
    CloneDone OnRead;
    CloneDone OnDone;
    std::unique_ptr<cmcCloneDrv> Driver;
    int32_t ExpectedBytes = 0;
    uint8_t Operation = 0;
    int32_t AdjustMode = 0;
    // From the driver's end of a run until the completion is called: the
    // driver is idle then, but the run is not over.
    bool Finishing = false;
    cmcTask* Task = nullptr;
};
