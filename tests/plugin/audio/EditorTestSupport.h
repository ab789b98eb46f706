/*
 * Lets tests run the life of a plug-in's editor with no real window. The link makes editors that
 * do little beyond counting calls, and the counts go into a record kept in the link, so they can
 * still be read after an editor is destroyed. The link must therefore outlive the editors it made.
 */
#pragma once

#include "plugin/audio/NAudioPlugin.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace audiotest {

/// What the plug-in did to the editor window that `FakeLink` made.
struct EditorRecord {
    int32_t prepared = 0;
    NEditorSize minimalClientSize;
    int32_t cleared = 0;
    int32_t focused = 0;
    int32_t destroyed = 0;
    int32_t repainted = 0;
};

class FakeEditor : public NAudioPluginEditor {
public:
    explicit FakeEditor(EditorRecord& record) : record_(record) {}
    ~FakeEditor() override { ++record_.destroyed; }
    NEditorSize GetSize() const override { return size_; }
    void SetSize(NEditorSize size) override { size_ = size; }
    void Repaint() override { ++record_.repainted; }
    void ClearContents() override { ++record_.cleared; }
    void PrepareForHost(NEditorSize minimalClientSize) override {
        ++record_.prepared;
        record_.minimalClientSize = minimalClientSize;
    }
    void ResetSize() override { size_ = {}; }
    NEditorSize ComputeMinimalSize() override { return {100, 100}; }
    void FocusInitialControl() override { ++record_.focused; }
    // The function is dropped without being run, and the answer is false for every caller.
    bool RunAfterHandlers(std::function<void()>) override { return false; }

private:
    EditorRecord& record_;
    NEditorSize size_;
};

class FakeLink : public NAudioPluginEditorLink {
public:
    bool HasWindowSystem() const override { return windowSystem; }
    // This assigns and returns in one step, so with canInitialise false a call also sets
    // windowSystem back to false.
    bool InitializeWindowSystem() override { return windowSystem = canInitialise; }
    void RequestExecuteEvents() override {}
    std::unique_ptr<NAudioPluginEditor> CreateEditor(NAudioPlugin&) override {
        // Editors from one link share one record, so the counts add up over them.
        return std::make_unique<FakeEditor>(record);
    }
    bool GetTabletMode() const override { return false; }
    void SetTabletMode(bool) override {}
    std::optional<int32_t> GetWorkAreaWidth() const override { return std::nullopt; }

    // Atomic, so one thread may read it while another initialises; the record has no such
    // protection.
    std::atomic<bool> windowSystem{false};
    bool canInitialise = true;
    EditorRecord record;
};

class EditorPlugin : public NAudioPlugin {
public:
    int32_t builds = 0;
    int32_t releases = 0;

protected:
    void BuildEditor() override { ++builds; }
    void ReleaseEditor() override { ++releases; }
};

} // namespace audiotest
