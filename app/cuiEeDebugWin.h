#pragma once

#include <memory>
#include <string>
#include <vector>

class TButton;
class TImageList;
class TPanel;
class TPopupWindow;
class TWinControl;
class cmcGTex;
class cuiSheet;
struct datEvent;

// The memory view: the image in 256 rows of sixteen hexadecimal bytes, red
// where a byte differs from the compare base, with Set Comp and Redraw.
// Without a sheet key it shows its own generated sheet. Made with new by its
// opener, which keeps no reference: it deletes itself when its window goes.
class cuiEeDebugWin {
public:
    static constexpr int DataRows = 256;
    static constexpr int FirstDataRow = 3;
    static constexpr int FirstByteCol = 3;

    cuiEeDebugWin(TWinControl* owner, const std::string& caption, cmcGTex* gtex, const char* sheetKey,
                  TImageList* marks);
    ~cuiEeDebugWin();
    cuiEeDebugWin(const cuiEeDebugWin&) = delete;
    cuiEeDebugWin& operator=(const cuiEeDebugWin&) = delete;

    // The grid cell that shows the byte at an address.
    static int ColOf(int address) { return address % 16 * 2 + FirstByteCol; }
    static int RowOf(int address) { return address / 16 + FirstDataRow; }
    // The generated sheet's lines, "#End_Of_Ovl" included.
    static std::vector<std::string> GeneratedLines();

    // The windows open now, oldest first.
    static const std::vector<cuiEeDebugWin*>& OpenWindows();

    TPopupWindow* GetForm() const { return Form; }
    cuiSheet* GetSheet() const { return Sheet; }
    TButton* GetOkButton() const { return OkButton; }
    TButton* GetSetCompButton() const { return SetCompButton; }
    TButton* GetRedrawButton() const { return RedrawButton; }

private:
    static void OnEvent(void* data, datEvent* event);
    void OnDestroy();
    void PlaceButtons();

    TWinControl* Owner;
    TPopupWindow* Form = nullptr;
    TPanel* Panel = nullptr;
    // The lines outlive the private database that reads them.
    std::vector<std::string> Lines;
    std::vector<const char*> LinePointers;
    std::unique_ptr<cmcGTex> PrivateGTex;
    cuiSheet* Sheet = nullptr;
    TButton* OkButton = nullptr;
    TButton* SetCompButton = nullptr;
    TButton* RedrawButton = nullptr;
};
