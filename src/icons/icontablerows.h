#pragma once

// Row builders for the icon tables. Paths are put together from adjacent string literals, so every
// row stays constant data with no code run before main. A path of the usual form is
// stem "_" size sep letter tail, e.g. "IconsLinux/Add_User_3" "_" "16" "_" "n" "_p.png".

// The three modes of one size; the size must be a plain number, it is also spelled into the path.
#define VELTO_ICON_SIZE(name, stem, size, sep, l0, l1, l2, tail)                                             \
    { name, stem "_" #size sep l0 tail, 0, size }, { name, stem "_" #size sep l1 tail, 1, size },            \
        { name, stem "_" #size sep l2 tail, 2, size },

// Sizes 16 to 48, the sizes of every icon set.
#define VELTO_ICON_LOW(name, stem, sep, l0, l1, l2, tail)                                                    \
    VELTO_ICON_SIZE(name, stem, 16, sep, l0, l1, l2, tail)                                                   \
    VELTO_ICON_SIZE(name, stem, 24, sep, l0, l1, l2, tail)                                                   \
    VELTO_ICON_SIZE(name, stem, 32, sep, l0, l1, l2, tail)                                                   \
    VELTO_ICON_SIZE(name, stem, 48, sep, l0, l1, l2, tail)

// Sizes 64 and 128, which only the 2018 set has.
#define VELTO_ICON_HIGH(name, stem, sep, l0, l1, l2, tail)                                                   \
    VELTO_ICON_SIZE(name, stem, 64, sep, l0, l1, l2, tail)                                                   \
    VELTO_ICON_SIZE(name, stem, 128, sep, l0, l1, l2, tail)

#define VELTO_ICON_ALL(name, stem, sep, l0, l1, l2, tail)                                                    \
    VELTO_ICON_LOW(name, stem, sep, l0, l1, l2, tail) VELTO_ICON_HIGH(name, stem, sep, l0, l1, l2, tail)

// One path (possibly empty) for all three modes of a size.
#define VELTO_ICON_SAME(name, path, size)                                                                    \
    { name, path, 0, size }, { name, path, 1, size }, { name, path, 2, size },

#define VELTO_ICON_LOW_SAME(name, path)                                                                      \
    VELTO_ICON_SAME(name, path, 16)                                                                          \
    VELTO_ICON_SAME(name, path, 24) VELTO_ICON_SAME(name, path, 32) VELTO_ICON_SAME(name, path, 48)

#define VELTO_ICON_HIGH_SAME(name, path) VELTO_ICON_SAME(name, path, 64) VELTO_ICON_SAME(name, path, 128)

// The small indicator pictures of the 2018 set: normal mode only, no folder.
#define VELTO_ICON_INDICATOR(name, stem)                                                                     \
    { name, stem "-9x9.png", 0, 9 }, { name, stem "-11x11.png", 0, 11 }, { name, stem "-13x13.png", 0, 13 }, \
        { name, stem "-18x18.png", 0, 18 },

// Closes a table.
#define VELTO_ICON_END                                                                                       \
    {                                                                                                        \
        nullptr, nullptr, 0, 0                                                                               \
    }
