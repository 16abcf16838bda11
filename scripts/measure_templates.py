#!/usr/bin/python3
"""Measures how Vellomark's templates read once a person types into them.

Makes a template of each picture (the 39 backgrounds and real photographs from Debian's
packages) in both slide shapes with the built-in engine, types a title, a subtitle and five
bullets into its slides, renders each slide with LibreOffice twice (with the text and without
it, the backdrop the text sits on: the typed slides and an untyped copy of each in one
file) at 1280 pixels wide, and measures:

- busy: RMS of L* minus its Gaussian blur (sigma 8 px) inside the body text box of each
  content slide, on the backdrop;
- readable: for each text area, the share of the backdrop's pixels under the text box that
  reach 4.5:1 (WCAG) against the text's rendered colour;
- mixed: a slide whose text colours include both light and dark text;
- panel fill: for each panel (a filled shape of the layout or master, not a placeholder,
  behind a placeholder's box), the height of the typed text's ink in it over its height;
- title chroma: OKLab chroma of the titles' rendered colour (title slide and content slide);
- accents: the theme's six accents against the scheme background (through the master's
  colour map) and against the luminance range (5th to 95th percentile) of the content
  slide's backdrop under the body;
- layouts: how many the master has, and which carry date, footer and slide-number
  placeholders;
- faces: frontal and profile faces (OpenCV's Haar cascades) detected on the rendered
  backdrop and in the slide's background picture, and any typed text or panel over one.

Text boxes come from the slides' placeholders, inherited from their layout and master by
type and index; the rendered difference between the two renderings gives the text's ink,
its colour, and a check that no ink falls outside the boxes.

Prints a table and a summary against each bar and writes them, with results.json and
labelled contact sheets (title slide beside content slide), into the output folder.
Run through scripts/measure-templates.sh, which installs what this needs.
"""

import argparse
import concurrent.futures
import json
import os
import posixpath
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import zipfile

import cv2
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage

Image.MAX_IMAGE_PIXELS = None

# --- What is measured -------------------------------------------------------------------

RENDER_WIDTH = 1280
BUSY_SIGMA = 8.0
BUSY_BAR = 2.0
CONTRAST_BAR = 4.5
READABLE_BAR = 0.90
PANEL_FILL_BAR = 0.60
CHROMA_BAR = 0.08
CHROMA_COUNT_BAR = 18
ACCENT_BAR = 3.0
LAYOUTS_BAR = 9
# Text colours on both sides of mid-grey (relative luminance 0.18) by a clear margin.
DARK_TEXT_BELOW = 0.10
LIGHT_TEXT_ABOVE = 0.30
# A pixel belongs to the typed text where the two renderings differ by more than this in
# some channel (0-255); the renderings are otherwise the same pixel for pixel.
INK_THRESHOLD = 40
# Where a text area has hardly any such pixels, its text nearly matches the backdrop: then
# any difference counts.
FAINT_INK_PIXELS = 30
FAINT_INK_THRESHOLD = 4

TITLE_TEXT = "Harbour lights at dusk"
CONTENT_TITLE_TEXT = "What we learned this year"
SUBTITLE_TEXT = "Where the year took us"
BULLETS = [
    "Sales grew in every region we serve this year",
    "Three new partners joined the programme in May",
    "Support tickets fell by a fifth since January",
    "The mobile app passed half a million users",
    "Next: hire two designers and ship version 2.0",
]
DATE_TEXT = "12 May 2025"
FOOTER_TEXT = "Vellomark measures"

SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data/"
PLASMA = "/usr/share/wallpapers/"
BACKGROUNDS = "/usr/share/backgrounds/"

# Real photographs no one here made, from Debian's packages: (name, file, package, kinds).
# The kinds say what each one tries: a portrait is where faces must stay free.
PHOTOGRAPHS = [
    ("astronaut", SKIMAGE + "astronaut.png", "python3-skimage", "portrait, vivid"),
    ("cameraman", SKIMAGE + "camera.png", "python3-skimage", "portrait, greyscale"),
    ("coffee", SKIMAGE + "coffee.png", "python3-skimage", "vivid colour"),
    ("chelsea", SKIMAGE + "chelsea.png", "python3-skimage", "animal close-up"),
    ("rocket", SKIMAGE + "rocket.jpg", "python3-skimage", "night"),
    ("hubble", SKIMAGE + "hubble_deep_field.jpg", "python3-skimage", "night sky, busy"),
    ("picos", BACKGROUNDS + "picosdeeuropa_by_Aitzol_Berasategi.jpg",
     "lomiri-wallpapers-16.04", "snow, mountains"),
    ("nuthatch", BACKGROUNDS + "Kleiber_by_Lukas_Baubkus.jpg", "lomiri-wallpapers-20.04",
     "snow, bird"),
    ("dragonfly", BACKGROUNDS + "Dragonfly_by_Bolly.jpg", "lomiri-wallpapers-16.04",
     "busy foliage"),
    ("stream", BACKGROUNDS + "life_by_Aitzol_Berasategi.jpg", "lomiri-wallpapers-16.04",
     "busy foliage, rocks"),
    ("brushes", BACKGROUNDS + "Picture_1A_by_freespace.jpg", "lomiri-wallpapers-16.04",
     "vivid colour, busy"),
    ("path", PLASMA + "Path/contents/images/1920x1080.jpg", "plasma-workspace-wallpapers",
     "forest, busy foliage"),
    ("darkest-hour", PLASMA + "DarkestHour/contents/images/1920x1080.jpg",
     "plasma-workspace-wallpapers", "night, dark"),
    ("evening-glow", PLASMA + "EveningGlow/contents/images/1920x1080.jpg",
     "plasma-workspace-wallpapers", "sunset, boats, busy"),
    ("cups", PLASMA + "ColorfulCups/contents/images/2560x1600.jpg",
     "plasma-workspace-wallpapers", "vivid colour, pattern"),
    ("flower", BACKGROUNDS + "mate/nature/FreshFlower.jpg", "mate-backgrounds",
     "vivid colour, close-up"),
]

HAAR = "/usr/share/opencv4/haarcascades/"
# Portraits' faces are large: look for faces of at least 8 % of the shorter side, on a copy
# 640 pixels wide (fast, and fewer false finds in foliage and grass).
FACE_WIDTH = 640
FACE_LEAST = 0.08
FACE_NEIGHBOURS = 5
# A face found on a slide must be a clear one (Haar cascades find "faces" in foliage and
# rocks); in the source picture, where a portrait's face is expected, a weaker one counts.
FACE_WEIGHT_SLIDE = 1.0
FACE_WEIGHT_SOURCE = 0.3
# The source's faces are carried onto a slide whose picture is found in the source with at
# least this correlation.
CROP_SEARCH_WIDTH = 320
CROP_MATCH = 0.6

NS = {
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "p": "http://schemas.openxmlformats.org/presentationml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
}
R_ID = "{%s}id" % NS["r"]
R_EMBED = "{%s}embed" % NS["r"]

# --- Colour ---------------------------------------------------------------------------


def linear(srgb):
    """sRGB 0-255 (array) to linear light 0-1."""
    c = np.asarray(srgb, dtype=np.float64) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def luminance(srgb):
    """WCAG relative luminance of sRGB 0-255 colours (last axis RGB)."""
    lin = linear(srgb)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def contrast(y1, y2):
    hi = np.maximum(y1, y2)
    lo = np.minimum(y1, y2)
    return (hi + 0.05) / (lo + 0.05)


def lightness(srgb):
    """CIELAB L* (D65) of sRGB 0-255 colours."""
    y = luminance(srgb)
    f = np.where(y > (6 / 29) ** 3, np.cbrt(y), y / (3 * (6 / 29) ** 2) + 4 / 29)
    return 116 * f - 16


def oklab_chroma(rgb):
    r, g, b = linear(rgb)
    l = np.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b)
    m = np.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b)
    s = np.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b)
    a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s
    bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s
    return float(np.hypot(a, bb))


def hex_rgb(text):
    return [int(text[i:i + 2], 16) for i in (0, 2, 4)]


# --- The package ------------------------------------------------------------------------


class Package:
    """A template's parts, read from its zip."""

    def __init__(self, path):
        with zipfile.ZipFile(path) as z:
            self.parts = {name: z.read(name) for name in z.namelist()}

    def xml(self, part):
        return ET.fromstring(self.parts[part])

    def rels(self, part):
        """Relationship id to (type, target part) of a part."""
        folder, name = posixpath.split(part)
        rels_part = posixpath.join(folder, "_rels", name + ".rels")
        out = {}
        if rels_part not in self.parts:
            return out
        for rel in ET.fromstring(self.parts[rels_part]):
            target = rel.get("Target")
            if rel.get("TargetMode") != "External":
                target = posixpath.normpath(posixpath.join(folder, target))
            out[rel.get("Id")] = (rel.get("Type", "").rsplit("/", 1)[-1], target)
        return out

    def related(self, part, kind):
        return [t for (k, t) in self.rels(part).values() if k == kind]


def emu(element, name):
    return int(element.get(name, "0"))


class Shape:
    """A shape of a slide, layout or master: its box (EMU, in slide coordinates), its
    placeholder (type, index) if it is one, and whether it is filled."""

    def __init__(self, element, box):
        self.element = element
        self.box = box
        ph = element.find("p:nvSpPr/p:nvPr/p:ph", NS)
        if ph is None:
            ph = element.find("p:nvPicPr/p:nvPr/p:ph", NS)
        self.placeholder = ph is not None
        self.ph_type = ph.get("type", "obj") if ph is not None else None
        self.ph_idx = int(ph.get("idx", "0")) if ph is not None else None
        self.is_picture = element.tag == "{%s}pic" % NS["p"]
        self.filled = self._filled()

    def _filled(self):
        sp_pr = self.element.find("p:spPr", NS)
        if sp_pr is None or self.is_picture:
            return False
        for fill in ("a:solidFill", "a:gradFill", "a:pattFill", "a:blipFill"):
            if sp_pr.find(fill, NS) is not None:
                return True
        if sp_pr.find("a:noFill", NS) is not None:
            return False
        ref = self.element.find("p:style/a:fillRef", NS)
        return ref is not None and ref.get("idx", "0") != "0"


def own_box(element, transform):
    xfrm = element.find("p:spPr/a:xfrm", NS)
    if xfrm is None:
        return None
    off, ext = xfrm.find("a:off", NS), xfrm.find("a:ext", NS)
    if off is None or ext is None:
        return None
    return transform(emu(off, "x"), emu(off, "y"), emu(ext, "cx"), emu(ext, "cy"))


def shapes_of(tree):
    """The shapes of a spTree, groups opened, their boxes in slide coordinates."""
    out = []

    def walk(parent, transform):
        for child in parent:
            tag = child.tag.split("}")[-1]
            if tag in ("sp", "pic"):
                out.append(Shape(child, own_box(child, transform)))
            elif tag == "grpSp":
                xfrm = child.find("p:grpSpPr/a:xfrm", NS)
                inner = transform
                if xfrm is not None and xfrm.find("a:chExt", NS) is not None:
                    off, ext = xfrm.find("a:off", NS), xfrm.find("a:ext", NS)
                    ch_off, ch_ext = xfrm.find("a:chOff", NS), xfrm.find("a:chExt", NS)
                    sx = emu(ext, "cx") / max(1, emu(ch_ext, "cx"))
                    sy = emu(ext, "cy") / max(1, emu(ch_ext, "cy"))
                    ox, oy = emu(off, "x"), emu(off, "y")
                    cx0, cy0 = emu(ch_off, "x"), emu(ch_off, "y")

                    def inner(x, y, w, h, t=transform, sx=sx, sy=sy, ox=ox, oy=oy, cx0=cx0,
                              cy0=cy0):
                        return t(ox + (x - cx0) * sx, oy + (y - cy0) * sy, w * sx, h * sy)
                walk(child, inner)

    walk(tree, lambda x, y, w, h: (x, y, w, h))
    return out


TITLE_TYPES = {"title", "ctrTitle"}
FOOTER_TYPES = {"dt", "ftr", "sldNum", "hdr"}


def master_type(ph_type):
    """The master placeholder a layout's placeholder of this type inherits from."""
    if ph_type in TITLE_TYPES:
        return "title"
    if ph_type in FOOTER_TYPES:
        return ph_type
    return "body"


def match_placeholder(shape, candidates, by_master_type=False):
    """The placeholder among the candidates that the shape inherits from: by index first
    (where the shape has one), then by type."""
    phs = [c for c in candidates if c.placeholder]
    if by_master_type:
        wanted = master_type(shape.ph_type)
        for c in phs:
            if c.ph_type == wanted or (wanted == "body" and c.ph_type == "obj"):
                return c
        return None
    if shape.ph_idx:
        for c in phs:
            if c.ph_idx == shape.ph_idx:
                return c
    for c in phs:
        if c.ph_type == shape.ph_type:
            return c
    if shape.ph_type in TITLE_TYPES:
        for c in phs:
            if c.ph_type in TITLE_TYPES:
                return c
    return None


class Template:
    """What the measuring needs from a template: slides in order, each with its layout,
    master, placeholders (boxes resolved through inheritance), panels and background."""

    def __init__(self, path):
        self.package = pkg = Package(path)
        pres_part = "ppt/presentation.xml"
        pres = pkg.xml(pres_part)
        size = pres.find("p:sldSz", NS)
        self.width_emu, self.height_emu = emu(size, "cx"), emu(size, "cy")
        rels = pkg.rels(pres_part)
        self.slides = []
        for sld_id in pres.findall("p:sldIdLst/p:sldId", NS):
            self.slides.append(self._slide(rels[sld_id.get(R_ID)][1]))
        masters = [rels[m.get(R_ID)][1] for m in pres.findall("p:sldMasterIdLst/p:sldMasterId", NS)]
        self.layouts = []
        for master in masters:
            mrels = pkg.rels(master)
            mx = pkg.xml(master)
            for lid in mx.findall("p:sldLayoutIdLst/p:sldLayoutId", NS):
                self.layouts.append(self._layout_info(mrels[lid.get(R_ID)][1]))
        self.master_part = masters[0] if masters else None
        self.theme = self._theme()

    def _slide(self, part):
        pkg = self.package
        layout_part = pkg.related(part, "slideLayout")[0]
        master_part = pkg.related(layout_part, "slideMaster")[0]
        slide, layout, master = pkg.xml(part), pkg.xml(layout_part), pkg.xml(master_part)
        s_shapes = shapes_of(slide.find("p:cSld/p:spTree", NS))
        l_shapes = shapes_of(layout.find("p:cSld/p:spTree", NS))
        m_shapes = shapes_of(master.find("p:cSld/p:spTree", NS))
        placeholders = []
        for shape in s_shapes:
            if not shape.placeholder:
                continue
            box, source = shape.box, "slide"
            from_layout = match_placeholder(shape, l_shapes)
            if box is None and from_layout is not None and from_layout.box is not None:
                box, source = from_layout.box, "layout"
            if box is None:
                from_master = match_placeholder(from_layout or shape, m_shapes, True)
                if from_master is not None and from_master.box is not None:
                    box, source = from_master.box, "master"
            placeholders.append({"type": shape.ph_type, "idx": shape.ph_idx, "box": box,
                                 "source": source})
        show_master = slide.get("showMasterSp", "1") not in ("0", "false") and \
            layout.get("showMasterSp", "1") not in ("0", "false")
        drawn = [(s, "layout") for s in l_shapes if not s.placeholder]
        if show_master:
            drawn = [(s, "master") for s in m_shapes if not s.placeholder] + drawn
        drawn += [(s, "slide") for s in s_shapes if not s.placeholder]
        filled = [{"box": s.box, "from": where} for (s, where) in drawn
                  if s.filled and s.box is not None]
        background = None
        for (xml, owner) in ((slide, part), (layout, layout_part), (master, master_part)):
            bg = xml.find("p:cSld/p:bg", NS)
            if bg is not None:
                background = self._background_picture(bg, owner)
                break
        kind = "title" if any(p["type"] in ("ctrTitle", "subTitle") for p in placeholders) \
            else "content"
        return {"part": part, "layout": layout_part, "master": master_part, "kind": kind,
                "placeholders": placeholders, "filled": filled, "background": background,
                "layout_type": layout.get("type", "cust")}

    def _background_picture(self, bg, owner):
        """The picture part that fills the whole slide as its background, if one does."""
        blip_fill = bg.find("p:bgPr/a:blipFill", NS)
        if blip_fill is None or blip_fill.find("a:stretch", NS) is None:
            return None
        blip = blip_fill.find("a:blip", NS)
        src = blip_fill.find("a:srcRect", NS)
        if blip is None or (src is not None and any(src.get(k) for k in "ltrb")):
            return None
        rel = self.package.rels(owner).get(blip.get(R_EMBED))
        return rel[1] if rel else None

    def _layout_info(self, part):
        xml = self.package.xml(part)
        types = {s.ph_type for s in shapes_of(xml.find("p:cSld/p:spTree", NS)) if s.placeholder}
        name = xml.find("p:cSld", NS).get("name", "")
        return {"part": part, "type": xml.get("type", "cust"), "name": name,
                "date": "dt" in types, "footer": "ftr" in types, "number": "sldNum" in types,
                "own_background": xml.find("p:cSld/p:bg", NS) is not None}

    def _theme(self):
        if not self.master_part:
            return {}
        themes = self.package.related(self.master_part, "theme")
        if not themes:
            return {}
        scheme = self.package.xml(themes[0]).find("a:themeElements/a:clrScheme", NS)
        colours = {}
        for child in scheme:
            name = child.tag.split("}")[-1]
            srgb, sys_clr = child.find("a:srgbClr", NS), child.find("a:sysClr", NS)
            if srgb is not None:
                colours[name] = hex_rgb(srgb.get("val"))
            elif sys_clr is not None:
                colours[name] = hex_rgb(sys_clr.get("lastClr", "000000"))
        clr_map = self.package.xml(self.master_part).find("p:clrMap", NS)
        background = colours.get(clr_map.get("bg1", "lt1")) if clr_map is not None else None
        return {"colours": colours, "background": background}


# --- Typing -----------------------------------------------------------------------------


def paragraph(text):
    text = text.replace("&", "&amp;").replace("<", "&lt;")
    return '<a:p><a:r><a:rPr lang="en-US" dirty="0"/><a:t>%s</a:t></a:r></a:p>' % text


SHAPE_RE = re.compile(r"<p:sp[ >].*?</p:sp>", re.S)
PH_RE = re.compile(r"<p:ph\b([^>]*)/?>")


def typed_text(ph_type, slide_kind):
    """The paragraphs a person types into a placeholder of this type, or None."""
    if ph_type == "ctrTitle" or (ph_type == "title" and slide_kind == "title"):
        return [TITLE_TEXT]
    if ph_type == "title":
        return [CONTENT_TITLE_TEXT]
    if ph_type == "subTitle" or (ph_type in ("body", "obj") and slide_kind == "title"):
        return [SUBTITLE_TEXT]
    if ph_type in ("body", "obj"):
        return BULLETS
    if ph_type == "dt":
        return [DATE_TEXT]
    if ph_type == "ftr":
        return [FOOTER_TEXT]
    return None


def type_into_slide(xml, slide_kind):
    """The slide's XML with text typed into its placeholders, as a person would."""

    def fill(match):
        block = match.group(0)
        ph = PH_RE.search(block)
        if not ph:
            return block
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', ph.group(1)))
        paragraphs = typed_text(attrs.get("type", "obj"), slide_kind)
        if paragraphs is None:
            return block
        body = "".join(paragraph(p) for p in paragraphs)
        if "<p:txBody>" not in block and "<p:txBody " not in block:
            return block.replace("</p:sp>", "<p:txBody><a:bodyPr/><a:lstStyle/>%s</p:txBody>"
                                 "</p:sp>" % body)
        start = re.search(r"<p:txBody[ >]", block).start()
        end = block.index("</p:txBody>")
        first = re.compile(r"<a:p[ >/]").search(block, start)
        cut = first.start() if first and first.start() < end else end
        return block[:cut] + body + block[end:]

    return SHAPE_RE.sub(fill, xml)


SLIDE_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide"
SLIDE_CONTENT = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"


def write_measured(source, target, template):
    """Writes the template with its slides typed into, followed by an untyped copy of each:
    one file renders both, the text and the backdrop it sits on (the same slide without
    the text)."""
    kinds = {s["part"]: s["kind"] for s in template.slides}
    with zipfile.ZipFile(source) as zin:
        parts = {item.filename: zin.read(item) for item in zin.infolist()}
    taken = {int(m.group(1)) for n in parts for m in [re.match(r"ppt/slides/slide(\d+)\.xml$", n)]
             if m}
    pres = parts["ppt/presentation.xml"].decode("utf-8")
    pres_rels = parts["ppt/_rels/presentation.xml.rels"].decode("utf-8")
    types = parts["[Content_Types].xml"].decode("utf-8")
    next_id = max([int(v) for v in re.findall(r'<p:sldId id="(\d+)"', pres)] + [255]) + 1
    number = max(taken) + 1
    entries = ""
    for i, slide in enumerate(template.slides):
        copy = "ppt/slides/slide%d.xml" % number
        parts[copy] = parts[slide["part"]]
        folder, name = posixpath.split(slide["part"])
        rels = posixpath.join(folder, "_rels", name + ".rels")
        if rels in parts:
            parts["ppt/slides/_rels/slide%d.xml.rels" % number] = parts[rels]
        rid = "rIdMeasure%d" % i
        pres_rels = pres_rels.replace("</Relationships>", '<Relationship Id="%s" Type="%s" '
                                      'Target="slides/slide%d.xml"/></Relationships>' % (
                                          rid, SLIDE_TYPE, number))
        types = types.replace("</Types>", '<Override PartName="/%s" ContentType="%s"/></Types>'
                              % (copy, SLIDE_CONTENT))
        entries += '<p:sldId id="%d" r:id="%s"/>' % (next_id + i, rid)
        number += 1
    pres = pres.replace("</p:sldIdLst>", entries + "</p:sldIdLst>")
    parts["ppt/presentation.xml"] = pres.encode("utf-8")
    parts["ppt/_rels/presentation.xml.rels"] = pres_rels.encode("utf-8")
    parts["[Content_Types].xml"] = types.encode("utf-8")
    for part, kind in kinds.items():
        parts[part] = type_into_slide(parts[part].decode("utf-8"), kind).encode("utf-8")
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for name, data in parts.items():
            zout.writestr(name, data)


# --- Faces ------------------------------------------------------------------------------

_cascades = None


def cascades():
    global _cascades
    if _cascades is None:
        cv2.setNumThreads(1)
        _cascades = [cv2.CascadeClassifier(HAAR + name) for name in
                     ("haarcascade_frontalface_default.xml", "haarcascade_profileface.xml")]
    return _cascades


def detect_faces(rgb, least_weight):
    """Face boxes (x, y, w, h) in the picture's pixels: frontal faces, and profiles facing
    either way, at least FACE_LEAST of the picture's shorter side and with a cascade
    weight of at least least_weight, found on a copy FACE_WIDTH pixels wide."""
    grey = cv2.cvtColor(np.ascontiguousarray(rgb, dtype=np.uint8), cv2.COLOR_RGB2GRAY)
    factor = min(1.0, FACE_WIDTH / grey.shape[1])
    if factor < 1.0:
        grey = cv2.resize(grey, (int(round(grey.shape[1] * factor)),
                                 int(round(grey.shape[0] * factor))), interpolation=cv2.INTER_AREA)
    grey = cv2.equalizeHist(grey)
    height, width = grey.shape
    least = max(20, int(min(width, height) * FACE_LEAST))
    found = []
    frontal, profile = cascades()
    for cascade, flipped in ((frontal, False), (profile, False), (profile, True)):
        image = grey[:, ::-1].copy() if flipped else grey
        boxes, _, weights = cascade.detectMultiScale3(
            image, 1.1, FACE_NEIGHBOURS, minSize=(least, least), outputRejectLevels=True)
        for (x, y, w, h), weight in zip(boxes, np.ravel(weights) if len(boxes) else []):
            if weight >= least_weight:
                found.append((int(width - x - w) if flipped else int(x), int(y), int(w), int(h)))
    return [tuple(int(round(v / factor)) for v in box) for box in merge_boxes(found)]


def colour_spread(rgb):
    """How far the pixels' colours spread: the largest of the channels' standard deviations
    (0 for a plain colour, whichever colour it is)."""
    return float(np.std(np.asarray(rgb, dtype=np.float32).reshape(-1, 3), axis=0).max())


def locate_crop(source, shown):
    """Where the picture shown on a slide lies in the source picture it was made from (the
    slide's picture is a crop of it, scaled, perhaps calmed): (x, y, w, h) in the source's
    pixels and how well it matches (normalised correlation, 1 at best)."""
    def grey(rgb, width):
        g = cv2.cvtColor(np.ascontiguousarray(rgb, dtype=np.uint8), cv2.COLOR_RGB2GRAY)
        f = width / g.shape[1]
        return cv2.resize(g, (width, max(1, int(round(g.shape[0] * f)))),
                          interpolation=cv2.INTER_AREA).astype(np.float32), f
    src, factor = grey(source, CROP_SEARCH_WIDTH)
    aspect = shown.shape[1] / shown.shape[0]
    largest = min(src.shape[1], src.shape[0] * aspect)
    best = (-1.0, (0, 0), 0.0, 0.0)
    for share in np.linspace(1.0, 0.3, 36):
        w = largest * share
        h = w / aspect
        size = (int(round(w)), int(round(h)))
        if size[0] < 16 or size[1] < 16 or size[0] > src.shape[1] or size[1] > src.shape[0]:
            continue
        template = cv2.resize(cv2.cvtColor(np.ascontiguousarray(shown, dtype=np.uint8),
                                           cv2.COLOR_RGB2GRAY), size,
                              interpolation=cv2.INTER_AREA).astype(np.float32)
        _, score, _, at = cv2.minMaxLoc(cv2.matchTemplate(src, template, cv2.TM_CCOEFF_NORMED))
        if score > best[0]:
            best = (score, at, w, h)
    score, (x, y), w, h = best
    return (x / factor, y / factor, w / factor, h / factor), float(score)


def iou(a, b):
    ix = max(0, min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]))
    iy = max(0, min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]))
    inter = ix * iy
    union = a[2] * a[3] + b[2] * b[3] - inter
    return inter / union if union else 0.0


def merge_boxes(boxes):
    kept = []
    for box in sorted(boxes, key=lambda b: -b[2] * b[3]):
        if all(iou(box, k) < 0.3 for k in kept):
            kept.append(box)
    return kept


def load_rgb(path, longest=None):
    image = Image.open(path)
    if longest:
        image.draft("RGB", (longest, longest))
    image = image.convert("RGB")
    if longest and max(image.size) > longest:
        image.thumbnail((longest, longest))
    return np.asarray(image)


# --- Measuring one template -------------------------------------------------------------


def box_pixels(box, scale, shape):
    """A box in EMU as pixel bounds (x0, y0, x1, y1), clipped to the picture."""
    height, width = shape[:2]
    x, y, w, h = box
    x0, y0 = int(round(x * scale)), int(round(y * scale))
    x1, y1 = int(round((x + w) * scale)), int(round((y + h) * scale))
    return (max(0, x0), max(0, y0), min(width, x1), min(height, y1))


def area(bounds):
    return max(0, bounds[2] - bounds[0]) * max(0, bounds[3] - bounds[1])


def intersect(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


AREA_NAMES = {"ctrTitle": "title", "title": "title", "subTitle": "subtitle", "body": "body",
              "obj": "body", "dt": "date", "ftr": "footer"}


def text_colour(typed, diff, ink):
    """The rendered colour of the text: the commonest colour among the pixels the text
    changed most (glyphs' solid cores), or their median where no colour dominates."""
    if not ink.any():
        return None
    d = diff[ink]
    core = ink.copy()
    core[ink] = d >= np.percentile(d, 50)
    pixels = typed[core].astype(np.int64)
    packed = (pixels[:, 0] << 16) | (pixels[:, 1] << 8) | pixels[:, 2]
    values, counts = np.unique(packed, return_counts=True)
    best = values[np.argmax(counts)]
    if counts.max() >= 0.2 * len(packed):
        return [int(best >> 16), int((best >> 8) & 255), int(best & 255)]
    return [int(v) for v in np.median(pixels, axis=0)]


def measure_slide(template, slide, typed, plain, picture_faces):
    scale = typed.shape[1] / template.width_emu
    diff = np.abs(typed.astype(np.int16) - plain.astype(np.int16)).max(axis=2)
    ink = diff > INK_THRESHOLD
    plain_y = luminance(plain)
    out = {"kind": slide["kind"], "layout_type": slide["layout_type"], "areas": [],
           "panels": [], "faces": []}

    claimed = np.zeros(ink.shape, dtype=bool)
    areas = []
    for ph in slide["placeholders"]:
        name = AREA_NAMES.get(ph["type"])
        if name is None or ph["box"] is None:
            continue
        if typed_text(ph["type"], slide["kind"]) is None:
            continue
        if slide["kind"] == "title" and ph["type"] in ("body", "obj"):
            name = "subtitle"
        b = box_pixels(ph["box"], scale, typed.shape)
        if area(b) == 0:
            continue
        region = np.zeros(ink.shape, dtype=bool)
        region[b[1]:b[3], b[0]:b[2]] = True
        area_ink = ink & region
        if area_ink.sum() < FAINT_INK_PIXELS:
            # Text in nearly the backdrop's colour: the renderings still differ, faintly.
            area_ink = (diff > FAINT_INK_THRESHOLD) & region
        claimed |= region
        colour = text_colour(typed, diff, area_ink)
        entry = {"name": name, "type": ph["type"], "box": list(b), "source": ph["source"],
                 "colour": colour, "ink_pixels": int(area_ink.sum())}
        if colour is not None:
            ty = float(luminance(np.array(colour)))
            backdrop = plain_y[b[1]:b[3], b[0]:b[2]]
            entry["luminance"] = ty
            entry["readable"] = float((contrast(backdrop, ty) >= CONTRAST_BAR).mean())
            # The same under the letters themselves: the glyphs' pixels in the text's colour.
            letters = area_ink & (np.abs(typed.astype(np.int16) - np.array(colour)).max(axis=2) <= 8)
            if letters.any():
                entry["letters"] = float((contrast(plain_y[letters], ty) >= CONTRAST_BAR).mean())
            entry["chroma"] = oklab_chroma(np.array(colour))
            rows = np.where(area_ink.any(axis=1))[0]
            entry["ink_rows"] = [int(rows[0]), int(rows[-1])]
        if name == "body":
            lstar = lightness(plain)
            residual = lstar - ndimage.gaussian_filter(lstar, BUSY_SIGMA)
            window = residual[b[1]:b[3], b[0]:b[2]]
            entry["busy"] = float(np.sqrt(np.mean(window ** 2)))
            ys = plain_y[b[1]:b[3], b[0]:b[2]]
            entry["backdrop_range"] = [float(np.percentile(ys, 5)), float(np.percentile(ys, 95))]
        areas.append((entry, area_ink))
        out["areas"].append(entry)
    stray = ink & ~claimed
    out["stray_ink"] = int(stray.sum())
    out["ink"] = int(ink.sum())

    lum = [a["luminance"] for a in out["areas"] if "luminance" in a]
    out["mixed"] = bool(lum and min(lum) < DARK_TEXT_BELOW and max(lum) > LIGHT_TEXT_ABOVE)

    # Panels: filled shapes of the layout or master that stand behind a placeholder's box.
    for shape in slide["filled"]:
        pb = box_pixels(shape["box"], scale, typed.shape)
        if area(pb) == 0 or (pb[3] - pb[1]) < 0.03 * typed.shape[0]:
            continue
        # The placeholders it holds: half of the smaller of the two boxes lies in the other.
        held = [(entry, area_ink) for entry, area_ink in areas
                if area(intersect(pb, entry["box"]))
                >= 0.5 * max(1, min(area(pb), area(entry["box"])))]
        if not held:
            continue
        text_ink = np.zeros(ink.shape, dtype=bool)
        for _, area_ink in held:
            text_ink |= area_ink
        window = text_ink[pb[1]:pb[3], pb[0]:pb[2]]
        rows = np.where(window.any(axis=1))[0]
        text_height = int(rows[-1] - rows[0] + 1) if len(rows) else 0
        out["panels"].append({"box": list(pb), "holds": "+".join(e["name"] for e, _ in held),
                              "from": shape["from"], "fill": text_height / (pb[3] - pb[1])})

    # Faces: the source picture's, carried onto the slide where its picture is found in the
    # source (a panel or a calm rendering may hide a face from the detector), and clear ones
    # found on the backdrop as rendered.
    if picture_faces is None:
        return out
    faces = [tuple(f) for f in detect_faces(plain, FACE_WEIGHT_SLIDE)]
    carried = picture_faces.get(slide["background"])
    if carried:
        out["crop"] = carried["crop"]
        out["crop_match"] = carried["match"]
        if carried["match"] >= CROP_MATCH:
            cx, cy, cw, ch = carried["crop"]
            sx, sy = typed.shape[1] / cw, typed.shape[0] / ch
            for (x, y, w, h) in carried["faces"]:
                box = (int((x - cx) * sx), int((y - cy) * sy), int(w * sx), int(h * sy))
                shown = area(intersect((box[0], box[1], box[0] + box[2], box[1] + box[3]),
                                       (0, 0, typed.shape[1], typed.shape[0])))
                # A face the slide paints over (a plain colour where the text would go
                # over it) is not shown: its place on the rendered slide is flat.
                fx0, fy0 = max(0, box[0]), max(0, box[1])
                seen = plain[fy0:box[1] + box[3], fx0:box[0] + box[2]]
                if shown >= 0.5 * box[2] * box[3] and seen.size and colour_spread(seen) >= 2.0:
                    faces.append(box)
    for face in merge_boxes(faces):
        fb = (face[0], face[1], face[0] + face[2], face[1] + face[3])
        face_area = max(1, area(fb))
        text_over = int(ink[fb[1]:fb[3], fb[0]:fb[2]].sum())
        panels_over = [p["holds"] for p in out["panels"]
                       if area(intersect(fb, p["box"])) >= 0.1 * face_area]
        boxes_over = [a["name"] for a in out["areas"]
                      if area(intersect(fb, a["box"])) >= 0.1 * face_area]
        out["faces"].append({"box": list(fb), "text_pixels": text_over, "panels": panels_over,
                             "text_boxes": boxes_over,
                             "covered": text_over > 0.002 * face_area or bool(panels_over)})
    return out


def measure_template(job):
    """Measures one template from its renderings; job holds the file names. Faces are
    looked for on photographs only."""
    template = Template(job["potx"])
    picture_faces = {} if job["faces"] else None
    result = {"key": job["key"], "name": job["name"], "shape": job["shape"],
              "photo": job["photo"], "faces": job["faces"], "slides": []}
    if job["faces"] and job["picture"]:
        source = load_rgb(job["picture"], 1600)
        source_faces = detect_faces(source, FACE_WEIGHT_SOURCE)
        result["source_faces"] = len(source_faces)
        for slide in template.slides:
            part = slide["background"]
            if part and part not in picture_faces and part in template.package.parts:
                with tempfile.NamedTemporaryFile(suffix=posixpath.splitext(part)[1]) as f:
                    f.write(template.package.parts[part])
                    f.flush()
                    shown = load_rgb(f.name, 1600)
                # A solid colour (the text's backdrop where the picture would put a face
                # under it) shows nothing of the picture: no face is carried onto it.
                if colour_spread(shown) < 1.0:
                    crop, match = (0.0, 0.0, float(source.shape[1]), float(source.shape[0])), 0.0
                else:
                    crop, match = locate_crop(source, shown)
                picture_faces[part] = {"crop": [round(v, 1) for v in crop], "match": match,
                                       "faces": source_faces}
    typed_pages, plain_pages = job["typed_pages"], job["plain_pages"]
    if len(typed_pages) != len(template.slides) or len(plain_pages) != len(template.slides):
        result["error"] = "rendered %d and %d pages for %d slides" % (
            len(typed_pages), len(plain_pages), len(template.slides))
        return result
    for slide, tp, pp in zip(template.slides, typed_pages, plain_pages):
        typed, plain = load_rgb(tp), load_rgb(pp)
        if typed.shape != plain.shape:
            result["error"] = "renderings differ in size"
            return result
        result["slides"].append(measure_slide(template, slide, typed, plain, picture_faces))

    theme = template.theme
    accents = [theme.get("colours", {}).get("accent%d" % i) for i in range(1, 7)]
    body = [a for s in result["slides"] if s["kind"] == "content" for a in s["areas"]
            if "backdrop_range" in a]
    worst = []
    for accent in accents:
        if accent is None:
            worst.append(None)
            continue
        ya = float(luminance(np.array(accent)))
        values = []
        if theme.get("background") is not None:
            values.append(float(contrast(ya, luminance(np.array(theme["background"])))))
        for a in body:
            lo, hi = a["backdrop_range"]
            values.append(1.0 if lo <= ya <= hi else float(min(contrast(ya, lo), contrast(ya, hi))))
        worst.append(min(values) if values else None)
    result["accents"] = [{"colour": c, "worst": w} for c, w in zip(accents, worst)]
    result["layouts"] = template.layouts
    return result


# --- Making and rendering ---------------------------------------------------------------


def run(command, timeout=None, **kwargs):
    """Runs the command in a process group of its own; one that outlives its time is ended
    with everything it started (LibreOffice's soffice.bin under its launcher) and counts as
    failed."""
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          start_new_session=True, **kwargs) as process:
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            return subprocess.CompletedProcess(command, -1, "", "timed out after %s s" % timeout)
        return subprocess.CompletedProcess(command, process.returncode, out, err)


def export(job, program, options, env):
    command = [program] + options + ["--slides", job["shape"], "--export", job["picture"],
                                     job["potx"]]
    done = run(command, timeout=300, env=env)
    if done.returncode != 0 or not os.path.exists(job["potx"]):
        return "export failed (%d): %s" % (done.returncode, done.stderr.strip()[-300:])
    return None


def convert(files, outdir, profile):
    """Renders the files to PDF in one LibreOffice run."""
    if not files:
        return
    run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
         "--convert-to", "pdf", "--outdir", outdir] + files, timeout=120 + 60 * len(files))


def rasterise(pdf):
    prefix = pdf[:-4]
    run(["pdftoppm", "-png", "-scale-to-x", str(RENDER_WIDTH), "-scale-to-y", "-1", pdf, prefix],
        timeout=300)
    pages = [f for f in os.listdir(os.path.dirname(pdf))
             if f.startswith(os.path.basename(prefix) + "-") and f.endswith(".png")]
    return [os.path.join(os.path.dirname(pdf), f) for f in
            sorted(pages, key=lambda f: int(f[:-4].rsplit("-", 1)[1]))]


# --- Reporting --------------------------------------------------------------------------


def pct(value):
    return "-" if value is None else "%3d" % int(np.floor(value * 100))


def verdicts(result):
    """Each bar's outcome for one template: True, False, or None where it does not apply."""
    content = [s for s in result["slides"] if s["kind"] == "content"]
    areas = [a for s in result["slides"] for a in s["areas"]]
    busy = [a["busy"] for s in content for a in s["areas"] if "busy" in a]
    readable = [a.get("readable") for a in areas]
    panels = [p for s in result["slides"] for p in s["panels"]]
    titles = [a.get("chroma") for a in areas if a["name"] == "title"]
    accents = [a["worst"] for a in result["accents"]]
    layouts = result["layouts"]
    faces = [f for s in result["slides"] for f in s["faces"]]
    return {
        "busy": bool(busy) and max(busy) <= BUSY_BAR,
        # A date or footer that LibreOffice leaves out is not held against the template; a
        # title, subtitle or body that does not show is.
        "readable": bool(readable) and all(
            a.get("readable", 0.0) >= READABLE_BAR for a in areas
            if "readable" in a or a["name"] not in ("date", "footer")),
        "mixed": not any(s["mixed"] for s in result["slides"]),
        "panels": all(p["fill"] >= PANEL_FILL_BAR for p in panels),
        "chroma": bool(titles) and all(c is not None and c >= CHROMA_BAR for c in titles),
        "accents": len(accents) == 6 and all(a is not None and a >= ACCENT_BAR for a in accents),
        "layouts": len(layouts) >= LAYOUTS_BAR and all(
            l["date"] and l["footer"] and l["number"] for l in layouts),
        "faces": (not any(f["covered"] for f in faces)) if result.get("faces") else None,
    }


def row(result):
    if "error" in result:
        return "%-24s %-5s  %s" % (result["name"][:24], result["shape"], result["error"])
    content = [s for s in result["slides"] if s["kind"] == "content"]
    busy = max([a["busy"] for s in content for a in s["areas"] if "busy" in a], default=None)

    def shares(kind):
        return " ".join("%s%s" % (a["name"][0].upper(), pct(a.get("readable")).strip())
                        for s in result["slides"] if s["kind"] == kind for a in s["areas"])

    chroma = "/".join("%.2f" % a["chroma"] if a.get("chroma") is not None else "-"
                      for s in result["slides"] for a in s["areas"] if a["name"] == "title")
    mixed = ",".join(s["kind"][0].upper() for s in result["slides"] if s["mixed"]) or "no"
    panels = [p["fill"] for s in result["slides"] for p in s["panels"]]
    panel = "-" if not panels else "%d%%x%d" % (int(min(panels) * 100), len(panels))
    accents = [a["worst"] for a in result["accents"] if a["worst"] is not None]
    accent = "%.1f" % min(accents) if accents else "-"
    layouts = result["layouts"]
    footers = sum(1 for l in layouts if l["date"] and l["footer"] and l["number"])
    faces = [f for s in result["slides"] for f in s["faces"]]
    covered = sum(1 for f in faces if f["covered"])
    face = "-" if not result.get("faces") else "%d/%d/%s" % (
        covered, len(faces), result["source_faces"] if "source_faces" in result else "?")
    letters = min([a["letters"] for s in result["slides"] for a in s["areas"] if "letters" in a],
                  default=None)
    stray = sum(s["stray_ink"] for s in result["slides"])
    return ("%-24s %-5s %5s  %-14s %-22s %4s %-9s %-5s %-7s %6s %4d %2d/%-2d %7s%s" % (
        result["name"][:24], result["shape"], "-" if busy is None else "%.2f" % busy,
        shares("title"), shares("content"), pct(letters), chroma, mixed, panel, accent,
        len(layouts), footers, len(layouts), face,
        "  stray ink %d px" % stray if stray > 200 else ""))


HEADER = ("%-24s %-5s %5s  %-14s %-22s %4s %-9s %-5s %-7s %6s %4s %5s %7s" % (
    "picture", "shape", "busy", "read% title sl.", "read% content slide", "lett", "chroma", "mixed",
    "panel", "accent", "lay.", "foot.", "faces"))

LEGEND = """Columns:
  busy    RMS of L* minus its Gaussian blur (sigma 8 px) behind the body text on the content
          slide rendered 1280 px wide, without the text (bar: at most 2.0).
  read%   for each text area (T title, S subtitle, B body, D date, F footer), the share of
          the backdrop's pixels under its box at 4.5:1 or better against the text's rendered
          colour ("-": the text did not show; bar: at least 90 each).
  lett    the least share, over the text areas, of the letters' own pixels whose backdrop
          reaches 4.5:1 (no bar: it shows text running onto a motif).
  chroma  OKLab chroma of the titles' rendered colour, title slide/content slide (bar: at
          least 0.08 on both, on at least 18 of the 39 backgrounds).
  mixed   slides (T title, C content) with both dark (Y < 0.10) and light (Y > 0.30) text.
  panel   the least text fill (height of the typed text's ink over the panel's height) x the
          panels behind text on the two slides (bar: at least 60 %).
  accent  the worst contrast of the theme's six accents against the scheme background (the
          master's colour map) and against the body's backdrop, 5th-95th percentile of its
          luminance (bar: at least 3.0).
  lay.    layouts; foot. the layouts with date, footer and slide-number placeholders (bar: at
          least 9 layouts, all with them).
  faces   on portraits and on pictures given with --picture or --template: faces covered by
          text or a panel / faces found on the slides / faces found in the picture itself
          (fewer on the slides than in the picture: the crop or the backdrop lost one; bar:
          none covered)."""


def summary(results, shapes):
    lines = []
    names = {"busy": "busy <= %.1f behind the body" % BUSY_BAR,
             "readable": "every text area >= %d %% readable" % (READABLE_BAR * 100),
             "mixed": "no slide with light and dark text",
             "panels": "panels' text fill >= %d %%" % (PANEL_FILL_BAR * 100),
             "chroma": "title chroma >= %.2f (backgrounds, need %d)" % (CHROMA_BAR,
                                                                         CHROMA_COUNT_BAR),
             "accents": "six accents >= %.0f:1" % ACCENT_BAR,
             "layouts": ">= %d layouts, each with date/footer/number" % LAYOUTS_BAR,
             "faces": "no text or panel over a face (portraits)"}
    for shape in shapes:
        mine = [r for r in results if r["shape"] == shape and "error" not in r]
        failed = [r for r in results if r["shape"] == shape and "error" in r]
        lines.append("Shape %s: %d templates measured%s" % (
            shape, len(mine), ", %d failed to make or render" % len(failed) if failed else ""))
        for bar, label in names.items():
            pool = mine
            if bar == "chroma":
                pool = [r for r in mine if not r["photo"]]
            if bar == "panels":
                pool = [r for r in mine if any(s["panels"] for s in r["slides"])]
            outcomes = [(r, verdicts(r)[bar]) for r in pool]
            outcomes = [(r, v) for r, v in outcomes if v is not None]
            passed = sum(1 for _, v in outcomes if v)
            if bar == "chroma":
                ok = passed >= CHROMA_COUNT_BAR
            elif bar == "panels":
                ok = passed == len(outcomes) and not failed
            else:
                ok = bool(outcomes) and passed == len(outcomes) and not failed
            status = "PASS" if ok else "FAIL"
            if not outcomes:
                status = "n/a"
            failing = [r["name"] for r, v in outcomes if not v]
            if bar == "panels":
                label += " (templates with panels)"
            lines.append("  %-4s %-56s %3d/%-3d pass%s" % (
                status, label, passed, len(outcomes),
                ("  fail: " + ", ".join(failing[:8]) + (" ..." if len(failing) > 8 else ""))
                if failing and bar != "chroma" else ""))
    return "\n".join(lines)


# --- Contact sheets ---------------------------------------------------------------------


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def label_of(result):
    if "error" in result:
        return result["name"] + "  " + result["error"], True
    v = verdicts(result)
    failing = [k for k, ok in v.items() if ok is False and k not in ("layouts", "chroma")]
    content = [s for s in result["slides"] if s["kind"] == "content"]
    busy = max([a["busy"] for s in content for a in s["areas"] if "busy" in a], default=0.0)
    worst = min([a.get("readable") or 0.0 for s in result["slides"] for a in s["areas"]],
                default=0.0)
    text = "%s  busy %.1f  read %d%%" % (result["name"], busy, int(worst * 100))
    if failing:
        text += "  x " + ",".join(failing)
    return text, bool(failing)


def contact_sheets(results, folder, shape, per_sheet=10, thumb=360, annotate=False):
    """Sheets of the typed slides (title slide beside content slide), labelled; with
    annotate, the measured boxes drawn over them: text boxes cyan, panels magenta, faces
    red."""
    mine = [r for r in results if r["shape"] == shape]
    sheets = []
    big, small = font(15), font(12)
    for start in range(0, len(mine), per_sheet):
        chunk = mine[start:start + per_sheet]
        cell_w = 2 * thumb + 12
        thumb_h = int(thumb * (3 / 4 if shape == "4:3" else 9 / 16))
        cell_h = thumb_h + 24
        columns = 2
        rows = (len(chunk) + columns - 1) // columns
        sheet = Image.new("RGB", (columns * cell_w + 12, rows * cell_h + 40), (216, 216, 216))
        draw = ImageDraw.Draw(sheet)
        draw.text((8, 10), "Vellomark templates %s (%d-%d of %d)%s" % (
            shape, start + 1, start + len(chunk), len(mine),
            "  boxes: text cyan, panels magenta, faces red" if annotate else ""),
            fill=(0, 0, 0), font=big)
        for i, result in enumerate(chunk):
            x0 = 8 + (i % columns) * cell_w
            y0 = 36 + (i // columns) * cell_h
            text, bad = label_of(result)
            draw.text((x0, y0), text[:70], fill=(170, 0, 0) if bad else (0, 0, 0), font=small)
            for j, page in enumerate(result.get("typed_pages", [])[:2]):
                image = Image.open(page).convert("RGB")
                factor = thumb / image.width
                if annotate and j < len(result.get("slides", [])):
                    d = ImageDraw.Draw(image)
                    slide = result["slides"][j]
                    for a in slide["areas"]:
                        d.rectangle(a["box"], outline=(0, 200, 255), width=3)
                    for p in slide["panels"]:
                        d.rectangle(p["box"], outline=(255, 0, 255), width=3)
                    for f in slide["faces"]:
                        d.rectangle(f["box"], outline=(255, 0, 0), width=5)
                image = image.resize((thumb, int(image.height * factor)), Image.LANCZOS)
                sheet.paste(image, (x0 + j * (thumb + 6), y0 + 18))
        name = os.path.join(folder, "sheet-%s-%02d%s.png" % (
            shape.replace(":", "x"), start // per_sheet + 1, "-boxes" if annotate else ""))
        sheet.save(name)
        sheets.append(name)
    return sheets


# --- Main -------------------------------------------------------------------------------


def parse_numbers(text):
    out = []
    for part in text.split(","):
        if not part:
            continue
        if "-" in part:
            lo, hi = part.split("-")
            out += range(int(lo), int(hi) + 1)
        else:
            out.append(int(part))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default="build/app/vellomark")
    parser.add_argument("--out", default="build/measure")
    parser.add_argument("--shapes", default="4:3,16:9")
    parser.add_argument("--backgrounds", default="1-39", help="e.g. 1-39 or 1,5,20 (none: '')")
    parser.add_argument("--photos", default="all",
                        help="all, none, or names from the list, comma-separated")
    parser.add_argument("--picture", action="append", default=[],
                        help="a further picture file to measure (repeatable)")
    parser.add_argument("--template", action="append", default=[],
                        help="a template made elsewhere (.potx/.pptx) to measure as it is")
    parser.add_argument("--option", action="append", default=[],
                        help="an option for the export, e.g. --option=--colours=plain")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", action="store_true", help="keep the templates and renderings")
    parser.add_argument("--list-photos", action="store_true")
    args = parser.parse_args()

    if args.list_photos:
        for name, path, package, kinds in PHOTOGRAPHS:
            print("%-13s %-28s %-22s %s" % (name, package, kinds, path))
        return 0

    started = time.time()
    program = os.path.abspath(args.program)
    shapes = [s for s in args.shapes.split(",") if s]
    options = [o for o in args.option]
    if not any(o.startswith("--colours") for o in options):
        options.append("--colours=picture")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    work = os.path.join(out, "work")
    shutil.rmtree(work, ignore_errors=True)
    for sub in ("potx", "typed", "pages", "config"):
        os.makedirs(os.path.join(work, sub))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               XDG_CONFIG_HOME=os.path.join(work, "config"))

    names = run([program, "--list"], env=env).stdout.splitlines()
    pictures = []
    for number in parse_numbers(args.backgrounds):
        title = names[number - 1].split(" - ", 1)[-1] if number <= len(names) else ""
        pictures.append(("bg%02d" % number, "%d %s" % (number, title), str(number), False,
                         False))
    wanted = {"all": None, "none": set()}.get(args.photos, set(args.photos.split(",")))
    for name, path, package, kinds in PHOTOGRAPHS:
        if wanted is None or name in wanted:
            if not os.path.exists(path):
                print("missing %s (Debian package %s)" % (path, package), file=sys.stderr)
                continue
            pictures.append(("ph-" + name, name, path, True, "portrait" in kinds))
    for path in args.picture:
        base = os.path.splitext(os.path.basename(path))[0]
        pictures.append(("own-" + re.sub(r"[^A-Za-z0-9_-]", "_", base), base,
                         os.path.abspath(path), True, True))

    jobs = []
    for shape in shapes:
        tag = shape.replace(":", "x")
        for key, name, picture, photo, faces in pictures:
            stem = "%s-%s" % (tag, key)
            jobs.append({"key": key, "name": name, "picture": picture, "photo": photo,
                         "faces": faces, "shape": shape, "stem": stem,
                         "potx": os.path.join(work, "potx", stem + ".potx")})

    for path in args.template:
        base = re.sub(r"[^A-Za-z0-9_-]", "_", os.path.splitext(os.path.basename(path))[0])
        try:
            given = Template(path)
            ratio = given.width_emu / given.height_emu
        except Exception as e:
            print("cannot read %s: %s" % (path, e), file=sys.stderr)
            continue
        shape = "4:3" if abs(ratio - 4 / 3) < 0.01 else "16:9" if abs(ratio - 16 / 9) < 0.01 \
            else "%.2f:1" % ratio
        if shape not in shapes:
            shapes.append(shape)
        stem = "%s-given-%s" % (shape.replace(":", "x"), base)
        target = os.path.join(work, "potx", stem + ".potx")
        shutil.copy(path, target)
        jobs.append({"key": "given-" + base, "name": base, "picture": None, "photo": True,
                     "faces": True, "shape": shape, "stem": stem, "potx": target, "given": True})

    print("Making %d templates ..." % sum(1 for j in jobs if not j.get("given")),
          file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        made = [j for j in jobs if not j.get("given")]
        for job, error in zip(made, pool.map(lambda j: export(j, program, options, env), made)):
            if error:
                job["error"] = error

    print("Typing and rendering ...", file=sys.stderr)
    files = []
    for job in jobs:
        if "error" in job:
            continue
        try:
            template = Template(job["potx"])
            measured = os.path.join(work, "typed", job["stem"] + ".potx")
            write_measured(job["potx"], measured, template)
        except Exception as e:  # a template this cannot read is a finding, not a crash
            job["error"] = "unreadable template: %s" % e
            continue
        job["slides"] = len(template.slides)
        files.append(measured)
    # Big files first, so that neither LibreOffice is left with the slow ones at the end.
    files.sort(key=lambda f: -os.path.getsize(f))
    groups = [files[i::args.jobs] for i in range(args.jobs)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        list(pool.map(lambda ig: convert(ig[1], os.path.join(work, "pages"),
                                         os.path.join(work, "profile%d" % ig[0])),
                      enumerate(groups)))
    pdfs = [os.path.join(work, "pages", os.path.basename(f)[:-5] + ".pdf") for f in files]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        pages = dict(zip(pdfs, pool.map(lambda p: rasterise(p) if os.path.exists(p) else [],
                                        pdfs)))
    for job in jobs:
        if "error" in job:
            continue
        rendered = pages.get(os.path.join(work, "pages", job["stem"] + ".pdf"), [])
        if len(rendered) != 2 * job["slides"]:
            job["error"] = "LibreOffice rendered %d pages of %d" % (len(rendered), 2 * job["slides"])
            continue
        job["typed_pages"] = rendered[:job["slides"]]
        job["plain_pages"] = rendered[job["slides"]:]

    print("Measuring ...", file=sys.stderr)
    measurable = [j for j in jobs if "error" not in j]
    results_by_stem = {}
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        for job, result in zip(measurable, pool.map(measure_template, measurable)):
            result["typed_pages"] = job["typed_pages"]
            results_by_stem[job["stem"]] = result
    results = []
    for job in jobs:
        if job["stem"] in results_by_stem:
            results.append(results_by_stem[job["stem"]])
        else:
            results.append({"key": job["key"], "name": job["name"], "shape": job["shape"],
                            "photo": job["photo"], "faces": job["faces"],
                            "error": job.get("error", "not measured")})

    sheets_dir = os.path.join(out, "sheets")
    shutil.rmtree(sheets_dir, ignore_errors=True)
    os.makedirs(sheets_dir)
    sheets = []
    for shape in shapes:
        sheets += contact_sheets(results, sheets_dir, shape)
        sheets += contact_sheets(results, sheets_dir, shape, annotate=True)

    table = [HEADER] + [row(r) for r in results]
    text = "\n".join(table) + "\n\n" + LEGEND + "\n\n" + summary(results, shapes) + "\n"
    layouts = next((r["layouts"] for r in results if "layouts" in r), [])
    text += "\nLayouts of the first template: " + (", ".join(
        "%s%s" % (l["type"], "" if l["date"] and l["footer"] and l["number"] else "(no footers)")
        for l in layouts) or "none") + "\n"
    text += "Took %.0f s; contact sheets in %s\n" % (time.time() - started, sheets_dir)
    with open(os.path.join(out, "table.txt"), "w") as f:
        f.write(text)
    for r in results:
        r.pop("typed_pages", None)
    with open(os.path.join(out, "results.json"), "w") as f:
        json.dump({"options": options, "shapes": shapes, "results": results}, f, indent=1)
    print(text)
    if not args.keep:
        # The sheets are made; the renderings they came from go.
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
