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
Prints the median wall and processor time of each for a 1280 x 1024 and an 800 x 600
picture, and our share.

With --photo, also the photo path beside its floor: what reading, fitting and encoding the
photograph take in our process (bench_builtin --photo-path, from the same build), against
libjpeg-turbo's own tools doing the least the same work needs (Debian's
libjpeg-turbo-progs): djpeg decoding the whole file at the DCT scale our decoder takes, and
cjpeg encoding the fitted picture once at quality 90; and beside it the same floor with
the face search the program does, OpenCV's own cascades doing only that search
(face-floor.py). Last, the whole export beside the floor of all the work its template
needs: that decoding, the face search with its cascades loaded and its scaled-down copy,
that encoding, and the content layouts' calm rendering (OpenCV: scaled to 1280 pixels,
blurred, encoded), each done alone in a process of its own.

With --processor N both programs run on processor N only. Left to the scheduler, each
process may start on either processor and node spreads its threads over both; on a
virtual machine whose processors differ in speed from one minute to the next, that
placement moves the figures more than the programs do. On one processor both see the
same one.
"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PEER = os.path.join(HERE, "pptxgenjs")
PICTURES = {15: "15-shade-of-rainbow.jpg", 39: "39-green-seal.jpg"}


def timed(command, processors=None):
    """The command's wall time and processor time (user and system, its threads and
    children included), in seconds."""
    def restrict():
        if processors is not None:
            os.sched_setaffinity(0, processors)

    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, preexec_fn=restrict)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def median_processor(command, rounds):
    return statistics.median(timed(command)[1] for _ in range(rounds))


def photo_floor(vellomark, photo, rounds, out, export, peer):
    """Our photo path and its floor, each in milliseconds of processor time; and the whole
    export (`export` ms of processor time, pptxgenjs `peer` ms) beside its floor."""
    bench = os.path.join(os.path.dirname(os.path.dirname(vellomark)), "bench", "builtin",
                         "bench_builtin")
    if not os.path.exists(bench) or not (shutil.which("djpeg") and shutil.which("cjpeg")):
        return "  photo path: no floor (needs bench_builtin in the build and Debian's "\
               "libjpeg-turbo-progs)"
    fitted = os.path.join(out, "fitted.ppm")
    report = subprocess.run([bench, "--photo-path", photo, str(rounds), fitted], check=True,
                            capture_output=True, text=True).stdout
    ours = re.search(r"read and fitted ([\d.]+) ms, encoded ([\d.]+) ms", report)
    eighths = int(re.search(r"eighths=(\d)", report).group(1))
    read, encode = float(ours.group(1)), float(ours.group(2))
    decode = median_processor(["djpeg", "-scale", f"{eighths}/8", "-ppm", "-outfile",
                               os.devnull, photo], rounds) * 1000
    encoded = os.path.join(out, "floor.jpg")
    compress = median_processor(["cjpeg", "-quality", "90", "-outfile", encoded, fitted],
                                rounds) * 1000
    floor = decode + compress
    line = (f"  photo path in our process: read and fitted (faces looked for) {read:.0f} ms + "
            f"encoded {encode:.0f} ms = {read + encode:.0f} ms of processor time; floor: djpeg "
            f"-scale {eighths}/8 {decode:.0f} ms + cjpeg -quality 90 of the fitted picture "
            f"{compress:.0f} ms ({os.path.getsize(encoded) / 1e6:.2f} MB) = {floor:.0f} ms, "
            f"ours/floor {(read + encode) / floor:.2f}")
    # The face search is work the decoder and encoder do not do: its own floor is OpenCV's
    # cascades doing the same search, from Debian's python3-opencv; with it, the calm
    # rendering the content layouts get.
    faces = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "face-floor.py"), photo,
                            str(rounds), "--rendering", fitted], capture_output=True, text=True)
    found = re.search(r"face search ([\d.]+) ms.* scaled down ([\d.]+) ms", faces.stdout)
    rendered = re.search(r"calm rendering ([\d.]+) ms", faces.stdout)
    if not found or not rendered:
        return line + "\n  no floor for the face search (needs Debian's python3-opencv)"
    search, prepared = float(found.group(1)), float(found.group(2))
    rendering = float(rendered.group(1))
    line += (f"\n  with the face search: floor {floor:.0f} ms + OpenCV's own search of the "
             f"same picture {search:.0f} ms = {floor + search:.0f} ms; ours/floor "
             f"{(read + encode) / (floor + search):.2f}")
    # The whole export's floor: everything the template needs that a library can do, each
    # by the library that does it best here, in processes of their own.
    whole = floor + prepared + rendering
    return (line + f"\n  the whole export's floor: djpeg {decode:.0f} ms + the face search with "
            f"its cascades loaded and the picture scaled down {prepared:.0f} ms + cjpeg "
            f"{compress:.0f} ms + the calm rendering (OpenCV: scaled, blurred, JPEG) "
            f"{rendering:.0f} ms = {whole:.0f} ms, {whole / peer:.2f} of pptxgenjs; "
            f"vellomark --export {export:.0f} ms, ours/floor {export / whole:.2f}")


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
            mine = [statistics.median(t[i] for t in ours) for i in (0, 1)]
            peer = [statistics.median(t[i] for t in theirs) for i in (0, 1)]
            where = "" if processors is None else f" (processor {arguments.processor})"
            if arguments.per_layout:
                where += ", pptxgenjs with a layout per slide"
            sizes = "".join(f", {which} {os.path.getsize(os.path.join(out, file)) / 1e6:.2f} MB"
                            for which, file in (("ours", "ours.potx"), ("theirs", "theirs.pptx")))
            print(f"{name}, {arguments.slides}){where}: "
                  f"vellomark --export {mine[0] * 1000:.0f} ms ({mine[1] * 1000:.0f} ms of "
                  f"processor time), pptxgenjs {peer[0] * 1000:.0f} ms ({peer[1] * 1000:.0f} ms), "
                  f"ours/theirs {mine[0] / peer[0]:.2f} wall, {mine[1] / peer[1]:.2f} processor"
                  f"{sizes}")
            if arguments.photo:
                print(photo_floor(vellomark, photo, arguments.rounds, out, mine[1] * 1000,
                                  peer[1] * 1000))


if __name__ == "__main__":
    main()
