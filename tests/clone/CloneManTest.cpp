// The clone manager against the simulated transceiver on a real
// pseudo-terminal: identification, read and write runs with their end events
// and completion, the progress window, the clone error box, busy refusals,
// the link speed taken from the settings at every run, and adjust mode.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "environ/indEnviron.h"
#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "clone/indCloneMan.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcBuff.h"
#include "platform/Application.h"
#include "platform/Colour.h"
#include "platform/ControlPicture.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/PaintBox.h"
#include "platform/SerialPort.h"
#include "tests/clone/CloneTestSupport.h"
#include "tools/simulator/SimTransceiver.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

namespace {

constexpr int Com = 6;
constexpr int MissingCom = 9;
constexpr int32_t ModelCode = 0x4638;
constexpr int32_t ImageSize = 8208;
constexpr uint32_t SmallRunDeadline = 20000;
constexpr uint32_t FullRunDeadline = 60000;

const datAddrRange SmallRead[] = {{0x000, 0x0FF}, {1, 0}};
const datAddrRange SmallWrite[] = {{0x000, 0x03F}, {0xE40, 0xE44}, {1, 0}};

std::vector<uint8_t> Pattern(int seed)
{
    std::vector<uint8_t> bytes(ImageSize);
    for (size_t a = 0; a < bytes.size(); ++a)
        bytes[a] = uint8_t(a * 7 + seed + (a >> 8));
    return bytes;
}

// A simulated radio on a COM port, a clone manager with the handlers the
// main controller gives it, and a log of what reaches the outside.
struct Rig {
    SimTransceiver Radio;
    indCloneMan Man;
    std::vector<std::string> Steps;
    int Completions = 0;
    int LastCode = -1;
    std::vector<uint8_t> LastImage;
    size_t BoxesWhenProgressClosed = 0;
    bool SawProgress = false;
    // Run from inside a handler or listener: what a start answered there.
    int StartsTriedEarly = 0;
    int StartsRefusedEarly = 0;
    bool TryStartEarly = false;

    explicit Rig(SimOptions options = {}, bool handlers = true) : Radio(options)
    {
        AttachBuiltinTexts();
        std::string error;
        EXPECT_TRUE(Radio.Start(&error)) << error;
        SerialPort::MapPortForProcess(Com, Radio.SlavePath());
        SerialPort::MapPortForProcess(MissingCom, "/dev/mavrel-no-such-cable");
        Environ.ComPort = Com;
        Environ.ComSpeedHigh = 0;
        Man.SetModelCode(ModelCode, 0);
        Man.SetImageSize(ImageSize);
        if (handlers) {
            Man.SetInfoHandler(CloneDone{&Rig::JudgeInfo, this});
            Man.SetReadHandler(CloneDone{&Rig::JudgeRead, this});
        }
        EvMan.Subscribe(&Rig::Listen, this);
        MessageBoxScript::Begin();
    }
    ~Rig()
    {
        MessageBoxScript::End();
        EvMan.Unsubscribe(&Rig::Listen, this);
        SerialPort::MapPortForProcess(Com, "");
        SerialPort::MapPortForProcess(MissingCom, "");
        Environ.ComSpeedHigh = 0;
    }

    void TryStart()
    {
        if (!TryStartEarly)
            return;
        ++StartsTriedEarly;
        if (!Man.StartInfo(Completion()))
            ++StartsRefusedEarly;
    }
    static void JudgeInfo(void* data, dst_CDrv_Result* result)
    {
        Rig& rig = *static_cast<Rig*>(data);
        rig.Steps.push_back("info");
        result->Code = uint8_t(CloneLink::JudgeIdentification(*result, ModelCode, 1));
        rig.TryStart();
    }
    static void JudgeRead(void* data, dst_CDrv_Result*)
    {
        static_cast<Rig*>(data)->Steps.push_back("read");
    }
    static void Listen(void* data, datEvent* event)
    {
        Rig& rig = *static_cast<Rig*>(data);
        switch (event->Type) {
        case EV_Clone_Starting:
            rig.Steps.push_back("starting");
            break;
        case EV_Clone_ProgressClosed:
            rig.Steps.push_back("progress closed");
            rig.BoxesWhenProgressClosed = MessageBoxScript::Log().size();
            break;
        case EV_Clone_Finished:
            rig.Steps.push_back("finished " + std::to_string(event->P1));
            rig.TryStart();
            break;
        default:
            break;
        }
    }
    static void Done(void* data, dst_CDrv_Result* result)
    {
        Rig& rig = *static_cast<Rig*>(data);
        ++rig.Completions;
        rig.LastCode = result->Code;
        rig.LastImage.assign(result->Image.GetData(), result->Image.GetData() + result->Image.GetSize());
        rig.Steps.push_back("done " + std::string(CloneResultName(result->Code)));
    }
    CloneDone Completion() { return CloneDone{&Rig::Done, this}; }

    // Runs the loop until the completions have come and the manager is idle.
    void Wait(int completions, uint32_t deadline = SmallRunDeadline)
    {
        RunLoopUntil(
            [&] {
                if (TForm* form = Man.GetProgressForm(); form && form->Showing())
                    SawProgress = true;
                return Completions >= completions && !Man.IsBusy();
            },
            deadline);
        // Exactly once, also after further ticks.
        int spins = 0;
        RunLoopUntil([&] { return ++spins >= 50; }, 2000);
        EXPECT_EQ(Completions, completions);
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxScript::Shown& shown : MessageBoxScript::Log())
            texts.push_back(shown.Text);
        return texts;
    }
    static std::unique_ptr<cmcEeprom> ImageOf(const std::vector<uint8_t>& bytes)
    {
        auto image = std::make_unique<cmcEeprom>();
        image->SetSize(ImageSize);
        image->Write(0, bytes.data(), ImageSize);
        return image;
    }
};

using Steps = std::vector<std::string>;

TEST(CloneManager, AtRestItIsIdleWithoutWindowOrAdjustMode)
{
    indCloneMan man;
    EXPECT_FALSE(man.IsBusy());
    EXPECT_EQ(man.GetProgressForm(), nullptr);
    EXPECT_EQ(man.GetAdjustMode(), 0);
    EXPECT_FALSE(man.IsRepaintRunning());
}

TEST(CloneManagerInfo, RunsAtNormalSpeedWithoutWindowAndEndsInOrder)
{
    Rig rig;
    Environ.ComSpeedHigh = 1;  // an identification goes at 9600 baud all the same
    ASSERT_TRUE(rig.Man.StartInfo(rig.Completion()));
    EXPECT_TRUE(rig.Man.IsBusy());
    rig.Wait(1);
    EXPECT_EQ(rig.Steps, (Steps{"starting", "info", "progress closed", "finished 1", "done CE_OK"}));
    EXPECT_FALSE(rig.SawProgress);
    EXPECT_TRUE(rig.Boxes().empty());
    EXPECT_EQ(rig.Radio.Stats().Identifications, 1);
    EXPECT_EQ(rig.Radio.Stats().SpeedChanges, 0);
    EXPECT_EQ(rig.Man.GetDriver().GetSettings(), "9600,N,8,1");
    EXPECT_EQ(rig.Man.GetDriver().GetPortNumber(), Com);
}

TEST(CloneManagerRead, TheWholeMemoryAtHighSpeedWithTheProgressWindow)
{
    Rig rig;
    std::vector<uint8_t> memory = Pattern(11);
    rig.Radio.SetMemory(memory);
    Environ.ComSpeedHigh = 1;
    ASSERT_TRUE(rig.Man.StartRead(ReadRanges, rig.Completion()));
    EXPECT_EQ(rig.Man.GetExpectedBytes(), 0xFC0);
    ASSERT_NE(rig.Man.GetProgressForm(), nullptr);
    EXPECT_TRUE(rig.Man.IsRepaintRunning());

    // Mid-run: the window, its bar and the filled segments as drawn.
    int pictured = -1;
    RunLoopUntil(
        [&] {
            int32_t count = rig.Man.GetDriver().GetDataCount();
            return count >= 0xFC0 / 3 || rig.Completions > 0;
        },
        FullRunDeadline);
    ASSERT_EQ(rig.Completions, 0) << "the read ended before it could be looked at";
    TForm* form = rig.Man.GetProgressForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->Caption(), "Cloning");
    EXPECT_EQ(form->ClientWidth(), 290);
    EXPECT_EQ(form->ClientHeight(), 48);
    TPaintBox* box = rig.Man.GetProgressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ClientWidth(), 256);
    EXPECT_EQ(box->ClientHeight(), 14);
    {
        int32_t count = rig.Man.GetDriver().GetDataCount();
        pictured = indCloneMan::FilledSegments(count, 0xFC0);
        TControlPicture picture(box);
        picture.SavePng(testing::TempDir() + "clone-progress.png");
        TControlPicture whole(form);
        whole.SavePng(testing::TempDir() + "clone-progress-window.png");
        ASSERT_EQ(picture.Width(), 256);
        TColor highlight = ColorToRGB(clHighlight), window = ColorToRGB(clWindow);
        ASSERT_NE(highlight, window);
        for (int i = 0; i < indCloneMan::Segments; ++i) {
            EXPECT_EQ(picture.Pixel(8 * i + 3, 7), i < pictured ? highlight : window) << "segment " << i;
            EXPECT_EQ(picture.Pixel(8 * i + 7, 7), window) << "gap after segment " << i;
        }
    }
    EXPECT_GT(pictured, 0);
    EXPECT_LT(pictured, indCloneMan::Segments);

    rig.Wait(1, FullRunDeadline);
    EXPECT_EQ(rig.Steps, (Steps{"read", "progress closed", "finished 1", "done CE_OK"}));
    ASSERT_EQ(rig.LastImage.size(), size_t(ImageSize));
    EXPECT_EQ(std::vector<uint8_t>(rig.LastImage.begin(), rig.LastImage.begin() + 0xFC0),
              std::vector<uint8_t>(memory.begin(), memory.begin() + 0xFC0));
    EXPECT_EQ(rig.Radio.Stats().SpeedChanges, 1);
    EXPECT_EQ(rig.Man.GetProgressForm(), nullptr);
    // The repaint task stops on its first tick after the run.
    RunLoopUntil([&] { return !rig.Man.IsRepaintRunning(); }, 2000);
    EXPECT_TRUE(rig.Boxes().empty());
}

TEST(CloneManagerWrite, AtNormalSpeedDisablesTheMainFormBehindItsWindow)
{
    Rig rig;
    std::vector<uint8_t> before = Pattern(1);
    rig.Radio.SetMemory(before);
    TForm mainForm;
    mainForm.SetBounds(100, 100, 500, 400);
    mainForm.Show();
    Application->MainForm = &mainForm;
    std::vector<uint8_t> bytes = Pattern(42);
    ASSERT_TRUE(rig.Man.StartWrite(*Rig::ImageOf(bytes), SmallWrite, rig.Completion()));
    EXPECT_EQ(rig.Man.GetExpectedBytes(), 0x40 + 5);
    ASSERT_NE(rig.Man.GetProgressForm(), nullptr);
    EXPECT_TRUE(rig.Man.GetProgressForm()->Showing());
    EXPECT_FALSE(mainForm.Enabled());
    // Centred over the main form.
    TForm* progress = rig.Man.GetProgressForm();
    EXPECT_EQ(progress->Left(), 100 + (500 - progress->Width()) / 2);
    EXPECT_EQ(progress->Top(), 100 + (400 - progress->Height()) / 2);
    rig.Wait(1);
    Application->MainForm = nullptr;
    EXPECT_EQ(rig.Steps, (Steps{"progress closed", "finished 1", "done CE_OK"}));
    EXPECT_TRUE(rig.SawProgress);
    EXPECT_EQ(rig.Man.GetProgressForm(), nullptr);
    EXPECT_EQ(rig.Radio.Stats().WritesCommitted, 1);
    EXPECT_EQ(rig.Radio.Stats().SpeedChanges, 0);
    std::vector<uint8_t> after = rig.Radio.Memory();
    for (int32_t a : {0x000, 0x03F, 0xE40, 0xE44})
        EXPECT_EQ(after[size_t(a)], bytes[size_t(a)]) << a;
    for (int32_t a : {0x040, 0xE3F, 0xE45})
        EXPECT_EQ(after[size_t(a)], before[size_t(a)]) << a;
}

TEST(CloneManagerSettings, EveryRunTakesSpeedAndPortFromTheSettingsAtItsStart)
{
    SimOptions options;
    options.ReadLast = 0x0FF;
    Rig rig(options);
    struct Turn {
        int High;
        const char* Settings;
        int SpeedChanges;
    };
    for (Turn turn : {Turn{0, "9600,N,8,1", 0}, Turn{1, "38400,N,8,1", 1}, Turn{0, "9600,N,8,1", 1}}) {
        Environ.ComSpeedHigh = turn.High;
        int before = rig.Completions;
        ASSERT_TRUE(rig.Man.StartRead(SmallRead, rig.Completion()));
        EXPECT_EQ(rig.Man.GetDriver().GetSettings(), turn.Settings);
        rig.Wait(before + 1);
        EXPECT_EQ(rig.LastCode, CE_OK) << "high speed " << turn.High;
        EXPECT_EQ(rig.Radio.Stats().SpeedChanges, turn.SpeedChanges);
        EXPECT_TRUE(rig.Man.GetDriver().GetScript().empty());
    }
    // From the first high-speed run on the requests carry twelve extra 0xFE.
    EXPECT_EQ(rig.Man.GetDriver().GetPreamble(), 12);

    Environ.ComPort = MissingCom;
    rig.Steps.clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(rig.Man.StartRead(SmallRead, rig.Completion()));
    rig.Wait(4);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.Man.GetDriver().GetPortNumber(), MissingCom);
    EXPECT_EQ(rig.LastCode, CE_ComAccess);
    EXPECT_EQ(rig.Steps, (Steps{"read", "progress closed", "finished 0", "done CE_ComAccess"}));
    EXPECT_EQ(rig.Boxes(), (std::vector<std::string>{"Cannot access COM 9.\n\nCheck the following:\n"
                                                     " - The COM port settings.\n - Cloning cable connections.\n"
                                                     " - transceiver power is ON.\n\nCOM 9 is "
                                                     "/dev/mavrel-no-such-cable: cannot open: No such file or directory."}));
    // The box came while the window was still there, before the events.
    EXPECT_EQ(rig.BoxesWhenProgressClosed, 1u);
    EXPECT_EQ(rig.Man.GetProgressForm(), nullptr);
}

struct FaultCase {
    SimFault Fault;
    int What;  // 0 identification, 1 read, 2 write
    int Code;
    const char* Text;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << SimTransceiver::FaultName(c.Fault) << " -> " << CloneResultName(c.Code);
}

std::string FaultCaseName(const testing::TestParamInfo<FaultCase>& info)
{
    std::string name = SimTransceiver::FaultName(info.param.Fault);
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

class CloneManagerFault : public testing::TestWithParam<FaultCase> {};

TEST_P(CloneManagerFault, ShowsItsMessageOnceThenEndsAndCompletes)
{
    const FaultCase& c = GetParam();
    SimOptions options;
    options.Fault = c.Fault;
    options.ReadLast = 0x0FF;
    Rig rig(options);
    bool started = c.What == 0   ? rig.Man.StartInfo(rig.Completion())
                   : c.What == 1 ? rig.Man.StartRead(SmallRead, rig.Completion())
                                 : rig.Man.StartWrite(*Rig::ImageOf(Pattern(3)), SmallWrite, rig.Completion());
    ASSERT_TRUE(started);
    rig.Wait(1);
    EXPECT_EQ(rig.LastCode, c.Code) << CloneResultName(rig.LastCode);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    const MessageBoxScript::Shown& shown = MessageBoxScript::Log()[0];
    EXPECT_EQ(shown.Text, c.Text);
    EXPECT_EQ(shown.Title, "Mavrel");
    EXPECT_EQ(shown.Flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(shown.Owner, nullptr);
    ASSERT_GE(rig.Steps.size(), 3u);
    EXPECT_EQ(Steps(rig.Steps.end() - 3, rig.Steps.end()),
              (Steps{"progress closed", "finished 0", "done " + std::string(CloneResultName(c.Code))}));
    EXPECT_EQ(rig.BoxesWhenProgressClosed, 1u);
    EXPECT_EQ(rig.Man.GetProgressForm(), nullptr);
}

const char NoAnswerText[] =
    "No answer from transceiver.\n\nCheck the following:\n - The COM port settings.\n"
    " - Cloning cable connections.\n - transceiver power is ON.";
const char IllegalInfoText[] =
    "Illegal information.\n\nCheck the following:\n - The COM port settings.\n - Cloning cable connections.\n"
    " - transceiver power is ON.\n - Appropriate cloning software for the transceiver is being used.\n"
    " - The revision number of the transceiver.";
const char IncompatibleText[] =
    "Connected transceiver is not compatible model.\n\nCheck the following:\n"
    " - Appropriate cloning software for the transceiver is being used.\n - The revision number of the transceiver.";
const char CannotWriteText[] =
    "Cannot write cloning data.\n\nCheck the following:\n - Cloning cable connections.\n"
    " - transceiver power is ON.";
const char IllegalDataText[] =
    "Illegal data.\n\nCheck the following:\n - The COM port settings.\n - Cloning cable connections.\n"
    " - transceiver power is ON.";

INSTANTIATE_TEST_SUITE_P(RadioAndCable, CloneManagerFault,
                         testing::Values(FaultCase{SimFault::NoAnswer, 0, CE_NoAnswer, NoAnswerText},
                                         FaultCase{SimFault::WrongModel, 0, CE_IllegalInfo, IllegalInfoText},
                                         FaultCase{SimFault::WrongRevision, 0, CE_IncompatibleModel,
                                                   IncompatibleText},
                                         FaultCase{SimFault::BadChecksum, 1, CE_IllegalData, IllegalDataText},
                                         FaultCase{SimFault::WriteRefused, 2, CE_CannotWrite, CannotWriteText}),
                         FaultCaseName);

struct TextCase {
    int Code;
    const char* Text;
};

TEST(CloneManagerText, CodesWithoutARadioFaultOfTheirOwn)
{
    AttachBuiltinTexts();
    const TextCase cases[] = {
        {CE_VersionMismatch,
         "Transceiver version does not match.\n\nThe transceiver cannot be programmed with the current setting.\n"
         "Please run the 'Initial Setup' again."},
        {CE_UpdateSoftware, "Please update to the latest version.\n\n"},
        {CE_CloneFailed, "Cannot Clone.\n\nCheck the following:\n - The COM port settings.\n"
                         " - Cloning cable connections.\n - transceiver power is ON."},
        {CE_IllegalImage, IllegalDataText},
        {CE_IllegalInfo2, IllegalInfoText},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(indCloneMan::CloneErrorText(c.Code), c.Text) << CloneResultName(c.Code);
}

TEST(CloneManagerProgress, SegmentsFillWithTheBytesStoredOrSent)
{
    struct Case {
        int32_t Count, Expected;
        int Filled;
    };
    for (Case c : {Case{0, 4032, 0}, Case{2016, 4032, 16}, Case{4031, 4032, 32}, Case{4032, 4032, 33},
                   Case{15, 32, 15}, Case{100, 0, 0}})
        EXPECT_EQ(indCloneMan::FilledSegments(c.Count, c.Expected), c.Filled) << c.Count << "/" << c.Expected;
}

TEST(CloneManagerHandlers, WithoutHandlersAnIdentificationIsIllegalAndAReadShort)
{
    SimOptions options;
    options.ReadLast = 0x0FF;
    Rig rig(options, false);
    ASSERT_TRUE(rig.Man.StartInfo(rig.Completion()));
    rig.Wait(1);
    EXPECT_EQ(rig.LastCode, CE_IllegalInfo);
    ASSERT_TRUE(rig.Man.StartRead(SmallRead, rig.Completion()));
    rig.Wait(2);
    EXPECT_EQ(rig.LastCode, CE_NotEnoughData);
    EXPECT_EQ(rig.Boxes().size(), 2u);
    EXPECT_EQ(rig.Steps, (Steps{"starting", "progress closed", "finished 0", "done CE_IllegalInfo",
                                "progress closed", "finished 0", "done CE_NotEnoughData"}));
}

struct Chain {
    Rig* Owner;
    bool NextStarted = false;
};

void StartReadNext(void* data, dst_CDrv_Result* result)
{
    Chain& chain = *static_cast<Chain*>(data);
    Rig::Done(chain.Owner, result);
    chain.Owner->TryStartEarly = false;
    chain.NextStarted = chain.Owner->Man.StartRead(SmallRead, chain.Owner->Completion());
}

TEST(CloneManagerBusy, AStartIsRefusedUntilTheCompletionAndMayComeFromIt)
{
    SimOptions options;
    options.ReadLast = 0x0FF;
    Rig rig(options);
    Chain chain{&rig};
    ASSERT_TRUE(rig.Man.StartInfo(CloneDone{&StartReadNext, &chain}));
    std::unique_ptr<cmcEeprom> image = Rig::ImageOf(Pattern(5));
    EXPECT_FALSE(rig.Man.StartWrite(*image, SmallWrite, rig.Completion()));
    EXPECT_FALSE(rig.Man.StartInfo(rig.Completion()));
    EXPECT_FALSE(rig.Man.StartRead(SmallRead, rig.Completion()));
    // From the identification handler and from the end event the run is not
    // over yet: its completion is still to come.
    rig.TryStartEarly = true;
    rig.Wait(2);
    EXPECT_EQ(rig.StartsTriedEarly, 2);
    EXPECT_EQ(rig.StartsRefusedEarly, 2);
    EXPECT_TRUE(chain.NextStarted);
    EXPECT_EQ(rig.Steps, (Steps{"starting", "info", "progress closed", "finished 1", "done CE_OK", "read",
                                "progress closed", "finished 1", "done CE_OK"}));
    EXPECT_EQ(rig.Radio.Stats().Writes, 0);
    EXPECT_EQ(rig.Radio.Stats().Reads, 1);
}

TEST(CloneManagerAdjust, PlaysItsScriptOnceAndKeepsHighSpeedSet)
{
    Rig rig;
    rig.Man.PrepareAdjustMode();
    EXPECT_EQ(Environ.ComSpeedHigh, 1);
    EXPECT_EQ(rig.Man.GetAdjustMode(), 1);
    std::string script = rig.Man.GetDriver().GetScript();
    EXPECT_EQ(script, CloneLink::AdjustModeScript(ModelCode));
    EXPECT_EQ(script.rfind("(9600,N,8,1)FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 46380001 00 0000 ", 0), 0u);
    // Twenty FE, EE EF E8, model code, 00 01, 00 00 00, the 14-byte code, FD.
    cmcBuff frame = HexTextToBuff(script.c_str() + std::string("(9600,N,8,1)").size());
    ASSERT_EQ(frame.GetLength(), 20 + 10 + 14 + 1);
    EXPECT_EQ(std::vector<uint8_t>(frame.Data() + 20, frame.Data() + 30),
              (std::vector<uint8_t>{0xEE, 0xEF, 0xE8, 0x46, 0x38, 0x00, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(frame.Data() + 30, frame.Data() + 44),
              std::vector<uint8_t>(std::begin(CloneLink::DefaultAdjustModeCode), std::end(CloneLink::DefaultAdjustModeCode)));
    EXPECT_EQ(frame.Data()[44], 0xFD);

    ASSERT_TRUE(rig.Man.StartInfo(rig.Completion()));
    rig.Wait(1);
    EXPECT_EQ(rig.LastCode, CE_OK);
    EXPECT_EQ(rig.Radio.Stats().SpeedChanges, 1);
    EXPECT_EQ(rig.Radio.Stats().Identifications, 1);
    EXPECT_TRUE(rig.Man.GetDriver().GetScript().empty());

    // The adjust-mode write goes at 38400 without a script of its own, and the
    // link speed stays high after it (the rig started at normal speed).
    Environ.ComPort = MissingCom;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(rig.Man.StartWrite(*Rig::ImageOf(Pattern(8)), SmallWrite, rig.Completion()));
    EXPECT_EQ(rig.Man.GetDriver().GetSettings(), "38400,N,8,1");
    EXPECT_EQ(rig.Man.GetDriver().GetPreamble(), 12);
    rig.Wait(2);
    EXPECT_EQ(rig.LastCode, CE_ComAccess);
    EXPECT_EQ(Environ.ComSpeedHigh, 1);
    // Still in adjust mode, a normal-speed setting is ignored.
    Environ.ComSpeedHigh = 0;
    ASSERT_TRUE(rig.Man.StartWrite(*Rig::ImageOf(Pattern(8)), SmallWrite, rig.Completion()));
    EXPECT_EQ(rig.Man.GetDriver().GetSettings(), "38400,N,8,1");
    rig.Wait(3);
    testing::internal::GetCapturedStderr();
    Environ.ComSpeedHigh = 1;
    rig.Man.ClearAdjustMode();
    EXPECT_EQ(rig.Man.GetAdjustMode(), 0);
    EXPECT_EQ(Environ.ComSpeedHigh, 1);
}

TEST(CloneManagerAdjust, WhileARunGoesOnItLeavesThatRunAlone)
{
    Rig rig;
    ASSERT_TRUE(rig.Man.StartInfo(rig.Completion()));
    rig.Man.PrepareAdjustMode();
    EXPECT_EQ(rig.Man.GetAdjustMode(), 0);
    EXPECT_TRUE(rig.Man.GetDriver().GetScript().empty());
    EXPECT_EQ(rig.Man.GetDriver().GetSettings(), "9600,N,8,1");
    rig.Wait(1);
    EXPECT_EQ(rig.LastCode, CE_OK);
}

TEST(CloneManagerLifetime, DestroyedMidRunItClosesItsWindowWithoutCompletion)
{
    SimOptions options;
    options.ReadLast = 0x0FF;
    Rig rig(options);
    auto man = std::make_unique<indCloneMan>();
    man->SetModelCode(ModelCode, 0);
    man->SetImageSize(ImageSize);
    ASSERT_TRUE(man->StartRead(SmallRead, rig.Completion()));
    ASSERT_NE(man->GetProgressForm(), nullptr);
    RunLoopUntil([&] { return man->GetDriver().GetState() >= 8; }, SmallRunDeadline);
    man.reset();
    int spins = 0;
    RunLoopUntil([&] { return ++spins >= 100; }, 3000);
    EXPECT_EQ(rig.Completions, 0);
    EXPECT_TRUE(rig.Boxes().empty());
}

}  // namespace

namespace {

std::vector<uint8_t> AdjustCodeInScript()
{
    std::string script = CloneLink::AdjustModeScript(0x4638);
    cmcBuff frame = HexTextToBuff(script.c_str() + std::string("(9600,N,8,1)").size());
    return std::vector<uint8_t>(frame.Data() + 30, frame.Data() + 44);
}

}  // namespace

TEST(CloneManagerAdjust, TheCodeComesFromTheSettingsAndAWrongLengthFallsBack)
{
    const std::string kept = Environ.AdjustCode;
    const std::vector<uint8_t> builtIn(std::begin(CloneLink::DefaultAdjustModeCode),
                                       std::end(CloneLink::DefaultAdjustModeCode));
    Environ.AdjustCode = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD";
    EXPECT_EQ(AdjustCodeInScript(),
              (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB,
                                    0xCC, 0xDD}));
    for (const char* wrong : {"", "0011", "00112233445566778899AABBCCDDEE"}) {
        Environ.AdjustCode = wrong;
        EXPECT_EQ(AdjustCodeInScript(), builtIn) << wrong;
    }
    Environ.AdjustCode = kept;
}
