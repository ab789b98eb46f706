// ntessella-layout: the product's editor built on the windowless desktop, its layout written as text.
//
//   ntessella-layout [--size WxH] [--style light|dark] [--factor 1|1.5|2] [--mode sliders|knobs|buttons]
//                    [--press ID_PATH [--choose ITEM]] [--out FILE]
//
// Without --out the dump goes to the standard output. Exit code 0, or 1 with a message on failure.
#include "LayoutEditor.h"

#include "foundation/NException.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool ParseSize(const char* text, nt::layout::Request& request) {
    int width = 0;
    int height = 0;
    char extra = 0;
    // The trailing %c catches leftover text: "800x600" converts two fields and passes, "800x600px"
    // converts a third and is refused. `request` stays unchanged on a refusal.
    if (std::sscanf(text, "%dx%d%c", &width, &height, &extra) != 2 || width <= 0 || height <= 0)
        return false;
    request.width = width;
    request.height = height;
    return true;
}

// Exit code 2 marks a command line that was refused, apart from the 1 that `main` returns when the
// dump or its file fails.
int Usage() {
    std::fputs("usage: ntessella-layout [--size WxH] [--style light|dark] [--factor 1|1.5|2] "
               "[--mode sliders|knobs|buttons] [--press ID_PATH [--choose ITEM]] [--out FILE]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    nt::layout::Request request;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // Options come in pairs with a value, so a last argument standing alone is refused: in
        // "--size 800x600 --out", i is 3 and argc 4.
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        if (std::strcmp(option, "--size") == 0) {
            if (!ParseSize(value, request))
                return Usage();
        } else if (std::strcmp(option, "--style") == 0) {
            request.look.style = value;
        } else if (std::strcmp(option, "--factor") == 0) {
            request.look.factor = value;
        } else if (std::strcmp(option, "--mode") == 0) {
            // Not checked here: `DumpRealEditor` throws for an unknown tag, and for an empty one
            // takes the mode the plug-in reports.
            request.look.mode = value;
        } else if (std::strcmp(option, "--press") == 0) {
            request.press = value;
        } else if (std::strcmp(option, "--choose") == 0) {
            char* end = nullptr;
            const long item = std::strtol(value, &end, 10);
            // Refuses text without digits, text after the number ("3x") and negatives, since -1 in
            // `request.choose` means no choice. The upper bound also stops the limit value strtol
            // gives on overflow, so the cast below keeps the number.
            if (end == value || *end != 0 || item < 0 || item > 1000)
                return Usage();
            request.choose = static_cast<int32_t>(item);
        } else if (std::strcmp(option, "--out") == 0) {
            out = value;
        } else {
            return Usage();
        }
    }
    try {
        // The dump is finished before the output file is opened, so a failed build leaves an
        // existing file as it was.
        const std::string dump = nt::layout::DumpRealEditor(request);
        if (out.empty()) {
            std::fputs(dump.c_str(), stdout);
            return 0;
        }
        std::ofstream file(out, std::ios::binary);
        file << dump;
        // Flushing here brings out a late write error while it can still change the exit code; a
        // file that could not be opened ends here too.
        if (!file.flush()) {
            std::fprintf(stderr, "ntessella-layout: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    } catch (const NException& error) {
        const NSharedBytes text = error.Message().ToUTF8(true);
        std::fprintf(stderr, "ntessella-layout: %s\n", reinterpret_cast<const char*>(text.Data()));
        return 1;
    }
}
