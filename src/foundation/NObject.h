#pragma once

/// The root of the library's class tree.
///
/// Objects that a list, holder or slot owns are deleted through this class, so every class that is ever
/// owned that way derives from it. It has no data; its only virtual operation is the destructor.
class NObject {
public:
    NObject() noexcept = default;
    NObject(const NObject&) noexcept = default;
    NObject& operator=(const NObject&) noexcept = default;
    virtual ~NObject();
};
