#include "gui/help/NBrowser.h"

#include "data/files/NExecute.h"

namespace {

void OpenWithSystemBrowser(const NString& address) {
    // A local path without a drive letter is no web address: the browser needs it as a file address.
    if (!address.IsEmpty() && address[0] == u'/')
        NFile::ExecuteWWW("file://" + address);
    else
        NFile::ExecuteWWW(address);
}

void OpenWithSystemMail(const NString& address, const NString& subject) {
    NFile::ExecuteMail(address, subject);
}

NBrowserHook gBrowserHook = &OpenWithSystemBrowser;
NMailHook gMailHook = &OpenWithSystemMail;

} // namespace

void NSetBrowserHook(NBrowserHook hook) noexcept {
    gBrowserHook = hook != nullptr ? hook : &OpenWithSystemBrowser;
}

void NSetMailHook(NMailHook hook) noexcept {
    gMailHook = hook != nullptr ? hook : &OpenWithSystemMail;
}

void NOpenInBrowser(const NString& address) {
    gBrowserHook(address);
}

void NOpenMail(const NString& address, const NString& subject) {
    gMailHook(address, subject);
}
