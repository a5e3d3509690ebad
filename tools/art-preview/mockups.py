#!/usr/bin/env python3
"""Composes whole screens from the real sprites, at the positions docs/art.md gives, and renders
them through the contact-sheet tool (the game's own rasteriser), so layout mistakes show up
before a scene builder exists.  The tints stand in for palette colours: the game multiplies the
greyscale parts the same way.

    python3 tools/art-preview/mockups.py [OUT_DIR]      (default /tmp/art-mockups)
"""
import os
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent.parent / "assets"
_count = [0]

# the turtle's layers on its 1000-unit canvas
EYES = (260, 196, 480, 183)
MOUTH = (385, 370, 230, 138)
STAINS = [(175, 560, 160, 160), (540, 700, 160, 160), (600, 150, 140, 120)]
SLOTS = {"scarf": (290, 400, 420, 420), "shield": (40, 500, 320, 320), "teddy": (590, 600, 300, 300),
         "glasses": (231, 24, 537, 537), "hat": (280, -110, 440, 440)}
GREEN_TURTLE = {"head": "#9ed98a", "legs": "#9ed98a", "tail": "#9ed98a", "shell": "#4f9a5a", "body": "#ffe3a3"}


def multiply(text, tint):
    tr, tg, tb = (int(tint[i:i + 2], 16) for i in (1, 3, 5))

    def one(m):
        h = m.group(1)
        r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
        return "#%02x%02x%02x" % (r * tr // 255, g * tg // 255, b * tb // 255)
    return re.sub(r"#([0-9a-fA-F]{6})", one, text)


def layer(rel, x, y, w, h, tint=None):
    """One sprite stretched into the rectangle, as a group the composite can hold."""
    text = (ASSETS / rel).read_text()
    if tint:
        text = multiply(text, tint)
    vb = [float(v) for v in re.search(r'viewBox="([^"]+)"', text).group(1).split()]
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S).replace("</svg>", "")
    _count[0] += 1
    n = _count[0]
    # gradient ids repeat from file to file; keep them apart inside one composite
    inner = re.sub(r'id="([^"]+)"', lambda m: f'id="m{n}{m.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#m{n}{m.group(1)})", inner)
    sx, sy = w / vb[2], h / vb[3]
    return f'<g transform="translate({x - vb[0] * sx},{y - vb[1] * sy}) scale({sx},{sy})">{inner}</g>'


def turtle(x, y, size, eyes="normal", mouth="normal", stains=True, mask=False, tints=GREEN_TURTLE, wears=None):
    s = size / 1000
    out = [layer(f"Turtle/{p}.svg", x, y, size, size, tints.get(p)) for p in ("tail", "legs", "shell", "body", "head")]
    out.append(layer("Turtle/cheeks.svg", x, y, size, size))
    if stains:
        out += [layer(f"Turtle/Stains/{i}.svg", x + a * s, y + b * s, c * s, d * s) for i, (a, b, c, d) in enumerate(STAINS)]
    a, b, c, d = EYES
    out.append(layer(f"Turtle/Eyes/{eyes}.svg", x + a * s, y + b * s, c * s, d * s))
    if mask:
        out.append(layer("Turtle/sleepingMask.svg", x + a * s, y + b * s, c * s, d * s))
    a, b, c, d = MOUTH
    out.append(layer(f"Turtle/Mouth/{mouth}.svg", x + a * s, y + b * s, c * s, d * s))
    for slot in ("scarf", "shield", "teddy", "glasses", "hat"):
        if wears and slot in wears and (ASSETS / wears[slot]).exists():
            a, b, c, d = SLOTS[slot]
            out.append(layer(wears[slot], x + a * s, y + b * s, c * s, d * s))
    return out


def write(path, w, h, layers, background=None):
    body = (f'<rect width="{w}" height="{h}" fill="{background}"/>' if background else "") + "".join(layers)
    path.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>')


def rooms(out):
    walls = ["#ffe3c4", "#cdeefa", "#d9d0f5", "#ffd6d6", "#d7f2dd"]
    floors = ["#e0a878", "#9fc7dd", "#c8966a", "#a88fd8", "#b8c9c0"]
    strips = ["#ffffff", "#ffffff", "#7a5a8a", "#ff9f5a", "#6fae8a"]
    for i, r in enumerate(("food", "bathroom", "bedroom", "games", "laboratory")):
        L = [layer(f"Rooms/{r}/background.svg", 0, 0, 1080, 1920, walls[i]),
             layer(f"Rooms/{r}/pattern.svg", 0, 0, 1080, 1300),
             layer(f"Rooms/{r}/floorStrip.svg", 0, 1270, 1080, 70, strips[i]),
             layer(f"Rooms/{r}/floor.svg", 0, 1320, 1080, 600, floors[i]),
             layer(f"Furnitures/{i}/0.svg", 0, 0, 1080, 1920),
             layer(f"Frame/{i}.svg", 412, 362, 256, 256),
             layer("UI/pictureFrame.svg", 380, 330, 320, 320),
             layer("UI/hudBar.svg", 0, 0, 1080, 260)]
        for k, need in enumerate(("hunger", "health", "happy", "energy")):
            x, y = 30 + (k % 2) * 380, 30 + (k // 2) * 100
            L += [layer(f"UI/Needs/{need}.svg", x, y, 80, 80), layer("UI/barFrame.svg", x + 90, y + 12, 260, 56),
                  layer("UI/barFill.svg", x + 97, y + 19, 160, 42, "#7cc47f")]
        L += [layer("UI/levelBadge.svg", 800, 30, 120, 120), layer("UI/moneyBar.svg", 780, 160, 270, 80)]
        L += turtle(220, 920, 640, mask=(i == 2), eyes="sleeping" if i == 2 else "normal",
                    mouth="opened" if i == 2 else "normal", stains=(i == 0))
        L += [layer("UI/arrowLeft.svg", 40, 1700, 150, 150), layer("UI/arrowRight.svg", 890, 1700, 150, 150),
              layer(f"UI/RoomButton/{i}.svg", 430, 1660, 220, 220), layer("UI/wardrobe.svg", 250, 1720, 140, 140),
              layer("UI/account.svg", 690, 1720, 140, 140)]
        if i == 2:
            L.append(layer("UI/wakeUp.svg", 860, 1480, 180, 180))
        write(out / f"room{i}.svg", 1080, 1920, L)


def faces(out):
    moods = [("normal", "normal"), ("open", "closed"), ("normal", "opened"), ("normal", "eating"), ("sleeping", "opened"),
             ("normal", "washingTeeth"), ("sad", "sad"), ("tired", "tired"), ("ill", "ill")]
    L = []
    for i, (e, m) in enumerate(moods):
        L += turtle((i % 3) * 340, (i // 3) * 340, 330, e, m, stains=False, mask=(e == "sleeping"))
    write(out / "faces.svg", 1020, 1020, L, "#cfe9c8")


def wardrobe(out):
    peach = {"head": "#ffb38a", "legs": "#ffb38a", "tail": "#ffb38a", "shell": "#a98be0", "body": "#fff4e0"}
    worn = {"hat": "Wears/hat/0.svg", "scarf": "Wears/scarf/1.svg", "glasses": "Wears/glasses/2.svg",
            "teddy": "Wears/teddy/3.svg", "shield": "Wears/shield/4.svg"}
    L = [layer("UI/Wardrobe/background.svg", 0, 0, 1080, 1920), layer("UI/Wardrobe/pedestal.svg", 190, 1120, 700, 180)]
    L += turtle(220, 560, 640, tints=peach, stains=False, wears=worn)
    L += [layer("UI/moneyBar.svg", 40, 90, 300, 90), layer("UI/home.svg", 900, 80, 140, 140),
          layer("UI/giftAd.svg", 880, 300, 180, 180), layer("UI/panel.svg", 40, 1330, 1000, 560)]
    for i, n in enumerate(("hat", "scarf", "glasses", "teddy", "shield")):
        x = 70 + i * 190
        L += [layer("UI/tab.svg", x, 1250, 180, 98, "#ffd35c" if i == 0 else "#ffffff"),
              layer(f"UI/Wardrobe/{n}.svg", x + 50, 1258, 80, 80)]
    L.append(layer("UI/removeWear.svg", 80, 1420, 200, 200))
    for i, c in enumerate(["#7cc47f", "#ff9f5a", "#6aa8e8", "#e8505b", "#a98be0", "#ffd35c"]):
        L.append(layer("Color.svg" if i < 3 else "lockedColor.svg", 320 + i * 115, 1450, 105, 105, c))
    for i, p in enumerate(("head", "shell", "body", "legs", "tail")):
        L.append(layer(f"Properties/{p}/1.svg", 80 + i * 180, 1660, 150, 150))
    write(out / "wardrobe.svg", 1080, 1920, L)


def climber(out):
    L = [layer("JumpUp/Sky/1.svg", 0, 0, 1080, 1920), layer("JumpUp/Decor/cloud.svg", 700, 300, 259, 130),
         layer("JumpUp/heightLine.svg", 0, 700, 1080, 9), layer("JumpUp/heightSign.svg", 40, 610, 140, 97),
         layer("JumpUp/stageMarker.svg", 0, 200, 1080, 65)]
    for x, y, extra in ((100, 1500, None), (600, 1180, "spring"), (300, 860, "snail"), (700, 540, None)):
        L.append(layer("JumpUp/platform.svg", x, y, 238, 49))
        if extra == "spring":
            L.append(layer("JumpUp/spring.svg", x + 86, y - 59, 65, 59))
        if extra == "snail":
            L.append(layer("JumpUp/snail.svg", x + 70, y - 70, 97, 70))
    L += [layer("JumpUp/coin.svg", 480, 1000, 59, 59), layer("JumpUp/coin.svg", 820, 420, 59, 59),
          layer("JumpUp/turtle.svg", 160, 1330, 119, 119), layer("JumpUp/deadZone.svg", -108, 1700, 1296, 432)]
    write(out / "climber.svg", 1080, 1920, L)


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/art-mockups")
    out.mkdir(parents=True, exist_ok=True)
    for f in out.glob("*.svg"):
        f.unlink()
    rooms(out); faces(out); wardrobe(out); climber(out)
    tool = pathlib.Path(os.environ.get("TMPDIR", "/tmp")) / "art-contact-sheet"
    subprocess.run(["cc", "-O2", "-o", str(tool), str(HERE / "contact_sheet.c"),
                    *subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image", "SDL2_ttf"], text=True).split()],
                   check=True)
    subprocess.run([str(tool), str(out), str(out / "mockups.png"), "540", "", "4"], check=True)


if __name__ == "__main__":
    main()
