// The sheet factory and the model sheets: class by tag, pages and banks,
// columns cut per model and options, rows per recall option.
#include "tests/app/ShellTestSupport.h"

#include <ostream>
#include <set>

#include "app/iuiSh_ColCutM31.h"
#include "app/iuiSh_Common.h"
#include "clone/CloneCodes.h"
#include "clone/dst_CDrv_Result.h"
#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/Settings.h"
#include "sheets/cuiGrid.h"
#include "transceiver/MemoryMap.h"

namespace {

// The channel numbers of a Recall sheet's rows.
std::set<int32_t> RecallNumbers(cuiSheet& sheet)
{
    // Collecting into a set makes a channel count once however many CT_Conv cells of its row carry
    // the number, so the size is the number of channels.
    std::set<int32_t> numbers;
    cuiGrid* grid = sheet.GetGrid();
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            if (sheet.Cell(c, r)->Category == CT_Conv)
                numbers.insert(sheet.Cell(c, r)->Number);
    return numbers;
}

// Gives each test a running shell that already shows its top page. Tests then ask the main object
// for further sheets by reference and own what they get.
class SheetFactoryTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base class puts the known settings in place (model 3, options 1, 1 and 9) before
        // Start builds the main object over them.
        ShellTest::SetUp();
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    }

    // CreateSheet hands over a raw pointer that the caller must delete, hence the unique_ptr. A
    // test sets the model and options in Environ first, because Rebuild is what lays out the grid
    // for them.
    std::unique_ptr<cuiSheet> Build(const char* reference)
    {
        std::unique_ptr<cuiSheet> sheet(Main->CreateSheet(Main->GetRightPanel(), reference));
        sheet->Rebuild();
        return sheet;
    }

    // Items of the columns that keep a width.
    static std::set<int32_t> ShownItems(cuiSheet& sheet)
    {
        // An item counts as shown when at least one column of nonzero width holds it, even if a
        // cut column holds it too.
        std::set<int32_t> items;
        cuiGrid* grid = sheet.GetGrid();
        for (int c = 0; c < grid->ColCount(); ++c)
            for (int r = 0; r < grid->RowCount(); ++r)
                if (grid->ColWidths(c) > 0)
                    items.insert(sheet.Cell(c, r)->Item);
        return items;
    }

    void CloseOpenSheet() { Main->CloseSheet(); }
};

TEST_F(SheetFactoryTest, TagChoosesTheSheetClass)
{
    CloseOpenSheet();
    std::unique_ptr<cuiSheet> plain(Main->CreateSheet(Main->GetRightPanel(), "GI_Sheet_TopPage"));
    // A reference without a tag gives neither of the two special classes, and the key is the whole
    // reference.
    EXPECT_EQ(dynamic_cast<iuiSh_Common*>(plain.get()), nullptr);
    EXPECT_EQ(dynamic_cast<iuiSh_ColCut*>(plain.get()), nullptr);
    EXPECT_STREQ(plain->GetKey(), "GI_Sheet_TopPage");

    std::unique_ptr<cuiSheet> expert(Main->CreateSheet(Main->GetRightPanel(), "[St_Common]GI_Sheet_Expert,1"));
    auto* common = dynamic_cast<iuiSh_Common*>(expert.get());
    ASSERT_NE(common, nullptr);
    // For a common sheet the number after the comma is the page.
    EXPECT_EQ(common->GetPage(), 1);
    EXPECT_STREQ(expert->GetKey(), "[St_Common]GI_Sheet_Expert,1");

    std::unique_ptr<cuiSheet> recall(Main->CreateSheet(Main->GetRightPanel(), "[St_ColCut]GI_Sheet_Recall,10,200"));
    // The same kind of tag can carry two numbers: here 10 is the bank and 200 the offset at which
    // its channel numbers begin.
    auto* channels = dynamic_cast<iuiSh_ColCutM31*>(recall.get());
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetBank(), 10);
    EXPECT_EQ(channels->GetNumberOffset(), 200);

    // Tags are compared exactly.
    std::unique_ptr<cuiSheet> lower(Main->CreateSheet(Main->GetRightPanel(), "[st_common]GI_Sheet_Common,0"));
    EXPECT_EQ(dynamic_cast<iuiSh_Common*>(lower.get()), nullptr);
}

// One model with its two options, and the items expected on either side. An item in neither set is
// not checked, so the sets need not name every column.
struct ColumnCase {
    uint8_t Model, OptU, OptK;
    std::set<int32_t> Shown, Cut;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages. The casts
// to int matter, since a uint8_t would be streamed as a character.
void PrintTo(const ColumnCase& c, std::ostream* out)
{
    *out << "model " << int(c.Model) << " u " << int(c.OptU) << " k " << int(c.OptK);
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ChannelColumnTest : public SheetFactoryTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ChannelColumnTest, ModelAndOptionsChooseTheColumns)
{
    CloseOpenSheet();
    Environ.ModelType = GetParam().Model;
    // Option m is passed back unchanged, because SetRadioOptions takes all three together and this
    // test varies only the other two.
    Environ.SetRadioOptions(GetParam().OptU, GetParam().OptK, Environ.OptM);
    auto sheet = Build("[St_ColCut]GI_Sheet_MemoryCH,1,20");
    std::set<int32_t> shown = ShownItems(*sheet);
    for (int32_t item : GetParam().Shown)
        EXPECT_TRUE(shown.count(item)) << ItemName(item);
    for (int32_t item : GetParam().Cut)
        EXPECT_FALSE(shown.count(item)) << ItemName(item);
    // No cut cell takes the cursor, and the first column is one that shows.
    cuiGrid* grid = sheet->GetGrid();
    // Cut columns stay in the grid with width 0, so the column indexes do not move. Their cells
    // must refuse selection or the cursor could land on something invisible.
    for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->ColWidths(c) == 0) {
                EXPECT_FALSE(sheet->Cell(c, r)->IsSelectable()) << c << "," << r;
            }
    EXPECT_GT(grid->ColWidths(sheet->GetFirstCol()), 0);
    // Rows carry the bank's channel numbers.
    EXPECT_EQ(sheet->Cell(sheet->GetFirstCol(), sheet->GetFirstRow())->Number, 20);
}

// Model 0 shows the combined CL_Mch_FreqRT column where models 1 and 3 show CL_Mch_Freq and
// CL_Mch_FreqT. Model 1 runs with both options at 0 and loses the name, Dup and WxCh columns that
// model 3 has.
INSTANTIATE_TEST_SUITE_P(
    Models, ChannelColumnTest,
    ::testing::Values(ColumnCase{0, 1, 1, {CL_Mch_FreqRT, CL_Mch_Name, CL_Mch_Tx_Inhibit, CL_Mch_Tag},
                                 {CL_Mch_WxCh, CL_Mch_Freq, CL_Mch_FreqT, CL_Mch_Dup}},
                      ColumnCase{3, 1, 1, {CL_Mch_WxCh, CL_Mch_Freq, CL_Mch_FreqT, CL_Mch_Dup, CL_Mch_Name},
                                 {CL_Mch_FreqRT}},
                      ColumnCase{1, 0, 0, {CL_Mch_Freq, CL_Mch_FreqT, CL_Mch_Tag},
                                 {CL_Mch_WxCh, CL_Mch_FreqRT, CL_Mch_Dup, CL_Mch_Name}}));

TEST_F(SheetFactoryTest, RecallRowsFollowTheRecallOption)
{
    CloseOpenSheet();
    // Option m is the highest slot index counted from 0, so 9 gives ten channels and 4 gives five.
    // Two values show that the row count follows the option and is not fixed.
    for (int32_t optM : {9, 4}) {
        Environ.SetRadioOptions(Environ.OptU, Environ.OptK, optM);
        auto sheet = Build("[St_ColCut]GI_Sheet_Recall,10,200");
        std::set<int32_t> numbers = RecallNumbers(*sheet);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(int(numbers.size()), optM + 1);
        // For m 9 this is 5 + 9 + 1 = 15 rows, for m 4 it is 10.
        EXPECT_EQ(sheet->GetGrid()->RowCount(), 5 + optM + 1);  // five fixed rows, one per usable slot
        EXPECT_EQ(sheet->GetGrid()->ColCount(), 11);
        EXPECT_EQ(*numbers.begin(), 200);
    }
}

TEST_F(SheetFactoryTest, SettingPagesLeaveOutRowsOfOtherModels)
{
    CloseOpenSheet();
    // Searches the whole grid whatever the column widths, unlike ShownItems: a row of another
    // model must be absent, not just hidden.
    auto hasItem = [](cuiSheet& sheet, int32_t item) {
        cuiGrid* grid = sheet.GetGrid();
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (sheet.Cell(c, r)->Item == item)
                    return true;
        return false;
    };
    Environ.ModelType = 3;
    auto common = Build("[St_Common]GI_Sheet_Common,0");
    EXPECT_TRUE(hasItem(*common, CL_Common_Alert));
    EXPECT_EQ(common->GetGrid()->RowCount(), 10);
    EXPECT_EQ(common->GetGrid()->ColCount(), 4);
    // A missing title label is compared as an empty caption, which fails the expectation instead
    // of dereferencing null.
    EXPECT_EQ(common->GetTitleLabel() ? common->GetTitleLabel()->Caption() : "", " Common Setting");
    auto expert = Build("[St_Common]GI_Sheet_Expert,1");
    EXPECT_TRUE(hasItem(*expert, CL_Common_Duplex));
    EXPECT_EQ(expert->GetGrid()->RowCount(), 47);
    EXPECT_EQ(expert->GetGrid()->ColCount(), 4);
    // Both sheets built for model 3 are destroyed before the model changes, so none of them lives
    // on under the settings of another model.
    common.reset();
    expert.reset();

    Environ.ModelType = 0;
    common = Build("[St_Common]GI_Sheet_Common,0");
    EXPECT_FALSE(hasItem(*common, CL_Common_Alert));
    // Two rows fewer than for model 3 on each page, 8 against 10 here and 45 against 47 below,
    // while the four columns stay.
    EXPECT_EQ(common->GetGrid()->RowCount(), 8);
    EXPECT_EQ(common->GetGrid()->ColCount(), 4);
    expert = Build("[St_Common]GI_Sheet_Expert,1");
    EXPECT_FALSE(hasItem(*expert, CL_Common_Duplex));
    EXPECT_EQ(expert->GetGrid()->RowCount(), 45);
    EXPECT_EQ(expert->GetGrid()->ColCount(), 4);
    EXPECT_EQ(expert->GetTitleLabel() ? expert->GetTitleLabel()->Caption() : "", " EXPERT");
}

// Option m from each way it comes in, beyond the ten recall entries there are.
struct RecallWayIn {
    // Selects the branch of the test body by its exact text; the last branch asserts its own, so a
    // misspelt way fails.
    const char* Way;
    int Value;
};

void PrintTo(const RecallWayIn& c, std::ostream* out)
{
    *out << c.Way << " " << c.Value;
}

// Derives from ShellTest directly, because each way needs its own moment and arguments for Start.
class RecallOptionWayIn : public ShellTest, public ::testing::WithParamInterface<RecallWayIn> {};

TEST_P(RecallOptionWayIn, TheRecallSheetNeverHasMoreThanTenRows)
{
    const RecallWayIn& c = GetParam();
    const std::string way = c.Way;
    // Comes before any Start, so that a message box raised during start-up would also be in the
    // log checked below. TearDown ends the script.
    MessageBoxScript::Begin();
    if (way == "settings") {
        // "Etc Data" as a previous run or a hand edit left it, the rest as now.
        Start();
        const std::string programKey = Environ.SettingsKey;
        // Each value gets a settings key of its own, apart from the program's, so the two settings
        // cases cannot read each other's data.
        Environ.SettingsKey = "Software\\ZelkTest\\RecallWayIn" + std::to_string(c.Value);
        Environ.Save();
        {
            // The store lives only in this block: the changed value is synced and the object gone
            // before Load reads the key again.
            TSettings store(Environ.SettingsKey);
            store.WriteDword("Setup", "Etc Data", uint32_t(c.Value));
            ASSERT_TRUE(store.Sync());
        }
        Environ.Load();
        Environ.SettingsKey = programKey;
    } else if (way == "identification") {
        Start();
        // An identification answer put together by hand, so no radio or port is needed. Byte 17 of
        // the 26 information bytes carries the option value under test.
        dst_CDrv_Result answer;
        answer.Operation = CO_Info;
        answer.Code = CE_OK;
        answer.Value1 = 0x4638;
        answer.Value2 = 1;
        std::vector<uint8_t> info(26, 0x20);
        info[16] = 0x0F;
        info[17] = uint8_t(c.Value);
        answer.Info.AssignBytes(info.data(), int32_t(info.size()));
        // Called directly in the manner of a driver's completion callback, with the main object as
        // its data pointer. The code must still be CE_OK afterwards, or the options event would
        // follow a rejected answer.
        cuiMain::CheckIdentAnswer(Main.get(), &answer);
        ASSERT_EQ(answer.Code, CE_OK);
        EvMan.Send(EV_Clone_Options, 0, 0);
    } else {
        ASSERT_EQ(way, "new in expert mode");
        Start({"mavrel", "/EXPERT"});
        // The value goes into the default image before FileNew, which is how a new file brings it
        // in.
        Main->DefaultImageObject().SetByte(MemoryMap::RecallMemory, uint8_t(c.Value));
        Main->FileNew();
    }
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    // Every value tried is above 9 and must come out as 9: 10, 20 and 255 all end at the same
    // limit.
    EXPECT_EQ(Environ.OptM, 9);

    Main->CloseSheet();
    std::unique_ptr<cuiSheet> sheet(Main->CreateSheet(Main->GetRightPanel(), "[St_ColCut]GI_Sheet_Recall,10,200"));
    sheet->Rebuild();
    std::set<int32_t> numbers = RecallNumbers(*sheet);
    // An assertion, because begin and rbegin may not be dereferenced on an empty set. Ten distinct
    // numbers with 200 lowest and 209 highest leave no room for a gap.
    ASSERT_EQ(numbers.size(), 10u);
    EXPECT_EQ(*numbers.begin(), 200);
    EXPECT_EQ(*numbers.rbegin(), 209);
}

// 0x7E holds m 15 and 0x56 m 10, both with a good parity bit.
INSTANTIATE_TEST_SUITE_P(Ways, RecallOptionWayIn,
                         ::testing::Values(RecallWayIn{"settings", 0x7E}, RecallWayIn{"settings", 0x56},
                                           RecallWayIn{"identification", 20}, RecallWayIn{"identification", 255},
                                           RecallWayIn{"new in expert mode", 10},
                                           RecallWayIn{"new in expert mode", 255}));

}  // namespace
