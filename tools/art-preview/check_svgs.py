#!/usr/bin/env python3
"""Checks every SVG under a folder against what the game's rasteriser draws.

SDL2_image draws SVG with nanosvg, which silently skips text, <use>, filters, masks,
clip paths and patterns, so a sprite that relies on them looks broken only on screen.
This catches that before anyone has to look.  Exit status 1 when a file fails.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
ALLOWED = {
    "svg", "g", "defs", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line",
    "linearGradient", "radialGradient", "stop", "title", "desc",
}
FORBIDDEN_ATTRS = {"filter", "mask", "clip-path", "class", "href", "{http://www.w3.org/1999/xlink}href"}


def check(path: pathlib.Path) -> list[str]:
    problems = []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as err:
        return [f"not well-formed XML: {err}"]
    if root.tag != NS + "svg":
        problems.append("root element is not <svg> in the SVG namespace")
    if not re.fullmatch(r"\s*-?[\d.]+\s+-?[\d.]+\s+[\d.]+\s+[\d.]+\s*", root.get("viewBox", "")):
        problems.append("missing or malformed viewBox")
    for attr in ("width", "height"):
        if not re.fullmatch(r"[\d.]+", root.get(attr, "")):
            problems.append(f"missing plain pixel {attr}")
    ids = set()
    refs = set()
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ALLOWED:
            problems.append(f"element <{tag}> is not drawn by the game")
        for attr, value in el.attrib.items():
            if attr in FORBIDDEN_ATTRS:
                problems.append(f"attribute {attr} on <{tag}>")
            if "url(" in value:
                refs.update(re.findall(r"url\(#([^)]+)\)", value))
                if re.search(r"url\((?!#)", value):
                    problems.append(f"external reference in {attr}")
        if tag in ("linearGradient", "radialGradient") and el.get("gradientUnits") != "userSpaceOnUse":
            # nanosvg reads a bare number as pixels even in bounding-box units, so 0..1 fractions
            # collapse the gradient to its last colour; percentages work
            for attr in ("x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"):
                value = el.get(attr)
                if value is not None and not value.strip().endswith("%"):
                    problems.append(f"<{tag}> {attr}={value!r} needs a percentage")
        if el.get("id"):
            if el.get("id") in ids:
                problems.append(f"duplicate id {el.get('id')}")
            ids.add(el.get("id"))
    for ref in sorted(refs - ids):
        problems.append(f"reference to undefined #{ref}")
    return problems


# Sprites that take turns in one renderer: a face swap must not shift the face, so each group
# shares one viewBox and one drawn size.
SAME_BOX = (
    ("Turtle/Eyes/*.svg", "Turtle/sleepingMask.svg"),
    ("Turtle/Mouth/*.svg",),
    ("Turtle/tail.svg", "Turtle/legs.svg", "Turtle/shell.svg", "Turtle/body.svg", "Turtle/head.svg", "Turtle/cheeks.svg"),
)


def box(path: pathlib.Path):
    root = ET.parse(path).getroot()
    return root.get("viewBox"), root.get("width"), root.get("height")


def check_groups(root: pathlib.Path, selected: set) -> list[str]:
    problems = []
    for patterns in SAME_BOX:
        files = sorted(f for p in patterns for f in root.glob(p) if f in selected)
        boxes = {}
        for f in files:
            try:
                boxes.setdefault(box(f), []).append(f.relative_to(root).as_posix())
            except ET.ParseError:
                pass  # reported by check()
        if len(boxes) > 1:
            problems.append("sprites that swap in one place differ in viewBox or size: "
                            + "; ".join(f"{b}: {', '.join(n)}" for b, n in boxes.items()))
    return problems


def main() -> int:
    """check_svgs.py ROOT [PART ...]: every SVG under ROOT, or only under the named parts of it."""
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "assets")
    parts = [root / p for p in sys.argv[2:]] or [root]
    files = sorted({f for p in parts for f in ([p] if p.is_file() else p.rglob("*.svg"))})
    bad = 0
    if not files:
        print(f"no SVG files under {', '.join(map(str, parts))}")
        return 1
    for f in files:
        for p in check(f):
            print(f"{f}: {p}")
            bad += 1
    for p in check_groups(root, set(files)):
        print(f"{root}: {p}")
        bad += 1
    print(f"checked {len(files)} SVG files, {bad} problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
