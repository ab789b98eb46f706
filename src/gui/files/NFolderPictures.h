#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>
#include <vector>

class NBitmap;

/// The ".directoryicon" pictures of one directory tree, decoded once and shared by every folder node that
/// shows one: a picture lives while a node holds it and is decoded again when it is next needed after
/// that. A picture file that is not a readable PNG, or larger than `kMaxSide` on a side, counts as missing
/// (its size is read from the file's header, so that a huge image is never decoded); within one listing
/// such a file is tried once.
///
/// GUI thread only.
class NFolderPictures {
public:
    /// The name of the picture file of a folder and of every folder below it without one of its own.
    static constexpr const char* kPictureName = ".directoryicon";
    /// Pixels.
    static constexpr int32_t kMaxSide = 256;

    /// Starts the listing of `folder`: forgets which picture files failed, so that they are tried again,
    /// and which picture the folder's children inherit, which the first `Find` of a child looks up once
    /// for all of them.
    void BeginListing(const NString& folder);
    /// Lets the inherited picture go: it lives on in the nodes that show it.
    void EndListing() noexcept;
    /// The picture of `folder`: its own ".directoryicon" or the nearest parent's that can be read; null
    /// when none. Never throws `NException`.
    std::shared_ptr<const NBitmap> Find(const NString& folder);

    /// Whether the PNG header of the file at `path` gives a size of at most `kMaxSide` x `kMaxSide`, read
    /// without decoding the image. False for a file that is no PNG or cannot be read.
    static bool HasAcceptableSize(const NString& path);

private:
    struct Entry {
        NString path;
        std::weak_ptr<const NBitmap> picture;
        bool failed = false;
    };
    /// The decoded picture of one file, shared; null when it cannot be used.
    std::shared_ptr<const NBitmap> Load(const NString& path);
    /// The picture of the folder's own ".directoryicon"; null when it has none that can be read.
    std::shared_ptr<const NBitmap> FindOwn(const NString& folder);
    /// The picture that `folder` and the folders above it give, searched upwards.
    std::shared_ptr<const NBitmap> Climb(NString folder);

    /// The folder being listed, whose picture its children inherit.
    NString listedFolder_;
    bool listing_ = false;
    bool inheritedKnown_ = false;
    std::shared_ptr<const NBitmap> inherited_;

    /// Few: one per picture file met.
    std::vector<Entry> entries_;
};
