#pragma once

// Geometry of anything placed on screen: controls and top-level windows.
// For a top-level window Left and Top are screen coordinates.
class TControl {
public:
    virtual ~TControl() = default;

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    void SetBounds(int left, int top, int width, int height);

protected:
    // Hook for subclasses that own a real widget: move and size it.
    virtual void BoundsChanged() {}

private:
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

inline void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    BoundsChanged();
}
