/*
 * Runs the real main object and form inside a test, with settings that do not depend on the
 * machine. ShellTest saves the global Environ when it is constructed, SetUp writes fixed values,
 * and a test then calls Start with the program's arguments. Since the shell works through
 * messages, tests wait with RunUntil or WaitForSheet, which pump the loop on the test's own
 * thread. The global Environ is shared by all of this, so it is given back only after the form and
 * the main object are gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/TForm1.h"
#include "environ/indEnviron.h"
#include "app/iuiTreeM31.h"
#include "app/indMain.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiSheet.h"

// Runs the message loop until the condition holds; false after a generous deadline.
template <typename Condition>
bool RunUntil(Condition condition, int deadlineMs = 5000)
{
    // The steady clock keeps the deadline right when the system time is changed during a test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        // The condition is tested first, so one that already holds returns true without running a
        // message. With a condition that is never true, the function is simply a pump for the
        // given time.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The settings the shell reads, kept and given back around each test.
struct EnvironSnapshot {
    int32_t Left, Top, Width, Height, SplitterV, ToolbarVisible, FontSizePercentage, OptM;
    uint8_t ModelType, OptU, OptK;
    std::string CurrentDirectory;
    bool WindowBoundsDefault;

    EnvironSnapshot()
        : Left(Environ.Left), Top(Environ.Top), Width(Environ.Width), Height(Environ.Height),
          SplitterV(Environ.SplitterV), ToolbarVisible(Environ.ToolbarVisible),
          FontSizePercentage(Environ.FontSizePercentage), OptM(Environ.OptM), ModelType(Environ.ModelType),
          OptU(Environ.OptU), OptK(Environ.OptK), CurrentDirectory(Environ.CurrentDirectory),
          WindowBoundsDefault(Environ.WindowBoundsDefault)
    {
    }
    // The radio options go back through SetRadioOptions and not by assignment, the same way they
    // are set elsewhere.
    ~EnvironSnapshot()
    {
        Environ.Left = Left, Environ.Top = Top, Environ.Width = Width, Environ.Height = Height;
        Environ.SplitterV = SplitterV, Environ.ToolbarVisible = ToolbarVisible;
        Environ.FontSizePercentage = FontSizePercentage;
        Environ.ModelType = ModelType;
        Environ.SetRadioOptions(OptU, OptK, OptM);
        Environ.CurrentDirectory = CurrentDirectory;
        Environ.WindowBoundsDefault = WindowBoundsDefault;
    }
};

inline void UseShellSettings()
{
    Environ.Left = 40, Environ.Top = 30, Environ.Width = 900, Environ.Height = 640;
    Environ.WindowBoundsDefault = false;
    Environ.SplitterV = 180, Environ.ToolbarVisible = 1, Environ.FontSizePercentage = 100;
    Environ.ModelType = 3;
    Environ.SetRadioOptions(1, 1, 9);
    Environ.CurrentDirectory = "/tmp/mavrel-shell-test";
}

// The real main window over a controller of the test's own.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { UseShellSettings(); }

    void TearDown() override
    {
        MessageBoxScript::End();
        // The form holds a plain pointer to the main object, so it must be destroyed first.
        Form.reset();
        Main.reset();
    }

    void Start(const std::vector<std::string>& arguments = {"mavrel"})
    {
        Main = std::make_unique<indMain>(arguments);
        Form = std::make_unique<TForm1>(Main.get());
    }

    bool WaitForSheet(const std::string& key)
    {
        // There may be no sheet yet while the shell starts, so the pointer is tested before its
        // key is compared.
        return RunUntil([&] { return Main->GetSheet() && key == Main->GetSheet()->GetKey(); });
    }

    TTreeNode* NodeByValue(const std::string& value)
    {
        TTreeNodes* nodes = Main->GetTree()->TreeNodes();
        for (int i = 0; i < nodes->Count(); ++i) {
            cmcCellObj* cell = cuiTree::CellOf(nodes->Item(i));
            // Nodes without a cell, or with a cell without a value, are passed over; the first
            // match in node order wins.
            if (cell && cell->Value && value == cell->Value)
                return nodes->Item(i);
        }
        return nullptr;
    }

    TTreeNode* NodeByText(const std::string& text)
    {
        TTreeNodes* nodes = Main->GetTree()->TreeNodes();
        for (int i = 0; i < nodes->Count(); ++i)
            if (nodes->Item(i)->Text() == text)
                return nodes->Item(i);
        return nullptr;
    }

    // Declared first and so destroyed last, after Form and Main.
    EnvironSnapshot Saved;
    std::unique_ptr<indMain> Main;
    std::unique_ptr<TForm1> Form;
};
