#!/usr/bin/env python3
"""Writes Velmora's SVG art into content/art/ (our own drawing; see content/art/STYLE.md).

    scripts/generate-art.py [OUTDIR]

Every picture is a function below; rerun after changing one and commit the SVGs with it.
"""
import json
import math
import pathlib
import sys

# The palette of STYLE.md.
BG, SURFACE, RAISED = "#12142A", "#1E2240", "#2A2F55"
PRIMARY, PRIMARY_PRESSED, ACCENT = "#4A55D8", "#3A43B8", "#FFC83A"
COIN, COIN_DARK, COIN_LIGHT = "#F5B82E", "#C4841A", "#FFE7A0"
PREMIUM, PREMIUM_DARK, PREMIUM_LIGHT = "#2FD6A8", "#12876A", "#B8FFEA"
SUCCESS, DANGER, TEXT, MUTED = "#187A42", "#C9353B", "#F4F6FF", "#A9B0D6"
# The form controls take their colours from the theme every screen reads.
_THEME_FILE = json.loads((pathlib.Path(__file__).resolve().parent.parent / "content" / "ui" /
                          "theme.json").read_text())
THEME = {**_THEME_FILE["named"], **_THEME_FILE["colours"]}
# Keyed by the prefix of the art names each game's settings asset gives (logo, gameButton).
GAMES = {
    "Match3": ("#E85CB0", "#6A1F55"),
    "Solitaire": ("#2FA36B", "#0F4A30"),
    "OrbitPopper": ("#36C5F0", "#0E3F5C"),
    "BerryDash": ("#FF8A3D", "#7A3510"),
}


def svg(width, height, body, defs="", fit="xMidYMid meet"):
    # fit: "none" stretches the picture over any rectangle (buttons, panels); "xMidYMid slice"
    # covers it and crops (backgrounds); the default keeps the whole picture (icons, logos).
    head = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}" ' \
           f'width="{width}" height="{height}" preserveAspectRatio="{fit}">\n'
    if defs:
        head += f"<defs>{defs}</defs>\n"
    return head + body + "\n</svg>\n"


def vertical(name, top, bottom):
    return (f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            "</linearGradient>")


def shadow(name="drop", dy=4, blur=4, opacity=0.35):
    return (f'<filter id="{name}" x="-20%" y="-20%" width="140%" height="150%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur / 2}"/>'
            f'<feOffset dy="{dy}"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def polygon(cx, cy, radius, sides, turn=-math.pi / 2, inner=None):
    points = []
    count = sides * 2 if inner else sides
    for i in range(count):
        r = radius if not inner or i % 2 == 0 else inner
        a = turn + i * 2 * math.pi / count
        points.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(points)


def coin(prize=False):
    mark = (f'<polygon points="{polygon(64, 66, 28, 5, inner=12)}" fill="{COIN_LIGHT}"/>'
            if prize else f'<rect x="56" y="38" width="16" height="52" rx="8" fill="{COIN_LIGHT}"/>')
    return svg(128, 128, f'''<g filter="url(#drop)">
<circle cx="64" cy="64" r="58" fill="{COIN_DARK}"/>
<circle cx="64" cy="60" r="54" fill="url(#face)"/>
<circle cx="64" cy="60" r="40" fill="none" stroke="{COIN_DARK}" stroke-width="6"/>
{mark}
<ellipse cx="44" cy="36" rx="12" ry="7" fill="#FFFFFF" opacity="0.5"/></g>''',
               vertical("face", "#FFD65C", COIN) + shadow())


def gem():
    return svg(128, 128, f'''<g filter="url(#drop)">
<polygon points="64,118 10,50 34,18 94,18 118,50" fill="{PREMIUM}"/>
<polygon points="34,18 94,18 80,50 48,50" fill="{PREMIUM_LIGHT}"/>
<polygon points="10,50 48,50 64,118" fill="{PREMIUM_DARK}"/>
<polygon points="118,50 80,50 64,118" fill="#21B48C"/>
<polygon points="44,26 58,26 52,40" fill="#FFFFFF" opacity="0.85"/></g>''', shadow())


def star():
    return svg(128, 128, f'''<g filter="url(#drop)">
<polygon points="{polygon(64, 68, 60, 5, inner=26)}" fill="#F0A81C"/>
<polygon points="{polygon(64, 66, 46, 5, inner=20)}" fill="{ACCENT}"/>
<polygon points="{polygon(56, 54, 10, 5, inner=4)}" fill="#FFFFFF" opacity="0.6"/></g>''',
               shadow())


def crown():
    return svg(256, 256, f'''<g filter="url(#drop)">
<polygon points="40,190 28,80 84,130 128,50 172,130 228,80 216,190" fill="url(#gold)"/>
<rect x="40" y="184" width="176" height="32" rx="10" fill="{COIN_DARK}"/>
<circle cx="28" cy="74" r="14" fill="{COIN_LIGHT}"/><circle cx="128" cy="44" r="14" fill="{COIN_LIGHT}"/>
<circle cx="228" cy="74" r="14" fill="{COIN_LIGHT}"/>
<circle cx="128" cy="156" r="16" fill="{GAMES["Match3"][0]}"/>
<circle cx="80" cy="164" r="10" fill="{PREMIUM}"/><circle cx="176" cy="164" r="10" fill="{PREMIUM}"/></g>''',
               vertical("gold", "#FFE07A", COIN) + shadow(dy=8, blur=8))


def background_tile():
    dots = "".join(f'<circle cx="{32 + x * 64}" cy="{32 + y * 64}" r="4" fill="#262B52"/>'
                   f'<circle cx="{x * 64}" cy="{y * 64}" r="2.5" fill="#1F2447"/>'
                   for x in range(2) for y in range(2))
    return svg(128, 128, f'<rect width="128" height="128" fill="{BG}"/>{dots}')


NAV_SHAPES = {
    "shop": '<rect x="22" y="46" width="84" height="68" rx="14" fill="{c}"/>'
            '<path d="M44 50 V40 a20 20 0 0 1 40 0 V50" fill="none" stroke="{c}" stroke-width="9" '
            'stroke-linecap="round"/>',
    "results": '<rect x="48" y="30" width="32" height="84" rx="7" fill="{c}"/>'
               '<rect x="14" y="60" width="32" height="54" rx="7" fill="{c}"/>'
               '<rect x="82" y="76" width="32" height="38" rx="7" fill="{c}"/>',
    "game": '<rect x="12" y="38" width="104" height="60" rx="30" fill="{c}"/>'
            '<rect x="30" y="62" width="30" height="10" rx="4" fill="{bg}"/>'
            '<rect x="40" y="52" width="10" height="30" rx="4" fill="{bg}"/>'
            '<circle cx="86" cy="60" r="7" fill="{bg}"/><circle cx="98" cy="75" r="7" fill="{bg}"/>',
    "quest": '<circle cx="64" cy="64" r="44" fill="none" stroke="{c}" stroke-width="12"/>'
             '<circle cx="64" cy="64" r="22" fill="none" stroke="{c}" stroke-width="12"/>'
             '<circle cx="64" cy="64" r="8" fill="{c}"/>',
}


def nav_icon(kind, active):
    colour = ACCENT if active else MUTED
    return svg(128, 128, NAV_SHAPES[kind].format(c=colour, bg=BG))


def panel():
    return svg(256, 256, f'''<rect x="8" y="8" width="240" height="236" rx="36" fill="#000" opacity="0.3"/>
<rect x="8" y="4" width="240" height="236" rx="36" fill="url(#panel)"/>
<rect x="10" y="6" width="236" height="232" rx="34" fill="none" stroke="#FFFFFF" stroke-opacity="0.08" stroke-width="3"/>''',
               vertical("panel", "#252A4D", SURFACE), fit="none")


BUTTON_STATES = {
    "normal": (PRIMARY, "#6B75F0", 6),
    "pressed": (PRIMARY_PRESSED, PRIMARY, 2),
    "disabled": (RAISED, RAISED, 0),
}


def button(state):
    fill, top, depth = BUTTON_STATES[state]
    return svg(420, 110, f'''<rect x="4" y="{4 + depth}" width="412" height="{100 - depth}" rx="24" fill="#000" opacity="0.3"/>
<rect x="4" y="4" width="412" height="{100 - depth}" rx="24" fill="url(#b)"/>''',
               vertical("b", top, fill), fit="none")


def game_button(game):
    accent, dark = GAMES[game]
    return svg(480, 240, f'''<rect x="4" y="10" width="472" height="226" rx="36" fill="#000" opacity="0.35"/>
<rect x="4" y="4" width="472" height="226" rx="36" fill="url(#g)"/>
<circle cx="400" cy="40" r="90" fill="#FFFFFF" opacity="0.07"/>
<circle cx="60" cy="220" r="70" fill="#000000" opacity="0.12"/>''',
               vertical("g", accent, dark), fit="none")


def logo(game):
    accent, dark = GAMES[game]
    marks = {
        "Match3": "".join([
            f'<circle cx="70" cy="70" r="34" fill="#E23D5A"/>',
            f'<polygon points="{polygon(186, 70, 38, 4)}" fill="#3D8BFF"/>',
            f'<rect x="38" y="150" width="64" height="64" rx="12" fill="#FFC83A"/>',
            f'<polygon points="{polygon(186, 186, 36, 5, inner=16)}" fill="#2FD6A8"/>']),
        "Solitaire": (
            '<rect x="50" y="44" width="110" height="160" rx="14" fill="#FFF8EC" transform="rotate(-12 105 124)"/>'
            '<rect x="96" y="52" width="110" height="160" rx="14" fill="#FFF8EC" transform="rotate(10 151 132)"/>'
            f'<path d="M151 102 C131 122 131 146 151 140 C171 146 171 122 151 102 Z M146 138 L141 160 L161 160 L156 138 Z" fill="{BG}"/>'),
        "OrbitPopper": "".join([
            f'<circle cx="128" cy="128" r="62" fill="{accent}"/>',
            '<circle cx="108" cy="106" r="16" fill="#FFFFFF" opacity="0.6"/>',
            '<ellipse cx="128" cy="128" rx="110" ry="30" fill="none" stroke="#FFC83A" stroke-width="10" transform="rotate(-18 128 128)"/>',
            '<circle cx="44" cy="60" r="18" fill="#E85CB0"/><circle cx="210" cy="196" r="22" fill="#3CC774"/>']),
        "BerryDash": (
            '<circle cx="128" cy="116" r="62" fill="#E23D5A"/>'
            '<path d="M100 62 Q128 30 156 62 Q128 52 100 62 Z" fill="#3CC774"/>'
            '<circle cx="108" cy="104" r="6" fill="#FFE7A0"/><circle cx="146" cy="124" r="6" fill="#FFE7A0"/>'
            '<circle cx="120" cy="146" r="6" fill="#FFE7A0"/>'
            f'<path d="M40 222 L216 222" stroke="{accent}" stroke-width="12" stroke-linecap="round"/>'
            '<path d="M30 200 L90 200 M60 180 L110 180" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="8" stroke-linecap="round"/>'),
    }
    return svg(256, 256, f'<circle cx="128" cy="128" r="124" fill="{dark}"/>{marks[game]}')


def game_background(game):
    accent, dark = GAMES[game]
    scenery = {
        "Match3": "".join(f'<polygon points="{polygon(x, y, r, 4)}" fill="{accent}" opacity="0.08"/>'
                          for x, y, r in [(80, 200, 60), (460, 420, 90), (150, 760, 70), (420, 860, 50)]),
        "Solitaire": '<rect width="540" height="960" fill="url(#felt)" opacity="0.6"/>',
        "OrbitPopper": "".join(f'<circle cx="{(i * 137) % 540}" cy="{(i * 263) % 960}" r="{1 + i % 3}" fill="#FFFFFF" opacity="0.5"/>'
                          for i in range(60)),
        "BerryDash": ('<circle cx="420" cy="150" r="60" fill="#FFE7A0"/>'
                   '<path d="M0 560 Q135 470 270 540 T540 520 V960 H0 Z" fill="#8FD694"/>'
                   '<path d="M0 620 Q160 560 300 620 T540 600 V960 H0 Z" fill="#5BB56A"/>'),
    }
    top = {"BerryDash": "#2B5FA8"}.get(game, dark)
    bottom = {"BerryDash": "#FFE2B8"}.get(game, BG)
    defs = vertical("sky", top, bottom)
    defs += ('<radialGradient id="felt"><stop offset="0" stop-color="#2FA36B"/>'
             f'<stop offset="1" stop-color="{BG}"/></radialGradient>')
    return svg(540, 960, f'<rect width="540" height="960" fill="url(#sky)"/>{scenery[game]}', defs,
               fit="xMidYMid slice")


def menu_background():
    return svg(540, 960, f'''<rect width="540" height="960" fill="url(#m)"/>
<circle cx="460" cy="120" r="180" fill="{PRIMARY}" opacity="0.12"/>
<circle cx="60" cy="820" r="220" fill="{GAMES["Match3"][0]}" opacity="0.07"/>''',
               vertical("m", "#1A1E3C", BG), fit="xMidYMid slice")


def cannon():
    return svg(128, 192, f'''<g filter="url(#drop)">
<rect x="46" y="10" width="36" height="110" rx="12" fill="url(#barrel)"/>
<rect x="40" y="12" width="48" height="16" rx="6" fill="#E0A84A"/>
<circle cx="64" cy="140" r="46" fill="#3A4173"/>
<circle cx="64" cy="140" r="34" fill="#4B5394"/>
<circle cx="52" cy="126" r="8" fill="#FFFFFF" opacity="0.25"/></g>''',
               ('<linearGradient id="barrel" x1="0" x2="1"><stop offset="0" stop-color="#B8802E"/>'
                '<stop offset="0.5" stop-color="#FFD88A"/><stop offset="1" stop-color="#9A6520"/>'
                '</linearGradient>') + shadow())


def wall():
    return svg(32, 256, fit="none", body='''<rect width="32" height="256" fill="#0E3F5C"/>
<rect x="10" width="12" height="256" fill="#36C5F0" opacity="0.85"/>
<rect x="14" width="4" height="256" fill="#FFFFFF" opacity="0.7"/>''')


def aim_dot():
    return svg(32, 32, '<circle cx="16" cy="16" r="10" fill="#FFFFFF" opacity="0.9"/>'
                       '<circle cx="16" cy="16" r="14" fill="none" stroke="#36C5F0" stroke-width="3" opacity="0.6"/>')


OUTFITS = {"classic": ("#FF8A3D", "#3A43B8"), "forest": ("#3CC774", "#6B4A2B"),
           "night": ("#8A5CF0", "#1E2240")}


def runner(outfit, pose):
    shirt, trousers = OUTFITS[outfit]
    legs = {"run": ('<rect x="44" y="150" width="18" height="56" rx="9" fill="{t}" transform="rotate(25 53 150)"/>'
                    '<rect x="68" y="150" width="18" height="56" rx="9" fill="{t}" transform="rotate(-25 77 150)"/>'),
            "jump": ('<rect x="42" y="146" width="18" height="46" rx="9" fill="{t}" transform="rotate(-40 51 146)"/>'
                     '<rect x="70" y="146" width="18" height="46" rx="9" fill="{t}" transform="rotate(40 79 146)"/>'),
            "slide": ('<rect x="40" y="156" width="70" height="18" rx="9" fill="{t}"/>')}[pose]
    return svg(128, 224, f'''{legs.format(t=trousers)}
<rect x="36" y="86" width="58" height="74" rx="22" fill="{shirt}"/>
<circle cx="65" cy="52" r="36" fill="#F2C49B"/>
<path d="M29 46 Q34 12 66 14 Q98 14 101 44 Q80 30 60 34 Q42 36 29 46 Z" fill="#5A3520"/>
<circle cx="53" cy="54" r="6" fill="#2A1A00"/><circle cx="79" cy="54" r="6" fill="#2A1A00"/>
<circle cx="55" cy="52" r="2" fill="#FFFFFF"/><circle cx="81" cy="52" r="2" fill="#FFFFFF"/>
<path d="M52 70 Q66 82 80 70" fill="none" stroke="#8A3A20" stroke-width="4" stroke-linecap="round"/>
<circle cx="44" cy="66" r="5" fill="#FF8A8A" opacity="0.6"/><circle cx="88" cy="66" r="5" fill="#FF8A8A" opacity="0.6"/>''')


def prop(kind):
    if kind == "berry":
        return svg(64, 64, '<circle cx="32" cy="36" r="22" fill="#E23D5A"/>'
                           '<path d="M22 14 Q32 4 42 14 Q32 12 22 14 Z" fill="#3CC774"/>'
                           '<circle cx="24" cy="30" r="5" fill="#FFFFFF" opacity="0.5"/>')
    if kind == "barrier":
        stripes = "".join(f'<rect x="{x}" y="20" width="20" height="32" fill="#2A1A00" transform="skewX(-20)"/>'
                          for x in (30, 70, 110))
        return svg(160, 96, f'<rect x="8" y="20" width="144" height="32" rx="6" fill="#FFC83A"/>{stripes}'
                            '<rect x="20" y="52" width="12" height="40" fill="#A9B0D6"/>'
                            '<rect x="128" y="52" width="12" height="40" fill="#A9B0D6"/>')
    return svg(96, 256, '<rect x="8" y="16" width="80" height="240" rx="8" fill="#6F7BC2"/>'
                        + "".join(f'<rect x="{x}" y="{y}" width="16" height="20" rx="3" fill="#FFE7A0" opacity="0.8"/>'
                                  for x in (22, 58) for y in range(36, 236, 40)))


def card_back():
    diamonds = "".join(f'<polygon points="{polygon(x, y, 12, 4)}" fill="#FFFFFF" opacity="0.12"/>'
                       for x in range(30, 180, 30) for y in range(30, 260, 30))
    return svg(180, 260, f'''<rect x="2" y="2" width="176" height="256" rx="16" fill="#FFF8EC"/>
<rect x="12" y="12" width="156" height="236" rx="10" fill="#2F4BA8"/>{diamonds}
<circle cx="90" cy="130" r="30" fill="none" stroke="#FFC83A" stroke-width="6"/>''')


SUITS = {
    "hearts": ("#D32F3F", '<path d="M50 86 C10 56 14 18 38 18 C46 18 50 26 50 30 C50 26 54 18 62 18 C86 18 90 56 50 86 Z"/>'),
    "diamonds": ("#D32F3F", '<polygon points="50,8 84,50 50,92 16,50"/>'),
    "clubs": ("#1E2240", '<circle cx="50" cy="30" r="18"/><circle cx="30" cy="56" r="18"/>'
                         '<circle cx="70" cy="56" r="18"/><path d="M44 56 L38 92 L62 92 L56 56 Z"/>'),
    "spades": ("#1E2240", '<path d="M50 8 C20 40 10 56 30 70 C40 76 48 70 48 66 L40 92 L60 92 L52 66 '
                          'C52 70 60 76 70 70 C90 56 80 40 50 8 Z"/>'),
}


def suit(name):
    colour, shape = SUITS[name]
    return svg(100, 100, f'<g fill="{colour}">{shape}</g>')


def badge(kind):
    colour = {"new": DANGER, "hot": "#FF8A3D", "free": SUCCESS}[kind]
    return svg(64, 64, f'<circle cx="32" cy="32" r="28" fill="{colour}"/>'
                       f'<circle cx="32" cy="32" r="28" fill="none" stroke="#FFFFFF" stroke-width="4"/>')


MEDALS = {1: ("#FFC83A", "#C4841A"), 2: ("#D7DCEF", "#8A92BA"), 3: ("#E0935A", "#8A4A20")}


def medal(rank):
    face, rim = MEDALS[rank]
    return svg(128, 160, f'''<polygon points="34,0 60,0 74,60 48,60" fill="{PRIMARY}"/>
<polygon points="94,0 68,0 54,60 80,60" fill="{DANGER}"/>
<g filter="url(#drop)"><circle cx="64" cy="100" r="50" fill="{rim}"/><circle cx="64" cy="98" r="40" fill="{face}"/>
<polygon points="{polygon(64, 100, 24, 5, inner=10)}" fill="{rim}" opacity="0.7"/></g>''', shadow())


# A text field's frame, drawn as nine pieces: the corners keep their size, the edges and the
# middle stretch (SvgImage slices it at FIELD_BORDER units of its 64-unit square).
FIELD_BORDER = 24


def field_frame():
    return svg(64, 64, f'''<rect x="0" y="0" width="64" height="64" rx="24" fill="{THEME["field"]}"/>
<rect x="2" y="2" width="60" height="60" rx="22" fill="none" stroke="{THEME["track"]}" stroke-width="4"/>
<rect x="6" y="5" width="52" height="4" rx="2" fill="#000000" opacity="0.35"/>''', fit="none")


def checkbox(checked):
    box = (f'<rect x="6" y="6" width="84" height="84" rx="18" fill="{THEME["field"]}" '
           f'stroke="{THEME["mutedText"]}" stroke-width="6"/>')
    if checked:
        box = (f'<rect x="6" y="6" width="84" height="84" rx="18" fill="{THEME["success"]}" '
               f'stroke="{THEME["successText"]}" stroke-width="6"/>'
               f'<polyline points="26,50 42,66 72,32" fill="none" stroke="{THEME["text"]}" '
               'stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(96, 96, box)


def eye(slashed):
    body = (f'<path d="M8 48 C28 16 68 16 88 48 C68 80 28 80 8 48 Z" fill="none" '
            f'stroke="{THEME["text"]}" stroke-width="7" stroke-linejoin="round"/>'
            f'<circle cx="48" cy="48" r="14" fill="{THEME["text"]}"/>'
            f'<circle cx="53" cy="43" r="4" fill="{THEME["raised"]}"/>')
    if slashed:
        body += (f'<line x1="18" y1="84" x2="78" y2="12" stroke="{THEME["raised"]}" stroke-width="14" '
                 f'stroke-linecap="round"/><line x1="18" y1="84" x2="78" y2="12" '
                 f'stroke="{THEME["text"]}" stroke-width="7" stroke-linecap="round"/>')
    return svg(96, 96, body)


def rule_mark(valid):
    if valid:
        return svg(96, 96, f'''<circle cx="48" cy="48" r="44" fill="{THEME["success"]}"/>
<polyline points="26,50 42,66 70,34" fill="none" stroke="{THEME["text"]}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>''')
    return svg(96, 96, f'''<circle cx="48" cy="48" r="44" fill="{THEME["danger"]}"/>
<path d="M32 32 L64 64 M64 32 L32 64" stroke="{THEME["text"]}" stroke-width="11" stroke-linecap="round"/>''')


def pictures():
    yield "coin", coin()
    yield "prize_coin", coin(prize=True)
    yield "premium", gem()
    yield "star", star()
    yield "crown", crown()
    yield "background_tile", background_tile()
    yield "menu_background", menu_background()
    for kind in NAV_SHAPES:
        yield f"nav_{kind}", nav_icon(kind, False)
        yield f"nav_{kind}_active", nav_icon(kind, True)
    yield "panel", panel()
    for state in BUTTON_STATES:
        yield f"button_{state}", button(state)
    for game in GAMES:
        yield f"{game}_Logo", logo(game)
        yield f"{game}_SmallLogo", logo(game)
        yield f"{game}_Button", game_button(game)
        yield f"{game}_Background", game_background(game)
    yield "bubble_cannon", cannon()
    yield "bubble_wall", wall()
    yield "bubble_aim_dot", aim_dot()
    for outfit in OUTFITS:
        for pose in ("run", "jump", "slide"):
            yield f"runner_{outfit}_{pose}", runner(outfit, pose)
    for kind in ("berry", "barrier", "tower"):
        yield f"runner_prop_{kind}", prop(kind)
    yield "card_back", card_back()
    for name in SUITS:
        yield f"suit_{name}", suit(name)
    for kind in ("new", "hot", "free"):
        yield f"badge_{kind}", badge(kind)
    for rank in MEDALS:
        yield f"medal_{rank}", medal(rank)
    yield "field_frame", field_frame()
    yield "checkbox", checkbox(False)
    yield "checkbox_checked", checkbox(True)
    yield "eye", eye(False)
    yield "eye_slash", eye(True)
    yield "rule_valid", rule_mark(True)
    yield "rule_wrong", rule_mark(False)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "content" / "art"
    out.mkdir(parents=True, exist_ok=True)
    count = 0
    for name, text in pictures():
        (out / f"{name}.svg").write_text(text)
        count += 1
    print(f"{count} pictures in {out}")


if __name__ == "__main__":
    main()
