#include "data/files/NSystemPath.h"

std::u16string NToSystemPath(const NString& path) {
    return path.VisitText([](const auto* text, int32_t length) {
        std::u16string units;
        units.reserve(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i)
            units.push_back(NCodeUnit(text[i]));
        return units;
    });
}

NString NFromSystemPath(std::u16string_view path) {
    NString text;
    if (!path.empty())
        text.AppendWide(path.data(), static_cast<int32_t>(path.size()));
    return text;
}
