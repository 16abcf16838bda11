#!/usr/bin/python3
"""The least a face search of a photograph costs: OpenCV's own cascades, called from
Python, doing only the search the program does (the picture upright and at most 800 pixels
wide, its histogram equalised, the frontal cascade and the profile cascade both ways, each
size 1.2 times the one before, five neighbours, faces from a sixteenth of the height).

    bench/peers/face-floor.py PHOTO [ROUNDS]

Prints the median processor time of the search in milliseconds and the faces found. Needs
Debian's python3-opencv and opencv-data (run with Debian's /usr/bin/python3).
"""
import statistics
import sys
import time

import cv2

CASCADES = "/usr/share/opencv4/haarcascades/"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    photo = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    picture = cv2.imread(photo, cv2.IMREAD_COLOR)  # turned upright by its EXIF orientation
    if picture is None:
        sys.exit(f"{photo} cannot be read")
    height, width = picture.shape[:2]
    if width > 800:
        picture = cv2.resize(picture, (800, round(height * 800 / width)),
                             interpolation=cv2.INTER_AREA)
    grey = cv2.cvtColor(picture, cv2.COLOR_BGR2GRAY)
    mirrored = cv2.flip(grey, 1)
    frontal = cv2.CascadeClassifier(CASCADES + "haarcascade_frontalface_default.xml")
    profile = cv2.CascadeClassifier(CASCADES + "haarcascade_profileface.xml")
    least = max(24, grey.shape[0] // 16)
    times = []
    for _ in range(rounds):
        start = time.process_time()
        faces = 0
        for cascade, searched in ((frontal, grey), (profile, grey), (profile, mirrored)):
            found = cascade.detectMultiScale(cv2.equalizeHist(searched), 1.2, 5, 0,
                                             (least, least))
            faces += len(found)
        times.append(time.process_time() - start)
    print(f"face search {statistics.median(times) * 1000:.1f} ms, {faces} faces before the "
          f"skin check, on {grey.shape[1]} x {grey.shape[0]}")


if __name__ == "__main__":
    main()
