#include "environ/indEnviron.h"

#include "environ/cmcRecent.h"

#include "platform/Application.h"
#include "platform/ProcessInfo.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int32_t RecentCapacity = 10;
constexpr const char* DefaultAdjustKeyword = "KV-5083TrimOnGoing";
constexpr const char* DefaultAdjustCode = "5A4B41444A303538335452494D01";

const char* const GlobalKey = "Global";
const char* const RecentKey = "Recent File List";
const char* const ViewKey = "View Option";
const char* const WindowKey = "Window Position";
const char* const SetupKey = "Setup";

// A failed read leaves Load; the caller falls back to the defaults.
struct LoadFailed {};

std::int32_t ReadDword(const TSettings& store, const char* subkey, const char* name)
{
    std::uint32_t value = 0;
    if (store.ReadDword(subkey, name, value) != TSettingsRead::Ok)
        throw LoadFailed();
    return static_cast<std::int32_t>(value);
}

// A missing string reads empty; one stored as another type fails.
std::string ReadString(const TSettings& store, const char* subkey, const char* name)
{
    std::string value;
    TSettingsRead result = store.ReadString(subkey, name, value);
    if (result == TSettingsRead::WrongType)
        throw LoadFailed();
    return result == TSettingsRead::Ok ? value : std::string();
}

std::string RecentName(int index)
{
    return "Recent" + std::to_string(index);
}

int ParityOfBits1To6(std::uint32_t value)
{
    int ones = 0;
    for (int bit = 1; bit <= 6; ++bit)
        ones += (value >> bit) & 1;
    return ones & 1;
}

// Before main the arguments have not been handed over yet.
std::vector<std::string> Arguments()
{
    const std::vector<std::string>& given = CommandLineArguments();
    return given.empty() ? ProcessCommandLine() : given;
}

}  // namespace

indEnviron::indEnviron(const char* mutexName, const char* settingsKey)
    : MutexName(mutexName ? mutexName : ""), SettingsKey(settingsKey ? settingsKey : "")
{
    Recent = std::make_unique<cmcRecent>(RecentCapacity);
    SetRadioOptions(1, 1, 9);
    Destination = ' ';
    AdjustKeyword = DefaultAdjustKeyword;
    AdjustCode = DefaultAdjustCode;
    Mutex = std::make_unique<TSingleInstance>(MutexName);
    if (!Mutex->IsFirst()) {
        // Another instance runs: nothing is read, and with QXJ 0 nothing is saved.
        IsFirst = 0;
        return;
    }
    IsFirst = 1;
    Load();
    if (QXJ != ValidMarker)
        SetDefaults();
}

indEnviron::~indEnviron()
{
    if (Mutex && IsFirst && QXJ == ValidMarker)
        Save();
    Mutex.reset();
}

void indEnviron::SetDefaults()
{
    ComPort = 1;
    ComSpeedHigh = 0;
    QXJ = ValidMarker;
    CurrentDirectory.clear();
    Recent->Clear();
    FontSizePercentage = 100;
    ToolbarVisible = 1;

    SetDefaultWindowBounds();

    SplitterV = 200;
    ModelType = 3;
    AdjustKeyword = DefaultAdjustKeyword;
    AdjustCode = DefaultAdjustCode;
}

void indEnviron::SetDefaultWindowBounds()
{
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    Width = std::min(static_cast<std::int32_t>(screenWidth * 0.9), 800);
    Height = std::min(static_cast<std::int32_t>(screenHeight * 0.9), 600);
    Left = (screenWidth - Width) / 2;
    Top = static_cast<std::int32_t>((screenHeight - Height) * 0.3);
    WindowBoundsDefault = true;
}

void indEnviron::PlaceDefaultWindow()
{
    if (!WindowBoundsDefault)
        return;
    SetDefaultWindowBounds();
    WindowBoundsDefault = false;
}

void indEnviron::Load()
{
    try {
        TSettings store(SettingsKey);

        QXJ = ReadDword(store, GlobalKey, "QXJ");
        ComPort = std::clamp(ReadDword(store, GlobalKey, "ComPort"), 1, 256);
        ComSpeedHigh = std::clamp(ReadDword(store, GlobalKey, "ComSpeedHigh"), 0, 1);
        CurrentDirectory = ReadString(store, GlobalKey, "Current Directory");

        // Equal names collapse, so the empty values end up as one entry at the end.
        for (int i = 0; i < Recent->MaxCount; ++i)
            Recent->AddToEnd(ReadString(store, RecentKey, RecentName(i).c_str()));

        FontSizePercentage = std::clamp(ReadDword(store, ViewKey, "FontSize Percentage"), 25, 1000);
        ToolbarVisible = ReadDword(store, ViewKey, "Toolbar Visible") != 0 ? 1 : 0;

        WindowBoundsDefault = false;
        Left = ReadDword(store, WindowKey, "Left");
        Top = ReadDword(store, WindowKey, "Top");
        Width = ReadDword(store, WindowKey, "Width");
        Height = ReadDword(store, WindowKey, "Height");
        SplitterV = ReadDword(store, WindowKey, "SplitterV");

        // Settings written before the keyword was kept have none: use the usual one.
        std::string keyword;
        TSettingsRead keywordRead = store.ReadString(SetupKey, "Adjust Keyword", keyword);
        if (keywordRead == TSettingsRead::WrongType)
            throw LoadFailed();
        AdjustKeyword = keywordRead == TSettingsRead::Ok ? keyword : std::string(DefaultAdjustKeyword);
        std::string code;
        TSettingsRead codeRead = store.ReadString(SetupKey, "Adjust Code", code);
        if (codeRead == TSettingsRead::WrongType)
            throw LoadFailed();
        AdjustCode = codeRead == TSettingsRead::Ok ? code : std::string(DefaultAdjustCode);

        ModelType = static_cast<std::uint8_t>(ReadDword(store, SetupKey, "ModelType") & 0xFF);
        std::uint32_t etcData = static_cast<std::uint32_t>(ReadDword(store, SetupKey, "Etc Data"));
        std::uint8_t u = 1, k = 1;
        std::int32_t m = 9;
        if (!UnpackEtcData(etcData, u, k, m)) {
            u = 1;
            k = 1;
            m = 9;
        }
        SetRadioOptions(u, k, m);

        // An empty keyword turns adjust mode off for good.
        AdjustEnabled = 0;
        if (!AdjustKeyword.empty()) {
            for (const std::string& argument : Arguments()) {
                if (argument == AdjustKeyword)
                    AdjustEnabled = 1;
            }
        }
    } catch (...) {
        SetDefaults();
    }
}

void indEnviron::Save()
{
    try {
        TSettings store(SettingsKey);
        // Someone put it there on purpose, or by mistake: it stays as it is.
        if (!store.NotARegularFile().empty()) {
            std::fprintf(stderr, "The settings were not saved: %s is %s, not a regular file.\n",
                         store.FileName().c_str(), store.NotARegularFile().c_str());
            return;
        }

        store.WriteDword(GlobalKey, "QXJ", static_cast<std::uint32_t>(QXJ));
        store.WriteDword(GlobalKey, "ComPort", static_cast<std::uint32_t>(ComPort));
        store.WriteDword(GlobalKey, "ComSpeedHigh", static_cast<std::uint32_t>(ComSpeedHigh));
        store.WriteString(GlobalKey, "Current Directory", CurrentDirectory);

        const int count = Recent->Count();
        for (int i = 0; i < RecentCapacity; ++i)
            store.WriteString(RecentKey, RecentName(i), i < count ? Recent->FullName(i) : std::string());

        store.WriteDword(ViewKey, "FontSize Percentage", static_cast<std::uint32_t>(FontSizePercentage));
        store.WriteDword(ViewKey, "Toolbar Visible", static_cast<std::uint32_t>(ToolbarVisible));

        store.WriteDword(WindowKey, "Left", static_cast<std::uint32_t>(Left));
        store.WriteDword(WindowKey, "Top", static_cast<std::uint32_t>(Top));
        store.WriteDword(WindowKey, "Width", static_cast<std::uint32_t>(Width));
        store.WriteDword(WindowKey, "Height", static_cast<std::uint32_t>(Height));
        store.WriteDword(WindowKey, "SplitterV", static_cast<std::uint32_t>(SplitterV));

        store.WriteDword(SetupKey, "ModelType", ModelType);
        store.WriteDword(SetupKey, "Etc Data", PackEtcData(OptU, OptK, OptM));
        store.WriteString(SetupKey, "Adjust Keyword", AdjustKeyword);
        store.WriteString(SetupKey, "Adjust Code", AdjustCode);

        // Nothing to tell anyone at exit when the file cannot be written.
        store.Sync();
    } catch (...) {
    }
}

void indEnviron::SetRadioOptions(int u, int k, std::int32_t m)
{
    RadioU = u != 0 ? 1 : 0;
    RadioK = k != 0 ? 1 : 0;
    RadioM = std::clamp(m, 0, RecallLastMax);
}

std::uint32_t indEnviron::PackEtcData(std::uint8_t u, std::uint8_t k, std::int32_t m)
{
    std::uint32_t value = ((static_cast<std::uint32_t>(m) & 15u) << 3) | ((k & 1u) << 2) | ((u & 1u) << 1);
    return value | static_cast<std::uint32_t>(ParityOfBits1To6(value));
}

bool indEnviron::UnpackEtcData(std::uint32_t value, std::uint8_t& u, std::uint8_t& k, std::int32_t& m)
{
    if (static_cast<int>(value & 1u) != ParityOfBits1To6(value))
        return false;
    m = static_cast<std::int32_t>((value >> 3) & 15u);
    k = static_cast<std::uint8_t>((value >> 2) & 1u);
    u = static_cast<std::uint8_t>((value >> 1) & 1u);
    return true;
}
