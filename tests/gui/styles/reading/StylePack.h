#pragma once

#include "data/xml/NXMLItem.h"
#include "graphics/NColor.h"

#include <cstdint>
#include <string>
#include <vector>

class NBaseStyle;

/// The bytes of an uncompressed 32-bit TGA of width x height pixels of one colour, rows from the top.
std::string SolidTga(int32_t width, int32_t height, NColor color);

/// A style pack built in memory: a definition that holds exactly what a complete textured definition
/// requires (every required element with a "normal" state, the eight fonts' seven elements with the
/// embedded face, the eight colours, 14 cursors of 2 x 2 pixels) and the resources beside it. Tests change
/// the definition through `Root()` and the resources through `Add` and `Remove`, then take the bytes.
class StylePack {
public:
    StylePack();

    NXMLItem& Root() noexcept { return root_; }
    /// The element at a path of names below the root ("button/image/normal"); created where missing.
    NXMLItem& At(const std::string& path);
    /// Removes the element at a path (the last name) from its parent.
    void RemoveAt(const std::string& path);

    /// A resource; `attributes` are extra pairs for its index entry (a cursor's "hotx" and so on).
    void Add(const std::string& name, const std::string& bytes, bool compressed = false,
             std::vector<std::pair<std::string, std::string>> attributes = {});
    void AddImage(const std::string& name, int32_t width, int32_t height, NColor color,
                  bool compressed = false);
    void Remove(const std::string& name);

    /// The pack file's bytes.
    std::string Bytes() const;
    /// `LoadResources` of the bytes.
    void LoadInto(NBaseStyle& style) const;

private:
    struct Resource {
        std::string name;
        std::string bytes;
        bool compressed;
        std::vector<std::pair<std::string, std::string>> attributes;
    };

    NXMLItem root_;
    std::vector<Resource> resources_;
};
