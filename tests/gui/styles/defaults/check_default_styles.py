#!/usr/bin/env python3
"""Checks of the built-in styles that tools/gen_styles draws.

    check_default_styles.py determinism GENERATOR
        runs the generator twice, in two processes with different hash seeds, into two folders, and fails
        when any file differs
    check_default_styles.py complete PACK...
        reads each built style pack and fails when its definition lacks a part the style must have: every
        root attribute, both size tables for every kind, the eight fonts in the embedded face, the colours,
        the content rendering of all 22 kinds, every textured element with the states its painter uses, the
        icons, bitmaps and cursors (with their hot spots, opaque or transparent pixels only), every image an
        element names; and when a pack is 250 KB or larger

The names below are those of the definition format, written out here rather than taken from the generator,
so that the generator cannot leave out what this file expects.
"""

import filecmp
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

KINDS = ["empty", "nobackground", "window", "panel", "control", "static", "button", "captionbutton",
         "checkbox", "tracker", "rotator", "knob", "hscrollbar", "vscrollbar", "edit", "switcher",
         "progressbar", "listbox", "treecontrol", "tabset", "menu", "menubar"]
METRICS = ["deflayoutspace", "scrollerlayoutspace", "xspaceinncontent", "yspaceinncontent", "xborderinncontent",
           "yborderinncontent", "defaultlistboxitemheight", "listboxitemcheckboxsize", "defaulttreeitemheight",
           "treeitemcheckboxsize", "alphaenabled", "alphadisabled", "tabsetleftsize", "tabsetrightsize",
           "tabsetoverlapsize", "menubarleftsize", "menubarrightsize", "menubaroverlapsize", "checkboxiconsize",
           "maxstdiconsizex", "maxstdiconsizey", "maxstdbitmapsizex", "maxstdbitmapsizey", "hsplittersize",
           "vsplittersize", "windowbordersizex", "windowbordersizey"]
FONTS = ["normal", "bold", "italic", "small", "large1", "large2", "large3", "large4"]
COLORS = ["text", "shape", "highlight", "light", "dark", "red", "green", "blue"]
FACTORS = ["disabledalpha", "focusedalpha", "highlightedalpha", "clickedalpha"]
ICONS = ["left", "right", "up", "down", "add", "delete", "moveup", "movedown", "duplicate", "report", "list",
         "eye", "plus", "minus", "mul", "div", "close", "maximize", "unmaximize", "minimize", "help", "collapse",
         "load", "save", "saveas", "deletefile", "directory", "directoryup", "cancel", "ok", "default", "enable",
         "pencil", "selector", "eraser", "arrow", "clipboardcopy", "clipboardpaste", "process", "play", "pause",
         "zoomin", "zoomout", "zoomdefault", "bullet1", "bullet2", "bullet3", "checkboxoff", "checkboxon",
         "checkboxgrayed", "www", "mail", "phone"]
BITMAPS = ["yes", "no", "notice", "question", "exclamation"]
CURSORS = ["arrow", "wait", "cross", "ibeam", "link", "no", "pen", "eraser", "selection", "move", "size",
           "arrowud", "arrowlr", "hollow"]
EMBEDDED_FACE = "DejaVu Sans"
PACK_LIMIT = 250 * 1024

ALL = {"normal", "focused", "hl", "focusedhl", "clicked", "clickedhl", "disabled"}
CAPTIONS = ["smallcaption", "normalcaption", "largecaption"]
# Element path (children of the root) -> the states its painter uses, beyond which it may have more.
ELEMENTS = {
    "window/image": {"normal"}, "panel/image": {"normal"}, "menu/image": {"normal"},
    "control/image": {"normal", "focused", "disabled"},
    "edit/image": {"normal", "hl", "focused", "disabled"},
    "button/image": ALL, "captionbutton/image": ALL,
    "tracker/image": {"normal", "hl", "focused", "disabled"}, "tracker/selector": {"normal", "disabled"},
    "tracker/valuebutton": {"normal", "focused", "disabled"},
    "progressbar/image": {"normal", "disabled"}, "progressbar/selector": {"normal", "disabled"},
    "rotator/image": {"normal", "hl", "clicked", "focused", "disabled"}, "rotator/selector": {"normal", "disabled"},
    "knob/image": {"normal", "hl", "clicked", "focused", "disabled"}, "knob/selector": {"normal", "disabled"},
    "knob/valuebutton": {"normal", "focused", "disabled"},
    "hscrollbar/image": {"normal", "disabled"}, "hscrollbar/locator": {"normal", "hl", "clicked", "disabled"},
    "vscrollbar/image": {"normal", "disabled"}, "vscrollbar/locator": {"normal", "hl", "clicked", "disabled"},
    "tabset/image": {"normal"}, "tabset/item": {"normal", "hl"}, "tabset/selecteditem": {"normal", "focused"},
    "menubar/image": {"normal"}, "menubar/item": {"normal", "hl"}, "menubar/selecteditem": {"normal"},
    "listcontrol/selector": {"normal"}, "listcontrol/selecteditem": {"normal", "disabled"},
    "menu/selector": {"normal"}, "menu/selecteditem": {"normal"},
    "splitter/vimage": {"normal", "clicked"}, "splitter/himage": {"normal", "clicked"},
}
for frame in ("window", "panel", "control", "edit", "menu"):
    for caption in CAPTIONS:
        ELEMENTS[f"{frame}/{caption}"] = {"normal"}
for check in ("checkbox", "radiobutton"):
    ELEMENTS[f"{check}/image"] = {"normal"}
    for mark in ("on", "off", "grayed"):
        ELEMENTS[f"{check}/{mark}"] = {"normal", "hl", "clicked", "focused", "disabled"}


def read_pack(path):
    data = path.read_bytes()
    zero, index_length, data_length = struct.unpack("<iii", data[:12])
    index = data[12:12 + index_length]
    block = data[12 + index_length:12 + index_length + data_length]
    if zero != 0 or len(block) != data_length:
        raise ValueError("not a pack")
    if not index.lstrip().startswith(b"<"):
        index = zlib.decompress(index)
    root = ET.fromstring(index)
    resources = {}
    for entry in root.find("resources").findall("resource"):
        content = block[int(entry.get("offset")):int(entry.get("offset")) + int(entry.get("size"))]
        if entry.get("compressed", "0") != "0":
            content = zlib.decompress(content)
        resources[entry.get("id").lower()] = (entry, content)
    return len(data), root, resources


def tga_pixels(content):
    """Width, height and the alpha bytes of an uncompressed 32-bit TGA."""
    image_type, width, height, depth = content[2], *struct.unpack("<HH", content[12:16]), content[16]
    if image_type != 2 or depth != 32:
        raise ValueError(f"TGA of type {image_type} and depth {depth}")
    pixels = content[18 + content[0]:18 + content[0] + width * height * 4]
    return width, height, pixels[3::4]


def check_pack(path):
    size, root, resources = read_pack(path)
    faults = []
    if size >= PACK_LIMIT:
        faults.append(f"the pack has {size} bytes")
    attributes = {name.lower() for name in root.attrib}
    for name in [f"maincolor{i}" for i in range(4)] + ["iconcolor", "inverticons", "invertbitmaps"] + METRICS:
        if name not in attributes:
            faults.append(f"the root has no {name}")
    for name in ("resizex", "resizey"):
        if name in attributes:
            faults.append(f"the root sets {name}, which belongs to the user")
    for table in ("defaultcontrolsizes", "minimalcontrolsizes"):
        node = root.find(table)
        wanted = ["x", "y"] + [kind + axis for kind in KINDS[3:] for axis in "xy"]
        missing = [name for name in wanted if node is None or name not in node.attrib]
        if missing:
            faults.append(f"{table} lacks {', '.join(missing)}")
    fonts = root.find("fonts")
    for name in FONTS:
        font = None if fonts is None else fonts.find(name)
        faces = [] if font is None else [face.get("name") for face in font.findall("face")]
        if faces != [EMBEDDED_FACE] or (font is not None and "id" in font.attrib):
            faults.append(f"font {name} has the faces {faces}, not the embedded one alone")
    colors = root.find("colors")
    for name in COLORS + FACTORS:
        if colors is None or name not in colors.attrib:
            faults.append(f"colors lacks {name}")
    rendering = root.find("contentrendering")
    for kind in KINDS:
        node = None if rendering is None else rendering.find(kind)
        if node is None or "invert" not in node.attrib or "textshadowalpha" not in node.attrib:
            faults.append(f"contentrendering does not write out {kind}")
    for element_path, states in ELEMENTS.items():
        node = root.find(element_path)
        if node is None:
            faults.append(f"no element {element_path}")
            continue
        present = {child.tag for child in node if child.tag in ALL}
        if not states <= present:
            faults.append(f"{element_path} lacks the states {', '.join(sorted(states - present))}")
    for element_path in [p for p in ELEMENTS if p.split("/")[1] in CAPTIONS]:
        node = root.find(element_path)
        if node is not None and "captionheight" not in node.attrib:
            faults.append(f"{element_path} has no captionheight")
    for element_path, attribute in (("tracker", "enablevaluebutton"), ("hscrollbar", "arrowsize"),
                                    ("vscrollbar", "arrowsize"), ("treecontrol", "linecolor"),
                                    ("treecontrol", "fillcolor"), ("treecontrol", "parentcrossoffset")):
        node = root.find(element_path)
        if node is None or attribute not in node.attrib:
            faults.append(f"{element_path} has no {attribute}")
    if root.find("tracker") is not None and root.find("tracker").get("enablevaluebutton") != "1":
        faults.append("the tracker shows no value box")
    named = [image.get("id") for image in root.iter("image") if image.get("id") is not None]
    checks = root.find("controlcheckbox")
    named += [] if checks is None else [checks.get(name) for name in ("iconon", "iconoff", "icongrayed")]
    for name in named:
        if name is None or name.lower() not in resources:
            faults.append(f"an element names the image {name}, which the pack lacks")
    for name in ["icon" + icon for icon in ICONS] + ["bitmap" + bitmap for bitmap in BITMAPS]:
        if name not in resources:
            faults.append(f"no resource {name}")
    for cursor in CURSORS:
        entry = resources.get("cursor" + cursor)
        if entry is None:
            faults.append(f"no cursor {cursor}")
            continue
        index, content = entry
        width, height, alpha = tga_pixels(content)
        hot = (int(index.get("hotx", "-1")), int(index.get("hoty", "-1")))
        if index.get("minalpha") != "128":
            faults.append(f"cursor {cursor} has minalpha {index.get('minalpha')}")
        if any(a not in (0, 255) for a in alpha):
            faults.append(f"cursor {cursor} has pixels neither transparent nor opaque")
        if cursor == "hollow":
            if any(alpha):
                faults.append("the hollow cursor shows pixels")
        elif not (0 <= hot[0] < width and 0 <= hot[1] < height) or alpha[hot[1] * width + hot[0]] == 0:
            faults.append(f"cursor {cursor} has its hot spot {hot} off its shape")
    return faults


def determinism(generator):
    with tempfile.TemporaryDirectory() as folder:
        outputs = []
        for run, seed in enumerate(("1", "2")):
            output = pathlib.Path(folder) / str(run)
            subprocess.run([sys.executable, generator, str(output)], check=True,
                           env=dict(os.environ, PYTHONHASHSEED=seed))
            outputs.append(output)
        files = [sorted(p.relative_to(o).as_posix() for p in o.rglob("*") if p.is_file()) for o in outputs]
        if files[0] != files[1]:
            return ["the two runs wrote different files"]
        if not files[0]:
            return ["the generator wrote nothing"]
        _, mismatch, errors = filecmp.cmpfiles(outputs[0], outputs[1], files[0], shallow=False)
        return [f"{name} differs between runs" for name in mismatch + errors]


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "determinism":
        faults = determinism(sys.argv[2])
    elif len(sys.argv) >= 3 and sys.argv[1] == "complete":
        faults = [f"{pathlib.Path(pack).name}: {fault}" for pack in sys.argv[2:]
                  for fault in check_pack(pathlib.Path(pack))]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
