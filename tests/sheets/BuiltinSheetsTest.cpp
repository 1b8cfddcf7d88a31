#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/Font.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellObj.h"

namespace {

using Row = std::vector<std::unique_ptr<cmcCellObj>>;

// Every cell of a built-in sheet, read the way a sheet's two passes read them:
// directive lines open and close loops (or leave lines out), loop copies of a
// one-line body are numbered on from the row above, counters run on.
struct BuiltSheet {
    cmcCellObj Basic;
    std::vector<Row> Rows;
    int32_t Counters[CellCounterCount] = {};
    size_t Columns = 0;

    const cmcCellObj& At(size_t column, size_t row) const { return *Rows.at(row).at(column); }
};

bool StartsWith(const std::string& text, const char* word)
{
    return text.compare(0, std::strlen(word), word) == 0;
}

std::unique_ptr<BuiltSheet> BuildSheet(const std::string& key, bool leaveOutConditions = false,
                                       int recallSlots = 10)
{
    auto sheet = std::make_unique<BuiltSheet>();
    sheet->Basic.Parse(GTex.GetLine(key + "_BasicCell", 0).c_str(), nullptr, nullptr);

    const std::string section = key + "_Cells";
    std::vector<int> rowLines;
    int skip = 0, loopFrom = -1, loopCount = -1, sinceLoop = 0;
    for (int n = 0;; ++n) {
        std::string line = GTex.GetLine(section, n);
        if (line[0] == '#')
            break;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (line[0] != ':') {
            rowLines.push_back(n);
            if (loopFrom >= 0)
                ++sinceLoop;
            continue;
        }
        std::string group = line.substr(2, line.find(')') - 2);
        if (group == "LoopFrom_Recall") {
            loopFrom = n;
            loopCount = recallSlots;
        } else if (StartsWith(group, "LoopFrom ")) {
            loopFrom = n;
            loopCount = std::max(1, std::atoi(group.c_str() + 9));
        } else if (group == "LoopTo" && loopFrom >= 0) {
            for (int copy = 1; copy < loopCount; ++copy)
                for (int i = 0; i < sinceLoop; ++i)
                    rowLines.push_back(loopFrom + 1 + i);
            loopFrom = -1;
            sinceLoop = 0;
        } else if (leaveOutConditions && (StartsWith(group, "Only_WX ") || StartsWith(group, "Only_M31 "))) {
            skip = std::atoi(group.c_str() + group.find(' ') + 1);
        }
    }

    for (size_t r = 0; r < rowLines.size(); ++r) {
        Row row;
        if (r > 0 && rowLines[r] == rowLines[r - 1]) {
            for (const auto& above : sheet->Rows[r - 1]) {
                auto cell = std::make_unique<cmcCellObj>();
                cell->Assign(*above);
                ++cell->Number;
                row.push_back(std::move(cell));
            }
        } else {
            std::string line = GTex.GetLine(section, rowLines[r]);
            for (const char* p = line.c_str(); *p;) {
                auto cell = std::make_unique<cmcCellObj>();
                p = cell->Parse(p, sheet->Counters, &sheet->Basic);
                row.push_back(std::move(cell));
            }
        }
        sheet->Columns = std::max(sheet->Columns, row.size());
        sheet->Rows.push_back(std::move(row));
    }
    return sheet;
}

bool HasSelectableCell(const BuiltSheet& sheet)
{
    for (const Row& row : sheet.Rows)
        for (const auto& cell : row)
            if (cell->IsSelectable())
                return true;
    return false;
}

class BuiltinSheets : public ::testing::Test {
protected:
    void SetUp() override { AttachBuiltinTexts(); }
};

struct ShapeCase {
    const char* Key;
    bool LeaveOut;
    size_t Rows;
    size_t Columns;
};

TEST_F(BuiltinSheets, EveryPageSheetParsesToItsShape)
{
    const ShapeCase cases[] = {
        {"GI_Sheet_TopPage", false, 11, 2},   {"GI_Sheet_TreeTop", false, 1, 1},
        {"GI_Sheet_TreeTop2", false, 1, 1},   {"GI_Sheet_CloneInfo", false, 7, 3},
        {"GI_Sheet_BankName", false, 13, 5},  {"GI_Sheet_MemoryCH", false, 25, 19},
        {"GI_Sheet_Recall", false, 15, 11},   {"GI_Sheet_WxCH", false, 13, 5},
        {"GI_Sheet_Common", false, 10, 4},    {"GI_Sheet_Common", true, 8, 4},
        {"GI_Sheet_Expert", false, 47, 4},    {"GI_Sheet_Expert", true, 45, 4},
    };
    for (const ShapeCase& c : cases) {
        auto sheet = BuildSheet(c.Key, c.LeaveOut);
        EXPECT_EQ(sheet->Rows.size(), c.Rows) << c.Key;
        EXPECT_EQ(sheet->Columns, c.Columns) << c.Key;
    }
    EXPECT_EQ(BuildSheet("GI_Sheet_Recall", false, 5)->Rows.size(), 10u);
}

TEST_F(BuiltinSheets, OnlyTheInformationPagesAreNotPrintableAndHaveNoCursor)
{
    for (const char* key : {"GI_Sheet_TopPage", "GI_Sheet_TreeTop", "GI_Sheet_TreeTop2", "GI_Sheet_CloneInfo"}) {
        EXPECT_NE(GTex.GetText(std::string(key) + "_Style").find("(NoPrint)"), std::string::npos) << key;
        EXPECT_FALSE(HasSelectableCell(*BuildSheet(key))) << key;
    }
    for (const char* key : {"GI_Sheet_BankName", "GI_Sheet_MemoryCH", "GI_Sheet_Recall", "GI_Sheet_WxCH",
                            "GI_Sheet_Common", "GI_Sheet_Expert"}) {
        EXPECT_EQ(GTex.GetText(std::string(key) + "_Style").find("NoPrint"), std::string::npos) << key;
        EXPECT_TRUE(HasSelectableCell(*BuildSheet(key))) << key;
    }
}

TEST_F(BuiltinSheets, MemoryChannelColumnsCarryTheirItems)
{
    auto sheet = BuildSheet("GI_Sheet_MemoryCH");
    struct ColumnCase {
        size_t Column;
        int32_t Category;
        int32_t Item;
        bool Selectable;
    };
    const ColumnCase columns[] = {
        {1, CT_Conv, CL_Misc_ChNo_4639Only, false},  {2, CT_Conv, CL_None, false},
        {3, CT_Conv, CL_Mch_WxCh, true},             {4, CT_Null, CL_Misc_SeparatorPillar_RX, false},
        {5, CT_Conv, CL_Mch_Freq, true},             {6, CT_Null, CL_Misc_QuarterPillar_TX, false},
        {7, CT_Conv, CL_Mch_FreqT, true},            {8, CT_Null, CL_Misc_SeparatorPillar_RT, false},
        {9, CT_Conv, CL_Mch_FreqRT, true},           {10, CT_Conv, CL_None, false},
        {11, CT_Conv, CL_Mch_Tx_Inhibit, true},      {12, CT_Null, CL_Misc_SeparatorPillar_DUP, false},
        {13, CT_Conv, CL_Mch_Dup, true},             {14, CT_Null, CL_Misc_SeparatorPillar_Name, false},
        {15, CT_Conv, CL_Mch_Name, true},            {16, CT_Conv, CL_None, false},
        {17, CT_Conv, CL_Mch_Tag, true},             {18, CT_Conv, CL_None, false},
    };
    for (size_t row = 5; row < 25; ++row)
        for (const ColumnCase& c : columns) {
            const cmcCellObj& cell = sheet->At(c.Column, row);
            EXPECT_EQ(cell.Category, c.Category) << c.Column << "," << row;
            EXPECT_EQ(cell.Item, c.Item) << c.Column << "," << row;
            EXPECT_EQ(cell.IsSelectable(), c.Selectable) << c.Column << "," << row;
            if (c.Item != CL_None && c.Category == CT_Conv) {
                EXPECT_EQ(cell.Number, static_cast<int32_t>(row - 5)) << c.Column << "," << row;
            }
        }
    EXPECT_EQ(sheet->Counters[0], 1);  // the body is parsed once, its copies are numbered on

    const cmcCellObj& freq = sheet->At(5, 5);
    EXPECT_EQ(freq.HAlign(), 2);
    EXPECT_EQ(freq.VAlign(), 2);
    EXPECT_EQ(freq.Layout & (LY_Widen | LY_Heighten | LY_BottomRule), LY_Widen | LY_Heighten | LY_BottomRule);
    EXPECT_EQ(freq.Color, clWindow);
    EXPECT_EQ(freq.Font, nullptr);
    EXPECT_STREQ(freq.GetText(), "999.9999");
    EXPECT_STREQ(freq.PopupMenuName(), "GI_PMenu_Channel_NO_TX");
    ASSERT_NE(sheet->Basic.Font, nullptr);
    EXPECT_EQ(sheet->Basic.Font->Height(), -17);
    EXPECT_EQ(sheet->At(15, 5).HAlign(), 0);
    EXPECT_EQ(sheet->At(11, 5).HAlign(), 1);
}

TEST_F(BuiltinSheets, MemoryChannelHeadingsLookAsDescribed)
{
    auto sheet = BuildSheet("GI_Sheet_MemoryCH");
    const cmcCellObj& frequency = sheet->At(5, 1);
    EXPECT_STREQ(frequency.GetText(), " Frequency");
    EXPECT_EQ(frequency.Color, clGreen);
    EXPECT_EQ(frequency.VAlign(), 2);
    for (size_t column = 6; column <= 13; ++column)
        EXPECT_TRUE(sheet->At(column, 1).Layout & LY_Joined) << column;
    EXPECT_FALSE(sheet->At(5, 1).Layout & LY_Joined);

    const cmcCellObj& ch = sheet->At(1, 3);
    EXPECT_STREQ(ch.GetText(), "CH");
    EXPECT_EQ(ch.Color, clOlive);
    EXPECT_EQ(ch.HAlign(), 1);
    EXPECT_FALSE(ch.Layout & LY_BottomRule);
    ASSERT_NE(ch.Font, nullptr);
    EXPECT_EQ(ch.Font->Color, clWhite);
    EXPECT_EQ(ch.Font->Style, fsBold);
    EXPECT_EQ(ch.Font->Height(), -17);  // the basic cell's height, kept

    const char* headings[] = {"WX\nCH", "RX", "TX", "RX/TX", "TX\nInh", "DUP", "Name", "TAG"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_STREQ(sheet->At(3 + 2 * i, 3).GetText(), headings[i]);
        EXPECT_EQ(sheet->At(3 + 2 * i, 3).Color, clGray);
    }
}

TEST_F(BuiltinSheets, BankNamesAndWeatherTagsNumberZeroToNine)
{
    auto banks = BuildSheet("GI_Sheet_BankName");
    auto tags = BuildSheet("GI_Sheet_WxCH");
    for (int32_t i = 0; i < 10; ++i) {
        const cmcCellObj& name = banks->At(3, 3 + i);
        EXPECT_EQ(name.Item, CL_Bank_Name);
        EXPECT_EQ(name.Category, CT_None);
        EXPECT_EQ(name.Number, i);
        EXPECT_TRUE(name.IsSelectable());
        EXPECT_EQ(banks->At(1, 3 + i).GetText(), std::to_string(i));

        const cmcCellObj& tag = tags->At(3, 3 + i);
        EXPECT_EQ(tag.Item, CL_WxCh_Tag);
        EXPECT_EQ(tag.Number, i);
        EXPECT_EQ(tags->At(1, 3 + i).Item, CL_Misc_ChNo_1Base);
    }
}

TEST_F(BuiltinSheets, SettingsRowsNameTheirItems)
{
    auto common = BuildSheet("GI_Sheet_Common");
    EXPECT_STREQ(common->At(1, 1).GetText(), "WX Alert");
    EXPECT_EQ(common->At(3, 1).Item, CL_Common_Alert);
    EXPECT_EQ(common->At(3, 8).Item, CL_Common_COMMENT);
    EXPECT_STREQ(common->At(3, 6).GetText(), ";");
    EXPECT_EQ(common->At(1, 6).Color, clGreen);
    EXPECT_EQ(common->At(1, 1).HAlign(), 2);

    auto expert = BuildSheet("GI_Sheet_Expert");
    std::vector<int32_t> items;
    std::vector<std::string> groups;
    for (const Row& row : expert->Rows) {
        if (row.size() == 4 && row[3]->Item != CL_None)
            items.push_back(row[3]->Item);
        if (row.size() == 4 && row[1]->Color == clGreen)
            groups.push_back(row[1]->GetText());
    }
    const std::vector<int32_t> expected = {
        CL_Common_Indication_Mode, CL_Common_Display_Mode,   CL_Common_Opening_Text,    CL_Common_VFO_Mode,
        CL_Common_Scan_VFO,        CL_Common_VFO_Tx,         CL_Common_Scan_MR,         CL_Common_Memory_Write,
        CL_Common_BankName_Write,  CL_Common_Recall_Memory,  CL_Common_Recall_Delete,   CL_Common_Recall_Exchange,
        CL_Common_Recall_Write,    CL_Common_Duplex,         CL_Common_ABSS,            CL_Common_Adjust_Mode,
    };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(groups, (std::vector<std::string>{"Display", "VFO", "Memory", "Recall", "Others"}));
    EXPECT_EQ(BuildSheet("GI_Sheet_Expert", true)->Rows.size(), 45u);
}

TEST_F(BuiltinSheets, TopPageShowsTheProductAndTheMaker)
{
    auto top = BuildSheet("GI_Sheet_TopPage");
    EXPECT_EQ(top->Basic.PopupMenuName(), nullptr);

    const cmcCellObj& title = top->At(1, 1);
    EXPECT_STREQ(title.GetText(), "Mavrel");
    ASSERT_NE(title.Font, nullptr);
    EXPECT_EQ(title.Font->Height(), -34);
    EXPECT_EQ(title.Font->Color, clGreen);
    EXPECT_EQ(title.Font->Style, fsBold);
    EXPECT_EQ(title.HAlign(), 1);

    const cmcCellObj& revision = top->At(1, 2);
    EXPECT_STREQ(revision.GetText(), "Revision 1.0");
    ASSERT_NE(revision.Font, nullptr);
    EXPECT_EQ(revision.Font->Color, clBlue);
    EXPECT_EQ(revision.Font->Height(), -13);

    const cmcCellObj& rule = top->At(1, 4);
    EXPECT_EQ(rule.Color, clRed);
    ASSERT_NE(rule.Font, nullptr);
    EXPECT_EQ(rule.Font->Name, "Arial");
    EXPECT_EQ(rule.Font->Charset, 0);
    EXPECT_EQ(rule.Font->Height(), 1);  // a twentieth of -17 truncates to 0, which gives 1
    EXPECT_EQ(top->At(1, 8).Color, clMaroon);

    EXPECT_STREQ(top->At(1, 6).GetText(), "     Cloning Software for ZK-M31/M5     ");
    const cmcCellObj& maker = top->At(1, 10);
    EXPECT_NE(std::string(maker.GetText()).find("Zelk Inc."), std::string::npos);
    EXPECT_EQ(maker.HAlign(), 2);
    EXPECT_EQ(maker.VAlign(), 1);
}

TEST_F(BuiltinSheets, CloneInformationRowsNameTheirItems)
{
    auto info = BuildSheet("GI_Sheet_CloneInfo");
    EXPECT_STREQ(info->At(1, 1).GetText(), "Clone Information");
    EXPECT_EQ(info->At(1, 1).Color, clTeal);
    EXPECT_TRUE(info->At(2, 1).Layout & LY_Joined);
    EXPECT_EQ(info->At(2, 3).Item, CL_CloneInfo_Model);
    EXPECT_EQ(info->At(2, 5).Item, CL_CloneInfo_Comment);
    EXPECT_STREQ(info->At(1, 5).GetText(), "Comment :");
    EXPECT_EQ(info->At(1, 5).HAlign(), 0);
    ASSERT_NE(info->At(1, 5).Font, nullptr);
    EXPECT_EQ(info->At(1, 5).Font->Color, clTeal);
}

const char* const ValueLists[] = {
    "GI_Sheet_Sel_Mch_Dup",          "GI_Sheet_Sel_Mch_Tx_Inhibit",       "GI_Sheet_Sel_Mch_WxCH",
    "GI_Sheet_Sel_Mch_Tag",          "GI_Sheet_Sel_Common_WX_Alert",      "GI_Sheet_Sel_Misc_DispMode",
    "GI_Sheet_Sel_Misc_Scan_VFO",    "GI_Sheet_Sel_Misc_Scan_MR",         "GI_Sheet_Sel_Misc_Indication_Mode",
    "GI_Sheet_Sel_Misc_Enable",      "GI_Sheet_Sel_Misc_Enable_I",
};

TEST_F(BuiltinSheets, EveryValueListRowIsASelectableEntryWithAnOptionalTiedTip)
{
    for (const char* key : ValueLists) {
        EXPECT_EQ(GTex.GetLine(std::string(key) + "_Style", 0)[0], '#') << key;  // no style groups
        auto list = BuildSheet(key);
        ASSERT_GE(list->Rows.size(), 2u) << key;
        EXPECT_EQ(list->Basic.Color, clMenu) << key;
        EXPECT_EQ(list->Basic.PopupMenuName(), nullptr) << key;
        for (const Row& row : list->Rows) {
            ASSERT_GE(row.size(), 1u) << key;
            ASSERT_LE(row.size(), 2u) << key;
            const cmcCellObj& entry = *row[0];
            EXPECT_TRUE(entry.IsSelectable()) << key;
            EXPECT_TRUE(entry.Item == Flex0 || entry.Item == CL_FlexMarking) << key;
            if (row.size() == 2) {
                const cmcCellObj& tip = *row[1];
                EXPECT_FALSE(tip.IsSelectable()) << key;
                EXPECT_TRUE(tip.State & CS_Tied) << key;
                EXPECT_EQ(tip.Item, CL_None) << key;
                ASSERT_NE(tip.Font, nullptr) << key;
                EXPECT_EQ(tip.Font->Color, clMaroon) << key;
                EXPECT_EQ(tip.VAlign(), 1) << key;
                EXPECT_EQ(tip.GetText()[0], ':') << key;
            }
        }
    }
}

TEST_F(BuiltinSheets, ValueListEntriesCarryTheirStoredValues)
{
    auto dup = BuildSheet("GI_Sheet_Sel_Mch_Dup");
    EXPECT_EQ(dup->At(0, 1).Item, CL_FlexMarking);
    EXPECT_EQ(dup->At(0, 1).Number, 1);
    EXPECT_STREQ(dup->At(0, 1).Value, "DUP");
    EXPECT_STREQ(dup->At(0, 1).GetText(), "DUP");
    EXPECT_STREQ(dup->At(0, 0).Value, "");
    EXPECT_STREQ(dup->At(1, 0).GetText(), ": Simplex");

    auto wx = BuildSheet("GI_Sheet_Sel_Mch_WxCH");
    ASSERT_EQ(wx->Rows.size(), 11u);
    EXPECT_EQ(wx->At(0, 0).Number, 255);
    EXPECT_STREQ(wx->At(0, 0).GetText(), "OFF");
    for (int32_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(wx->At(0, i).Number, i - 1);
        EXPECT_EQ(wx->At(0, i).Value, std::to_string(i));
    }

    auto vfo = BuildSheet("GI_Sheet_Sel_Misc_Scan_VFO");
    EXPECT_STREQ(vfo->At(0, 1).Value, "COM & NAV");
    auto tag = BuildSheet("GI_Sheet_Sel_Mch_Tag");
    EXPECT_EQ(tag->At(0, 1).Value, nullptr);
    EXPECT_STREQ(tag->At(0, 1).GetText(), "TAG");
    auto enableI = BuildSheet("GI_Sheet_Sel_Misc_Enable_I");
    EXPECT_EQ(enableI->At(0, 0).Number, 1);
    EXPECT_STREQ(enableI->At(0, 0).GetText(), "Disable");
}

TEST_F(BuiltinSheets, EveryCellModelParses)
{
    const char* models[] = {"Basic", "BasicTree", "iChN",    "iChI",  "iChG",  "iCR",    "iCG",   "eWh",
                            "iSp",   "iSpRx",     "iQpTx",   "iSpRT", "iSpDup", "iSpName", "iQp",  "bMn",
                            "tipsM", "ciInd",     "ciDat",   "i0",    "iER",   "iQpS",   "iSpL",  "tipsS"};
    for (const char* name : models) {
        cmcCellObj cell;
        cell.Parse((std::string("{($") + name + ")}").c_str(), nullptr, nullptr);
        EXPECT_EQ(cell.Text, nullptr) << name;
    }
    cmcCellObj pillar;
    pillar.Parse("{($iQpS)}", nullptr, nullptr);
    EXPECT_EQ(pillar.Category, CT_Null);
    EXPECT_EQ(pillar.Item, CL_Misc_QuarterPillarSpecial);
    cmcCellObj tree;
    tree.Parse("{($BasicTree)}", nullptr, nullptr);
    ASSERT_NE(tree.Font, nullptr);
    EXPECT_EQ(tree.Font->Height(), TFont().Height());
    EXPECT_EQ(tree.PopupMenuName(), nullptr);
}

}  // namespace
