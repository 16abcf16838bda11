#!/usr/bin/python3
"""The template builder's sequence through python-uno, for comparison with the
LibreOffice presenter: connect to an office (or start one and connect), new
presentation, two slides, show it, picture on the slide master, slides follow the
master. Prints the seconds from the start (the spawn when --spawn) to the last call."""

import argparse
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def enum(type_name, value):
    return uno.Enum(type_name, value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pipe", required=True)
    parser.add_argument("--picture", required=True)
    parser.add_argument("--spawn", action="store_true", help="start soffice first")
    parser.add_argument("--profile", help="file URL of the profile, with --spawn")
    parser.add_argument("--headless", action="store_true")
    args = parser.parse_args()

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % args.pipe

    start = time.perf_counter()
    if args.spawn:
        command = ["soffice"]
        if args.profile:
            command.append("-env:UserInstallation=" + args.profile)
        command += ["--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % args.pipe,
                    "--norestore", "--nologo", "--nodefault"]
        if args.headless:
            command.append("--headless")
        subprocess.Popen(command, start_new_session=True, stdin=subprocess.DEVNULL)
    while True:
        try:
            context = resolver.resolve(url)
            break
        except NoConnectException:
            if time.perf_counter() - start > 60:
                sys.exit("no office on the pipe")
            time.sleep(0.1)

    smgr = context.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    # New presentation, hidden until shown; its own first slide becomes slide 1.
    doc = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0,
                                       (prop("Hidden", True),))
    slides = doc.DrawPages
    slides.getByIndex(0).Layout = 0
    slides.insertNewByIndex(0).Layout = 1

    frame = doc.CurrentController.Frame
    window = frame.ContainerWindow
    window.setVisible(True)
    window.toFront()
    frame.activate()

    # The slide master's background: visible, fore white, back accent, opaque, picture.
    style = doc.MasterPages.getByIndex(0).Background
    if style.FillStyle == enum("com.sun.star.drawing.FillStyle", "NONE"):
        style.setPropertyValues(("FillColor", "FillStyle"),
                                (0xFFFFFF, enum("com.sun.star.drawing.FillStyle", "SOLID")))
    gradient = style.FillGradient
    gradient.StartColor = 0xFFFFFF
    style.setPropertyValues(("FillColor", "FillGradient"), (0xFFFFFF, gradient))
    gradient = style.FillGradient
    gradient.EndColor = 0xED7D31
    style.FillGradient = gradient
    style.FillTransparence = 0

    with open(args.picture, "rb") as f:
        data = f.read()
    stream = smgr.createInstanceWithArgumentsAndContext(
        "com.sun.star.io.SequenceInputStream", (uno.ByteSequence(data),), context)
    provider = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", context)
    graphic = provider.queryGraphic((prop("InputStream", stream),))
    table = doc.createInstance("com.sun.star.drawing.BitmapTable")
    name = "Vellomark background"
    n = 2
    while table.hasByName(name):
        name = "Vellomark background %d" % n
        n += 1
    table.insertByName(name, graphic)
    style.setPropertyValues(("FillBitmapMode", "FillBitmapName", "FillStyle"),
                            (enum("com.sun.star.drawing.BitmapMode", "STRETCH"), name,
                             enum("com.sun.star.drawing.FillStyle", "BITMAP")))

    # Every slide follows the master: no background of its own, master objects shown.
    none = doc.createInstance("com.sun.star.drawing.Background")
    none.FillStyle = enum("com.sun.star.drawing.FillStyle", "NONE")
    pages = [slides.getByIndex(i) for i in range(slides.Count)]
    for page in pages:
        page.setPropertyValues(("Background", "IsBackgroundVisible"), (none, True))
    for page in pages:
        page.IsBackgroundObjectsVisible = True

    print("seconds %.6f" % (time.perf_counter() - start), flush=True)


if __name__ == "__main__":
    main()
