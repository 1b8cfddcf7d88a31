#pragma once

class cmcCellObj;

// A ring of owned cells in the order they were added: the tree keeps the
// cells of its nodes here and the menus those of their entries.
class cmcCellList {
public:
    struct Link {
        cmcCellObj* Cell = nullptr;
        Link* Next = this;
        Link* Prev = this;
    };

    cmcCellList() = default;
    ~cmcCellList() { Clear(); }
    cmcCellList(const cmcCellList&) = delete;
    cmcCellList& operator=(const cmcCellList&) = delete;

    void Add(cmcCellObj* cell);
    void Remove(Link* link);  // frees the cell with its link
    void Clear();

    // Frees every cell for which drop(cell) is true.
    template <class Drop>
    void RemoveIf(Drop drop)
    {
        for (Link* link = Head.Next; link != &Head;) {
            Link* next = link->Next;
            if (drop(link->Cell))
                Remove(link);
            link = next;
        }
    }

private:
    Link Head;
};
