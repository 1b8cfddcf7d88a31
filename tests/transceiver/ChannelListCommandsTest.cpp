/*
 * Drives the channel list commands (copy, paste, move up or down, clear, delete, insert) against
 * an in-memory radio image and checks bytes, events, message boxes and the returned selection. The
 * fixture fills each channel with values derived from its number, so a moved record can be
 * recognised wherever it lands. Run takes a snapshot just before the command, and the checks
 * compare the image with that snapshot. Answers to message boxes must be queued before the command
 * runs. Banks span 20 channels, while the recall list starts at 200 and ends at an entry set by
 * the radio options.
 */
#include "transceiver/ChannelListCommands.h"

#include "TransceiverTestSupport.h"
#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "transceiver/cmcClipCh.h"
#include "transceiver/datCh.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/datClipCh.h"

#include "platform/Application.h"
#include "platform/Colour.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a channel holds, as a user sees it.
struct Values {
    bool InUse = false;
    uint32_t Freq = 0;
    uint32_t FreqT = 0;
    std::string Name;
    int32_t Dup = 0;
    int32_t TxInhibit = 0;
    uint32_t WxCh = 0;
    int32_t Tag = 0;
    // Compares every field, so a single EXPECT_EQ on two channels also catches a lost flag, name
    // or WX link.
    bool operator==(const Values&) const = default;
};

void PrintTo(const Values& v, std::ostream* os)
{
    *os << (v.InUse ? "used " : "empty ") << v.Freq << "/" << v.FreqT << " '" << v.Name << "' dup " << v.Dup
        << " txi " << v.TxInhibit << " wx " << v.WxCh << " tag " << v.Tag;
}

// A copy of the parts of a bus event that the tests look at, kept because the checks run after the
// event has been delivered.
struct SeenEvent {
    int Type;
    intptr_t P1;
    intptr_t P2;
    std::string Text;
};

class ChannelListCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        AttachBuiltinTexts();
        // The last option is the number of the last usable recall entry, so 9 makes the list
        // 200..209. Tests that need entries beyond the usable ones lower it to 4.
        RadioOptionsGuard::Set(MT_LargeWx, 1, 1, 9);
        BuildDefaultImage(Default, false);
        Image.SetSize(MemoryMap::ImageCapacity);
        Image.Assign(Default);
        // Every memory channel and recall entry in use, each one telling of its number.
        for (int32_t n = 0; n <= MemoryMap::LastChannelIndex; ++n)
            SetChannel(n, true);
        // The context holds plain pointers into Default and Clip. Both are fixture members, so
        // they live as long as the context, and Clip keeps its contents from one Run to the next.
        Context.DefaultImage = Default.GetData();
        Context.ClipCh = &Clip;
        MessageBoxScript::Begin();
        MessageBoxScript::SetNestedLoopMs(0);
        // Events still queued from earlier work are delivered before Listen is subscribed, so they
        // cannot turn up in Seen.
        DrainEvents();
        EvMan.Subscribe(&ChannelListCommands::Listen, this);
    }

    void TearDown() override
    {
        // Unsubscribing comes first because the listener is handed a pointer to this fixture,
        // which is destroyed after the test.
        EvMan.Unsubscribe(&ChannelListCommands::Listen, this);
        DrainEvents();
        MessageBoxScript::End();
    }

    // Steps of 25 kHz give each number its own frequency: channel 3 has 118075000 and recall entry
    // 201 has 123025000.
    static uint32_t FreqOf(int32_t n) { return 118000000u + 25000u * static_cast<uint32_t>(n); }

    // Writes through to Image at once. Channel 3, for example, gets name CH0003, Dup 1, TxInhibit
    // 1, WxCh 3 and Tag 0. The different divisors make neighbours differ in more than frequency.
    void SetChannel(int32_t n, bool inUse)
    {
        datCh r(Image.GetData());
        r.Load(DK_Channel, n);
        r.SetInUse(inUse);
        r.Freq = FreqOf(n);
        r.FreqT = FreqOf(n) + 1000000u;
        std::snprintf(r.Name, sizeof r.Name, "CH%04d", static_cast<int>(n));
        r.Dup = n % 2;
        r.TxInhibit = n % 3 == 0;
        // Every fourth channel gets 255 in place of a WX link, so both forms occur among the
        // records that are moved about.
        r.WxCh = n % 4 == 0 ? 255u : static_cast<uint32_t>(n % 10);
        r.Tag = n % 5 == 0;
        r.Store(DK_Channel, n);
    }

    Values ValuesOf(const cmcEeprom& image, int32_t n)
    {
        // datCh wants a writable pointer, so the const is cast away; only Load is called on the
        // record here, with no Store.
        datCh r(const_cast<uint8_t*>(image.GetData()));
        r.Load(DK_Channel, n);
        return {r.InUse(), r.Freq, r.FreqT, std::string(r.Name), r.Dup, r.TxInhibit, r.WxCh, r.Tag};
    }
    Values At(int32_t n) { return ValuesOf(Image, n); }
    // Reads the image as it was at the last Snapshot. After several Run calls in one test, this is
    // the state just before the latest command, not the state after SetUp.
    Values Before(int32_t n) { return ValuesOf(Saved, n); }

    void Snapshot()
    {
        Saved.SetSize(MemoryMap::ImageCapacity);
        Saved.Assign(Image);
    }

    // Every byte that is no part of a channel from..to is as it was.
    void ExpectUntouchedOutside(int32_t from, int32_t to)
    {
        // Marks the bytes the command may change, then compares the rest. A channel owns a 16-byte
        // record and one byte in a separate table, so a stray write to a neighbour's flag is
        // caught too.
        std::vector<bool> mine(static_cast<size_t>(MemoryMap::ImageCapacity), false);
        for (int32_t n = from; n <= to; ++n) {
            const bool memory = n < MemoryMap::RecallFirstIndex;
            // Recall entries have their own record area counted from 200: entry 203 starts 48
            // bytes into it, and its slot byte is at offset 3 of the slot table.
            const int32_t record = memory ? 16 * n : MemoryMap::RecallRecords + 16 * (n - 200);
            for (int32_t i = 0; i < 16; ++i)
                mine[static_cast<size_t>(record + i)] = true;
            mine[static_cast<size_t>(memory ? MemoryMap::ChannelFlags + n : MemoryMap::RecallSlots + n - 200)] = true;
        }
        for (int32_t a = 0; a < MemoryMap::ImageCapacity; ++a)
            if (!mine[static_cast<size_t>(a)]) {
                // The assertion stops at the first differing address, which keeps one misplaced
                // record from printing a failure for each byte.
                ASSERT_EQ(Image.GetByte(a), Saved.GetByte(a)) << "address " << a;
            }
    }

    void ExpectImageUnchanged() { EXPECT_TRUE(Image.IsEqual(Saved)); }

    // Runs one command as the item procedure does: on the current channel,
    // with the sheet's multi-selection when there is one.
    void Run(int32_t operation, int32_t current, int32_t a, int32_t b, int32_t selFirst = -1, int32_t selLast = -1)
    {
        // The record carries both the request and the result, so leftovers of the previous command
        // must go before the new one is filled in.
        Record.Clear();
        Record.Operation = operation;
        if (selFirst >= 0) {
            // Bit 0x01 marks a selection passed in. Without it the command works on the current
            // channel alone.
            Record.SelFlags = 0x01;
            Record.SelFirst = selFirst;
            Record.SelLast = selLast;
        }
        Channel.SetImage(Image.GetData());
        Channel.Load(DK_Channel, current);
        // The snapshot has to follow any SetChannel calls of the test and precede the command, or
        // Before would give the wrong state.
        Snapshot();
        Seen.clear();
        RunChannelListCommand(Context, &Record, &Channel, a, b);
        // Commands may post events rather than send them, so the queue is emptied here before a
        // test counts what was seen.
        DrainEvents();
    }

    void RunInBank(int32_t operation, int32_t current, int32_t selFirst = -1, int32_t selLast = -1)
    {
        // Integer division finds the first channel of the bank: 45 / 20 * 20 is 40, so the list is
        // 40..59.
        const int32_t a = current / 20 * 20;
        Run(operation, current, a, a + 19, selFirst, selLast);
    }

    void RunInRecall(int32_t operation, int32_t current, int32_t selFirst = -1, int32_t selLast = -1)
    {
        // The upper bound is read at the time of the call, so a test must change the option before
        // running the command. With the option at 4 the list is 200..204.
        Run(operation, current, 200, 200 + Environ.OptM, selFirst, selLast);
    }

    static void Listen(void* data, datEvent* event)
    {
        auto* self = static_cast<ChannelListCommands*>(data);
        // Other event types are dropped, so an empty Seen only says that none of these three
        // arrived.
        if (event->Type == EV_Main_StatusText || event->Type == EV_Sheet_RedrawAll ||
            event->Type == EV_Sheet_RedrawNumber) {
            // The text is copied now, and an event without data is stored with an empty one.
            self->Seen.push_back({event->Type, event->P1, event->P2, event->Data ? event->Text() : ""});
        }
    }

    // Posted events reach listeners on the bus's own tick.
    static void DrainEvents()
    {
        // Pumps messages for at most 1000 rounds of about a millisecond, so a stuck queue fails
        // the assertion below instead of hanging the run.
        for (int i = 0; i < 1000 && EvMan.QueuedCount() > 0; ++i) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(EvMan.QueuedCount(), 0);
    }

    int CountSeen(int type) const
    {
        int n = 0;
        for (const SeenEvent& e : Seen)
            n += e.Type == type;
        return n;
    }

    // Besides collecting the texts in order of arrival, this checks the two colour values that go
    // with each status event.
    std::vector<std::string> StatusTexts() const
    {
        std::vector<std::string> texts;
        for (const SeenEvent& e : Seen) {
            if (e.Type == EV_Main_StatusText) {
                EXPECT_EQ(e.P1, static_cast<intptr_t>(clWindowText));
                EXPECT_EQ(e.P2, static_cast<intptr_t>(clBtnFace));
                texts.push_back(e.Text);
            }
        }
        return texts;
    }

    // Returns the questions in the order they were shown, and checks the title and the button and
    // icon flags of each on the way.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxScript::Shown& box : MessageBoxScript::Log()) {
            EXPECT_EQ(box.Title, "Mavrel");
            EXPECT_EQ(box.Flags, static_cast<unsigned>(MB_OKCANCEL | MB_ICONWARNING));
            texts.push_back(box.Text);
        }
        return texts;
    }

    // Starts a new script, so the log holds only boxes shown after this call. Answers are used in
    // the order given, one for each box.
    static void Answer(std::initializer_list<int> answers)
    {
        MessageBoxScript::Begin();
        MessageBoxScript::SetNestedLoopMs(0);
        for (int id : answers)
            MessageBoxScript::PushAnswer(id);
    }

    bool Selects(int32_t first, int32_t last) const
    {
        // Bit 0x02 marks a selection handed back by the command. SelFirst and SelLast also carry
        // the selection passed in, so without this test unchanged input could pass for a result.
        return (Record.SelFlags & 0x02) && Record.SelFirst == first && Record.SelLast == last;
    }

    RadioOptionsGuard Options;
    cmcEeprom Default;
    cmcEeprom Image;
    cmcEeprom Saved;
    datClipCh Clip;
    ChannelListContext Context;
    cmcCellCapsule Record;
    datCh Channel;
    std::vector<SeenEvent> Seen;
};

const std::string OverflowPaste =
    "CH overflow.\nSome of the copied channel contents won't be pasted in the list.\nAre you sure?";
const std::string OverflowInsert =
    "CH overflow.\nThe channel contents at the bottom line in this sheet will be deleted.\nAre you sure?";
const std::string Overwrite = "Overwriting. Are you sure?";

}  // namespace

// --- the clipboard ---

TEST_F(ChannelListCommands, ClipboardHoldsRecordsOfOneKindAndStoresNoMoreThanItHolds)
{
    cmcClipCh clip;
    // An empty clipboard accepts no kind, not even the one it will hold after Fill.
    EXPECT_FALSE(clip.AcceptsKind(DK_Channel));
    clip.Fill(Image.GetData(), DK_Channel, 3, 2);
    EXPECT_EQ(clip.Count, 2);
    EXPECT_EQ(clip.First, 3);
    EXPECT_TRUE(clip.AcceptsKind(DK_Channel));
    EXPECT_FALSE(clip.AcceptsKind(DK_None));
    EXPECT_EQ(clip.Record(1).Freq, FreqOf(4));

    Snapshot();
    // Five records are asked for but the clipboard holds two, so only 40 and 41 are written and 42
    // stays.
    clip.PutAll(Image.GetData(), DK_Channel, 40, 5);
    EXPECT_EQ(At(40), Before(3));
    EXPECT_EQ(At(41), Before(4));
    EXPECT_EQ(At(42), Before(42));
    ExpectUntouchedOutside(40, 41);

    clip.PutAll(Image.GetData(), DK_None, 60, 2); // another kind: refused
    EXPECT_EQ(At(60), Before(60));

    clip.Clear();
    EXPECT_EQ(clip.Count, 0);
    EXPECT_EQ(clip.Kind, 0);
    EXPECT_FALSE(clip.AcceptsKind(DK_Channel));
}

struct ModelFitCase {
    int Model;
    int32_t Dup;
    uint32_t WxCh;
};

void PrintTo(const ModelFitCase& c, std::ostream* os)
{
    *os << "model " << c.Model << ", Dup " << c.Dup << ", WX " << c.WxCh;
}

std::string ModelName(const ::testing::TestParamInfo<ModelFitCase>& info)
{
    // The model value is used as the index, so the order of these names has to match the MT_
    // values.
    static const char* const names[] = {"Small", "Large", "SmallWx", "LargeWx"};
    return names[info.param.Model];
}

class PasteModelFit : public ChannelListCommands, public ::testing::WithParamInterface<ModelFitCase> {};

TEST_P(PasteModelFit, PasteFitsTheRecordToTheModelAndTheClipboardKeepsTheFit)
{
    const ModelFitCase c = GetParam();
    // Channel 3 has Dup on and WX link 3.
    ASSERT_EQ(At(3).Dup, 1);
    ASSERT_EQ(At(3).WxCh, 3u);
    RunInBank(CL_PMenu_Copy, 3);
    // The model changes between copy and paste: the record is taken with its Dup and WX link
    // intact, and only the paste has to adapt it.
    Environ.ModelType = static_cast<uint8_t>(c.Model);
    // One answer is enough: channel 45 is in use, which brings the overwrite question, and a
    // single record fits in the bank.
    Answer({IDOK});
    RunInBank(CL_PMenu_Paste, 45);
    EXPECT_EQ(At(45).Dup, c.Dup);
    EXPECT_EQ(At(45).WxCh, c.WxCh);
    EXPECT_EQ(At(45).Freq, FreqOf(3));
    // The fit is made in the clipboard's own record, so a dropped Dup or link does not come back
    // with a later paste.
    EXPECT_EQ(Clip.Record(0).Dup, c.Dup);
    EXPECT_EQ(Clip.Record(0).WxCh, c.WxCh);
    EXPECT_EQ(Clip.Pasting, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, PasteModelFit,
                         ::testing::Values(ModelFitCase{MT_Small, 0, 255}, ModelFitCase{MT_Large, 1, 255},
                                           ModelFitCase{MT_SmallWx, 0, 3}, ModelFitCase{MT_LargeWx, 1, 3}),
                         ModelName);

// --- Copy ---

TEST_F(ChannelListCommands, CopyTakesTheCurrentChannelAndSaysSo)
{
    RunInBank(CL_PMenu_Copy, 27);
    ASSERT_EQ(Clip.Count, 1);
    EXPECT_EQ(Clip.First, 27);
    EXPECT_EQ(Clip.Kind, DK_Channel);
    EXPECT_EQ(Clip.Record(0).Freq, FreqOf(27));
    // Even with no selection passed in, the copied channel comes back as a selection of one.
    EXPECT_TRUE(Selects(27, 27));
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{" Copied"});
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 0);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    ExpectImageUnchanged();
}

TEST_F(ChannelListCommands, CopyOfASelectionStopsAtTheListsEnd)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    RunInRecall(CL_PMenu_Copy, 203, 203, 207);
    // The selection 203..207 is cut at the last usable entry, 204, which leaves two records.
    ASSERT_EQ(Clip.Count, 2);
    EXPECT_EQ(Clip.First, 203);
    EXPECT_TRUE(Selects(203, 204));
}

TEST_F(ChannelListCommands, CopyOnAChannelOutsideItsListKeepsTheClipboard)
{
    RunInBank(CL_PMenu_Copy, 5);
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    RunInRecall(CL_PMenu_Copy, 207);
    // Entry 207 lies beyond the list's end at 204, so the command gives up before it touches the
    // clipboard, and channel 5 from the earlier copy is still there.
    EXPECT_EQ(Clip.First, 5);
    EXPECT_TRUE(StatusTexts().empty());
    EXPECT_EQ(Record.SelFlags & 0x02, 0);
}

// --- Paste ---

TEST_F(ChannelListCommands, PasteWithAnEmptyClipboardDoesNothing)
{
    RunInBank(CL_PMenu_Paste, 5);
    ExpectImageUnchanged();
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    EXPECT_TRUE(Seen.empty());
}

TEST_F(ChannelListCommands, PasteAcrossTheBanksEndAsksAndStoresOnlyWhatFits)
{
    RunInBank(CL_PMenu_Copy, 3, 3, 7);
    Answer({IDOK, IDOK});
    // Five records starting at 17 would reach 21, but the bank ends at 19, so 17..19 take the
    // first three and the last two are dropped.
    RunInBank(CL_PMenu_Paste, 17, 2, 9); // the selection does not matter
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{OverflowPaste, Overwrite}));
    EXPECT_EQ(At(17), Before(3));
    EXPECT_EQ(At(18), Before(4));
    EXPECT_EQ(At(19), Before(5));
    EXPECT_EQ(At(20), Before(20));
    ExpectUntouchedOutside(17, 19);
    EXPECT_TRUE(Selects(17, 19));
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 2);
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawNumber), 0);
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{" Pasted"});
    EXPECT_EQ(Clip.Count, 5); // pasting never empties it
}

TEST_F(ChannelListCommands, CancelOnEitherPasteQuestionLeavesTheImage)
{
    RunInBank(CL_PMenu_Copy, 3, 3, 7);
    for (int firstAnswer : {IDCANCEL, IDOK}) {
        Answer({firstAnswer, IDCANCEL});
        RunInBank(CL_PMenu_Paste, 17);
        ExpectImageUnchanged();
        // The overflow question comes first. Cancelling it means the overwrite question is never
        // shown, so the log holds one box instead of two.
        EXPECT_EQ(MessageBoxScript::Log().size(), firstAnswer == IDOK ? 2u : 1u);
        EXPECT_TRUE(StatusTexts().empty());
        EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 0);
        EXPECT_EQ(Record.SelFlags & 0x02, 0);
    }
}

TEST_F(ChannelListCommands, PasteOfOneChannelOverAnEmptyOneAsksNothingAndRedrawsItsNumber)
{
    // The target must be empty, otherwise the overwrite question would appear. Channel 8 has Dup 0
    // and WxCh 255, so fitting it to the model leaves it as it was.
    SetChannel(12, false);
    RunInBank(CL_PMenu_Copy, 8);
    RunInBank(CL_PMenu_Paste, 12);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    EXPECT_EQ(At(12), Before(8));
    ExpectUntouchedOutside(12, 12);
    EXPECT_TRUE(Selects(12, 12));
    // Pasting a single channel sends one number redraw and one full redraw, whereas the paste of
    // several channels above sends two full redraws and no number redraw.
    ASSERT_EQ(CountSeen(EV_Sheet_RedrawNumber), 1);
    for (const SeenEvent& e : Seen) {
        if (e.Type == EV_Sheet_RedrawNumber) {
            EXPECT_EQ(e.P2, 12);
        }
    }
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 1);
    // The item procedure goes on with what the image now holds.
    EXPECT_EQ(Channel.Freq, FreqOf(8));
}

TEST_F(ChannelListCommands, RecallEntriesAndMemoryChannelsPasteIntoEachOther)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    RunInRecall(CL_PMenu_Copy, 201);
    Answer({IDOK});
    RunInBank(CL_PMenu_Paste, 33);
    // Only the frequency and name are compared, since whole Values would differ: the copied entry
    // brings six blanks instead of CH0201.
    EXPECT_EQ(At(33).Freq, FreqOf(201));
    EXPECT_EQ(At(33).Name, "      "); // a recall entry has no name

    RunInBank(CL_PMenu_Copy, 60, 60, 62);
    Answer({IDOK, IDOK});
    // Channels 60..62 need entries 203..205, but the list ends at 204, so the third record is left
    // out.
    RunInRecall(CL_PMenu_Paste, 203);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{OverflowPaste, Overwrite}));
    EXPECT_EQ(At(203).Freq, FreqOf(60));
    EXPECT_EQ(At(204).Freq, FreqOf(61));
    ExpectUntouchedOutside(203, 204); // entry 205 lies beyond the usable ones
    EXPECT_TRUE(Selects(203, 204));
}

// --- Up and Down ---

TEST_F(ChannelListCommands, DownMovesTheBlockAndPutsTheNeighbourAboveIt)
{
    RunInBank(CL_PMenu_CarryDown, 4, 4, 6);
    // The move is a rotation of four records: 7 goes to the top of the block at 4, and 4..6 each
    // go one down. Nothing is overwritten, hence no question.
    EXPECT_EQ(At(4), Before(7));
    EXPECT_EQ(At(5), Before(4));
    EXPECT_EQ(At(6), Before(5));
    EXPECT_EQ(At(7), Before(6));
    ExpectUntouchedOutside(4, 7);
    EXPECT_TRUE(Selects(5, 7));
    EXPECT_EQ(Record.Goto, 1);
    // The cursor goes to the leading edge of the moved block: its last channel when moving down,
    // its first when moving up.
    EXPECT_EQ(Record.GotoNumber, 7);
    EXPECT_TRUE(Seen.empty());
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

TEST_F(ChannelListCommands, UpMovesTheCurrentChannelAndTheCursorGoesWithIt)
{
    RunInBank(CL_PMenu_CarryUp, 45);
    EXPECT_EQ(At(44), Before(45));
    EXPECT_EQ(At(45), Before(44));
    ExpectUntouchedOutside(44, 45);
    EXPECT_TRUE(Selects(44, 44));
    EXPECT_EQ(Record.GotoNumber, 44);
    EXPECT_EQ(Channel.Freq, FreqOf(44)); // reloaded: the channel now at 45
}

TEST_F(ChannelListCommands, UpAndDownStopAtTheListsEnds)
{
    struct Case {
        int32_t Operation, Current, SelFirst, SelLast;
        bool Recall;
    };
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    // The block must have a neighbour inside the list to change places with. The cases try the
    // first and last channel, a selection touching either end, a recall selection that is cut to
    // 203..204 and so touches the end, and a current entry outside the list.
    for (const Case& c : {Case{CL_PMenu_CarryUp, 40, -1, -1, false}, Case{CL_PMenu_CarryUp, 42, 40, 43, false},
                          Case{CL_PMenu_CarryDown, 59, -1, -1, false}, Case{CL_PMenu_CarryDown, 57, 57, 59, false},
                          Case{CL_PMenu_CarryUp, 200, -1, -1, true}, Case{CL_PMenu_CarryDown, 204, -1, -1, true},
                          Case{CL_PMenu_CarryDown, 203, 203, 207, true}, Case{CL_PMenu_CarryDown, 207, -1, -1, true}}) {
        SCOPED_TRACE(c.Current);
        if (c.Recall)
            RunInRecall(c.Operation, c.Current, c.SelFirst, c.SelLast);
        else
            RunInBank(c.Operation, c.Current, c.SelFirst, c.SelLast);
        ExpectImageUnchanged();
        EXPECT_EQ(Record.Goto, 0);
        EXPECT_EQ(Record.SelFlags & 0x02, 0);
    }
}

TEST_F(ChannelListCommands, UpOnASelectionPastTheUsableRecallEntriesMovesOnlyTheUsableOnes)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    RunInRecall(CL_PMenu_CarryUp, 203, 203, 207);
    // The selection is cut to 203..204 before the move, so entry 202 lands at 204, directly below
    // the shortened block, and not at 207.
    EXPECT_EQ(At(202), Before(203));
    EXPECT_EQ(At(203), Before(204));
    EXPECT_EQ(At(204), Before(202));
    ExpectUntouchedOutside(202, 204);
    EXPECT_TRUE(Selects(202, 203));
    EXPECT_EQ(Record.GotoNumber, 202);
}

// --- Clear ---

TEST_F(ChannelListCommands, ClearGivesEachChannelTheDefaultRecordOfItsNumberMarkedEmpty)
{
    Answer({IDOK});
    RunInBank(CL_PMenu_Clear, 22, 20, 22);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Clearing. Are you sure?"});
    // The second channel of a bank: the default 118.000 MHz record.
    Values second = ValuesOf(Default, 21);
    // Makes sure the default record has something to show: a cleared channel 21 keeps the default
    // frequency but loses its in-use mark.
    ASSERT_TRUE(second.InUse);
    ASSERT_EQ(second.Freq, 118000000u);
    second.InUse = false;
    second.WxCh = 255;
    EXPECT_EQ(At(21), second);
    // The other two channels have a zero frequency in their default records, which shows that the
    // default is looked up by channel number and not shared by the whole block.
    for (int32_t n : {20, 22}) {
        EXPECT_FALSE(At(n).InUse);
        EXPECT_EQ(At(n).Freq, 0u);
        EXPECT_EQ(At(n).FreqT, 0u);
    }
    ExpectUntouchedOutside(20, 22);
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{" Cleared"});
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 1);
    EXPECT_FALSE(Channel.InUse()); // reloaded
}

TEST_F(ChannelListCommands, ClearAlwaysAsksAndCancelKeepsTheChannels)
{
    // Clear asks even when the channel is already empty, unlike Delete, which asks only if a
    // channel in use would be lost.
    SetChannel(30, false);
    Answer({IDCANCEL});
    RunInBank(CL_PMenu_Clear, 30);
    EXPECT_EQ(MessageBoxScript::Log().size(), 1u);
    ExpectImageUnchanged();
    EXPECT_TRUE(Seen.empty());
}

TEST_F(ChannelListCommands, ClearedRecallEntryHasAnEmptySlot)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    Answer({IDOK});
    RunInRecall(CL_PMenu_Clear, 202, 202, 208);
    // An empty recall entry is marked by 0xFF in its slot byte. The selection 202..208 is cut at
    // 204, so offsets 2 to 4 are changed and later ones are not.
    EXPECT_EQ(Image.GetByte(MemoryMap::RecallSlots + 2), 0xFF);
    EXPECT_EQ(Image.GetByte(MemoryMap::RecallSlots + 4), 0xFF);
    EXPECT_FALSE(At(203).InUse);
    ExpectUntouchedOutside(202, 204);
}

TEST_F(ChannelListCommands, ClearDeleteAndInsertRefuseARecordKindThatIsNotEditable)
{
    for (int32_t operation : {CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_Insert}) {
        Record.Clear();
        Record.Operation = operation;
        Channel.SetImage(Image.GetData());
        // Run always loads a DK_Channel record, so the steps are written out here with another
        // kind. The refusal must come before any question is shown.
        Channel.Load(DK_None, 5);
        Snapshot();
        RunChannelListCommand(Context, &Record, &Channel, 0, 19);
        ExpectImageUnchanged();
        EXPECT_TRUE(MessageBoxScript::Log().empty());
    }
}

// --- Delete ---

TEST_F(ChannelListCommands, DeleteMovesTheRestOfTheBankUpAndEmptiesItsLastChannel)
{
    Answer({IDOK});
    RunInBank(CL_PMenu_Delete, 5);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Deleting. Are you sure?"});
    for (int32_t n = 5; n <= 18; ++n)
        EXPECT_EQ(At(n), Before(n + 1)) << n;
    EXPECT_FALSE(At(19).InUse);
    EXPECT_EQ(At(4), Before(4));
    ExpectUntouchedOutside(5, 19);
    // Delete hands back no selection, because the selected channels are gone. It only sends the
    // cursor to 5, where the former channel 6 now stands.
    EXPECT_EQ(Record.SelFlags & 0x02, 0);
    EXPECT_EQ(Record.Goto, 1);
    EXPECT_EQ(Record.GotoNumber, 5);
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 2);
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{" Deleted"});
}

TEST_F(ChannelListCommands, DeleteOfASelectionAtTheBanksEndEmptiesIt)
{
    // The block reaches the bank's last channel, so there is nothing below it to move up, and
    // channel 80 of the next bank must not be pulled in.
    Answer({IDOK});
    RunInBank(CL_PMenu_Delete, 77, 77, 79);
    for (int32_t n : {77, 78, 79})
        EXPECT_FALSE(At(n).InUse);
    EXPECT_EQ(At(76), Before(76));
    ExpectUntouchedOutside(77, 79);
}

TEST_F(ChannelListCommands, DeleteOfEmptyChannelsAsksNothingAndCancelKeepsUsedOnes)
{
    SetChannel(8, false);
    SetChannel(9, false);
    RunInBank(CL_PMenu_Delete, 8, 8, 9);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    // Two channels are removed, so the rest moves up by two and 8 receives the former 10.
    EXPECT_EQ(At(8), Before(10));
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{" Deleted"});

    Answer({IDCANCEL});
    RunInBank(CL_PMenu_Delete, 3);
    EXPECT_EQ(MessageBoxScript::Log().size(), 1u);
    ExpectImageUnchanged();
    EXPECT_TRUE(Seen.empty());
}

TEST_F(ChannelListCommands, DeleteInTheRecallListKeepsTheEntriesBeyondTheUsableOnes)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    Answer({IDOK});
    RunInRecall(CL_PMenu_Delete, 201);
    EXPECT_EQ(At(201), Before(202));
    EXPECT_EQ(At(202), Before(203));
    EXPECT_EQ(At(203), Before(204));
    // The emptied place is the last usable entry, 204. Entry 205 is still in use but must not move
    // up into it.
    EXPECT_FALSE(At(204).InUse);
    EXPECT_EQ(At(200), Before(200));
    ExpectUntouchedOutside(201, 204);
}

TEST_F(ChannelListCommands, DeleteOfASelectionPastTheUsableEntriesEmptiesNoUnselectedEntry)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    Answer({IDOK});
    // The block counts as two entries, not five. Emptying five places back from 204 would reach
    // 200 and wipe entries 200..202, which were not selected.
    RunInRecall(CL_PMenu_Delete, 203, 203, 207);
    EXPECT_EQ(At(200), Before(200));
    EXPECT_EQ(At(201), Before(201));
    EXPECT_EQ(At(202), Before(202));
    EXPECT_FALSE(At(203).InUse);
    EXPECT_FALSE(At(204).InUse);
    ExpectUntouchedOutside(203, 204);
}

TEST_F(ChannelListCommands, DeleteAndInsertOnAnEntryBeyondTheUsableOnesDoNothing)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    for (int32_t operation : {CL_PMenu_Delete, CL_PMenu_Insert, CL_PMenu_Clear}) {
        // The current entry 207 is past the end at 204, so each command returns without a question
        // and no answers are queued.
        RunInRecall(operation, 207);
        ExpectImageUnchanged();
        EXPECT_TRUE(MessageBoxScript::Log().empty());
    }
}

// --- Insert ---

TEST_F(ChannelListCommands, InsertPushesTheBankDownAndLosesItsLastChannelAfterAsking)
{
    // Channel 19 is in use and would be pushed out of the bank, which is why the question comes
    // up.
    Answer({IDOK});
    RunInBank(CL_PMenu_Insert, 5);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{OverflowInsert});
    EXPECT_FALSE(At(5).InUse);
    for (int32_t n = 6; n <= 19; ++n)
        EXPECT_EQ(At(n), Before(n - 1)) << n;
    EXPECT_EQ(At(4), Before(4));
    ExpectUntouchedOutside(5, 19);
    EXPECT_TRUE(Selects(5, 5));
    EXPECT_EQ(CountSeen(EV_Sheet_RedrawAll), 2);
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{" Inserted"});
}

TEST_F(ChannelListCommands, InsertOfASelectionWithRoomAtTheEndAsksNothing)
{
    // Inserting three channels pushes out the last three of the bank. With 117..119 empty nothing
    // is lost, so the command goes ahead without asking.
    for (int32_t n = 117; n <= 119; ++n)
        SetChannel(n, false);
    RunInBank(CL_PMenu_Insert, 105, 105, 107);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    for (int32_t n = 105; n <= 107; ++n)
        EXPECT_FALSE(At(n).InUse);
    for (int32_t n = 108; n <= 119; ++n)
        EXPECT_EQ(At(n), Before(n - 3)) << n;
    ExpectUntouchedOutside(105, 119);
    EXPECT_TRUE(Selects(105, 107));
}

TEST_F(ChannelListCommands, CancelOnTheInsertQuestionKeepsTheBank)
{
    Answer({IDCANCEL});
    RunInBank(CL_PMenu_Insert, 5);
    EXPECT_EQ(MessageBoxScript::Log().size(), 1u);
    ExpectImageUnchanged();
    EXPECT_TRUE(Seen.empty());
}

TEST_F(ChannelListCommands, InsertInTheRecallListStaysWithinTheUsableEntries)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 4);
    Answer({IDOK});
    // The selection is cut to 202..204, which is all that remains of the list, so the three old
    // entries are pushed out and nothing is left to move down.
    RunInRecall(CL_PMenu_Insert, 202, 202, 206);
    EXPECT_FALSE(At(202).InUse);
    EXPECT_FALSE(At(203).InUse);
    EXPECT_FALSE(At(204).InUse);
    EXPECT_EQ(At(201), Before(201));
    ExpectUntouchedOutside(202, 204);
    EXPECT_TRUE(Selects(202, 204));
}

// --- dispatch ---

TEST_F(ChannelListCommands, OtherOperationsRunNoCommandButReloadTheChannel)
{
    for (int32_t operation : std::vector<int32_t>{0, CL_PMenu_Edit, CL_PMenu_Help, CL_FBits}) {
        Record.Clear();
        Record.Operation = operation;
        Channel.SetImage(Image.GetData());
        Channel.Load(DK_Channel, 5);
        // The image still holds 118125000 for channel 5, so finding that value again proves the
        // record was read afresh from the image.
        Channel.Freq = 1; // an unsaved change the reload drops
        Snapshot();
        RunChannelListCommand(Context, &Record, &Channel, 0, 19);
        DrainEvents();
        ExpectImageUnchanged();
        EXPECT_EQ(Channel.Freq, FreqOf(5));
        EXPECT_TRUE(MessageBoxScript::Log().empty());
    }
}
