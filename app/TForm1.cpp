/*
 * Sizes and places the main window from the stored settings, gives it its caption, font and icons,
 * and then hands the form and both image lists to the controller, which fills it. The size is
 * limited before the position, because the position test needs the final width. On destruction the
 * controller is detached first, while the form's controls still exist.
 */
#include "app/TForm1.h"

#include <algorithm>

#include "environ/indEnviron.h"
#include "app/indMain.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/Application.h"
#include "platform/BuiltinIcons.h"
#include "platform/ImageList.h"
#include "platform/Screen.h"
#include "sheets/cmcCellObj.h"

TForm1* Form1 = nullptr;

void TForm1::ClampToWorkArea(int& left, int& top, int width, const TRect& area)
{
    // With an area from 0 to 1920 and a width of 800, a left of 1910 becomes 1904 and a left of
    // -790 becomes -784.
    if (left > area.Right - 16)
        left = area.Right - 16;
    if (top > area.Bottom - 16)
        top = area.Bottom - 16;
    if (left + width < area.Left + 16)
        left = area.Left + 16 - width;
    // Tested last so that it wins over the bottom limit: the top edge never ends above the work
    // area.
    if (top < area.Top)
        top = area.Top;
}

void TForm1::FitToWorkArea(int& width, int& height, const TRect& area)
{
    width = std::clamp(width, 0, area.Width());
    height = std::clamp(height, 0, area.Height());
}

TForm1::TForm1(indMain* controller)
    : m_controller(controller),
      m_treeImages(std::make_unique<TImageList>()),
      m_barImages(std::make_unique<TImageList>())
{
    Form1 = this;
    // The window system picks the position when the window is made; the size is ours.
    SetDefaultPosition(true);
    SetCaption(GTex.GetText("GI_Sys_AppTitle"));
    if (Application)
        Application->Title = Caption();

    cmcCellObj cell;
    cell.Parse(GTex.GetText("GI_Form_Main_BasicCell").c_str(), nullptr, nullptr);
    if (cell.Font) {
        TFont font = Font();
        CopyFont(&font, cell.Font);
        SetFont(font);
    }

    Environ.PlaceDefaultWindow();
    int width = Environ.Width, height = Environ.Height;
    FitToWorkArea(width, height, GetWorkArea());
    SetBounds(Environ.Left, Environ.Top, width, height);
    // Read back from the form, so that the clamp works with the width the form really has.
    int left = Left(), top = Top();
    ClampToWorkArea(left, top, Width(), GetWorkArea());
    SetBounds(left, top, Width(), Height());

    for (int i = 0; i < TreeIconCount; ++i)
        m_treeImages->AddBuiltinIcon(bisTree, i);
    for (int i = 0; i < BarIconCount; ++i)
        m_barImages->AddBuiltinIcon(bisToolBar, i);

    SetMinimumSize(400, 200);
    // The form keeps ownership of the lists; the controller's plain pointers are good only while
    // the form lives.
    if (m_controller)
        m_controller->Setup(this, m_treeImages.get(), m_barImages.get());
    Hide();
    Show();
}

TForm1::~TForm1()
{
    // What the controller built on the form goes before the form's controls.
    if (m_controller)
        m_controller->DetachForm(this);
    if (Form1 == this)
        Form1 = nullptr;
}
