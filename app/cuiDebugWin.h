#pragma once

#include <vector>

class TMemo;
class TPopupWindow;
class TWinControl;
struct datEvent;

// A free text window for debug messages: every EV_Debug_Text adds its text as
// a line, except while the user has text selected in it. Made with new by its
// opener, which keeps no reference: it deletes itself when its window goes.
class cuiDebugWin {
public:
    explicit cuiDebugWin(TWinControl* owner);
    ~cuiDebugWin();
    cuiDebugWin(const cuiDebugWin&) = delete;
    cuiDebugWin& operator=(const cuiDebugWin&) = delete;

    // The windows open now, oldest first.
    static const std::vector<cuiDebugWin*>& OpenWindows();

    TPopupWindow* GetForm() const { return Form; }
    TMemo* GetMemo() const { return Memo; }

private:
    static void OnEvent(void* data, datEvent* event);
    void OnDestroy();

    TPopupWindow* Form = nullptr;
    TMemo* Memo = nullptr;
};
