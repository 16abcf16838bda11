#!/usr/bin/env python3
"""Whole-process speed of `vellomark --export` against pptxgenjs doing the same job
(a two-slide 4:3 deck with the picture behind both slides), run alternately in one run.

    bench/peers/compare-export.py BUILD/app/vellomark [rounds]

Installs the peer with npm into bench/peers/pptxgenjs/node_modules when it is missing.
Prints the median of each for a 1280 x 1024 and an 800 x 600 picture, and our share.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PEER = os.path.join(HERE, "pptxgenjs")
PICTURES = {15: "15-shade-of-rainbow.jpg", 39: "39-green-seal.jpg"}


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    vellomark = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    if not os.path.isdir(os.path.join(PEER, "node_modules", "pptxgenjs")):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=PEER, check=True)

    with tempfile.TemporaryDirectory() as out:
        for number, file in PICTURES.items():
            picture = os.path.join(ROOT, "catalogue", "backgrounds", file)
            ours_command = [vellomark, "--export", str(number), os.path.join(out, "ours.potx")]
            theirs_command = ["node", os.path.join(PEER, "make-deck.js"), picture,
                              os.path.join(out, "theirs.pptx")]
            timed(ours_command), timed(theirs_command)  # warm the caches
            ours, theirs = [], []
            for _ in range(rounds):
                ours.append(timed(ours_command))
                theirs.append(timed(theirs_command))
            mine, peer = statistics.median(ours), statistics.median(theirs)
            print(f"background {number} ({file}): vellomark --export {mine * 1000:.0f} ms, "
                  f"pptxgenjs {peer * 1000:.0f} ms, ours/theirs {mine / peer:.2f}")


if __name__ == "__main__":
    main()
