// A save dialog that may not return a read-only file says so itself and
// stays open for another name, scripted and as the toolkit's real dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/TOpenDialog.h"
#include "platform/TSaveDialog.h"
#include "tests/common/FileTestSupport.h"

namespace {
namespace fs = std::filesystem;

const unsigned SaveOptions = ofOverwritePrompt | ofHideReadOnly | ofNoReadOnlyReturn | ofEnableSizing;

class ReadOnlyRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/mavrel-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Folder = pattern;
        ReadOnly = Folder + "/locked.zcf";
        std::ofstream(ReadOnly) << "46380001\r\n#\r\n";
        ASSERT_EQ(chmod(ReadOnly.c_str(), 0444), 0);
        Writable = Folder + "/open.zcf";
        std::ofstream(Writable) << "46380001\r\n#\r\n";
    }
    void TearDown() override
    {
        FileDialogScript::End();
        MessageBoxScript::End();
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    std::string Folder, ReadOnly, Writable;
};

TEST_F(ReadOnlyRefusal, AScriptedSaveDialogSaysSoAndTakesTheNextName)
{
    MessageBoxScript::Begin();
    FileDialogScript::Begin();
    FileTestSupport::WithoutFileOverride asAUser;
    ASSERT_TRUE(asAUser.Good);

    // The name without its extension is the same file once the dialog adds it.
    FileDialogScript::PushChoice(Folder + "/locked");
    FileDialogScript::PushChoice(Writable);
    TSaveDialog dialog(nullptr);
    dialog.DefaultExt = "zcf";
    dialog.Options = SaveOptions;
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, Writable);
    EXPECT_EQ(FileDialogScript::Log().size(), 1u);  // one dialog, still open after the refusal
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, "locked.zcf is read-only.\nPlease choose another name.");
    EXPECT_EQ(MessageBoxScript::Log()[0].Title, "Save As");
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_OK | MB_ICONWARNING));

    // Refused, then cancelled: no name.
    MessageBoxScript::Begin();
    FileDialogScript::PushChoice(ReadOnly);
    FileDialogScript::PushCancel();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(MessageBoxScript::Log().size(), 1u);
}

// Only a save dialog with the option refuses; a name of a file that root may
// write (the test's own rights) or of no file is taken as it is.
TEST_F(ReadOnlyRefusal, OnlyASaveDialogWithTheOptionRefusesAndOnlyWhatThisUserMayNotWrite)
{
    MessageBoxScript::Begin();
    FileDialogScript::Begin();
    struct Case {
        const char* What;
        TFileDialog::Kind Kind;
        unsigned Options;
        bool AsAUser;
        std::string Chosen;
    } cases[] = {
        {"save without the option", TFileDialog::dkSave, ofOverwritePrompt | ofHideReadOnly, true, ReadOnly},
        {"open", TFileDialog::dkOpen, ofHideReadOnly | ofFileMustExist | ofNoReadOnlyReturn, true, ReadOnly},
        {"a file root may write", TFileDialog::dkSave, SaveOptions, false, ReadOnly},
        {"a new file", TFileDialog::dkSave, SaveOptions, true, Folder + "/new.zcf"},
        {"a writable file", TFileDialog::dkSave, SaveOptions, true, Writable},
    };
    for (const Case& c : cases) {
        std::optional<FileTestSupport::WithoutFileOverride> asAUser;
        if (c.AsAUser)
            asAUser.emplace();
        FileDialogScript::PushChoice(c.Chosen);
        TFileDialog dialog(c.Kind, nullptr);
        dialog.Options = c.Options;
        EXPECT_TRUE(dialog.Execute()) << c.What;
        EXPECT_EQ(dialog.FileName, c.Chosen) << c.What;
    }
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

// The toolkit's own dialog, driven from inside its modal loop as a person
// would: type the read-only name and press Save, read the box, press OK,
// type another name, press Save.
TEST_F(ReadOnlyRefusal, TheRealSaveDialogRefusesAndStaysOpen)
{
    FileTestSupport::WithoutFileOverride asAUser;
    ASSERT_TRUE(asAUser.Good);
    std::vector<std::string> seen;
    int step = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Should a dialog hang on, it is closed after a bound and the test fails.
        if (clock.elapsed() > 20000) {
            if (auto* open = qobject_cast<QDialog*>(modal))
                open->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto press = [](QFileDialog* d, const std::string& name) {
            // Typed into the name field with the focus in it, as a person
            // does: the dialog then drops the selection of an earlier name.
            QApplication::setActiveWindow(d);
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            edit->setFocus();
            edit->setText(QString::fromStdString(name));
            // Queued: the box that the click opens runs a modal loop of its
            // own, in which this timer must fire again.
            QMetaObject::invokeMethod(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save), "click",
                                      Qt::QueuedConnection);
        };
        if (step == 0 && dialog && dialog->isVisible()) {
            step = 1;
            press(dialog, ReadOnly);
        } else if (step == 1 && box && box->isVisible()) {
            step = 2;
            seen.push_back(box->text().toStdString());
            QMetaObject::invokeMethod(box->button(QMessageBox::Ok), "click", Qt::QueuedConnection);
        } else if (step == 2 && dialog && dialog->isVisible()) {
            step = 3;
            seen.push_back("dialog still open");
            press(dialog, Folder + "/other");
        }
    });
    poll.start(20);

    TSaveDialog dialog(nullptr);
    dialog.DefaultExt = "zcf";
    dialog.InitialDir = Folder;
    dialog.Options = SaveOptions;
    const bool chosen = dialog.Execute();
    poll.stop();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.FileName, Folder + "/other.zcf");
    EXPECT_EQ(seen, (std::vector<std::string>{"locked.zcf is read-only.\nPlease choose another name.",
                                              "dialog still open"}));
}

}  // namespace
