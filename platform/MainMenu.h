#pragma once

#include <memory>

#include "platform/Menu.h"

class TForm;

// The menu bar of a form. The form frees it with itself; freeing it first
// takes it off the form.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TForm* owner);
    ~TMainMenu() override;

    TForm* Owner() const { return m_owner; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    TForm* m_owner;
};
