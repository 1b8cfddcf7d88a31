#include "platform/HelpViewer.h"

#include <QAction>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"
#include "platform/WinControl.h"

namespace {

constexpr int StartWidth = 640;
constexpr int StartHeight = 600;

HelpBook& Book()
{
    static HelpBook book;
    return book;
}

const HelpPageSource* FindPage(const std::string& name)
{
    for (const HelpPageSource& page : Book().Pages)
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
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        setObjectName("HelpBrowser");
        setOpenExternalLinks(false);
        setOpenLinks(true);
    }

    QVariant loadResource(int type, const QUrl& url) override
    {
        if (type != QTextDocument::HtmlResource)
            return QVariant();
        const HelpPageSource* page = FindPage(NameOf(url));
        if (!page)
            page = FindPage(Book().Contents);
        return page ? QVariant(QString::fromLatin1(page->Html)) : QVariant();
    }
};

class HelpWindow : public QWidget {
public:
    HelpWindow()
    {
        setObjectName("HelpWindow");
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* tools = new QToolBar(this);
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        Browser = new HelpBrowser(this);
        QAction* contents = tools->addAction("Contents");
        QAction* back = tools->addAction("Back");
        QAction* forward = tools->addAction("Forward");
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(contents, &QAction::triggered, this, [this] { Go(Book().Contents); });
        connect(back, &QAction::triggered, Browser, &QTextBrowser::backward);
        connect(forward, &QAction::triggered, Browser, &QTextBrowser::forward);
        connect(Browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
        layout->addWidget(tools);
        layout->addWidget(Browser);
        resize(StartWidth, StartHeight);
    }

    void ApplyFont()
    {
        const QFont font = ToQFont(Book().Font);
        Browser->setFont(font);
        Browser->document()->setDefaultFont(font);
    }

    void Go(const std::string& name)
    {
        const std::string target = FindPage(name) ? name : Book().Contents;
        // The same page again is no step of the history.
        if (NameOf(Browser->source()) == target)
            return;
        Browser->setSource(QUrl(AnsiToQString(target)), QTextDocument::HtmlResource);
    }

    void UpdateTitle()
    {
        const QString page = Browser->documentTitle();
        const QString book = AnsiToQString(Book().Title);
        setWindowTitle(page.isEmpty() ? book : book + " - " + page);
    }

    HelpBrowser* Browser = nullptr;
};

QPointer<HelpWindow>& TheWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

void ShowHelpWindow(TWinControl* owner, const HelpBook& book, const std::string& page)
{
    Book() = book;
    QPointer<HelpWindow>& window = TheWindow();
    if (!window) {
        // A window of its own, so that it neither blocks nor stays above the
        // program's; it goes when the owner's window goes.
        window = new HelpWindow;
        if (owner && owner->Widget())
            QObject::connect(owner->Widget(), &QObject::destroyed, window, [] { CloseHelpWindow(); });
    }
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
    delete TheWindow().data();
}

namespace HelpWindowProbe {

bool IsOpen()
{
    return TheWindow() && TheWindow()->isVisible();
}

std::string Page()
{
    return TheWindow() ? NameOf(TheWindow()->Browser->source()) : std::string();
}

std::string PageTitle()
{
    return TheWindow() ? QStringToAnsi(TheWindow()->Browser->documentTitle()) : std::string();
}

std::string WindowTitle()
{
    return TheWindow() ? QStringToAnsi(TheWindow()->windowTitle()) : std::string();
}

std::vector<std::string> Links()
{
    std::vector<std::string> links;
    if (!TheWindow())
        return links;
    const QTextDocument* document = TheWindow()->Browser->document();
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
