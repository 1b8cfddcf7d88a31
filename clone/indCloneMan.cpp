/*
 * Runs clone operations for the user interface on top of the driver. A start method refuses while
 * busy, stores the caller's completion, sets up the link and starts the driver with OnDriverDone
 * as its completion; reads and writes also open a progress window that a repaint task refreshes
 * from the driver's data count. When the run ends, Finish lets the OnInfo or OnRead handler judge
 * the record, shows an error box if the code is not CE_OK, closes the window, announces the end
 * and calls the stored completion last.
 */
#include "clone/indCloneMan.h"

#include "environ/indEnviron.h"
#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcTask.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Form.h"
#include "platform/FormStyle.h"
#include "platform/MessageBox.h"
#include "platform/PaintBox.h"
#include "platform/SerialPort.h"
#include "platform/Panel.h"

#include <string>

namespace {

constexpr int RepaintPeriodMs = 30;
constexpr int BarWidth = 256;
constexpr int BarHeight = 14;
constexpr int Margin = 16;  // the window grows by twice this in width and height

// Last belongs to its range, so a range from 0 to 15 counts 16 addresses. The list ends at the
// entry for which IsEnd is true; a null list counts 0.
int32_t CountAddresses(const datAddrRange* ranges)
{
    int32_t count = 0;
    for (const datAddrRange* range = ranges; range && !range->IsEnd(); ++range)
        count += range->Last - range->First + 1;
    return count;
}

constexpr int CheckLineCount = 8;

// The check lines that go with each result code, bit n for line n.
unsigned CheckLinesFor(int code)
{
    switch (code) {
    case CE_CannotWrite: return 0b00001101;
    case CE_IllegalInfo:
    case CE_IllegalInfo2: return 0b00111111;
    case CE_VersionMismatch: return 0b11000000;
    case CE_IncompatibleModel: return 0b00110001;
    case CE_UpdateSoftware: return 0;
    default: return 0b00001111;
    }
}

}  // namespace

indCloneMan::indCloneMan() : Driver(std::make_unique<cmcCloneDrv>()), Task(new cmcTask)
{
    Task->SetHandler(&indCloneMan::OnUiTick, this);
    Task->SetPeriod(-1);
}

indCloneMan::~indCloneMan()
{
    // The task goes first because its handler uses both ProgressBox and Driver.
    cmcTask::Dispose(Task);
    Task = nullptr;
    Driver.reset();
    if (ProgressForm) {
        ProgressForm->Hide();
        TForm* form = ProgressForm;
        OnProgressDestroy();
        delete form;
    }
}

void indCloneMan::SetModelCode(int32_t value1, int32_t value2)
{
    Driver->SetModelCode(value1, value2);
}

void indCloneMan::SetImageSize(int32_t size)
{
    Driver->SetImageSize(size);
}

bool indCloneMan::IsBusy() const
{
    // The driver alone is not enough: it is already idle while Finish still works on the record,
    // and Finishing covers that stretch.
    return Finishing || Driver->IsBusy();
}

bool indCloneMan::IsRepaintRunning() const
{
    return Task && !Task->IsStopped();
}

// In adjust mode highSpeed is not used.
void indCloneMan::PrepareLink(bool highSpeed)
{
    if (AdjustMode)
        CloneLink::PrepareAdjust(*Driver, Environ.ComPort);
    else
        CloneLink::Prepare(*Driver, Environ.ComPort, highSpeed);
}

void indCloneMan::PrepareAdjustMode()
{
    // A running run reads the port and script as it goes; the write that
    // follows is refused while it runs anyway.
    if (IsBusy())
        return;
    // StartRead and StartWrite take their speed from this setting, so it outlasts the call and
    // affects them too.
    Environ.ComSpeedHigh = 1;
    AdjustMode = 1;
    // The script is built from the driver's current Value1, so SetModelCode has to come before
    // this call.
    Driver->SetScript(CloneLink::AdjustModeScript(Driver->GetValue1()).c_str());
    Driver->SetPort(Environ.ComPort, CloneLink::HighSettings);
    Driver->SetScriptTimeout(CloneLink::AdjustScriptTimeoutMs);
}

bool indCloneMan::StartInfo(CloneDone done)
{
    if (IsBusy())
        return false;
    EvMan.Send(EV_Clone_Starting, 0, 0);
    Operation = CO_Info;
    OnDone = done;
    // Outside adjust mode an identification always runs at 9600 baud.
    PrepareLink(AdjustMode ? Environ.ComSpeedHigh != 0 : false);
    Driver->StartInfo(CloneDone{&indCloneMan::OnDriverDone, this});
    return true;
}

bool indCloneMan::StartRead(const datAddrRange* ranges, CloneDone done)
{
    if (IsBusy())
        return false;
    // Set before the window is shown, since painting divides the driver's data count by it.
    ExpectedBytes = CountAddresses(ranges);
    Operation = CO_Read;
    OnDone = done;
    PrepareLink(Environ.ComSpeedHigh != 0);
    Driver->StartRead(ranges, CloneDone{&indCloneMan::OnDriverDone, this});
    ShowProgress();
    Task->SetPeriod(RepaintPeriodMs);
    return true;
}

bool indCloneMan::StartWrite(const cmcEeprom& image, const datAddrRange* ranges, CloneDone done)
{
    if (IsBusy())
        return false;
    ExpectedBytes = CountAddresses(ranges);
    Operation = CO_Write;
    // Stored before the driver starts, because Finish takes the completion from here when the run
    // ends.
    OnDone = done;
    PrepareLink(Environ.ComSpeedHigh != 0);
    Driver->StartWrite(image, ranges, CloneDone{&indCloneMan::OnDriverDone, this});
    ShowProgress();
    Task->SetPeriod(RepaintPeriodMs);
    return true;
}

void indCloneMan::OnDriverDone(void* data, dst_CDrv_Result* result)
{
    static_cast<indCloneMan*>(data)->Finish(result);
}

void indCloneMan::Finish(dst_CDrv_Result* result)
{
    // The driver is idle from here on; until the completion has the record,
    // a start (from a handler, a listener or the box's nested loop) would
    // take this run's completion away.
    Finishing = true;
    // The handlers get a record they may change, and its Code is read only afterwards, so a
    // handler can turn a good transfer into a failure or the reverse. An identification or read
    // with no handler counts as failed, as nobody has examined its data. A write has no handler
    // here and keeps the driver's code.
    if (result->Operation == CO_Info) {
        if (OnInfo.Function)
            OnInfo.Function(OnInfo.Data, result);
        else
            result->Code = CE_IllegalInfo;
    } else if (result->Operation == CO_Read) {
        if (OnRead.Function)
            OnRead.Function(OnRead.Data, result);
        else
            result->Code = CE_NotEnoughData;
    }
    ShowCloneError(*result);
    HideProgress();
    EvMan.Send(EV_Clone_Finished, result->Code == CE_OK ? 1 : 0, 0);
    // Cleared before the completion runs so that the completion may start the next run, for
    // example a read after an identification. OnDone is copied and emptied first for the same
    // reason: clearing it after the call would wipe out the completion that the new run has just
    // stored.
    Finishing = false;
    CloneDone done = OnDone;
    OnDone = CloneDone{};
    if (done.Function)
        done.Function(done.Data, result);
}

namespace {

// Text without the mark stays as it is. The inserted text is not treated as a format, so a percent
// sign in a device path does no harm.
void ReplaceFirst(std::string& text, const char* mark, const std::string& by)
{
    std::string::size_type at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(mark), by);
}

}  // namespace

std::string indCloneMan::CloneErrorText(int code, const std::string& portFailure, int portFailureNumber)
{
    // CE_OK falls in here as well, so callers must sort out success first, as ShowCloneError does.
    if (code <= CE_OK || code >= CloneResultCodeCount)
        code = CE_CannotClone;  // a code no line names
    std::string text = GTex.GetLine("GI_Mess_CloneErr_Head", code);
    if (code == CE_ComAccess)
        ReplaceFirst(text, "%d", std::to_string(Environ.ComPort));
    text += "\n\n";
    bool first = true;
    unsigned lines = CheckLinesFor(code);
    for (int line = 0; line < CheckLineCount; ++line) {
        if (!(lines >> line & 1))
            continue;
        if (!first)
            text += "\n";
        text += GTex.GetLine("GI_Mess_CloneErr_Check", line);
        first = false;
    }
    // "COM n" tells the user nothing of the device behind it: name it and the
    // system's reason, and for a refused permission the way to get it.
    if (code == CE_ComAccess && !portFailure.empty()) {
        std::string device = GTex.GetLine("GI_Mess_CloneErr_Port", 0);
        ReplaceFirst(device, "%d", std::to_string(Environ.ComPort));
        // The device's path and the system's reason are in the file system's letters.
        ReplaceFirst(device, "%s", FileNameText(portFailure));
        text += "\n\n" + device;
        if (SerialPort::IsPermissionError(portFailureNumber))
            text += "\n" + GTex.GetLine("GI_Mess_CloneErr_Port", 1) + "\n" + GTex.GetLine("GI_Mess_CloneErr_Port", 2);
    }
    return text;
}

void indCloneMan::ShowCloneError(const dst_CDrv_Result& result)
{
    if (result.Code == CE_OK)
        return;
    std::string text = CloneErrorText(result.Code, result.PortFailure, result.PortFailureNumber);
    std::string title = GTex.GetLine("GI_Sys_AppTitle", 0);
    MessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

void indCloneMan::ShowProgress()
{
    if (ProgressForm)
        return;
    ProgressForm = new TForm(nullptr);
    ProgressForm->SetBorderIcons(NoBorderIcons);
    ProgressForm->SetBorderStyle(bsToolWindow);
    ProgressForm->SetCaption("Cloning");
    auto* panel = new TPanel(ProgressForm);
    panel->SetParent(ProgressForm);
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelWidth(1);
    ProgressBox = new TPaintBox(panel);
    ProgressBox->SetParent(panel);
    ProgressBox->SetAlign(alClient);
    ProgressBox->OnPaint = [this] { PaintProgress(); };
    // The bar inside the bevel is 256 by 14 pixels, with a margin around the panel.
    int bevel = panel->BevelWidth();
    // With a bevel of 1 the panel measures 258 by 16, and the client area set below 290 by 48.
    int panelWidth = BarWidth + 2 * bevel, panelHeight = BarHeight + 2 * bevel;
    panel->SetBounds(Margin, Margin / 2, panelWidth, panelHeight);
    ProgressBox->SetBounds(0, 0, BarWidth, BarHeight);
    SetClientSize(ProgressForm, panelWidth + 2 * Margin, panelHeight + 2 * Margin);
    PlaceProgress();
    ProgressForm->Show();
    // The frame is known only once the window is shown: size and centre it again.
    SetClientSize(ProgressForm, panelWidth + 2 * Margin, panelHeight + 2 * Margin);
    PlaceProgress();
    if (Application && Application->MainForm)
        Application->MainForm->SetEnabled(false);
}

void indCloneMan::PlaceProgress()
{
    if (Application && Application->MainForm)
        CentreOverForm(ProgressForm, Application->MainForm);
    else
        ClampToWorkArea(ProgressForm);
}

void indCloneMan::HideProgress()
{
    // Sent even when no window is open, as after an identification, so listeners cannot take it as
    // proof that one was shown.
    EvMan.Send(EV_Clone_ProgressClosed, 0, 0);
    if (!ProgressForm)
        return;
    ProgressForm->Hide();
    TForm* form = ProgressForm;
    // The members are emptied before the form is deleted, so a repaint tick or paint call that
    // comes later finds null and does nothing.
    OnProgressDestroy();
    delete form;
}

void indCloneMan::OnProgressDestroy()
{
    ProgressForm = nullptr;
    ProgressBox = nullptr;
}

// Scales the bytes done to segments, rounding down. The extra one in Segments + 1 lets the last
// segment fill shortly before the final byte; at the full count the result is one more than
// Segments, which the paint loop's own bound absorbs. The product is formed in 64 bits so that a
// large count cannot overflow, and an expected count of 0 never reaches the division.
int indCloneMan::FilledSegments(int32_t dataCount, int32_t expectedBytes)
{
    if (expectedBytes <= 0)
        return 0;
    return int(int64_t(Segments + 1) * dataCount / expectedBytes);
}

void indCloneMan::PaintProgress()
{
    if (!ProgressBox)
        return;
    TCanvas* canvas = ProgressBox->Canvas();
    TRect area = ProgressBox->ClientRect();
    int width = (area.Right - area.Left + 1) / Segments;
    int filled = FilledSegments(Driver->GetDataCount(), ExpectedBytes);
    canvas->Brush.Style = bsSolid;
    for (int i = 0; i < Segments; ++i) {
        int left = area.Left + width * i;
        canvas->Brush.Color = i < filled ? clHighlight : clWindow;
        canvas->FillRect(TRect{left, area.Top, left + width - 1, area.Bottom});
        canvas->Brush.Color = clWindow;
        // The last pixel column of each segment is painted in the window colour, which leaves a
        // gap between neighbouring filled segments.
        canvas->FillRect(TRect{left + width - 1, area.Top, left + width, area.Bottom});
    }
}

void indCloneMan::OnUiTick(void* data, cmcTask* task)
{
    auto& manager = *static_cast<indCloneMan*>(data);
    if (manager.ProgressBox)
        manager.ProgressBox->Repaint();
    // The task stops itself on the first tick that finds the driver idle; Finish does not stop it.
    // The repaint comes before this test, so that tick still draws the final count if the window
    // is open.
    if (!manager.Driver->IsBusy())
        task->SetPeriod(-1);
}
