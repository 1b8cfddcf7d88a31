#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ShortCut.h"

class QAction;
class QMenu;
class QWidget;
class TMenu;

// One entry of a main or popup menu, and the list of its sub-entries. Its
// owner frees it with itself, and so does its parent item; a freed item
// leaves both. An item with sub-entries opens a submenu, and runs its own
// click just before that submenu opens. The caption "-" makes a separator;
// "&" marks the accelerator letter.
class TMenuItem {
public:
    explicit TMenuItem(TMenuItem* owner = nullptr);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    TMenuItem* Owner() const { return m_owner; }
    TMenuItem* Parent() const { return m_parent; }
    TMenu* Menu() const;  // the menu of the root item above, or none

    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);  // takes it from its old parent
    void Remove(TMenuItem* item);              // out of the list, not freed
    void Delete(int index);                    // out of the list and freed
    void Clear();                              // frees every sub-entry

    const std::string& Caption() const { return m_caption; }  // ANSI
    void SetCaption(const std::string& caption);
    bool IsLine() const { return m_caption == "-"; }
    TShortCut ShortCut() const { return m_shortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

    intptr_t Tag = 0;
    std::function<void(TMenuItem* sender)> OnClick;

    // Runs OnClick; the handler may free this item.
    virtual void Click();

    // Expires when this item is freed: for holders that may outlive it.
    std::weak_ptr<void> LifeToken() const { return m_life; }

    // Platform-internal.
    QAction* Action() const { return m_action; }
    void MakeRoot(TMenu* menu, QWidget* container);
    void UpdateImage();

private:
    QWidget* Container();  // where the sub-entries' actions go
    void DropSubmenuWhenEmpty();
    void UpdateAction();

    TMenuItem* m_owner = nullptr;
    TMenuItem* m_parent = nullptr;
    TMenu* m_menu = nullptr;            // root items only
    QWidget* m_rootContainer = nullptr; // root items only
    std::vector<TMenuItem*> m_items;
    std::vector<TMenuItem*> m_owned;
    QAction* m_action = nullptr;
    QMenu* m_submenu = nullptr;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::string m_caption;
    TShortCut m_shortCut = 0;
    bool m_checked = false;
    bool m_visible = true;
    bool m_enabled = true;
    int m_imageIndex = -1;
};
