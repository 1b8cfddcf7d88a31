#include "platform/HelpViewer.h"

#include <QAction>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"
#include "platform/WinControl.h"

namespace {

constexpr int StartWidth = 640;
constexpr int StartHeight = 600;

const HelpPageSource* FindPage(const HelpBook& book, const std::string& name)
{
    for (const HelpPageSource& page : book.Pages)
        if (page.Name == name)
            return &page;
    return nullptr;
}

std::string NameOf(const QUrl& url)
{
    // Links are bare page names; the browser resolves them against the page
    // shown, which gives the same bare name.
    std::string name = QStringToAnsi(url.path());
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Pages come from the book, never from disk or the network.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QWidget* parent, const HelpBook& book) : QTextBrowser(parent), m_book(book)
    {
        setObjectName("HelpBrowser");
        setOpenExternalLinks(false);
        setOpenLinks(true);
    }

    QVariant loadResource(int type, const QUrl& url) override
    {
        if (type != QTextDocument::HtmlResource)
            return QVariant();
        const HelpPageSource* page = FindPage(m_book, NameOf(url));
        if (!page)
            page = FindPage(m_book, m_book.Contents);
        return page ? QVariant(QString::fromLatin1(page->Html)) : QVariant();
    }

private:
    const HelpBook& m_book;
};

class HelpWindow;

// Plain pointer, not a guarded one held in a static: nothing of it is left
// to be destroyed after the toolkit, and the window clears it as it goes.
HelpWindow* g_window = nullptr;

class HelpWindow : public QWidget {
public:
    HelpWindow()
    {
        g_window = this;
        setObjectName("HelpWindow");
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* tools = new QToolBar(this);
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        Browser = new HelpBrowser(this, Book);
        QAction* contents = tools->addAction("Contents");
        QAction* back = tools->addAction("Back");
        QAction* forward = tools->addAction("Forward");
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(contents, &QAction::triggered, this, [this] { Go(Book.Contents); });
        connect(back, &QAction::triggered, Browser, &QTextBrowser::backward);
        connect(forward, &QAction::triggered, Browser, &QTextBrowser::forward);
        connect(Browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
        layout->addWidget(tools);
        layout->addWidget(Browser);
        resize(StartWidth, StartHeight);
    }

    ~HelpWindow() override
    {
        if (g_window == this)
            g_window = nullptr;
    }

    void ApplyFont()
    {
        const QFont font = ToQFont(Book.Font);
        Browser->setFont(font);
        Browser->document()->setDefaultFont(font);
    }

    void Go(const std::string& name)
    {
        const std::string target = FindPage(Book, name) ? name : Book.Contents;
        // The same page again is no step of the history.
        if (NameOf(Browser->source()) == target)
            return;
        Browser->setSource(QUrl(AnsiToQString(target)), QTextDocument::HtmlResource);
    }

    void UpdateTitle()
    {
        const QString page = Browser->documentTitle();
        const QString book = AnsiToQString(Book.Title);
        setWindowTitle(page.isEmpty() ? book : book + " - " + page);
    }

    HelpBook Book;
    HelpBrowser* Browser = nullptr;
};

// Right of the owner's window when the screen has room there, so that the
// page and the cell it tells of are seen together; else where the system puts it.
void PlaceBeside(QWidget* window, const QWidget* owner)
{
    const QScreen* screen = owner->screen();
    if (!screen || !owner->isVisible())
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = owner->frameGeometry();
    if (frame.right() + 1 + window->width() <= room.right() + 1)
        window->move(frame.right() + 1, std::max(frame.top(), room.top()));
}

}  // namespace

void ShowHelpWindow(TWinControl* owner, const HelpBook& book, const std::string& page)
{
    HelpWindow* window = g_window;
    if (!window) {
        // A window of its own, so that it neither blocks nor stays above the
        // program's; it goes when the owner's window goes.
        window = new HelpWindow;
        if (owner && owner->Widget()) {
            QObject::connect(owner->Widget(), &QObject::destroyed, window, [] { CloseHelpWindow(); });
            PlaceBeside(window, owner->Widget()->window());
        }
    }
    window->Book = book;
    window->ApplyFont();
    window->Go(page);
    window->UpdateTitle();
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void CloseHelpWindow()
{
    delete g_window;
}

namespace HelpWindowProbe {

bool IsOpen()
{
    return g_window && g_window->isVisible();
}

std::string Page()
{
    return g_window ? NameOf(g_window->Browser->source()) : std::string();
}

std::string PageTitle()
{
    return g_window ? QStringToAnsi(g_window->Browser->documentTitle()) : std::string();
}

std::string WindowTitle()
{
    return g_window ? QStringToAnsi(g_window->windowTitle()) : std::string();
}

std::vector<std::string> Links()
{
    std::vector<std::string> links;
    if (!g_window)
        return links;
    const QTextDocument* document = g_window->Browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                const std::string href = QStringToAnsi(format.anchorHref());
                if (links.empty() || links.back() != href)
                    links.push_back(href);
            }
        }
    return links;
}

}  // namespace HelpWindowProbe
