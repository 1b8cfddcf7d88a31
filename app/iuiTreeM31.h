#pragma once

#include <cstdint>
#include <string>

#include "sheets/cuiTree.h"

class TTreeNode;
struct datEvent;

// The navigation tree that renames its bank nodes with the labels posted
// after every data change and bank-name edit.
class iuiTreeM31 : public cuiTree {
public:
    iuiTreeM31(TWinControl* parent, cmcGTex* gtex, const char* prefix, TImageList* images);
    ~iuiTreeM31() override;

    // Renames the nodes of the bank's channel sheet in the node's subtree;
    // returns how many it renamed.
    int32_t RenameBankNodes(TTreeNode* node, int32_t bank, const std::string& caption);

private:
    static void OnEvent(void* data, datEvent* event);
};
