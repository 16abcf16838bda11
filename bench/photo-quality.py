#!/usr/bin/python3
"""What JPEG quality a photograph needs on a slide: each photograph given is fitted to a
16:9 slide at 220 pixels per inch (2933 x 1650, scaled to cover and cropped around its
centre, never enlarged, turned upright by its EXIF orientation), then compressed as a
baseline JPEG with 4:2:0 chroma at each quality; prints the file's size and how close it
stays to the fitted picture: structural similarity (SSIM, Wang et al. 2004, Gaussian
window, on luma) at 220 ppi and as a person sees the slide on a full-HD screen or
projector (both pictures scaled to 1920 pixels wide first), and PSNR over red, green and
blue at 220 ppi.

    bench/photo-quality.py PHOTO... [--qualities 70,75,80,85,90,95]

Needs Debian's python3-skimage and python3-pil (libjpeg-turbo underneath, as the
program's encoder). Real photographs to measure with: Debian's mate-backgrounds
(/usr/share/backgrounds/mate/nature, abstract/Elephants_*), gnome-backgrounds and
python3-skimage's own data folder (astronaut, coffee, chelsea, rocket, ...).
"""
import argparse
import io
import os

import numpy
from PIL import Image, ImageOps
from skimage.metrics import structural_similarity

SLIDE = (2933, 1650)
SCREEN_WIDTH = 1920


def fitted(path):
    picture = ImageOps.exif_transpose(Image.open(path)).convert("RGB")
    width, height = picture.size
    wanted = SLIDE[0] / SLIDE[1]
    if width / height > wanted:
        crop = (round(height * wanted), height)
    else:
        crop = (width, round(width / wanted))
    left, top = (width - crop[0]) // 2, (height - crop[1]) // 2
    picture = picture.crop((left, top, left + crop[0], top + crop[1]))
    if crop[0] > SLIDE[0]:
        picture = picture.resize(SLIDE, Image.LANCZOS)
    return picture


def luma(rgb):
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114


def measure(picture, quality):
    buffer = io.BytesIO()
    picture.save(buffer, "JPEG", quality=quality, subsampling=2)
    size = buffer.tell()
    buffer.seek(0)
    decoded = numpy.asarray(Image.open(buffer).convert("RGB"), dtype=numpy.float64)
    original = numpy.asarray(picture, dtype=numpy.float64)
    ssim = similarity(original, decoded)
    mse = numpy.mean((original - decoded) ** 2)
    psnr = float("inf") if mse == 0 else 10 * numpy.log10(255 ** 2 / mse)
    return size, ssim, similarity(on_screen(original), on_screen(decoded)), psnr


def similarity(a, b):
    return structural_similarity(luma(a), luma(b), data_range=255, gaussian_weights=True,
                                 sigma=1.5, use_sample_covariance=False)


def on_screen(pixels):
    height, width = pixels.shape[:2]
    if width <= SCREEN_WIDTH:
        return pixels
    picture = Image.fromarray(pixels.astype(numpy.uint8))
    size = (SCREEN_WIDTH, round(height * SCREEN_WIDTH / width))
    return numpy.asarray(picture.resize(size, Image.LANCZOS), dtype=numpy.float64)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("photos", nargs="+")
    parser.add_argument("--qualities", default="70,75,80,85,90,95")
    arguments = parser.parse_args()
    qualities = [int(q) for q in arguments.qualities.split(",")]
    print("photo (fitted size): " + "  ".join(f"q{q}: kB / SSIM / SSIM on screen / dB"
                                               for q in qualities))
    for path in arguments.photos:
        picture = fitted(path)
        cells = []
        for quality in qualities:
            size, ssim, seen, psnr = measure(picture, quality)
            cells.append(f"q{quality}: {size / 1000:.0f} / {ssim:.4f} / {seen:.4f} / {psnr:.1f}")
        print(f"{os.path.basename(path)} ({picture.size[0]} x {picture.size[1]}): "
              + "  ".join(cells), flush=True)


if __name__ == "__main__":
    main()
