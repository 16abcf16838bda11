#!/usr/bin/env python3
"""Whole-process speed of `vellomark --export` against pptxgenjs doing the same job
(a two-slide deck with the picture behind both slides, 4:3 or 16:9), run alternately in
one run.

    bench/peers/compare-export.py BUILD/app/vellomark [rounds] [--processor N] [--slides 16:9]
                                  [--photo PHOTO.jpg] [--per-layout]

Both programs get the picture the slides show: in 16:9 the background's widescreen
rendition. With --photo, a photograph of a person's own instead of two backgrounds:
vellomark reads, turns and fits it, pptxgenjs stores the file as it is. With --per-layout
pptxgenjs gives each slide a layout of its own, as Vellomark's template has, and stores
the picture once for each.

Installs the peer with npm into bench/peers/pptxgenjs/node_modules when it is missing.
Prints the median of each for a 1280 x 1024 and an 800 x 600 picture, and our share.

With --processor N both programs run on processor N only. Left to the scheduler, each
process may start on either processor and node spreads its threads over both; on a
virtual machine whose processors differ in speed from one minute to the next, that
placement moves the figures more than the programs do. On one processor both see the
same one.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PEER = os.path.join(HERE, "pptxgenjs")
PICTURES = {15: "15-shade-of-rainbow.jpg", 39: "39-green-seal.jpg"}


def timed(command, processors):
    def restrict():
        if processors is not None:
            os.sched_setaffinity(0, processors)

    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, preexec_fn=restrict)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("vellomark", help="the vellomark program to measure")
    parser.add_argument("rounds", nargs="?", type=int, default=21)
    parser.add_argument("--processor", type=int, help="run both programs on this processor only")
    parser.add_argument("--slides", choices=["4:3", "16:9"], default="4:3",
                        help="the slides' shape (default 4:3)")
    parser.add_argument("--photo", help="a photograph to make the template of")
    parser.add_argument("--per-layout", action="store_true",
                        help="pptxgenjs makes a layout for each slide, with the picture on each")
    arguments = parser.parse_args()
    vellomark = os.path.abspath(arguments.vellomark)
    processors = None if arguments.processor is None else {arguments.processor}
    if not os.path.isdir(os.path.join(PEER, "node_modules", "pptxgenjs")):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=PEER, check=True)

    folder = "backgrounds-wide" if arguments.slides == "16:9" else "backgrounds"
    jobs = [(str(number), os.path.join(ROOT, "catalogue", folder, file), f"background {number} ({file}")
            for number, file in PICTURES.items()]
    if arguments.photo:
        photo = os.path.abspath(arguments.photo)
        jobs = [(photo, photo, f"photo ({os.path.basename(photo)}, "
                 f"{os.path.getsize(photo) / 1e6:.1f} MB")]
    with tempfile.TemporaryDirectory() as out:
        for chosen, picture, name in jobs:
            ours_command = [vellomark, "--slides", arguments.slides, "--export", chosen,
                            os.path.join(out, "ours.potx")]
            theirs_command = ["node", os.path.join(PEER, "make-deck.js"), picture,
                              os.path.join(out, "theirs.pptx"), arguments.slides]
            if arguments.per_layout:
                theirs_command.append("per-layout")
            timed(ours_command, processors), timed(theirs_command, processors)  # warm the caches
            ours, theirs = [], []
            for _ in range(arguments.rounds):
                ours.append(timed(ours_command, processors))
                theirs.append(timed(theirs_command, processors))
            mine, peer = statistics.median(ours), statistics.median(theirs)
            where = "" if processors is None else f" (processor {arguments.processor})"
            if arguments.per_layout:
                where += ", pptxgenjs with a layout per slide"
            sizes = "".join(f", {which} {os.path.getsize(os.path.join(out, file)) / 1e6:.2f} MB"
                            for which, file in (("ours", "ours.potx"), ("theirs", "theirs.pptx")))
            print(f"{name}, {arguments.slides}){where}: "
                  f"vellomark --export {mine * 1000:.0f} ms, "
                  f"pptxgenjs {peer * 1000:.0f} ms, ours/theirs {mine / peer:.2f}{sizes}")


if __name__ == "__main__":
    main()
