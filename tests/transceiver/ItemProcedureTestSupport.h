/*
 * Supplies what the item procedure needs to run without the program around it: a controller with
 * real memory images that writes down commands, a canvas that notes fills, and a fixture that
 * joins them. SetUp builds the images, points MainAccessor at the controller, installs the
 * procedure and then starts listening for events; TearDown undoes this. Draw, Key, Type and Choose
 * all go through Call, which fills the shared Record, runs ItemProc and returns the outcome as a
 * Shown. What the procedure did besides is found in Main, Redraws, Canvas and Seen.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TransceiverTestSupport.h"
#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cmcFCache.h"
#include "sheets/indActiveCell.h"
#include "transceiver/ItemProcedure.h"
#include "transceiver/ListCellHandler.h"
#include "transceiver/MainAccess.h"
#include "transceiver/MapRules.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datCh.h"
#include "transceiver/datClipCh.h"

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/MessageBox.h"

// A main controller that holds real images and writes down which command ran.
class RecordingMain : public MainAccess {
public:
    RecordingMain()
    {
        // The images take the full capacity whatever the model, as the fixture may change models
        // within a test.
        Current.SetSize(MemoryMap::ImageCapacity);
        Default.SetSize(MemoryMap::ImageCapacity);
        Compare.SetSize(MemoryMap::ImageCapacity);
        std::memset(Ident, 0, sizeof Ident);
    }

    uint8_t* CurrentImageData() override { return Current.GetData(); }
    uint8_t* DefaultImageBytes() override { return Default.GetData(); }
    int32_t ImageSize() const override { return Current.GetSize(); }
    int32_t IsExpertMode() const override { return 0; }
    cmcFCache* ValueLists() override { return &Lists; }
    datClipCh* Clipboard() override { return &Clip; }
    uint8_t* CompareBaseBytes() override { return Compare.GetData(); }
    const uint8_t* IdentAnswerBytes() const override { return Ident; }
    const std::string& GetLastFolder() const override { return LastFolder; }
    int32_t OpenSheetMode() const override { return SheetMode; }

    void ScheduleCheck() override { ++Checks; }
    // Answers "not modified" each time; the count shows whether the question was asked.
    int32_t IsModified() override
    {
        ++ModifiedTests;
        return 0;
    }

    void FileNew() override { Ran("FileNew"); }
    void FileOpenDialog() override { Ran("FileOpenDialog"); }
    // The comma notes the command and then returns 0, which keeps the override on one line.
    int32_t OpenFile(const std::string& path) override { return Ran("OpenFile " + path), 0; }
    int32_t IsUntitled() const override { return Untitled; }
    std::string GetFileName() const override { return FileName; }
    int32_t SaveFile(const std::string& path) override { return Ran("SaveFile " + path), 0; }
    int32_t FileSaveAsDialog() override { return Ran("FileSaveAsDialog"), 0; }
    void PrintStart(int32_t all) override { Ran("PrintStart " + std::to_string(all)); }
    void ExitProgram() override { Ran("ExitProgram"); }
    void OpenSheet(const char* reference) override { Ran(std::string("OpenSheet ") + reference); }
    void SetFontSize(int32_t percentage) override { Ran("SetFontSize " + std::to_string(percentage)); }
    void ToggleToolBar() override { Ran("ToggleToolBar"); }
    void SelectComPort(int32_t port) override { Ran("SelectComPort " + std::to_string(port)); }
    void ComPortDialog() override { Ran("ComPortDialog"); }
    void SelectComSpeed(int32_t high) override { Ran("SelectComSpeed " + std::to_string(high)); }
    void SetModel(int8_t model, int32_t ask) override
    {
        Ran("SetModel " + std::to_string(model) + " " + std::to_string(ask));
    }
    void CloneRead() override { Ran("CloneRead"); }
    void CloneWrite() override { Ran("CloneWrite"); }
    void CloneInfo() override { Ran("CloneInfo"); }
    void CloneAdjust() override { Ran("CloneAdjust"); }
    void ShowAbout() override { Ran("ShowAbout"); }
    // A made-up but traceable number: 1000 plus the item. It is 0 for a null record, a record
    // without a cell, or the item a test has put in ItemWithoutTopic.
    int32_t HelpContextOf(cmcCellCapsule* record) override
    {
        return record && record->Cell && record->Cell->Item != ItemWithoutTopic ? 1000 + record->Cell->Item : 0;
    }
    void ShowHelp(int32_t context) override { Ran("ShowHelp " + std::to_string(context)); }

    void Ran(const std::string& what) const { Commands.push_back(what); }

    int32_t ItemWithoutTopic = CL_None;  // the cell whose help context is 0

    cmcEeprom Current;
    cmcEeprom Default;
    cmcEeprom Compare;
    datClipCh Clip;
    cmcFCache Lists;
    uint8_t Ident[26];
    std::string LastFolder = "/home/user/radio";
    int32_t SheetMode = 0;
    // Starts as untitled, so Save leads to the dialog until a test sets this to 0 and gives a
    // FileName.
    int32_t Untitled = 1;
    std::string FileName;
    int Checks = 0;
    int ModifiedTests = 0;
    mutable std::vector<std::string> Commands;
};

// A canvas that keeps what the item procedure does to it.
class NoteCanvas : public TCanvas {
public:
    // Text has no size on this canvas, so no test result depends on the fonts installed.
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
    // The brush colour is taken at the moment of the fill, so a later change of brush doesn't
    // alter the note.
    void FillRect(const TRect& r) override { Fills.push_back({r, Brush.Color}); }
    struct Fill {
        TRect Area;
        TColor Colour;
    };
    std::vector<Fill> Fills;
};

// A copy of an event's values, which stays readable after the event itself is gone.
struct SeenEvent {
    int Type;
    uint8_t Mode;
    intptr_t P1;
    intptr_t P2;
    std::string Text;
};

// What a cell shows after a call.
struct Shown {
    std::string Display;
    uint8_t Flags = 0;
    TColor FontColour = clBlack;
    int8_t Result = IR_None;
    bool Warning() const { return (Flags & CM_Warning) != 0; }
};

constexpr TColor DefaultFont = clBlack;

// The item procedure installed over a fresh default image of the chosen model.
class ItemProcedureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AttachBuiltinTexts();
        // Environ is global and outlives the test, so the list is kept here and put back in
        // TearDown.
        if (Environ.Recent)
            SavedRecent = Environ.Recent->List;
        SetModel(MT_LargeWx, 1, 1, 9);
        MainAccessor = &Main;
        InstallItemProcedure();
        MessageBoxScript::Begin();
        MessageBoxScript::SetNestedLoopMs(0);
        // Events still queued are let through before subscribing, so that Seen begins with the
        // test's own.
        Drain();
        EvMan.Subscribe(&ItemProcedureFixture::Listen, this);
    }

    void TearDown() override
    {
        // Unsubscribing comes before the last Drain, so leftover events are no longer written into
        // this fixture.
        EvMan.Unsubscribe(&ItemProcedureFixture::Listen, this);
        Drain();
        MessageBoxScript::End();
        // The hooks and the accessor are global and must not go on pointing at members of a
        // fixture about to be destroyed.
        SetItemProcImplementation(nullptr);
        SetValueListCache(nullptr);
        MainAccessor = nullptr;
        if (Environ.Recent)
            Environ.Recent->List = SavedRecent;
        Environ.ComPort = 0;
        Environ.ComSpeedHigh = 0;
        Environ.FontSizePercentage = 0;
        Environ.ToolbarVisible = 0;
        Environ.AdjustEnabled = 0;
    }

    // The model and options, and the images built for that model.
    void SetModel(int model, int u, int k, int m)
    {
        // The options have to be set before the image is built, since it is built for the chosen
        // model. Calling this again within a test drops all channels put so far.
        RadioOptionsGuard::Set(model, u, k, m);
        BuildDefaultImage(Main.Default, false);
        // Current and Compare start as copies of the default, so a difference between them comes
        // from the test itself.
        Main.Current.Assign(Main.Default);
        Main.Compare.Assign(Main.Default);
    }

    // Frequencies are in hertz, such as 121500000. Exactly six bytes are copied from name, with no
    // closing zero, so shorter names need padding, as in "TOWER ".
    void PutChannel(int32_t n, uint32_t rx, uint32_t tx, const char* name = "      ", int32_t dup = 0,
                    uint32_t wx = 255, int32_t txInhibit = 0)
    {
        datCh r(Main.Current.GetData());
        // Loading before storing keeps the fields that are not set here.
        r.Load(DK_Channel, n);
        r.SetInUse(true);
        r.Freq = rx;
        r.FreqT = tx;
        std::memcpy(r.Name, name, 6);
        r.Dup = dup;
        r.WxCh = wx;
        r.TxInhibit = txInhibit;
        r.Tag = 1;
        r.Store(DK_Channel, n);
    }

    void EmptyChannel(int32_t n)
    {
        // Clears the in-use mark and both frequencies; name and other fields stay as they were.
        datCh r(Main.Current.GetData());
        r.Load(DK_Channel, n);
        r.SetInUse(false);
        r.Freq = r.FreqT = 0;
        r.Store(DK_Channel, n);
    }

    // Reads the image anew at each call. The result is a copy, and changing it has no effect on
    // the image without a Store.
    datCh Channel(int32_t n)
    {
        datCh r(Main.Current.GetData());
        r.Load(DK_Channel, n);
        return r;
    }

    // Each cell has its own heap block, so the reference returned stays valid while Cells grows,
    // until the fixture goes.
    cmcCellObj& MakeCell(int32_t category, int32_t item, int32_t number, const char* value = nullptr)
    {
        auto cell = std::make_unique<cmcCellObj>();
        cell->Category = category;
        cell->Item = item;
        cell->Number = number;
        if (value)
            cell->Value = StrDup(value);
        Cells.push_back(std::move(cell));
        return *Cells.back();
    }

    // One call as a sheet makes it; the record is kept for a look afterwards.
    Shown Call(cmcCellObj& cell, int32_t code, int inputKind = IM_Key, const std::string& input = {},
               bool drawing = false, int32_t operation = 0, cmcCellCapsule* base = nullptr)
    {
        // Nothing of an earlier call may carry over, such as a Goto or an operation.
        Record.Clear();
        Record.Cell = &cell;
        Record.Grid = AnyGrid();
        Record.Code = code;
        Record.InputKind = static_cast<uint8_t>(inputKind);
        Record.Input = input;
        Record.Operation = operation;
        Record.Base = base;
        Record.OnRedraw = {&ItemProcedureFixture::NoteRedraw, this};
        Canvas.Font.Color = DefaultFont;
        Canvas.Fills.clear();
        TRect rect{0, 0, 50, 20};
        if (drawing) {
            // A canvas and a rectangle are what make the call a paint; for keys and text both stay
            // null.
            Record.Canvas = &Canvas;
            Record.CellRect = &rect;
        }
        Redraws.clear();
        indActiveCell object;
        Shown shown;
        // The last argument is 0 for painting and 1 for an action.
        shown.Result = ItemProc(&object, &Record, drawing ? 0 : 1);
        shown.Display = Record.Display;
        shown.Flags = Record.Flags;
        shown.FontColour = Canvas.Font.Color;
        // The rectangle is local to this function, so the kept Record must not go on pointing at
        // it. Display, flags and result have been copied out by now.
        Record.Canvas = nullptr;
        Record.CellRect = nullptr;
        return shown;
    }

    Shown Draw(cmcCellObj& cell) { return Call(cell, 0, IM_Key, {}, true); }
    Shown Key(cmcCellObj& cell, int32_t code) { return Call(cell, code); }
    Shown Type(cmcCellObj& cell, const std::string& text) { return Call(cell, 0, IM_Text, text); }
    // A value chosen in the value chooser: the option cell of the given item and number.
    Shown Choose(cmcCellObj& cell, int32_t optionItem, int32_t value)
    {
        // The chosen option reaches the procedure as the base record. Both objects live only until
        // the return, so Record.Base must not be followed afterwards.
        cmcCellObj option;
        option.Item = optionItem;
        option.Number = value;
        cmcCellCapsule chosen;
        chosen.Cell = &option;
        return Call(cell, 0, IM_Chosen, {}, false, 0, &chosen);
    }

    // A menu entry's state as a menu asks it: the state bits cleared first.
    uint8_t MenuState(cmcCellObj& cell)
    {
        // Bits left by an earlier asking would otherwise look like part of this answer.
        cell.State &= static_cast<uint8_t>(~(CS_Checked | CS_Hidden | CS_Disabled | CS_CaptionSet));
        // A record of its own leaves the fixture's Record as the last Call left it.
        cmcCellCapsule record;
        record.Cell = &cell;
        indActiveCell object;
        ItemProc(&object, &record, 0);
        return cell.State & (CS_Checked | CS_Hidden | CS_Disabled | CS_CaptionSet);
    }

    // Gives a grid pointer that is merely not null. There is no grid behind it, so it must never
    // be followed.
    static TCustomGrid* AnyGrid()
    {
        static char standIn;
        return reinterpret_cast<TCustomGrid*>(&standIn);
    }

    // A plain callback: data is the fixture that Call stored beside it, and the bits are kept in
    // order of arrival.
    static void NoteRedraw(void* data, cmcCellCapsule*, int32_t bits)
    {
        static_cast<ItemProcedureFixture*>(data)->Redraws.push_back(static_cast<uint32_t>(bits));
    }

    static void Listen(void* data, datEvent* event)
    {
        auto* self = static_cast<ItemProcedureFixture*>(data);
        // An event without data is noted with an empty text, so a test can't tell it from one
        // carrying an empty string.
        self->Seen.push_back({event->Type, event->Mode, event->P1, event->P2, event->Data ? event->Text() : ""});
    }

    // Posted events reach listeners on the bus's own tick.
    static void Drain()
    {
        // Tries at most 1000 times, a millisecond or more apart, so a queue that never empties
        // fails the check instead of hanging the test.
        for (int i = 0; i < 1000 && EvMan.QueuedCount() > 0; ++i) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_EQ(EvMan.QueuedCount(), 0);
    }

    // Returns copies in order of arrival and leaves Seen as it is, so a second look finds the same
    // events again.
    std::vector<SeenEvent> EventsOf(int type) const
    {
        std::vector<SeenEvent> found;
        for (const SeenEvent& e : Seen)
            if (e.Type == type)
                found.push_back(e);
        return found;
    }

    // Declared first and so destroyed last, after Main and its images.
    RadioOptionsGuard Options;
    std::vector<std::string> SavedRecent;
    RecordingMain Main;
    cmcCellCapsule Record;
    NoteCanvas Canvas;
    std::vector<std::unique_ptr<cmcCellObj>> Cells;
    std::vector<uint32_t> Redraws;
    std::vector<SeenEvent> Seen;
};
