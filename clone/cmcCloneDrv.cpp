#include "clone/cmcCloneDrv.h"

#include "clone/cmcComm.h"
#include "core/TextHelpers.h"
#include "core/cmcTask.h"
#include "platform/Tick.h"
#include "transceiver/cmcEeprom.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t FramePreamble = 0xFE;
constexpr uint8_t EndOfFrame = 0xFD;
constexpr int32_t TickMs = 10;
constexpr int32_t ReadChunk = 256;
constexpr int32_t EchoRestInWrite = 128;  // echo bytes outstanding before state 11 rests
constexpr int32_t PassesPerStep = 8;
constexpr int32_t FlushWaitMs = 100;
constexpr int32_t FlushMaxBytes = 65535;
constexpr int32_t SpareStorage = 4096;
constexpr char MakerText[] = "Zelk Inc.";
constexpr int32_t MakerTextLength = 9;
const char HexDigits[] = "0123456789ABCDEF";

// States of a run.
enum : uint8_t {
    S_Idle = 0,
    S_Start = 2,
    S_Script = 3,
    S_Delay = 4,
    S_Open = 5,
    S_SendInfo = 6,
    S_AwaitInfo = 7,
    S_SendRead = 8,
    S_Reading = 9,
    S_SendWrite = 10,
    S_Writing = 11,
    S_SendEnd = 12,
    S_AwaitWriteAnswer = 13,
    S_Drain = 14,
    S_Finish = 15,
};

int HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDecimalPair(uint8_t b)
{
    return (b >> 4) <= 9 && (b & 15) <= 9;
}

void AppendAscii(cmcBuff& out, const char* text)
{
    out.AppendBytes(text, int32_t(std::strlen(text)));
}

void AppendHexAscii(cmcBuff& out, uint8_t value)
{
    out.PushBack(uint8_t(HexDigits[value >> 4]));
    out.PushBack(uint8_t(HexDigits[value & 15]));
}

void GiveBackSpare(cmcBuff& queue)
{
    if (queue.GetCapacity() > SpareStorage && queue.GetLength() < queue.GetCapacity() / 2)
        queue.Compact();
}

}  // namespace

cmcCloneDrv::cmcCloneDrv() : cmcCloneDrv(std::make_unique<cmcComm>()) {}

cmcCloneDrv::cmcCloneDrv(std::unique_ptr<cmcComm> port) : Port(std::move(port)), Task(new cmcTask)
{
    Task->SetHandler(&cmcCloneDrv::OnTick, this);
    Task->SetPeriod(-1);
}

cmcCloneDrv::~cmcCloneDrv()
{
    cmcTask::Dispose(Task);
    Port.reset();
}

void cmcCloneDrv::SetPort(int portNumber, const char* settings)
{
    PortNumber = portNumber;
    Settings = settings ? settings : "";
}

void cmcCloneDrv::SetModelCode(int32_t value1, int32_t value2)
{
    Value1 = value1;
    Value2 = value2;
}

void cmcCloneDrv::SetImageSize(int32_t size)
{
    ImageSize = size;
}

void cmcCloneDrv::SetPreamble(int32_t count)
{
    Preamble = count;
}

void cmcCloneDrv::SetDataPreamble(int32_t count)
{
    DataPreambleLater = count;
    DataPreambleFirst = count;
}

void cmcCloneDrv::SetDataPreambles(int32_t later, int32_t first)
{
    DataPreambleLater = later;
    DataPreambleFirst = first;
}

void cmcCloneDrv::SetScript(const char* script)
{
    Script = script ? script : "";
}

void cmcCloneDrv::SetFrameCounterSuffix(int on)
{
    FrameCounterSuffix = on != 0 ? 1 : 0;
}

void cmcCloneDrv::SetEchoCheck(int on)
{
    EchoCheck = on != 0 ? 1 : 0;
}

void cmcCloneDrv::SetBlockSize(int32_t size)
{
    // A frame counts its bytes in one byte.
    if (size > 0 && size <= 255)
        BlockSize = size;
}

void cmcCloneDrv::SetStepTimeout(int32_t ms)
{
    if (ms > 0)
        StepTimeout = ms;
}

void cmcCloneDrv::SetScriptTimeout(int32_t ms)
{
    if (ms > 0)
        ScriptTimeout = ms;
}

void cmcCloneDrv::SetWriteAnswerTimeout(int32_t ms)
{
    if (ms > 0)
        WriteAnswerTimeout = ms;
}

void cmcCloneDrv::SetScriptDelay(int32_t ms)
{
    ScriptDelay = ms;
}

bool cmcCloneDrv::Begin(uint8_t operation, CloneDone done)
{
    Done = done;
    FrameCount = 0;
    DataCount = 0;
    Operation = operation;
    State = S_Start;
    NewResult(operation);
    Task->SetPeriod(TickMs);
    return true;
}

bool cmcCloneDrv::StartInfo(CloneDone done)
{
    if (IsBusy())
        return false;
    return Begin(CO_Info, done);
}

bool cmcCloneDrv::StartRead(const datAddrRange* ranges, CloneDone done)
{
    if (IsBusy())
        return false;
    Range = ranges;
    return Begin(CO_Read, done);
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& image, const datAddrRange* ranges, CloneDone done)
{
    if (IsBusy())
        return false;
    Range = ranges;
    Address = ranges ? ranges->First : 0;
    Begin(CO_Write, done);
    Result->Image.SetSize(image.GetSize());
    Result->Image.Assign(image);
    return true;
}

void cmcCloneDrv::NewResult(uint8_t operation)
{
    Result = std::make_unique<dst_CDrv_Result>();
    Result->Operation = operation;
    Result->Code = CE_ComAccess;
    Result->Value1 = Value1;
    Result->Value2 = Value2;
    Result->Image.SetSize(ImageSize);
    ByteCount = 0;
    FrameCount = 0;
    DataCount = 0;
}

int cmcCloneDrv::ReadOntoRxQueue()
{
    int n = Port->Read(ReadBuf, ReadChunk);
    if (n > 0) {
        RxQueue.AppendBytes(ReadBuf, n);
        ByteCount += n;
    }
    return n;
}

cmcCloneDrv::Collected cmcCloneDrv::CollectByte(uint8_t byte)
{
    if (byte == FramePreamble) {
        // Of a run of 0xFE bytes the last one begins the frame.
        FrameBuf.SetLength(0);
        FrameBuf.PushBack(byte);
        return Collected::Nothing;
    }
    if (FrameBuf.GetLength() == 0)
        return Collected::Nothing;
    if (byte == EndOfFrame)
        return Collected::Frame;
    if (FrameBuf.GetLength() >= LongestFrame) {
        FrameBuf.SetLength(0);
        return Collected::Overflow;
    }
    FrameBuf.PushBack(byte);
    return Collected::Nothing;
}

cmcBuff cmcCloneDrv::TakeFrame()
{
    ReadOntoRxQueue();
    cmcBuff frame;
    while (RxQueue.GetLength() > 0) {
        Collected got = CollectByte(uint8_t(RxQueue.PopFront()));
        if (got == Collected::Frame) {
            frame.Assign(FrameBuf);
            FrameBuf.SetLength(0);
        } else if (got == Collected::Overflow) {
            frame.SetLength(0);
            frame.PushBack(0x00);
            break;
        }
    }
    return frame;
}

int cmcCloneDrv::ParseDataFrame(const uint8_t* payload, int32_t length)
{
    if (length % 2 != 0)
        return CE_IllegalData;
    cmcBuff decoded;
    for (int32_t i = 0; i < length; i += 2) {
        int high = HexValue(payload[i]);
        int low = HexValue(payload[i + 1]);
        if (high < 0 || low < 0)
            return CE_IllegalData;
        decoded.PushBack(uint8_t(high * 16 + low));
    }
    const uint8_t* bytes = decoded.Data();
    if (decoded.GetLength() < 4 || bytes[2] != decoded.GetLength() - 4)
        return CE_IllegalData;
    uint8_t sum = 0;
    for (int32_t i = 0; i < decoded.GetLength(); ++i)
        sum = uint8_t(sum + bytes[i]);
    if (sum != 0)
        return CE_IllegalData;
    const int32_t address = bytes[0] * 256 + bytes[1];
    const int32_t count = bytes[2];
    if (!Result || address + count > Result->Image.GetSize())
        return CE_DataOverflow;
    if (count == 0)
        return 1;
    Result->Image.Write(address, bytes + 3, count);
    const int32_t lastIndex = (address + count - 1) >> 3;
    if (Result->Received.GetLength() <= lastIndex) {
        int32_t old = Result->Received.GetLength();
        Result->Received.SetLength(lastIndex + 1);
        std::memset(Result->Received.Data() + old, 0, size_t(lastIndex + 1 - old));
    }
    uint8_t* bits = Result->Received.Data();
    for (int32_t a = address; a < address + count; ++a)
        bits[a >> 3] = uint8_t(bits[a >> 3] | (1 << (a & 7)));
    DataCount += count;
    return 1;
}

int cmcCloneDrv::CheckReadFrame(const cmcBuff& frame)
{
    const int32_t length = frame.GetLength();
    const uint8_t* f = frame.Data();
    if (length < 12 || length > LongestFrame + 1 || f[0] != FramePreamble || f[1] != 0xEF || f[2] != 0xEE)
        return CE_IllegalData;
    if (f[3] == 0xE4)
        return ParseDataFrame(f + 4, length - 4);
    if (f[3] != 0xE5)
        return CE_IllegalData;
    char expected[MakerTextLength + 3];
    std::memcpy(expected, MakerText, MakerTextLength);
    int32_t expectedLength = MakerTextLength;
    if (FrameCounterSuffix) {
        std::snprintf(expected + MakerTextLength, 3, "%02X", unsigned(FrameCount & 0xFF));
        expectedLength += 2;
    }
    if (length - 4 != expectedLength || std::memcmp(f + 4, expected, MakerTextLength) != 0)
        return CE_IllegalData;
    if (std::memcmp(f + 4, expected, size_t(expectedLength)) != 0)
        return CE_DataCounter;
    return 0;
}

int cmcCloneDrv::CheckCoverage(dst_CDrv_Result* result, const datAddrRange* ranges)
{
    if (!result || !ranges)
        return CE_NotEnoughData;
    const int32_t size = result->Image.GetSize();
    const int32_t bitmapLength = (size + 7) / 8;
    cmcBuff expected;
    expected.AppendFill(0, bitmapLength);
    bool beyondImage = false;
    for (const datAddrRange* r = ranges; !r->IsEnd(); ++r) {
        for (int32_t a = r->First; a <= r->Last; ++a) {
            if (a < 0 || a >= size) {
                beyondImage = true;  // asked for, and never storable
                continue;
            }
            expected.Data()[a >> 3] = uint8_t(expected.Data()[a >> 3] | (1 << (a & 7)));
        }
    }
    cmcBuff& received = result->Received;
    if (received.GetLength() > bitmapLength)
        return CE_DataOverflow;
    int32_t old = received.GetLength();
    received.SetLength(bitmapLength);
    if (bitmapLength > old)
        std::memset(received.Data() + old, 0, size_t(bitmapLength - old));
    if (bitmapLength == 0 || std::memcmp(received.Data(), expected.Data(), size_t(bitmapLength)) == 0)
        return beyondImage ? CE_NotEnoughData : CE_OK;
    for (int32_t i = 0; i < bitmapLength; ++i) {
        if (received.Data()[i] & ~expected.Data()[i])
            return CE_DataOverflow;
    }
    return CE_NotEnoughData;
}

void cmcCloneDrv::CheckInfoAnswer(const cmcBuff& frame)
{
    const uint8_t* f = frame.Data();
    const int32_t length = frame.GetLength();
    if (length < 8 || f[0] != FramePreamble || f[1] != 0xEF || f[2] != 0xEE || f[3] != 0xE1 ||
        !IsDecimalPair(f[4]) || !IsDecimalPair(f[5]) || !IsDecimalPair(f[6]) || !IsDecimalPair(f[7])) {
        Result->Code = CE_IllegalData;
        return;
    }
    Result->Value1 = f[4] * 256 + f[5];
    Result->Value2 = f[6] * 256 + f[7];
    Result->Info.AssignBytes(f + 8, length - 8);
    Result->Code = CE_OK;
}

void cmcCloneDrv::CheckWriteAnswer(const cmcBuff& frame)
{
    static const uint8_t Success[] = {0xFE, 0xEF, 0xEE, 0xE6, 0x00};
    bool good = frame.GetLength() == 5 && std::memcmp(frame.Data(), Success, 5) == 0;
    Result->Code = good ? CE_OK : CE_CannotWrite;
}

void cmcCloneDrv::BuildDataFrame(cmcBuff& out)
{
    int32_t n = BlockSize - Address % BlockSize;
    if (Range->Last < Address + n - 1)
        n = Range->Last - Address + 1;
    out.AppendFill(FramePreamble, FrameCount == 0 ? DataPreambleFirst : DataPreambleLater);
    out.Append(HexTextToBuff("FEFE EE EF E4"));
    char head[16];
    std::snprintf(head, sizeof head, "%04X%02X", unsigned(Address), unsigned(n));
    AppendAscii(out, head);
    uint8_t sum = uint8_t((Address >> 8) + Address + n);
    for (int32_t i = 0; i < n; ++i) {
        uint8_t b = Result->Image.GetByte(Address + i);
        AppendHexAscii(out, b);
        sum = uint8_t(sum + b);
    }
    AppendHexAscii(out, uint8_t(0x100 - sum));
    out.PushBack(EndOfFrame);
    FrameCount += 1;
    Address += n;
    DataCount += n;
}

void cmcCloneDrv::KeepPortFailure()
{
    Result->Code = CE_ComAccess;
    Result->PortFailure = Port->OpenFailure();
    Result->PortFailureNumber = Port->OpenFailureNumber();
}

void cmcCloneDrv::FlushInput()
{
    if (!Port->IsOpen())
        return;
    // Lets the line settle after the open; what it brought is noise.
    cmcTick settle;
    settle.Start(FlushWaitMs);
    while (settle.Remaining() > 0)
        Sleep(1);
    uint8_t byte = 0;
    for (int32_t i = 0; i < FlushMaxBytes && Port->Read(&byte, 1) > 0; ++i) {
    }
}

void cmcCloneDrv::SendRequest(uint8_t command)
{
    char text[40];
    std::snprintf(text, sizeof text, "FEFE EE EF %02X %04X %04X FD", unsigned(command), unsigned(Value1 & 0xFFFF),
                  unsigned(Value2 & 0xFFFF));
    cmcBuff frame;
    frame.AppendFill(FramePreamble, Preamble);
    frame.Append(HexTextToBuff(text));
    Port->Send(frame.Data(), frame.GetLength());
    EchoQueue.Append(frame);
    FrameBuf.SetLength(0);
}

void cmcCloneDrv::PlayScriptPiece(int& next, int32_t& timeout)
{
    if (Script[0] == '(') {
        size_t close = Script.find(')');
        std::string settings = Script.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        Script.erase(0, close == std::string::npos ? std::string::npos : close + 1);
        Port->Close();
        if (!Port->Open(PortNumber, settings.c_str())) {
            KeepPortFailure();
            Script.clear();
            next = S_Drain;
            return;
        }
        FlushInput();
    } else {
        size_t open = Script.find('(');
        std::string piece = Script.substr(0, open);
        Script.erase(0, open);
        cmcBuff bytes = HexTextToBuff(piece.c_str());
        Port->Send(bytes.Data(), bytes.GetLength());
        EchoQueue.Append(bytes);
        timeout = ScriptTimeout;
    }
}

void cmcCloneDrv::CollectReadFrames(int& next, bool& progress)
{
    progress = false;
    next = S_Reading;
    ReadOntoRxQueue();
    while (RxQueue.GetLength() > 0) {
        Collected got = CollectByte(uint8_t(RxQueue.PopFront()));
        if (got == Collected::Overflow) {
            Result->Code = CE_IllegalData;
            next = S_Drain;
            return;
        }
        if (got != Collected::Frame)
            continue;
        cmcBuff frame;
        frame.Assign(FrameBuf);
        FrameBuf.SetLength(0);
        int verdict = CheckReadFrame(frame);
        if (verdict == 1) {
            FrameCount += 1;
            progress = true;
            continue;
        }
        Result->Code = uint8_t(verdict == 0 ? CheckCoverage(Result.get(), Range) : verdict);
        next = S_Drain;
        return;
    }
}

void cmcCloneDrv::PaceWrite(int& next, bool& progress)
{
    progress = false;
    next = S_Writing;
    for (int pass = 0; pass < PassesPerStep; ++pass) {
        bool lastPass = false;
        if (!Range || Range->IsEnd()) {
            if (Port->Pending() == 0 && FrameBuf.GetLength() == 0)
                next = S_SendEnd;
            lastPass = true;
        } else if (Range->Last < Address) {
            ++Range;
            Address = Range->First;
        } else {
            BuildDataFrame(FrameBuf);
        }
        // Hand frames over only while the port's own queue stays short, so
        // that the echo comes back while we still compare it.
        if (next == S_Writing && FrameBuf.GetLength() > 0) {
            if (Port->Pending() > 4 * FrameBuf.GetLength()) {
                lastPass = true;
            } else {
                Port->Send(FrameBuf.Data(), FrameBuf.GetLength());
                EchoQueue.Append(FrameBuf);
                ByteCount += FrameBuf.GetLength();
                FrameBuf.SetLength(0);
                progress = true;
            }
        }
        if (lastPass)
            break;
    }
}

void cmcCloneDrv::StepWork(int& next, bool& progress, int32_t& timeout)
{
    switch (State) {
    case S_Start:
        break;
    case S_Script:
        if (!Script.empty())
            PlayScriptPiece(next, timeout);
        if (next == S_Drain)
            break;
        if (!Script.empty() || Port->Pending() != 0) {
            next = S_Script;
        } else {
            DelayTick.Start(uint32_t(ScriptDelay > 0 ? ScriptDelay : 0));
            ScriptDelay = 0;
        }
        break;
    case S_Delay:
        if (DelayTick.Remaining() > 0) {
            next = S_Delay;
        } else {
            EchoQueue.SetLength(0);
            RxQueue.SetLength(0);
        }
        break;
    case S_Open:
        Port->Close();
        if (!Port->Open(PortNumber, Settings.c_str())) {
            KeepPortFailure();
            next = S_Drain;
            break;
        }
        FlushInput();
        next = Operation == CO_Info ? S_SendInfo : Operation == CO_Read ? S_SendRead : S_SendWrite;
        break;
    case S_SendInfo:
        SendRequest(0xE0);
        break;
    case S_AwaitInfo: {
        cmcBuff frame = TakeFrame();
        progress = frame.GetLength() > 0;
        if (progress) {
            CheckInfoAnswer(frame);
            next = S_Drain;
        } else {
            next = S_AwaitInfo;
        }
        break;
    }
    case S_SendRead:
        SendRequest(0xE2);
        break;
    case S_Reading:
        CollectReadFrames(next, progress);
        break;
    case S_SendWrite:
        SendRequest(0xE3);
        break;
    case S_Writing:
        PaceWrite(next, progress);
        break;
    case S_SendEnd: {
        cmcBuff frame = HexTextToBuff("FEFE EE EF E5");
        frame.AppendBytes(MakerText, MakerTextLength);
        if (FrameCounterSuffix) {
            char counter[4];
            std::snprintf(counter, sizeof counter, "%02X", unsigned(FrameCount & 0xFF));
            AppendAscii(frame, counter);
        }
        frame.PushBack(EndOfFrame);
        Port->Send(frame.Data(), frame.GetLength());
        EchoQueue.Append(frame);
        break;
    }
    case S_AwaitWriteAnswer: {
        cmcBuff frame = TakeFrame();
        progress = frame.GetLength() > 0;
        if (progress) {
            CheckWriteAnswer(frame);
            next = S_Drain;
        } else {
            next = S_AwaitWriteAnswer;
        }
        break;
    }
    case S_Drain:
        progress = false;
        next = Port->Pending() != 0 ? S_Drain : S_Finish;
        break;
    default:
        break;
    }
}

void cmcCloneDrv::Step()
{
    if (State == S_Idle || State >= S_Finish)
        return;
    int next = State + 1;
    const bool timedOut = StepTick.Remaining() == 0;
    bool progress = true;
    int32_t timeout = StepTimeout;
    bool rest = false;

    if (!EchoCheck) {
        EchoQueue.SetLength(0);
    } else if (State != S_Drain && EchoQueue.GetLength() > 0) {
        ReadOntoRxQueue();
        progress = false;
        while (RxQueue.GetLength() > 0 && EchoQueue.GetLength() > 0) {
            if (RxQueue.Data()[0] != EchoQueue.Data()[0]) {
                Result->Code = CE_ComPort;
                next = S_Drain;
                rest = true;
                break;
            }
            RxQueue.PopFront();
            EchoQueue.PopFront();
            progress = true;
        }
        const int32_t threshold = State == S_Writing ? EchoRestInWrite : 0;
        if (!rest && EchoQueue.GetLength() > threshold) {
            next = State;
            rest = true;
        }
    }

    if (!rest)
        StepWork(next, progress, timeout);
    if (next != State)
        progress = true;

    if (progress) {
        if (next == S_Script && !Script.empty())
            timeout = ScriptTimeout;
        else if (next == S_AwaitWriteAnswer)
            timeout = WriteAnswerTimeout;
        StepTick.Start(uint32_t(timeout));
    } else if (timedOut) {
        if (State == S_Drain) {
            // The cable takes no more bytes: waiting longer would never end.
            Result->Code = CE_ComPort;
            next = S_Finish;
        } else {
            Result->Code = EchoCheck && EchoQueue.GetLength() > 0 ? CE_ComPort : CE_NoAnswer;
            next = S_Drain;
            StepTick.Start(uint32_t(StepTimeout));
        }
    }
    State = uint8_t(next);
    GiveBackSpare(RxQueue);
    GiveBackSpare(EchoQueue);
}

void cmcCloneDrv::Tick()
{
    if (State != S_Idle)
        Step();
    if (Port->HasWriteError()) {
        Result->Code = CE_CloneFailed;
        State = S_Finish;
    }
    if (State == S_Finish) {
        Port->Close();
        State = S_Idle;
        std::unique_ptr<dst_CDrv_Result> record = std::move(Result);
        if (Done.Function) {
            CloneDone done = Done;
            Done = CloneDone{};
            done.Function(done.Data, record.get());
        }
        record.reset();
        RxQueue.Clear();
        FrameBuf.Clear();
        EchoQueue.Clear();
    }
    if (State == S_Idle)
        Task->SetPeriod(-1);
}

void cmcCloneDrv::OnTick(void* data, cmcTask*)
{
    static_cast<cmcCloneDrv*>(data)->Tick();
}
