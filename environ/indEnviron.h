#pragma once

#include <cstdint>
#include <memory>
#include <string>

class cmcRecent;
class TSingleInstance;

// The process environment: the single-instance guard, the settings kept between
// runs, the recent-file list, the current model, the radio options and the
// adjust-mode flag. Only the first instance loads (at construction) and saves
// (at destruction); every subsystem reads and writes the fields directly.
class indEnviron {
public:
    // mutexName names the single-instance guard; settingsKey is a key such as
    // "Software\Zelk\Mavrel" (its last two parts: organisation and program).
    indEnviron(const char* mutexName, const char* settingsKey);
    ~indEnviron();
    indEnviron(const indEnviron&) = delete;
    indEnviron& operator=(const indEnviron&) = delete;

    int IsFirstInstance() const { return IsFirst; }

    void SetDefaults();
    void Load();
    void Save();

    // The default window bounds, from the screen size. Settings are read
    // before the screen exists, so the main form works them out again when it
    // is made (PlaceDefaultWindow); stored bounds stay as they are.
    void SetDefaultWindowBounds();
    void PlaceDefaultWindow();

    static constexpr std::int32_t ValidMarker = 753951;

    // "Etc Data": bit 0 parity of bits 1 to 6, bit 1 u, bit 2 k, bits 3 to 6 m.
    static std::uint32_t PackEtcData(std::uint8_t u, std::uint8_t k, std::int32_t m);
    // False when the parity bit is wrong; the options are then left alone.
    static bool UnpackEtcData(std::uint32_t value, std::uint8_t& u, std::uint8_t& k, std::int32_t& m);

    // Option m is the last usable recall entry, so at most the last that exists.
    static constexpr std::int32_t RecallLastMax = 9;
    // u and k become 0 or 1 and m is bounded to 0..RecallLastMax, whatever the
    // settings, the transceiver or a file hold.
    void SetRadioOptions(int u, int k, std::int32_t m);

    std::unique_ptr<cmcRecent> Recent;
    std::int32_t QXJ = 0;
    std::int32_t FontSizePercentage = 0;
    std::int32_t ToolbarVisible = 0;
    std::int32_t ComPort = 0;
    std::int32_t ComSpeedHigh = 0;
    std::string CurrentDirectory;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t SplitterV = 0;
    // The bounds above are the defaults, still to be fitted to the real screen.
    bool WindowBoundsDefault = false;
    std::uint8_t ModelType = 0;
    std::int32_t AdjustEnabled = 0;
    // The radio options, read-only: SetRadioOptions is the one way to change them.
    const std::uint8_t& OptU = RadioU;
    const std::uint8_t& OptK = RadioK;
    const std::int32_t& OptM = RadioM;
    char Destination = ' ';
    std::string MutexName;
    std::string SettingsKey;
    std::int32_t IsFirst = 0;
    std::unique_ptr<TSingleInstance> Mutex;
    // The command-line word that enables adjust mode; kept in the settings.
    std::string AdjustKeyword;
    // The 14-byte code that takes the transceiver into its adjust mode, as
    // hexadecimal text; kept in the settings so that a service technician can
    // give the maker's code.
    std::string AdjustCode;

private:
    std::uint8_t RadioU = 1;
    std::uint8_t RadioK = 1;
    std::int32_t RadioM = 9;
};

// The program's one environment: constructed first and destroyed last of the
// program's global objects.
extern indEnviron Environ;
