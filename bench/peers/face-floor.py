#!/usr/bin/python3
"""The least a face search of a photograph costs: OpenCV's own cascades, called from
Python, doing only the search the program does (the picture upright and at most 800 pixels
wide, its histogram equalised, the frontal cascade and the profile cascade both ways, each
size 1.2 times the one before, five neighbours, faces from a sixteenth of the height).

    bench/peers/face-floor.py PHOTO [ROUNDS] [--rendering FITTED.ppm]

Prints the median processor time of the search alone in milliseconds and the faces found,
and of the whole of it: the cascades loaded from their files and the picture scaled down to
the searched size, as the search needs before it starts. With --rendering, also the least a
calm rendering of the fitted picture costs, for the content layouts: scaled to 1280 pixels
across, blurred as the scrim is (a Gaussian of 1.5 % of the width, as three box blurs) and encoded as a JPEG of
quality 90. Needs Debian's python3-opencv and opencv-data (run with Debian's
/usr/bin/python3).
"""
import argparse
import statistics
import time

import cv2

CASCADES = "/usr/share/opencv4/haarcascades/"
SEARCH_WIDTH = 800
RENDERING_WIDTH = 1280


def search(picture):
    """The faces found in the upright picture, the search's processor time and the whole
    time, cascades and scaling included, in seconds."""
    start = time.process_time()
    frontal = cv2.CascadeClassifier(CASCADES + "haarcascade_frontalface_default.xml")
    profile = cv2.CascadeClassifier(CASCADES + "haarcascade_profileface.xml")
    height, width = picture.shape[:2]
    if width > SEARCH_WIDTH:
        picture = cv2.resize(picture, (SEARCH_WIDTH, round(height * SEARCH_WIDTH / width)),
                             interpolation=cv2.INTER_AREA)
    grey = cv2.cvtColor(picture, cv2.COLOR_BGR2GRAY)
    mirrored = cv2.flip(grey, 1)
    least = max(24, grey.shape[0] // 16)
    searching = time.process_time()
    faces = 0
    for cascade, searched in ((frontal, grey), (profile, grey), (profile, mirrored)):
        found = cascade.detectMultiScale(cv2.equalizeHist(searched), 1.2, 5, 0,
                                         (least, least))
        faces += len(found)
    end = time.process_time()
    return faces, end - searching, end - start, grey.shape


def rendering(fitted):
    """The processor time of a calm rendering of the fitted picture, in seconds."""
    start = time.process_time()
    height, width = fitted.shape[:2]
    small = cv2.resize(fitted, (RENDERING_WIDTH, round(height * RENDERING_WIDTH / width)),
                       interpolation=cv2.INTER_AREA)
    # A Gaussian as three box blurs, as the program makes it: OpenCV's own Gaussian of that
    # size takes ten times as long.
    sigma = 0.015 * RENDERING_WIDTH
    box = round((12 * sigma * sigma / 3 + 1) ** 0.5) | 1
    soft = cv2.blur(cv2.blur(cv2.blur(small, (box, box)), (box, box)), (box, box))
    ok, _ = cv2.imencode(".jpg", soft, [cv2.IMWRITE_JPEG_QUALITY, 90])
    assert ok
    return time.process_time() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("photo")
    parser.add_argument("rounds", nargs="?", type=int, default=7)
    parser.add_argument("--rendering", metavar="FITTED.ppm")
    arguments = parser.parse_args()
    picture = cv2.imread(arguments.photo, cv2.IMREAD_COLOR)  # upright by its EXIF orientation
    if picture is None:
        raise SystemExit(f"{arguments.photo} cannot be read")
    rounds = [search(picture) for _ in range(arguments.rounds)]
    faces, _, _, shape = rounds[0]
    alone = statistics.median(r[1] for r in rounds) * 1000
    whole = statistics.median(r[2] for r in rounds) * 1000
    print(f"face search {alone:.1f} ms, {faces} faces before the skin check, on {shape[1]} x "
          f"{shape[0]}; with its cascades loaded and the picture scaled down {whole:.1f} ms")
    if arguments.rendering:
        fitted = cv2.imread(arguments.rendering, cv2.IMREAD_COLOR)
        if fitted is None:
            raise SystemExit(f"{arguments.rendering} cannot be read")
        took = statistics.median(rendering(fitted) for _ in range(arguments.rounds)) * 1000
        print(f"calm rendering {took:.1f} ms")


if __name__ == "__main__":
    main()
