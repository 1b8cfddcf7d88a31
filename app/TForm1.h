#pragma once

#include <memory>

#include "platform/Form.h"

class TImageList;
class indMain;

// The main window: caption, font and bounds from the texts and the settings,
// the tree and tool-bar icons, and the controller that builds its contents.
class TForm1 : public TForm {
public:
    explicit TForm1(indMain* controller);
    ~TForm1() override;

    TImageList* TreeImages() const { return m_treeImages.get(); }
    TImageList* BarImages() const { return m_barImages.get(); }

    // Keeps at least 16 pixels of the window inside the work area.
    static void ClampToWorkArea(int& left, int& top, int width, const TRect& area);
    // No larger than the work area, as the desktop never makes a window
    // larger than itself, whatever size the settings hold; a negative size
    // is 0, which the form's minimum size then raises.
    static void FitToWorkArea(int& width, int& height, const TRect& area);

    static constexpr int TreeIconCount = 6;
    static constexpr int BarIconCount = 13;

private:
    indMain* m_controller;
    std::unique_ptr<TImageList> m_treeImages;
    std::unique_ptr<TImageList> m_barImages;
};

// The main form while it exists.
extern TForm1* Form1;
