#!/usr/bin/env python3
"""How much larger a designed template is than the plain one, which holds the picture once:
the designed one adds the content layouts' calm rendering of it (target: at most 1.30).

    bench/template-size.py BUILD/app/vellomark [PHOTO]...

Exports backgrounds 1, 8, 15, 27 and 36, python3-skimage's sample photographs where that
package is installed (among them chelsea and the astronaut, smaller than a slide), and the
photographs named, each in 4:3 and 16:9, with --design plain and --design picture, and
prints the sizes and their ratio.
"""
import os
import subprocess
import sys
import tempfile

LIMIT = 1.30
BACKGROUNDS = ["1", "8", "15", "27", "36"]
SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data/"
SAMPLES = ["chelsea.png", "astronaut.png", "coffee.png", "rocket.jpg", "hubble_deep_field.jpg"]


def sample_photos():
    return [SKIMAGE + name for name in SAMPLES if os.path.exists(SKIMAGE + name)]


def exported_size(program, picture, slides, design, folder):
    target = os.path.join(folder, "t.potx")
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([program, "--slides", slides, "--design", design, "--export", picture,
                          target], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         env=environment)
    if run.returncode != 0:
        sys.exit(f"{program} failed on {picture} ({slides}, {design}): {run.stderr.strip()}")
    return os.path.getsize(target)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    pictures = BACKGROUNDS + sample_photos() + sys.argv[2:]
    over = 0
    print(f"{'picture':28} {'slides':>6} {'plain':>10} {'designed':>10} {'ratio':>6}")
    with tempfile.TemporaryDirectory() as folder:
        for picture in pictures:
            for slides in ("4:3", "16:9"):
                plain = exported_size(program, picture, slides, "plain", folder)
                designed = exported_size(program, picture, slides, "picture", folder)
                ratio = designed / plain
                over += ratio > LIMIT
                print(f"{os.path.basename(picture)[:28]:28} {slides:>6} {plain:>10} "
                      f"{designed:>10} {ratio:6.2f}{'  over' if ratio > LIMIT else ''}")
    print(f"{over} of {2 * len(pictures)} over {LIMIT:.2f}")


if __name__ == "__main__":
    main()
