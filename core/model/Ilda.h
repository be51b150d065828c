#pragma once
// The sections of one ILDA file as read: frames and palettes in file order.
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Point.h"

namespace vantoro {

struct TILDAframe {
    std::string Name;       // 8 characters in the file
    std::string Company;    // 8 characters in the file
    int32_t PointCount = 0;
    int32_t FrameNumber = 0;
    int32_t FrameTotal = 0;
    uint8_t Projector = 0;
    uint8_t Reserved = 0;
    std::vector<TPointRecord> Points;  // -128..127, y growing upward
};

struct TILDAPaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const TILDAPaletteEntry&, const TILDAPaletteEntry&) = default;
};

struct TILDAcolorplatte {
    std::string Name;
    std::string Company;
    int32_t EntryCount = 0;
    int32_t PaletteNumber = 0;
    int32_t ReservedWord = 0;
    uint8_t Projector = 0;
    uint8_t Reserved = 0;
    std::vector<TILDAPaletteEntry> Entries;
};

struct TILDAimage {
    std::vector<TILDAframe> IldaFrames;
    std::vector<TILDAcolorplatte> IldaPalettes;
};

}  // namespace vantoro
