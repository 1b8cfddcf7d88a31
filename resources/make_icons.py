#!/usr/bin/env python3
"""Draws the program's 16-pixel icons as XPM files (C arrays compiled in)."""

PALETTE = {
    '.': 'None', 'k': '#000000', 'w': '#FFFFFF', 'g': '#808080', 's': '#C0C0C0',
    'y': '#FFD000', 'o': '#806000', 'r': '#E01010', 'm': '#800000', 'b': '#2050C0',
    'n': '#102060', 'c': '#80C0FF', 'e': '#108010', 'l': '#60D060', 't': '#F0E0A0',
}

def canvas():
    return [['.'] * 16 for _ in range(16)]

def rect(c, x0, y0, x1, y1, ch, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                c[y][x] = ch
            elif fill:
                c[y][x] = fill

def line(c, x0, y0, x1, y1, ch):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        c[round(y0 + (y1 - y0) * i / n)][round(x0 + (x1 - x0) * i / n)] = ch

def page(c, fill='w'):
    rect(c, 3, 1, 12, 14, 'k', fill)
    for y in (2, 3):
        for x in range(11 - (3 - y), 13):
            c[y][x] = '.'
    line(c, 10, 1, 12, 3, 'k')
    c[3][10] = 'k'; c[2][10] = 'k'; c[3][11] = 'k'

def arrow_down(c, x, y, ch):
    line(c, x, y, x, y + 5, ch)
    line(c, x - 3, y + 2, x, y + 5, ch)
    line(c, x + 3, y + 2, x, y + 5, ch)

def icon_new():
    c = canvas(); page(c)
    rect(c, 0, 0, 4, 4, 'y', 'y'); c[2][2] = 'w'
    return c

def icon_open():
    c = canvas()
    rect(c, 1, 4, 14, 13, 'o', 't')
    rect(c, 1, 3, 6, 4, 'o', 't')
    line(c, 3, 8, 15, 8, 'o'); line(c, 3, 8, 1, 13, 'o'); line(c, 15, 8, 13, 13, 'o')
    for y in range(9, 13):
        for x in range(3 - (y - 8) // 2 + 1, 14 - (y - 8) // 2):
            c[y][x] = 'y'
    return c

def icon_save():
    c = canvas()
    rect(c, 1, 1, 14, 14, 'k', 'b')
    rect(c, 4, 1, 11, 6, 'k', 'w')
    rect(c, 4, 9, 11, 14, 'k', 's')
    c[2][9] = 'k'; c[3][9] = 'k'; c[4][9] = 'k'
    return c

def icon_print():
    c = canvas()
    rect(c, 4, 1, 11, 6, 'k', 'w')
    rect(c, 1, 6, 14, 11, 'k', 's')
    rect(c, 4, 10, 11, 14, 'k', 'w')
    c[8][12] = 'e'
    return c

def radio(c):
    rect(c, 5, 4, 11, 15, 'k', 'g')
    line(c, 9, 0, 9, 4, 'k')
    rect(c, 6, 5, 10, 8, 'n', 'c')
    for y in (10, 12, 14):
        for x in (6, 8, 10):
            c[y][x] = 's'

def icon_read():
    c = canvas(); radio(c)
    arrow_down(c, 2, 6, 'r'); line(c, 2, 6, 2, 11, 'r')
    return c

def icon_write():
    c = canvas(); radio(c)
    line(c, 2, 5, 2, 11, 'e'); line(c, 0, 7, 2, 5, 'e'); line(c, 4, 7, 2, 5, 'e')
    return c

def icon_information():
    c = canvas()
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 56:
                c[y][x] = 'b' if d > 42 else 'c'
    rect(c, 7, 3, 8, 4, 'n', 'n')
    rect(c, 7, 6, 8, 12, 'n', 'n')
    return c

def icon_folder():
    c = canvas()
    rect(c, 1, 4, 14, 13, 'o', 'y')
    rect(c, 1, 2, 6, 4, 'o', 'y')
    line(c, 2, 5, 13, 5, 't')
    return c

def icon_page():
    c = canvas(); page(c)
    for y in (6, 8, 10, 12):
        line(c, 5, y, 10, y, 'g')
    return c

def icon_bank():
    c = canvas()
    rect(c, 2, 2, 13, 13, 'n', 'c')
    for y in (4, 7, 10):
        line(c, 4, y, 11, y, 'n')
        c[y][4] = 'r'
    return c

def icon_warning():
    # a mark at the right and bottom: drawn over a node's own image
    c = canvas()
    for y in range(5, 16):
        half = (y - 5) * 4 // 10
        for x in range(11 - half, 12 + half):
            c[y][x] = 'y'
        c[y][11 - half] = 'o'; c[y][11 + half] = 'o'
    line(c, 6, 15, 15, 15, 'o')
    for y in (8, 9, 10, 11, 12):
        c[y][11] = 'k'
    c[14][11] = 'k'
    return c

def icon_error():
    c = canvas()
    for y in range(5, 16):
        for x in range(5, 16):
            d = (x - 10.5) ** 2 + (y - 10.5) ** 2
            if d <= 30:
                c[y][x] = 'm' if d > 22 else 'r'
    line(c, 8, 8, 13, 13, 'w'); line(c, 13, 8, 8, 13, 'w')
    return c

ICONS = {
    'new': icon_new, 'open': icon_open, 'save': icon_save, 'print': icon_print,
    'read': icon_read, 'write': icon_write, 'information': icon_information,
    'folder': icon_folder, 'page': icon_page, 'bank': icon_bank,
    'warning': icon_warning, 'error': icon_error,
}

for name, draw in ICONS.items():
    pixels = draw()
    used = sorted({ch for row in pixels for ch in row})
    lines = ['"16 16 %d 1"' % len(used)]
    lines += ['"%s c %s"' % (ch, PALETTE[ch]) for ch in used]
    lines += ['"%s"' % ''.join(row) for row in pixels]
    with open('icon_%s.xpm' % name, 'w') as f:
        f.write('/* XPM */\nstatic const char* const icon_%s[] = {\n' % name)
        f.write(',\n'.join(lines) + '};\n')
