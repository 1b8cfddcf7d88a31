#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cuiMain.h"

// The main controller's model-specific part: model code and map revision,
// expert mode from the command line with its status panel, the model's name
// on the tree, the model change, help contexts, and the reactions to data
// changes and clone runs.
class indMain : public cuiMain {
public:
    // Expert mode from the process's own command line.
    indMain();
    // Expert mode from these arguments (argument 0 the program's path).
    explicit indMain(const std::vector<std::string>& arguments);
    ~indMain() override;

    void InitParams() override;
    void Setup(TForm* form, TImageList* treeImages, TImageList* barImages) override;
    void BuildTree() override;
    void DataLoaded(cmcEeprom* image, uint8_t source) override;
    bool CanWrite() override;
    int32_t HelpContextOf(cmcCellCapsule* record) override;
    void StatusBarResize(TStatusBar* bar) override;
    void DrawStatusPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& rect) override;

    void SetModel(int8_t model, int32_t ask) override;

    const std::string& GetPanelText() const { return PanelText; }
    TStatusPanel* GetOwnPanel() const { return OwnPanel; }

private:
    static void OnEvent(void* data, datEvent* event);
    void InitParamsFrom(const std::vector<std::string>& arguments);

    std::string PanelText;
    TStatusPanel* OwnPanel = nullptr;
};

// The program's main controller, made after the other global objects.
extern indMain MainCtl;
