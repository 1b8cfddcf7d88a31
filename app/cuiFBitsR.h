#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sheets/indActiveCell.h"

class TButton;
class TPanel;
class TPopupWindow;
class TWinControl;
class cmcCellCapsule;
class cmcGTex;
class cuiSheet;
struct datEvent;

// The bit editor: a borderless window at a cell with one check cell per bit
// of a value word. OK or a loss of activation hands the word to the opener's
// item procedure as a chosen value; Cancel, or the opener's grid going away,
// drops it. Made with new by its opener, which keeps no reference: it deletes
// itself when its window goes.
class cuiFBitsR : public indActiveCell {
public:
    // Label styles of the heading row.
    enum : uint8_t { LS_Decimal = 0, LS_Hex = 1, LS_DecimalTenAsZero = 2, LS_Letter = 3, LS_ByteBit = 4 };
    // Mark styles of a set bit.
    enum : uint8_t { MS_Letter = 0, MS_Check = 1 };
    // Cell n stands for bit TopBit - n of the value word.
    static constexpr int32_t TopBit = 26;

    cuiFBitsR(cmcCellCapsule* opener, cmcGTex* gtex, int32_t value, int32_t lowest, int32_t highest,
              uint8_t labelStyle, uint8_t markStyle, const char* sheetKey);
    ~cuiFBitsR() override;
    cuiFBitsR(const cuiFBitsR&) = delete;
    cuiFBitsR& operator=(const cuiFBitsR&) = delete;

    // The opener of a byte cell: bits 1 to 8 of the word, B7 to B0.
    static void OpenForByte(cmcCellCapsule* record, int32_t bits, int32_t first, int32_t second);
    static std::vector<std::string> GeneratedLines(int32_t lowest, int32_t highest, uint8_t labelStyle);
    static std::string Label(int32_t bit, int32_t highest, uint8_t labelStyle);

    // The editors open now, oldest first.
    static const std::vector<cuiFBitsR*>& OpenEditors();
    // The editor's item procedure: its bit cells here, every other cell to ItemProc.
    static int8_t CellHandler(indActiveCell* object, cmcCellCapsule* record, int32_t notify);

    int32_t Value() const { return ValueWord; }
    TPopupWindow* GetForm() const { return Form; }
    cuiSheet* GetSheet() const { return Sheet; }
    TButton* GetOkButton() const { return OkButton; }
    TButton* GetCancelButton() const { return CancelButton; }

    void Commit();
    void Cancel();

private:
    static void OnEvent(void* data, datEvent* event);
    int8_t BitCell(cmcCellCapsule* record);
    void OnDestroy();

    TWinControl* Owner;
    std::unique_ptr<cmcCellCapsule> Opener;
    cmcGTex* GTex;
    // The lines outlive the private database that reads them.
    std::vector<std::string> Lines;
    std::vector<const char*> LinePointers;
    std::unique_ptr<cmcGTex> PrivateGTex;
    int32_t ValueWord;
    TPopupWindow* Form = nullptr;
    TPanel* OuterPanel = nullptr;
    TPanel* InnerPanel = nullptr;
    TPanel* BottomPanel = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    cuiSheet* Sheet = nullptr;
    bool Cancelled = false;
    bool Done = false;
    int32_t Lowest;
    int32_t Highest;
    uint8_t LabelStyle;
    uint8_t MarkStyle;
};
