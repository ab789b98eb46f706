#!/usr/bin/env python3
"""Checks that every kit function that stores around the cache also fences those stores.

Streaming (non-temporal) stores are weakly ordered: until a store fence, another thread, or a later store of
the same thread seen by another, may find the old data. So every function of the kit's objects that issues a
streaming store, directly or through the vector types' StoreStream, must also issue a fence, directly or
through vkStoreFence. Small helpers that are nothing but the store or the fence themselves (unoptimised
builds keep them out of line) count at their call sites instead.

    check_streaming_fenced.py OBJDUMP "a.o|b.o|..."
"""

import re
import subprocess
import sys

HEADER = re.compile(r"^[0-9a-fA-F]+ <(.+)>:$")
STREAM = re.compile(r"\bv?movnt[a-z]*\b")
FENCE = re.compile(r"\b[sm]fence\b")
STREAM_HELPER = "StoreStream"
FENCE_HELPER = "vkStoreFence"


def unfenced(objdump, path):
    listing = subprocess.run([objdump, "-d", "-r", "-C", "--no-show-raw-insn", path], check=True,
                             capture_output=True, text=True).stdout
    found = []
    name, streams, fenced = None, False, False

    def close():
        helper = name is not None and (STREAM_HELPER in name or FENCE_HELPER in name)
        if name is not None and streams and not fenced and not helper:
            found.append(name)

    for line in listing.splitlines():
        header = HEADER.match(line)
        if header:
            close()
            name, streams, fenced = header.group(1), False, False
            continue
        if STREAM.search(line) or STREAM_HELPER in line:
            streams = True
        if FENCE.search(line) or FENCE_HELPER in line:
            fenced = True
    close()
    return found


def main():
    objdump, objects = sys.argv[1], [o for o in sys.argv[2].split("|") if o]
    if not objects:
        sys.exit("no objects to check")
    failures = [f"{o}: {name}" for o in objects for name in unfenced(objdump, o)]
    if failures:
        sys.exit("Streaming stores without a store fence:\n" + "\n".join(failures))
    print(f"{len(objects)} objects: every function that stores around the cache fences its stores")


if __name__ == "__main__":
    main()
