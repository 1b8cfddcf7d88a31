// The clone commands of the main window against the simulated transceiver on
// a real pseudo-terminal: a read fills the image and the sheet comes back over
// it; a write asks one question, identifies the transceiver twice and leaves
// its memory equal to the image over the write ranges; Cancel, a wrong
// transceiver version and a failed run change nothing; Clone Info opens the
// information dialog; adjust mode writes without questions and leaves no
// flag behind.
#include "tests/app/ShellTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "clone/CloneCodes.h"
#include "clone/cmcCloneDrv.h"
#include "clone/dst_CDrv_Result.h"
#include "clone/indCloneMan.h"
#include "core/Globals.h"
#include "platform/Form.h"
#include "platform/SerialPort.h"
#include "sheets/cuiGrid.h"
#include "tools/simulator/SimTransceiver.h"
#include "transceiver/MapRules.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

namespace {

constexpr int Com = 7;
constexpr int RunDeadlineMs = 60000;
const char RadioComment[] = "READ FROM RADIO ";
const char ConfirmText[] = "Write to transceiver. Are you sure?";
const char SucceededText[] =
    "Cloning is succeeded.\n\nTurn the transceiver power off and on to use\nthe transceiver under its new conditions.";
const char ModelErrorText[] = "The wrong transceiver version is connected.\nConfirm the transceiver version.";

std::vector<uint8_t> Bytes(const cmcEeprom& image)
{
    return std::vector<uint8_t>(image.GetData(), image.GetData() + image.GetSize());
}

// The main window over the simulated transceiver on COM7, at high link speed
// so that reads and writes stay short.
class CloneCommandsTest : public ShellTest {
protected:
    void TearDown() override
    {
        ShellTest::TearDown();
        EvMan.Unsubscribe(&CloneCommandsTest::Listen, this);
        SerialPort::MapPortForProcess(Com, "");
        Environ.ComPort = SavedPort;
        Environ.ComSpeedHigh = SavedSpeed;
    }

    void StartWith(SimOptions options = {})
    {
        Radio = std::make_unique<SimTransceiver>(options);
        std::string error;
        ASSERT_TRUE(Radio->Start(&error)) << error;
        SerialPort::MapPortForProcess(Com, Radio->SlavePath());
        Environ.ComPort = Com;
        Environ.ComSpeedHigh = 1;
        MessageBoxScript::Begin();
        Start();
        EvMan.Subscribe(&CloneCommandsTest::Listen, this);
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    }

    // A second transceiver on the same port, as if the cable were moved.
    void SwapRadio(SimOptions options)
    {
        Radio = std::make_unique<SimTransceiver>(options);
        std::string error;
        ASSERT_TRUE(Radio->Start(&error)) << error;
        SerialPort::MapPortForProcess(Com, Radio->SlavePath());
    }

    bool WaitForRuns(int runs) { return RunUntil([&] { return Finished >= runs; }, RunDeadlineMs); }

    static void Listen(void* data, datEvent* event)
    {
        auto* self = static_cast<CloneCommandsTest*>(data);
        if (event->Type == EV_Clone_Starting)
            ++self->Starts;
        if (event->Type == EV_Clone_Finished) {
            ++self->Finished;
            if (self->OnFinished)
                self->OnFinished(self->Finished);
        }
        if (event->Type == EV_Data_Changed)
            self->SheetOpenAtDataChange = self->Main->GetSheet() != nullptr;
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxScript::Shown& shown : MessageBoxScript::Log())
            texts.push_back(shown.Text);
        return texts;
    }

    // The radio's memory: the program's default image with a comment of its own.
    std::vector<uint8_t> RadioMemory()
    {
        std::vector<uint8_t> memory = Bytes(Main->DefaultImageObject());
        std::memcpy(memory.data() + MemoryMap::Comment, RadioComment, MemoryMap::CommentSize);
        return memory;
    }

    std::unique_ptr<SimTransceiver> Radio;
    int Starts = 0;
    int Finished = 0;
    std::function<void(int)> OnFinished;  // called at a run's end, before its completion
    bool SheetOpenAtDataChange = true;
    int32_t SavedPort = Environ.ComPort;
    int32_t SavedSpeed = Environ.ComSpeedHigh;
};

// The tree had the focus before the read's save question and the run that
// disables the window: the sheet built over the read data leaves it there.
TEST_F(CloneCommandsTest, ReadLeavesTheFocusOnTheTreeThatHadIt)
{
    StartWith();
    Radio->SetMemory(RadioMemory());
    Form->Widget()->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == Form->Widget(); }));
    const std::string bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";
    TTreeView* view = Main->GetTree()->TreeView();
    view->SetSelected(NodeByValue(bank3));
    ASSERT_TRUE(WaitForSheet(bank3));
    view->SetFocus();
    ASSERT_TRUE(view->Focused());
    Main->MarkModified();
    MessageBoxScript::PushAnswer(IDNO);
    const int64_t before = Main->GetSheet()->GetSerial();

    Main->CloneRead();
    ASSERT_TRUE(WaitForRuns(2));
    ASSERT_EQ(BoxTexts().size(), 1u);  // the save question, answered No
    // A later serial: the new sheet may sit at the freed one's address.
    ASSERT_TRUE(RunUntil([&] { return Main->GetSheet() && Main->GetSheet()->GetSerial() > before; }));
    EXPECT_EQ(std::string(Main->GetSheet()->GetKey()), bank3);
    EXPECT_TRUE(Form->IsActiveControl(view));
    EXPECT_FALSE(Form->IsActiveControl(Main->GetSheet()->GetGrid()));
    EXPECT_TRUE(RunUntil([&] { return view->Focused(); }));
}

TEST_F(CloneCommandsTest, ReadFillsTheImageAndTheSheetComesBackOverIt)
{
    StartWith();
    std::vector<uint8_t> memory = RadioMemory();
    Radio->SetMemory(memory);
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 3);

    Main->CloneRead();
    ASSERT_TRUE(WaitForRuns(2));  // identification, then the read
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Radio->Stats().Reads, 1);

    // The radio heard the requests with the program's model code: the
    // identification at 9600 baud with the two 0xFE alone, the speed change
    // with twenty, the read at 38400 with twelve more.
    std::vector<std::vector<uint8_t>> heard;
    std::vector<int> speeds;
    for (const SimHeardFrame& frame : Radio->Log().Frames) {
        heard.push_back(frame.Bytes);
        speeds.push_back(frame.LineSpeed);
        EXPECT_TRUE(frame.Taken);
    }
    auto preambled = [](size_t preambles, std::initializer_list<uint8_t> body) {
        std::vector<uint8_t> frame(preambles, 0xFE);
        frame.insert(frame.end(), body);
        return frame;
    };
    EXPECT_EQ(heard, (std::vector<std::vector<uint8_t>>{
                         preambled(2, {0xEE, 0xEF, 0xE0, 0x46, 0x38, 0x00, 0x00, 0xFD}),
                         preambled(20, {0xEE, 0xEF, 0xE8, 0x46, 0x38, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0xFD}),
                         preambled(14, {0xEE, 0xEF, 0xE2, 0x46, 0x38, 0x00, 0x00, 0xFD})}));
    EXPECT_EQ(speeds, (std::vector<int>{9600, 9600, 38400}));

    // What arrived over 0x000-0xFBF, normalised for the transceiver's variant.
    cmcEeprom expected;
    expected.SetSize(cuiMain::RequiredCapacity);
    expected.Write(0, memory.data(), ReadRanges[0].Last + 1);
    expected.SetByte(MemoryMap::ModelByte, 3);
    NormaliseImage(expected, NK_Read, Main->DefaultImageObject(), false);
    EXPECT_EQ(Bytes(Main->CurrentImage()), Bytes(expected));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Main->CurrentImageData() + MemoryMap::Comment), 16),
              RadioComment);

    // Unsaved data from the radio: untitled and modified; options from its answer.
    EXPECT_EQ(Main->GetModified(), 1);
    EXPECT_TRUE(Main->IsUntitled());
    EXPECT_EQ(Environ.OptM, 9);
    EXPECT_FALSE(SheetOpenAtDataChange);
    EXPECT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    EXPECT_TRUE(Form->Enabled());
}

TEST_F(CloneCommandsTest, ReadCancelledAtTheSaveQuestionStartsNothing)
{
    StartWith();
    Main->MarkModified();
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->CloneRead();
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(Starts, 0);
    EXPECT_EQ(Radio->Stats().Identifications, 0);
}

struct FailedReadCase {
    SimFault Fault;
    bool DropModelIdText;
    int Code;
    int Reads;
};

std::ostream& operator<<(std::ostream& out, const FailedReadCase& c)
{
    return out << SimTransceiver::FaultName(c.Fault) << (c.DropModelIdText ? " without model text" : "");
}

class FailedReadTest : public CloneCommandsTest, public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedReadTest, EndsWithTheCloneErrorBoxAndChangesNothing)
{
    const FailedReadCase& c = GetParam();
    SimOptions options;
    options.Fault = c.Fault;
    StartWith(options);
    std::vector<uint8_t> memory = RadioMemory();
    if (c.DropModelIdText)
        std::memset(memory.data() + MemoryMap::ModelIdText, '0', 8);
    Radio->SetMemory(memory);
    std::vector<uint8_t> before = Bytes(Main->CurrentImage());
    ASSERT_NE(Main->GetSheet(), nullptr);
    const int64_t sheet = Main->GetSheet()->GetSerial();

    Main->CloneRead();
    ASSERT_TRUE(WaitForRuns(1 + c.Reads));
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{indCloneMan::CloneErrorText(c.Code)});
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags & 0xF0, unsigned(MB_ICONERROR));
    EXPECT_EQ(Radio->Stats().Reads, c.Reads);
    EXPECT_EQ(Bytes(Main->CurrentImage()), before);
    EXPECT_EQ(Main->GetModified(), 0);
    ASSERT_NE(Main->GetSheet(), nullptr);
    EXPECT_EQ(Main->GetSheet()->GetSerial(), sheet);  // the same sheet, never rebuilt
    EXPECT_TRUE(Form->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedReadTest,
                         ::testing::Values(FailedReadCase{SimFault::WrongModel, false, CE_IllegalInfo, 0},
                                           FailedReadCase{SimFault::WrongRevision, false, CE_IncompatibleModel, 0},
                                           FailedReadCase{SimFault::None, true, CE_IllegalImage, 1}),
                         [](const ::testing::TestParamInfo<FailedReadCase>& info) {
                             std::string name = info.param.DropModelIdText ? "no_model_text"
                                                                           : SimTransceiver::FaultName(info.param.Fault);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST_F(CloneCommandsTest, WriteAsksOnceIdentifiesTwiceAndSendsTheWriteRanges)
{
    StartWith();
    std::vector<uint8_t> old(SimTransceiver::MemorySize, 0x5A);
    std::memcpy(old.data() + MemoryMap::ModelIdText, "46380001", 8);
    old[MemoryMap::ModelByte] = 3;
    Radio->SetMemory(old);
    std::memcpy(Main->CurrentImageData() + MemoryMap::Comment, RadioComment, MemoryMap::CommentSize);
    std::vector<uint8_t> image = Bytes(Main->CurrentImage());
    const int32_t modified = Main->IsModified();

    // When the write has ended, a sheet is open; the write's completion closes it.
    int64_t sheetAtWriteEnd = 0;
    OnFinished = [&](int finished) {
        if (finished != 3)
            return;
        if (!Main->GetSheet())
            Main->OpenSheet("GI_Sheet_TopPage");
        sheetAtWriteEnd = Main->GetSheet()->GetSerial();
    };
    MessageBoxScript::PushAnswer(IDOK);
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(3));  // identification, identification, write
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{ConfirmText, SucceededText}));
    ASSERT_NE(sheetAtWriteEnd, 0);
    EXPECT_TRUE(!Main->GetSheet() || Main->GetSheet()->GetSerial() != sheetAtWriteEnd);
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(MessageBoxScript::Log()[1].Flags, unsigned(MB_OK | MB_ICONINFORMATION));
    SimStats stats = Radio->Stats();
    EXPECT_EQ(stats.Identifications, 2);
    EXPECT_EQ(stats.WritesCommitted, 1);

    // What goes out is the image prepared for writing: normalised, invalid
    // channels replaced; outside the write ranges the radio keeps its bytes.
    cmcEeprom prepared;
    prepared.Assign(Main->CurrentImage());
    NormaliseImage(prepared, NK_BeforeWrite, Main->DefaultImageObject(), false);
    ValidateChannels(prepared, Main->DefaultImageObject());
    std::vector<uint8_t> sent = Bytes(prepared);
    std::vector<uint8_t> memory = Radio->Memory();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.data() + MemoryMap::Comment), 16), RadioComment);
    std::vector<bool> inRange(memory.size(), false);
    for (const datAddrRange* r = WriteRanges; !r->IsEnd(); ++r)
        for (int32_t a = r->First; a <= r->Last; ++a)
            inRange[size_t(a)] = true;
    int differing = 0;
    for (size_t a = 0; a < memory.size(); ++a)
        if (memory[a] != (inRange[a] ? sent[a] : old[a]) && ++differing <= 5)
            ADD_FAILURE() << "radio byte 0x" << std::hex << a << " is 0x" << int(memory[a]);
    EXPECT_EQ(differing, 0);

    // The data on this side stays as it was.
    EXPECT_EQ(Bytes(Main->CurrentImage()), image);
    EXPECT_EQ(Main->GetModified(), modified);
    EXPECT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    OnFinished = nullptr;
}

// The main controller with a write check that counts how often it is asked.
class CountingMain : public indMain {
public:
    using indMain::indMain;
    bool CanWrite() override
    {
        ++CanWriteAsked;
        return CanWriteAnswer;
    }
    int CanWriteAsked = 0;
    bool CanWriteAnswer = true;
};

// With warnings the warning question replaces the confirmation and the write
// check is not asked; without them a refusing write check stops the write.
TEST_F(CloneCommandsTest, WarningsAskTheirOwnQuestionInsteadOfTheWriteCheck)
{
    Radio = std::make_unique<SimTransceiver>(SimOptions{});
    std::string error;
    ASSERT_TRUE(Radio->Start(&error)) << error;
    SerialPort::MapPortForProcess(Com, Radio->SlavePath());
    Environ.ComPort = Com;
    Environ.ComSpeedHigh = 1;
    MessageBoxScript::Begin();
    auto* main = new CountingMain(std::vector<std::string>{"mavrel"});
    Main.reset(main);
    Form = std::make_unique<TForm1>(Main.get());
    EvMan.Subscribe(&CloneCommandsTest::Listen, this);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));

    main->CanWriteAnswer = false;
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(main->CanWriteAsked, 1);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Radio->Stats().Writes, 0);

    // Recall entries 0 and 1 in use on the same receive frequency: a warning.
    uint8_t* image = Main->CurrentImageData();
    const uint8_t freq[4] = {0x80, 0x89, 0x08, 0x07};  // 118000000, little-endian
    for (int k = 0; k < 2; ++k) {
        image[MemoryMap::RecallSlots + k] = uint8_t(k);
        std::memcpy(image + MemoryMap::RecallRecords + 16 * k, freq, 4);
        std::memcpy(image + MemoryMap::RecallRecords + 16 * k + 4, freq, 4);
    }
    int32_t errors = -1, warnings = -1;
    Main->RunWarningCheck(&errors, &warnings);
    ASSERT_EQ(warnings, 1);

    MessageBoxScript::PushAnswer(IDOK);
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(4));  // identification, identification, write
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Setting warning is found.\nWrite to transceiver. Are you sure?",
                                                    SucceededText}));
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(main->CanWriteAsked, 1);
    EXPECT_EQ(Radio->Stats().Identifications, 3);
    EXPECT_EQ(Radio->Stats().WritesCommitted, 1);
}

TEST_F(CloneCommandsTest, CancelAtTheConfirmationWritesNothing)
{
    StartWith();
    std::vector<uint8_t> before = Radio->Memory();
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ConfirmText});
    EXPECT_EQ(Starts, 1);
    SimStats stats = Radio->Stats();
    EXPECT_EQ(stats.Identifications, 1);
    EXPECT_EQ(stats.Writes, 0);
    EXPECT_EQ(Radio->Memory(), before);
}

TEST_F(CloneCommandsTest, AnotherTransceiverVersionStopsWithItsMessage)
{
    SimOptions options;
    options.Variant = 1;  // the model setting is 3
    StartWith(options);
    std::vector<uint8_t> before = Radio->Memory();
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ModelErrorText});
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Radio->Stats().Writes, 0);
    EXPECT_EQ(Radio->Memory(), before);
}

TEST_F(CloneCommandsTest, InfoOpensTheInformationDialogWithTheAnswer)
{
    StartWith();
    Main->CloneInfo();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(SheetOpenAtDataChange);

    QWidget* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == "Mavrel")
            dialog = widget;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Form->Enabled());  // the dialog keeps its owner from input

    // What the dialog's sheet shows: the comment and the variant of the answer.
    const uint8_t* answer = Main->IdentAnswerBytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer), 16), "SIMULATOR       ");
    EXPECT_EQ(answer[16] & 3, 3);

    QPushButton* ok = dialog->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_TRUE(RunUntil([&] { return Form->Enabled(); }));
    EXPECT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
}

TEST_F(CloneCommandsTest, AdjustModeWritesWithoutQuestionsAndClearsItsFlag)
{
    StartWith();
    std::vector<uint8_t> old(SimTransceiver::MemorySize, 0x5A);
    std::memcpy(old.data() + MemoryMap::ModelIdText, "46380001", 8);
    old[MemoryMap::ModelByte] = 3;
    Radio->SetMemory(old);
    std::memcpy(Main->CurrentImageData() + MemoryMap::Comment, RadioComment, MemoryMap::CommentSize);
    Environ.ComSpeedHigh = 0;
    Main->CloneAdjust();
    ASSERT_TRUE(WaitForRuns(2));  // identification, write
    // No question, no success message, no error.
    EXPECT_TRUE(BoxTexts().empty());
    SimStats stats = Radio->Stats();
    EXPECT_EQ(stats.AdjustModeEntries, 1);
    EXPECT_EQ(stats.Identifications, 1);
    EXPECT_EQ(stats.WritesCommitted, 1);
    std::vector<uint8_t> memory = Radio->Memory();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.data() + MemoryMap::Comment), 16), RadioComment);
    EXPECT_EQ(Environ.ComSpeedHigh, 1);

    // The radio heard the adjust-mode speed change at 9600 baud, then the
    // identification and the write at 38400, each request with twelve more 0xFE.
    std::vector<uint8_t> change(20, 0xFE);
    for (uint8_t b : {0xEE, 0xEF, 0xE8, 0x46, 0x38, 0x00, 0x01, 0x00, 0x00, 0x00})
        change.push_back(b);
    change.insert(change.end(), std::begin(SimAdjustModeCode), std::end(SimAdjustModeCode));
    change.push_back(0xFD);
    auto request = [](uint8_t command) {
        std::vector<uint8_t> frame(14, 0xFE);
        for (uint8_t b : std::initializer_list<uint8_t>{0xEE, 0xEF, command, 0x46, 0x38, 0x00, 0x00, 0xFD})
            frame.push_back(b);
        return frame;
    };
    SimLog log = Radio->Log();
    ASSERT_GE(log.Frames.size(), 5u);
    EXPECT_EQ(log.Frames[0].Bytes, change);
    EXPECT_EQ(log.Frames[0].LineSpeed, 9600);
    EXPECT_EQ(log.Frames[1].Bytes, request(0xE0));
    EXPECT_EQ(log.Frames[1].LineSpeed, 38400);
    EXPECT_EQ(log.Frames[2].Bytes, request(0xE3));
    EXPECT_EQ(log.Frames[2].LineSpeed, 38400);
    const SimHeardFrame& end = log.Frames.back();
    EXPECT_EQ(std::vector<uint8_t>(end.Bytes.begin(), end.Bytes.begin() + 5),
              (std::vector<uint8_t>{0xFE, 0xFE, 0xEE, 0xEF, 0xE5}));
    EXPECT_EQ(end.LineSpeed, 38400);
    for (const SimHeardFrame& frame : log.Frames)
        EXPECT_TRUE(frame.Taken);

    // The flag is gone: the next write asks again.
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(3));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ConfirmText});
    EXPECT_EQ(Radio->Stats().WritesCommitted, 1);
}

TEST_F(CloneCommandsTest, AdjustModeWriteIntoARadioThatLeftAdjustModeFailsAndClearsItsFlag)
{
    SimOptions options;
    options.Fault = SimFault::AdjustDropsSpeed;
    StartWith(options);
    Environ.ComSpeedHigh = 0;
    Main->CloneAdjust();
    // The radio is back at 9600 baud after its identification answer, so the
    // write at 38400 goes into a line that no longer listens.
    ASSERT_TRUE(WaitForRuns(2));  // identification, write
    EXPECT_EQ(Radio->Stats().AdjustModeEntries, 1);
    EXPECT_EQ(Radio->Stats().Identifications, 1);
    EXPECT_EQ(Radio->Stats().Writes, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{indCloneMan::CloneErrorText(CE_NoAnswer)});
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags & 0xF0, unsigned(MB_ICONERROR));
    EXPECT_EQ(Environ.ComSpeedHigh, 1);

    // The flag is gone: the next write asks again.
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(3));
    EXPECT_EQ(BoxTexts().back(), ConfirmText);
    EXPECT_EQ(Radio->Stats().WritesCommitted, 0);
}

TEST_F(CloneCommandsTest, FailedAdjustModeRunLeavesTheNextWriteItsQuestion)
{
    SimOptions options;
    options.Fault = SimFault::WrongModel;
    StartWith(options);
    Main->CloneAdjust();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{indCloneMan::CloneErrorText(CE_IllegalInfo)});

    SwapRadio(SimOptions{});
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->CloneWrite();
    ASSERT_TRUE(WaitForRuns(2));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{indCloneMan::CloneErrorText(CE_IllegalInfo), ConfirmText}));
    EXPECT_EQ(Radio->Stats().Writes, 0);
}

struct AnswerCase {
    const char* Name;
    int32_t ModelCode;
    int32_t MapRevision;
    int InfoBytes;
    int Code;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c)
{
    return out << c.Name;
}

class IdentAnswerTest : public ShellTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(IdentAnswerTest, JudgesTheAnswerAndKeepsOnlyAnAcceptedOne)
{
    const AnswerCase& c = GetParam();
    Start();
    auto answer = [](uint8_t fill, int32_t model, int32_t revision, int bytes) {
        auto result = std::make_unique<dst_CDrv_Result>();
        result->Operation = CO_Info;
        result->Code = CE_OK;
        result->Value1 = model;
        result->Value2 = revision;
        std::vector<uint8_t> info(size_t(bytes), fill);
        result->Info.AssignBytes(info.data(), int32_t(info.size()));
        return result;
    };
    auto accepted = answer(0x11, 0x4638, 1, 26);
    cuiMain::CheckIdentAnswer(Main.get(), accepted.get());
    ASSERT_EQ(accepted->Code, CE_OK);

    auto result = answer(0x22, c.ModelCode, c.MapRevision, c.InfoBytes);
    cuiMain::CheckIdentAnswer(Main.get(), result.get());
    EXPECT_EQ(result->Code, c.Code);
    const uint8_t kept = c.Code == CE_OK ? 0x22 : 0x11;
    for (int i = 0; i < 26; ++i)
        ASSERT_EQ(Main->IdentAnswerBytes()[i], kept) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Answers, IdentAnswerTest,
                         ::testing::Values(AnswerCase{"good", 0x4638, 1, 26, CE_OK},
                                           AnswerCase{"other_model", 0x4639, 1, 26, CE_IllegalInfo},
                                           AnswerCase{"other_revision", 0x4638, 2, 26, CE_IncompatibleModel},
                                           AnswerCase{"short", 0x4638, 1, 25, CE_IllegalInfo},
                                           AnswerCase{"long", 0x4638, 1, 27, CE_IllegalInfo}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.Name); });

}  // namespace
