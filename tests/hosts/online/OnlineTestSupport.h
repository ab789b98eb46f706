#pragma once

#include "ShellEditorFixture.h"
#include "ShellTestSupport.h"

#include "data/crypto/NMD5Stream.h"
#include "foundation/time/NDateTime.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/help/NBrowser.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NWebServer.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace onlinetest {

using testsupport::LoopbackServer;
using testsupport::Reply;

constexpr const char* kConnectionError =
    "Couldn't connect to Nimbrel server. Please check your internet connection.";

/// What the browser and mail hooks were asked to open, and whether they fail.
struct Shell {
    static inline std::vector<std::string> opened;
    static inline std::vector<std::pair<std::string, std::string>> mails;
    static inline bool refuse = false;

    static void Browser(const NString& address) {
        if (refuse)
            throw NException("Could not execute file \"x\".");
        opened.push_back(Utf8(address));
    }
    static void Mail(const NString& address, const NString& subject) {
        if (refuse)
            throw NException("Could not execute file \"mailto:\".");
        mails.emplace_back(Utf8(address), Utf8(subject));
    }
};

using Met = shelltest::MetWindow;

/// The effect shell of product "NTessella" with its editor open on the windowless desktop, the browser and
/// the mail program recorded, and the web server a test server while one is used. `Answer` plays the user
/// in the modal windows that open one after another.
class OnlineFixture : public shelltest::ShellEditorFixture {
protected:
    using Step = std::function<void(NControl& window)>;

    OnlineFixture() : ShellEditorFixture(&shelltest::GainEffectInterface) {
        NSetBrowserHook(&Shell::Browser);
        NSetMailHook(&Shell::Mail);
        Shell::opened.clear();
        Shell::mails.clear();
        Shell::refuse = false;
    }
    ~OnlineFixture() override {
        answering_ = false;
        CloseShell();
        NSetBrowserHook(nullptr);
        NSetMailHook(nullptr);
    }

    /// The services talk to `server` from now on.
    static void Use(const LoopbackServer& server) {
        NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
    }

    /// Each step plays the user in the next modal window that shows, in order, and must close it.
    void Answer(std::vector<Step> steps) {
        steps_.assign(steps.begin(), steps.end());
        met.clear();
        answering_ = true;
        Desktop().Post([this] { RunStep(); });
    }
    /// Every step was played.
    bool Answered() const { return steps_.empty(); }

    // Acts of the user in a window.
    void Click(const NControl& control) { ClickMiddle(control); }
    void PressButton(NControl& window, const char* id) {
        NControl* button = FindControl(window, id);
        ASSERT_NE(button, nullptr) << id;
        Click(*button);
    }
    void Type(NEdit& edit, const char16_t* text) {
        ClickAt(edit, 4, edit.GetHeight() / 2);
        Desktop().TypeText(NString(text));
    }
    /// Closes a box with its first button (OK, Close, Yes) or its second (No).
    void Button(NControl& box, int32_t index) {
        auto* dialog = dynamic_cast<NMessageDialogWindow*>(&box);
        ASSERT_NE(dialog, nullptr) << "no message box in front";
        Click(*dialog->GetButton(index));
    }
    Step CloseBox() {
        return [this](NControl& box) { Button(box, 0); };
    }

    /// The check code and hash a note of `subject` from `email` carries this year.
    static std::string CheckCode() {
        return std::to_string(static_cast<int32_t>(NDateTime::UtcNow().date.year) * NT_SUBMISSION_CHECK);
    }
    static std::string Hash(const std::string& subject, const std::string& email) {
        const std::string message = CheckCode() + subject + email;
        NMD5Stream digest(0);
        digest.Write(message.data(), static_cast<int32_t>(message.size()));
        digest.Finish();
        return Utf8(digest.GetDigestText());
    }

    /// The modal windows the steps met, in order.
    std::vector<Met> met;

private:
    void RunStep() {
        if (!answering_ || steps_.empty())
            return;
        // A window that has just opened takes no click for a moment.
        Desktop().AdvanceClock(200);
        Pump();
        NControl* window = Desktop().GetForegroundControl();
        ASSERT_NE(window, nullptr);
        Met seen;
        if (auto* box = dynamic_cast<NMessageDialogWindow*>(window)) {
            seen.kind = Utf8(box->GetCaption());
            seen.text = Utf8(box->GetInfo().GetContent()->GetText());
        } else {
            seen.kind = Utf8(window->GetID());
        }
        seen.owner = Desktop().GetOwnerWindow(*window);
        met.push_back(seen);
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*window);
        if (!steps_.empty())
            Desktop().Post([this] { RunStep(); });
    }

    std::deque<Step> steps_;
    bool answering_ = false;
};

} // namespace onlinetest
