#pragma once

#include "foundation/NObject.h"
#include "foundation/text/NString.h"

class NXMLItem;

/// An object that saves itself as one attribute of an XML item and reads itself back.
///
/// The attribute is named by the storage name, "value" until the owner (or a value's description) renames
/// it. The base operations store a storage text; classes that keep numbers override `Store` and `Load`.
class NStorable : public NObject {
public:
    NStorable() noexcept : name_("value") {}
    NStorable(const NStorable&) = delete;
    NStorable& operator=(const NStorable&) = delete;
    ~NStorable() override;

    /// The name of the XML attribute the object is stored under.
    const NString& GetStorageName() const noexcept { return name_; }
    void SetStorageName(const NString& name) noexcept { name_ = name; }

    /// The text stored in the attribute. Empty here.
    virtual NString GetStorageText() const;
    /// Sets the object from a stored text. Does nothing here.
    virtual void SetStorageText(const NString& text);
    /// Restores the default; whether that changed anything. Nothing to restore here.
    virtual bool SetDefault();

    /// Sets the attribute named by the storage name to `GetStorageText`. Returns true (something was
    /// written).
    virtual bool Store(NXMLItem& item) const;
    /// Passes the attribute named by the storage name to `SetStorageText`; without that attribute restores
    /// the default.
    virtual void Load(NXMLItem& item);

private:
    NString name_;
};
