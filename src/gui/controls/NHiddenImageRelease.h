#pragma once

/// A control that keeps images of its own beside the renderer's back buffers (caches it can render again
/// from what it keeps). When the editor it belongs to is hidden, the editor's root asks it to give them
/// back; the next paint after the editor is shown again renders them anew. GUI thread only.
class NHiddenImageRelease {
public:
    /// Frees the images; the data they are rendered from stays.
    virtual void ReleaseImagesWhileHidden() noexcept = 0;

protected:
    NHiddenImageRelease() = default;
    ~NHiddenImageRelease() = default;
};
