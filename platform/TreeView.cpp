/*
 * Presents a one-column QTreeWidget as a tree control and turns its signals into OnChange,
 * OnExpanded and OnCollapsed, with TTreeNodes finding the node for an item. A new current item
 * goes through SelectionChanged, which calls FireChange at once or by way of a timer. Icons are
 * drawn into the items, so a new image source means drawing them all again. The palette's inactive
 * highlight is copied from other colours, so SetFont and SetColor finish by calling
 * SetHideSelection.
 */
#include "platform/TreeView.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

#include "platform/ImageList.h"
#include "platform/QtBridge.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"

struct TTreeView::Impl {
    QTreeWidget* Tree = nullptr;
    std::unique_ptr<QObject> Context;  // our connections die with it
    QTimer ChangeTimer;
};

namespace {

// One node stays selected whatever the user clicks: the toolkit's single
// selection lets a click below the last node or a Ctrl+click on the selected
// node leave none, which a desktop tree never does.
class NodeTree : public QTreeWidget {
protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
        // NoUpdate leaves the selection as it was. Calls such as clearSelection do not pass
        // through here, so SetSelected(nullptr) can still leave no node selected.
        if (!index.isValid() || (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

QTreeWidget* NewTree()
{
    auto* tree = new NodeTree;
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIconSize(QSize(16, 16));
    return tree;
}

}  // namespace

TTreeView::TTreeView(TWinControl* owner)
    : TWinControl(owner, NewTree()), m_impl(std::make_unique<Impl>()), m_nodes(std::make_unique<TTreeNodes>(this))
{
    m_impl->Tree = static_cast<QTreeWidget*>(Widget());
    m_impl->Context = std::make_unique<QObject>();
    m_impl->ChangeTimer.setSingleShot(true);
    QObject* context = m_impl->Context.get();
    QObject::connect(&m_impl->ChangeTimer, &QTimer::timeout, context, [this] { FireChange(); });
    QObject::connect(m_impl->Tree, &QTreeWidget::currentItemChanged, context, [this] { SelectionChanged(); });
    QObject::connect(m_impl->Tree, &QTreeWidget::itemExpanded, context, [this](QTreeWidgetItem* item) {
        if (auto handler = OnExpanded)
            handler(m_nodes->NodeOf(item));
    });
    QObject::connect(m_impl->Tree, &QTreeWidget::itemCollapsed, context, [this](QTreeWidgetItem* item) {
        // A selection that the collapse hides moves to the collapsed node, as
        // a desktop tree does, with its change event.
        for (QTreeWidgetItem* above = m_impl->Tree->currentItem(); above; above = above->parent()) {
            // With C under B under A and C current, collapsing A climbs from C to B, whose parent
            // is A, so A becomes current. If A itself is current, nothing matches and the
            // selection stays.
            if (above->parent() == item) {
                // This raises currentItemChanged, so without a change delay OnChange runs before
                // OnCollapsed.
                m_impl->Tree->setCurrentItem(item);
                break;
            }
        }
        if (auto handler = OnCollapsed)
            handler(m_nodes->NodeOf(item));
    });
    // The member already starts as true, but the palette takes on the hidden colours only through
    // this call.
    SetHideSelection(true);
}

TTreeView::~TTreeView()
{
    // The order matters: the connections go first, so that no signal reaches a half-destroyed
    // view, and the nodes go while the widget still exists, because their destructor walks its
    // items.
    m_impl->Context.reset();
    m_impl->ChangeTimer.stop();
    m_nodes.reset();
}

void TTreeView::SetImages(TImageList* images)
{
    // Only the pointer is kept, so the list has to outlive its use here. Null falls back to the
    // built-in icons.
    m_images = images;
    if (images)
        m_impl->Tree->setIconSize(QSize(images->Width(), images->Height()));
    UpdateAllIcons();
}

void TTreeView::SetOverlay(int overlayIndex, int imageIndex)
{
    if (overlayIndex < 0 || overlayIndex >= 4)
        return;
    m_overlays[overlayIndex] = imageIndex;
    UpdateAllIcons();
}

void TTreeView::SetBuiltinIcons(TBuiltinIconSet set)
{
    m_builtinIcons = set;
    UpdateAllIcons();
}

const QImage* TTreeView::ImageAt(int index) const
{
    return m_images ? m_images->ImageAt(index) : BuiltinIcon(m_builtinIcons, index);
}

int TTreeView::OverlayImage(int overlayIndex) const
{
    return overlayIndex >= 0 && overlayIndex < 4 ? m_overlays[overlayIndex] : -1;
}

void TTreeView::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    QPalette palette = m_impl->Tree->palette();
    if (hide) {
        // The selection is still there but painted in the background colour, so it can't be told
        // from other rows. Only the inactive group changes; the active colours stay intact for the
        // other branch to copy.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
    } else {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    m_impl->Tree->setPalette(palette);
}

TTreeNode* TTreeView::Selected() const
{
    QTreeWidgetItem* item = m_impl->Tree->currentItem();
    // The current item can be unselected, and then the answer is null.
    return item && item->isSelected() ? m_nodes->NodeOf(item) : nullptr;
}

void TTreeView::SetSelected(TTreeNode* node)
{
    if (node) {
        m_impl->Tree->setCurrentItem(node->QtItem());
    } else {
        // Clearing the current item does not clear the selection. The selection goes first, so a
        // handler run by the second call finds neither.
        m_impl->Tree->clearSelection();
        m_impl->Tree->setCurrentItem(nullptr);
    }
}

void TTreeView::SetFont(const TFont& font)
{
    m_font = font;
    m_impl->Tree->setFont(ToQFont(font));
    QPalette palette = m_impl->Tree->palette();
    palette.setColor(QPalette::Text, ToQColor(font.Color));
    m_impl->Tree->setPalette(palette);
    // The new text colour also has to reach the inactive highlighted text, which holds a copy of
    // the old one.
    SetHideSelection(m_hideSelection);
}

void TTreeView::SetColor(TColor colour)
{
    m_color = colour;
    QPalette palette = m_impl->Tree->palette();
    palette.setColor(QPalette::Base, ToQColor(colour));
    m_impl->Tree->setPalette(palette);
    SetHideSelection(m_hideSelection);
}

void TTreeView::SelectionChanged()
{
    if (m_changeDelay <= 0) {
        FireChange();
        return;
    }
    // With a delay of 300 ms, changes at 0, 100 and 200 ms give one event at about 500 ms.
    m_impl->ChangeTimer.start(m_changeDelay);  // a further change starts the wait again
}

void TTreeView::FireChange()
{
    // The handler is called through a copy, so it may replace OnChange while running. The node is
    // read now, not when the timer started.
    if (auto handler = OnChange)
        handler(Selected());
}

void TTreeView::UpdateAllIcons()
{
    for (TTreeNode* node = m_nodes ? m_nodes->GetFirstNode() : nullptr; node; node = node->GetNext())
        UpdateNodeIcon(node);
}

void TTreeView::UpdateNodeIcon(TTreeNode* node)
{
    if (!node)
        return;
    // The overlay takes two steps: after SetOverlay(2, 7), a node with overlay index 2 gets image
    // 7 from the same source as its own image.
    const QImage* overlay = ImageAt(OverlayImage(node->OverlayIndex()));
    QSize size = m_images ? QSize(m_images->Width(), m_images->Height()) : QSize(16, 16);
    auto compose = [&](int index) {
        const QImage* image = ImageAt(index);
        // An overlay without an image still makes a pixmap; with neither, the null pixmap is left
        // out of the icon below.
        if (!image && !overlay)
            return QPixmap();
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        if (image)
            painter.drawImage(0, 0, *image);
        if (overlay)
            painter.drawImage(0, 0, *overlay);  // the mark is drawn over the node's image
        return pixmap;
    };
    QPixmap normal = compose(node->ImageIndex());
    QPixmap selected = compose(node->SelectedIndex());
    QIcon icon;
    if (!normal.isNull())
        icon.addPixmap(normal, QIcon::Normal);
    if (!selected.isNull())
        icon.addPixmap(selected, QIcon::Selected);
    // Set even when the icon is empty, which removes one drawn earlier.
    node->QtItem()->setIcon(0, icon);
}
