#pragma once

#include <string>

class TButton;
class TImageList;
class TPanel;
class TPopupWindow;
class TWinControl;
class cmcGTex;
class cuiSheet;

// A modeless dialog with one sheet above an OK button; its owner takes no
// input while it is open. Made with new by its opener, which keeps no
// reference: it deletes itself when its window goes.
class cuiInformation {
public:
    cuiInformation(TWinControl* owner, const std::string& caption, cmcGTex* gtex, const char* sheetKey,
                   TImageList* marks);
    ~cuiInformation();
    cuiInformation(const cuiInformation&) = delete;
    cuiInformation& operator=(const cuiInformation&) = delete;

    TPopupWindow* GetForm() const { return Form; }
    cuiSheet* GetSheet() const { return Sheet; }
    TPanel* GetPanel() const { return Panel; }
    TButton* GetButton() const { return Button; }

private:
    void PlaceButton();
    void OnOkClick();
    void OnDestroy();

    TWinControl* Owner;
    TPopupWindow* Form = nullptr;
    cuiSheet* Sheet = nullptr;
    TPanel* Panel = nullptr;
    TButton* Button = nullptr;
};
